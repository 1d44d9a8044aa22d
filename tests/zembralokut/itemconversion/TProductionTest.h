// The browse and approval tests' database: one balanced conversion IC-1 (site S1, period 202603)
// with two sequential approvers, ADMIN and CLERK, the logins with their rights, and helpers to
// change rows and read them back. Messages go to a recording prompter.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/sql/Connection.h"
#include "platform/window/Prompts.h"
#include "suite/database/Fixture.h"
#include "suite/database/JoinedRows.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/rights/Rights.h"
#include "suite/tables/DocumentTables.h"

namespace itemconversion_test {

// Builds a fresh suite database for each test, with logins, rights, sites, items, approval set and
// one document. ProductionDb::SetUp fills it through a local Fixture, hands the connection to the
// FENTU globals, sets the session values in GLO, installs the recording prompter and fetches
// document S1/1 into INT4. The SQL helpers and Load work through that global connection, so a
// derived fixture calls ProductionDb::SetUp first and ProductionDb::TearDown last. D turns a
// literal into a decimal value, so that quantities and amounts are not written as floating-point
// numbers.
inline sql::Value D(const char* s) { return values::Decimal::Parse(s); }

class ProductionDb : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        rights::CreateSchema(fx.Conn());
        // Set before the users are created, since that is when their passwords are stored.
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "ADMIN", "admin-pw", 3, "ADMIN");
        rights::CreateUser(fx.Conn(), "CLERK", "clerk-pw", 1, "CHANGENO");
        // ADMIN gets all 32 bits. CLERK is granted nothing here, so a test of the clerk's rights
        // starts from none and adds single bits.
        rights::Grant(fx.Conn(), "ADMIN", "TItemConversion", 0xFFFFFFFFu);
        rights::SetCurrentUser("ADMIN");

        fx.Site("S1", "E1").Site("S2", "E2");
        fx.Location("L1", "S1").Location("L2", "S1");
        fx.Period(202603).Period(202602, 1);
        fx.Item("A1").Item("P1").Item("SVC", {{"ItemType", 3}});
        fx.Conn().Execute("UPDATE ZQEntity SET ErrorCOAID = 99 WHERE EntityID = 'E1'");
        fx.Insert("GLCOA", {{"COAID", 99}, {"Code", "9-9999"}, {"EntityID", "E1"}});
        fx.Insert("ZQAPPROVALSET", {{"ID", "AP"}, {"Description", "Two in order"}});
        // One band from 0 to 999999 covers the document's amount of 100. The PK_ of 1 ties this
        // row to its users below and to the document's INTRANSAPPROVALSET row.
        fx.Insert("ZQAPPROVALSETDTL", {{"PK_", 1},
                                       {"ID", "AP"},
                                       {"FromAmount", D("0")},
                                       {"ToAmount", D("999999")},
                                       {"Sequential", 1}});
        for (auto [no, login] : {std::pair{1, "ADMIN"}, std::pair{2, "CLERK"}})
            fx.Insert("ZQAPPROVALSETUSER",
                      {{"PK_", 1}, {"ApproverNo", no}, {"ApproverID", login}, {"GroupNo", 1}});
        // The three types differ on purpose: IC has the approval set, CS has Budget_ and no set,
        // and IX has neither. IX also gets no ZQTRTYPEUSERS row below, so it serves as a type the
        // login may not use.
        fx.Insert("ZQTRTYPE", {{"TrType", "IC"}, {"TransCode", 7}, {"ApprovalSetID", "AP"}});
        fx.Insert("ZQTRTYPE", {{"TrType", "CS"}, {"TransCode", 7}, {"Budget_", 1}});
        fx.Insert("ZQTRTYPE", {{"TrType", "IX"}, {"TransCode", 7}});
        for (const char* type : {"IC", "CS"})
            fx.Insert("ZQTRTYPEUSERS", {{"TrType", type}, {"LoginID", "ADMIN"}});
        Document(fx, "S1", 1, "IC-1");
        // The 10 A1 on hand cover the 2 that the document issues; P1 starts from 0.
        fx.Balance("A1", "L1", 202603, "10").Balance("P1", "L2", 202603, "0");
        // Release gives the connection away, so nothing may go through `fx` after this line.
        // TearDown closes the connection.
        FENTU::UseConnection(fx.Release());

        using FENTU::GLO;
        // GLO is global and outlives a test, so these values are set again each time instead of
        // relying on what the last test left.
        GLO.CURRENTLOGIN = "ADMIN";
        GLO.CURRENTSITEID = "S1";
        GLO.CURRENTENTITYID = "E1";
        GLO.CURRENTPERIOD = 202603;
        GLO.CURRENTUSERGROUP = "ADMIN";
        GLO.SITEID1 = "S1";
        GLO.SITEID2 = "S2";
        GLO.ENTITY1 = "E1";
        GLO.ENTITY2 = "E2";
        GLO.CCY1 = "IDR";
        GLO.USEFORMSET = 0;
        scope_ = std::make_unique<window::ScopedPrompter>(prompter);
        Load("S1", 1);
    }
    void TearDown() override {
        // The prompter is taken away first and the connection last, the reverse of the order in
        // which SetUp put them in place.
        scope_.reset();
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
    }

    // A balanced conversion: 2 A1 at 50 issued from L1, 1 P1 at 100 received into L2; ADMIN and
    // CLERK its approvers, in that order.
    static void Document(database::Fixture& fx, const char* site, int sys, const char* trNo,
                         const database::Columns& more = {}) {
        database::Columns header{{"TrNo", trNo},
                                 {"TRType", "IC"},
                                 {"PeriodID", 202603},
                                 {"EntityID", "E1"},
                                 {"CurrencyID", "IDR"},
                                 {"XRPeriod", 202603},
                                 {"TrDate", values::Date::FromYmd(2026, 3, 15)}};
        // The insert only appends. It does not look for a column that is already in the list, so a
        // name repeated in `more` is passed on twice.
        header.insert(header.end(), more.begin(), more.end());
        fx.Header(site, sys, header);
        fx.Line(site, sys, 1, "A1",
                {{"LocationID", "L1"}, {"QT", D("2")}, {"QTY", D("2")}, {"COGSUnit", D("50")}});
        fx.Line(site, sys, 2, "P1",
                {{"TransCode", 7},
                 {"LocationID", "L2"},
                 {"QT", D("1")},
                 {"QTY", D("1")},
                 {"COGSUnit", D("100")},
                 {"DiscPct", D("100")}});
        // The same approvers under the same numbers as in set AP, because the document carries its
        // own copy of the list.
        for (auto [no, login] : {std::pair{1, "ADMIN"}, std::pair{2, "CLERK"}})
            fx.Insert("INTRANSHDRAPPROVAL", {{"SiteID", site},
                                             {"Sys", sys},
                                             {"ApproverNo", no},
                                             {"ApproverID", login},
                                             {"GroupNo", 1}});
        fx.Insert("INTRANSAPPROVALSET", {{"SiteID", site}, {"Sys", sys}, {"PK_", 1}});
    }

    // The document into the INT4 buffer, as a selection leaves it.
    static void Load(const char* site, int sys) {
        // Cleared first so that no field of an earlier record survives; the two key fields follow
        // because the KEY1 fetch looks the record up by them.
        INT4.Clear();
        INT4.SiteID = site;
        INT4.Sys = sys;
        // A failed assertion leaves only this helper. The calling test runs on with whatever the
        // buffer holds.
        ASSERT_EQ(FENTU::Access(INT4).Fetch("KEY1"), FENTU::Level_Benign);
    }

    static sql::Connection& Conn() { return FENTU::Connection(); }
    static void Exec(const std::string& s) { Conn().Execute(s); }
    static std::int64_t Int(const std::string& s) { return sql::AsInt(Conn().Scalar(s)); }
    static std::string Text(const std::string& s) { return sql::AsText(Conn().Scalar(s)); }
    static std::string Joined(const std::string& s, const char* columnSeparator = ":",
                              const char* rowSeparator = " ") {
        return testing_db::Joined(Conn(), s, columnSeparator, rowSeparator);
    }

    // The boxes shown since the last call, as "caption: text".
    std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        // A stop is written as "stop: text" without its caption; other boxes keep theirs.
        for (const auto& c : prompter.Calls())
            out.push_back(c.stop ? "stop: " + c.text : c.caption + ": " + c.text);
        // Emptying the record here is what makes a second call return only the newer boxes.
        prompter.Clear();
        return out;
    }

    window::RecordingPrompter prompter;

  private:
    // Declared after `prompter` and so destroyed before it: the installed scope never outlives the
    // recorder it refers to, even if TearDown does not get to run.
    std::unique_ptr<window::ScopedPrompter> scope_;
};

}  // namespace itemconversion_test
