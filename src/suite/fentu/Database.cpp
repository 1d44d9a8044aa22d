// Per-thread connections over one process-wide factory; a generation number retires every
// thread's connection when the factory is replaced.
#include "suite/fentu/Database.h"

#include <atomic>
#include <mutex>

namespace FENTU {
namespace {

std::mutex factoryMutex;
ConnectionFactory factory;
std::atomic<unsigned> generation{1};

struct ThreadConnection {
    std::unique_ptr<sql::Connection> connection;
    unsigned generation = 0;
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
    mine.connection.reset();
    ConnectionFactory f;
    {
        std::lock_guard lock(factoryMutex);
        f = factory;
        current = generation.load();
    }
    if (!f) throw sql::SqlError("No database has been set up for this program");
    auto opened = f();
    if (!opened) throw sql::SqlError("The database could not be opened");
    mine.connection = std::move(opened);
    mine.generation = current;
    return *mine.connection;
}

void UseConnection(std::unique_ptr<sql::Connection> connection) {
    ThreadConnection& mine = Mine();
    mine.connection = std::move(connection);
    mine.generation = generation.load();
}

bool HasConnection() {
    const ThreadConnection& mine = Mine();
    return mine.connection && mine.generation == generation.load();
}

void CloseConnection() { Mine().connection.reset(); }

}  // namespace FENTU
