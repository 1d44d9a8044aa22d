// The room (capacity) of a thread's gone objects, kept for the next ones it builds: windows and
// lists are built each time they open. Only capacity is kept, never a value.
#pragma once

#include <array>
#include <cstddef>
#include <new>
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

// The memory of a thread's gone objects of one class (Tag), blocks of `Size` bytes: a class
// whose objects are made each time a window opens takes them from here in its operator new and
// gives them back in its operator delete. A few windows' worth is kept, the rest goes back to
// the heap. Plain data, so an object that goes after the thread's other objects still finds it;
// what is kept is freed when the thread ends.
template <class Tag, std::size_t Size, std::size_t Kept = 64>
class BlockRoom {
  public:
    static void* New(std::size_t size) {
        if (size > Size) return ::operator new(size);
        State& s = Held();
        if (s.n > 0) return s.room[--s.n];
        return ::operator new(Size);
    }
    static void Delete(void* p, std::size_t size) {
        if (size > Size) return ::operator delete(p, size);
        if (!state.gone) {
            State& s = Held();
            if (s.n < Kept) {
                s.room[s.n++] = p;
                return;
            }
        }
        ::operator delete(p, Size);
    }

  private:
    struct State {
        std::array<void*, Kept> room;
        std::size_t n;
        bool gone;  // the thread is ending: nothing more is kept
    };
    static inline thread_local State state{};
    static State& Held() {
        struct Release {
            ~Release() {
                while (state.n > 0) ::operator delete(state.room[--state.n], Size);
                state.gone = true;
            }
        };
        thread_local Release release;
        (void)release;
        return state;
    }
};

}  // namespace values
