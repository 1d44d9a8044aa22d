// The room (capacity) of a thread's gone objects, kept for the next ones it builds: windows and
// lists are built each time they open. Only capacity is kept, never a value.
#pragma once

#include <utility>

namespace values {

template <class T>
struct KeptRoom {
    T room;
    ~KeptRoom() { gone = true; }
    static inline thread_local bool gone = false;  // plain, so an object going late sees it
};

// The thread's room of kind T, or null once the thread is ending.
template <class T>
T* ThreadRoom() {
    if (KeptRoom<T>::gone) return nullptr;
    thread_local KeptRoom<T> kept;
    return &kept.room;
}

// `to` takes the kept room where it is larger than its own.
template <class T>
void TakeRoom(T& to, T& room) {
    if (to.capacity() >= room.capacity()) return;
    to = std::move(room);
    to.clear();
    room = T();
}

// `from`'s room is kept where it is larger than what is kept.
template <class T>
void KeepRoom(T& from, T& room) {
    if (room.capacity() >= from.capacity()) return;
    from.clear();
    room = std::move(from);
}

}  // namespace values
