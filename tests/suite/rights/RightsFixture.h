// The rights tests' fixture: an in-memory database as the test thread's FENTU connection with the
// rights tables, fast password hashes, and no signed-in user; plus a runner for window scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/rights/Rights.h"

namespace rights::testing {

class RightsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FENTU::UseConnection(sql::OpenScratch());
        SetHashStrength(HashStrength::Minimum);
        ds_CloseTables();
        SetCurrentUser("");
        CreateSchema(Conn());
    }
    void TearDown() override {
        SetCurrentUser("");
        ds_CloseTables();
        FENTU::CloseConnection();
    }
    sql::Connection& Conn() { return FENTU::Connection(); }

    std::int64_t Count(const std::string& table) {
        return sql::AsInt(Conn().Scalar("SELECT COUNT(*) FROM " + table));
    }

    // Runs `body` under a scripted display on this thread and answers the transcript. A step
    // that fails ends the test with the transcript so far.
    std::vector<std::string> RunScript(const std::string& script,
                                       const std::function<void()>& body) {
        return harness::PlayChecked(
            script, body, harness::SqlOn([this]() -> sql::Connection& { return Conn(); }));
    }
};

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

}  // namespace rights::testing
