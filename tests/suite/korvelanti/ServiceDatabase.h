// A scratch database file with the whole schema for the KORVELANTI service tests: a fixture to
// write rows, and every thread's FENTU connection opening the same file. Removed at the end.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "platform/sql/ScratchDatabase.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/Database.h"

namespace values {
// Readable failures: a Decimal prints as its plain text.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.ToString(); }
}  // namespace values

namespace korvelanti_test {

// The journal of a number: "COAID debit credit" per line.
inline std::string JournalLines(sql::Connection& c, const std::string& trNo) {
    std::string out;
    for (const auto& row :
         c.Execute("SELECT COAID, Debit, Credit FROM GLTrDtl WHERE TrNo = ? ORDER BY LineNo",
                   {trNo})
             .rows)
        out += (out.empty() ? "" : ", ") + sql::AsText(row[0]) + " " +
               sql::AsDecimal(row[1]).Rounded(4).ToString() + " " +
               sql::AsDecimal(row[2]).Rounded(4).ToString();
    return out;
}

inline std::string ScratchPath() {
    static std::atomic<int> serial{0};
    auto path = std::filesystem::temp_directory_path() /
                ("zk_korv_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".db");
    for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// A connection that dawdles after reading the numbering counter, so that a draw whose read and
// write were not one transaction would let another draw in between and the two share a number.
class DawdlingConnection final : public sql::Connection {
  public:
    explicit DawdlingConnection(std::unique_ptr<sql::Connection> inner)
        : inner_(std::move(inner)) {}
    sql::Result Execute(std::string_view s, std::span<const sql::Value> p) override {
        sql::Result r = inner_->Execute(s, p);
        Dawdle(s);
        return r;
    }
    std::unique_ptr<sql::Cursor> Query(std::string_view s, std::span<const sql::Value> p) override {
        auto r = inner_->Query(s, p);
        Dawdle(s);
        return r;
    }
    std::int64_t Changes() const override { return inner_->Changes(); }
    void Begin() override { inner_->Begin(); }
    void Commit() override { inner_->Commit(); }
    void Rollback() override { inner_->Rollback(); }
    bool InTransaction() const override { return inner_->InTransaction(); }
    void RegisterProcedure(std::string n, sql::Procedure b) override {
        inner_->RegisterProcedure(std::move(n), std::move(b));
    }
    void RegisterFunction(std::string n, int c, sql::ScalarFunction b) override {
        inner_->RegisterFunction(std::move(n), c, std::move(b));
    }
    std::string_view Backend() const override { return inner_->Backend(); }
    void Serialize(std::string_view name) override { inner_->Serialize(name); }

  private:
    static void Dawdle(std::string_view s) {
        if (s.starts_with("SELECT LastNo FROM ZQTRNoCounter"))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::unique_ptr<sql::Connection> inner_;
};

inline void UseDatabaseFile(const std::string& path, bool dawdle = false) {
    FENTU::SetConnectionFactory([path, dawdle]() -> std::unique_ptr<sql::Connection> {
        auto c = sql::Open(path);
        if (dawdle) return std::make_unique<DawdlingConnection>(std::move(c));
        return c;
    });
}

class ServiceDatabase {
  public:
    ServiceDatabase() : db_(ScratchPath()), path_(db_.Address()), fixture_(path_) {
        UseDatabaseFile(path_);
    }
    ~ServiceDatabase() {
        FENTU::CloseConnection();
        FENTU::SetConnectionFactory(nullptr);
        fixture_.Release().reset();
        for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
    }
    ServiceDatabase(const ServiceDatabase&) = delete;
    ServiceDatabase& operator=(const ServiceDatabase&) = delete;

    database::Fixture& Fx() { return fixture_; }
    sql::Connection& Conn() { return fixture_.Conn(); }
    const std::string& Path() const { return path_; }

  private:
    sql::ScratchDatabase db_;
    std::string path_;
    database::Fixture fixture_;
};

}  // namespace korvelanti_test
