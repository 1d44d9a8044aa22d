// Per-thread connections over one process-wide factory; a generation number retires every
// thread's connection when the factory is replaced.
#include "suite/fentu/Database.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace FENTU {
namespace {

// Keeps one connection per thread, opened by a shared factory and stamped with the generation it
// came from. SetConnectionFactory swaps the factory and raises the counter, and a thread notices
// at its next Connection() call, where an unequal stamp drops the old connection and opens
// another. UseConnection stamps the caller's connection with the current generation, so it is
// retired the same way.
std::mutex factoryMutex;
ConnectionFactory factory;
std::atomic<unsigned> generation{1};

struct ThreadConnection {
    std::unique_ptr<sql::Connection> connection;
    unsigned generation = 0;
    std::unordered_set<std::string> probed;  // by this connection

    void Reset(std::unique_ptr<sql::Connection> c = nullptr) {
        connection = std::move(c);
        // Probe answers describe the database behind the old connection, so they go with it.
        probed.clear();
    }
};

ThreadConnection& Mine() {
    thread_local ThreadConnection c;
    return c;
}

}  // namespace

void SetConnectionFactory(ConnectionFactory f) {
    std::lock_guard lock(factoryMutex);
    factory = std::move(f);
    generation.fetch_add(1);
}

sql::Connection& Connection() {
    ThreadConnection& mine = Mine();
    unsigned current = generation.load();
    if (mine.connection && mine.generation == current) return *mine.connection;
    mine.Reset();
    ConnectionFactory f;
    {
        // Factory and counter are read under the lock that SetConnectionFactory holds while
        // changing both, so the stamp belongs to this factory. If it is replaced while f() runs,
        // say 2 becomes 3, the connection is stamped 2 and the next call reopens.
        std::lock_guard lock(factoryMutex);
        f = factory;
        current = generation.load();
    }
    if (!f) throw sql::SqlError("No database has been set up for this program");
    auto opened = f();
    if (!opened) throw sql::SqlError("The database could not be opened");
    mine.Reset(std::move(opened));
    mine.generation = current;
    return *mine.connection;
}

void UseConnection(std::unique_ptr<sql::Connection> connection) {
    ThreadConnection& mine = Mine();
    mine.Reset(std::move(connection));
    mine.generation = generation.load();
}

bool HasConnection() {
    const ThreadConnection& mine = Mine();
    return mine.connection && mine.generation == generation.load();
}

void CloseConnection() { Mine().Reset(); }

bool Probed(const std::string& probe) { return HasConnection() && Mine().probed.count(probe) > 0; }

void RememberProbe(std::string probe) {
    if (HasConnection()) Mine().probed.insert(std::move(probe));
}

}  // namespace FENTU
