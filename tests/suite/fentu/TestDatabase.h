// A scratch database file for class-library and module tests: the named tables created from
// their descriptions (and the tables of their dependent rows, which a delete reaches), every
// thread's FENTU connection opening this file. Removed at the end.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/Ddl.h"
#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Dependents.h"
#include "suite/tables/Registry.h"

namespace testing_db {

class TestDatabase {
  public:
    explicit TestDatabase(const std::vector<std::string>& tableNames) {
        static std::atomic<int> serial{0};
        path_ =
            (std::filesystem::temp_directory_path() /
             ("zk_fentu_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".db"))
                .string();
        std::filesystem::remove(path_);
        db_ = std::make_unique<sql::ScratchDatabase>(path_);
        {
            auto c = db_->Open();
            std::vector<std::string> names = tableNames;
            for (const auto& name : tableNames) {
                const data::TableDesc* t = tables::FindTable(name);
                std::string_view base = t->aliasOf.empty() ? t->name : t->aliasOf;
                for (std::string_view d : FENTU::DependentTables(base)) names.emplace_back(d);
            }
            for (const auto& name : names)
                for (const auto& s : data::Ddl(*tables::FindTable(name), c->Backend()))
                    c->Execute(s);
        }
        std::string address = db_->Address();
        FENTU::SetConnectionFactory([address] { return sql::Open(address); });
    }
    ~TestDatabase() {
        FENTU::CloseConnection();
        FENTU::SetConnectionFactory(nullptr);
        for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
        db_.reset();
    }
    sql::Connection& Conn() { return FENTU::Connection(); }
    const std::string& Path() const { return path_; }
    // Where a second user's connection opens the same database.
    const std::string& Address() const { return db_->Address(); }

  private:
    std::string path_;
    std::unique_ptr<sql::ScratchDatabase> db_;
};

}  // namespace testing_db
