// Small cost simulations for the receipt-line tests: S1/1 of type CSQ (links receipts to sales
// quotations) priced from the receipt list PL (CHAIR 1000 from one piece, 900 from ten), S1/2 of
// type CS under manual calculation, S1/3 of type CS priced from PL; quotation SQ-1 with 50
// chairs (line 1) and 5 boxes of 12 (line 2). Runs a procedure under a window script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "harness/ScriptRun.h"
#include "platform/sql/Connection.h"
#include "platform/values/Date.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/rights/Rights.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT::testing {

using values::Decimal;

// Builds a small database in code, hands its connection to the application's globals and plays
// scripted windows against it. A test first sets the scene with the SQL helpers, then calls
// Buffers to fill the global record buffers that the form starts from, and last Run, which sets
// the request and starts the procedure. The order matters, since rows changed after Buffers are
// not in the buffers. The connection, the current user and the globals are shared by the whole
// process, so SetUp assigns them for each test and TearDown clears the user, the connection and
// the last location.
inline constexpr std::int32_t kPeriod = 202601;

// Base class for the receipt-line tests. The whole scene is rebuilt for every test, so a test may
// change documents, rights or prices without undoing it.
class ReceiptBudgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        // Routines and the rights tables come first, because the user created below is stored in
        // those tables.
        database::RegisterSuiteRoutines(fx.Conn());
        rights::CreateSchema(fx.Conn());
        // A user is created for each test, so the password hash is kept at its lowest strength.
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "TESTER", "pw", 1, "STORE");
        const values::Date day = values::Date::FromYmd(2026, 1, 15);
        fx.Site("S1").Period(kPeriod);
        // A box is 12 pieces. This factor links QT, counted in the line's own unit, to QTY,
        // counted in pieces.
        fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}});
        fx.Item(
            "CHAIR",
            {{"UnitSetID", "PBC"}, {"ItemType", 2}, {"QuotationTolerance", Decimal::Parse("10")}});
        fx.Item("BLOCKED", {{"Blocked", 1}});
        fx.Item("STOOL", {{"ItemType", 2}});  // not on the price list
        fx.Location("L1", "S1");
        // Opening balances of zero for the two items that receipts at L1 use in this period.
        fx.Balance("CHAIR", "L1", kPeriod, "0");
        fx.Balance("STOOL", "L1", kPeriod, "0");
        // The two types differ only in OrderMode_: 1 for CSQ, whose receipt lines take quotation
        // links, and 0 for CS.
        fx.Insert("ZQTRTYPE",
                  {{"TrType", "CSQ"}, {"TransCode", 7}, {"OrderMode_", 1}, {"Budget_", 1}});
        fx.Insert("ZQTRTYPE",
                  {{"TrType", "CS"}, {"TransCode", 7}, {"OrderMode_", 0}, {"Budget_", 1}});
        // The list is valid for all of 2026, which includes the document date of 15 January, and
        // its version matches that of the price rows below.
        fx.Insert("INPRICEMASTER", {{"PriceID", "PL"},
                                    {"FromDate", values::Date::FromYmd(2026, 1, 1)},
                                    {"ToDate", values::Date::FromYmd(2026, 12, 31)},
                                    {"VersionNo", 1}});
        // Qty is the lower bound of a price step: 9 pieces cost 1000 each and 40 pieces cost 900
        // each.
        for (auto [qty, price] : {std::pair{"1", "1000"}, {"10", "900"}})
            fx.Insert("INPRICELIST", {{"PriceID", "PL"},
                                      {"TOP_ID", "NET30"},
                                      {"ItemID", "CHAIR"},
                                      {"UnitID", "PCS"},
                                      {"Qty", Decimal::Parse(qty)},
                                      {"Price", Decimal::Parse(price)},
                                      {"CurrencyID", "IDR"},
                                      {"VersionNo", 1}});
        const database::Columns common{{"PeriodID", kPeriod},
                                       {"CurrencyID", "IDR"},
                                       {"XRPeriod", kPeriod},
                                       {"EntityID", "E1"},
                                       {"TrDate", day}};
        // Adds the shared columns to a header's own ones. The two sets must not overlap, or a
        // column would be named twice in the insert.
        auto header = [&](std::int32_t sys, database::Columns more) {
            more.insert(more.end(), common.begin(), common.end());
            fx.Header("S1", sys, more);
        };
        header(1, {{"TRType", "CSQ"},
                   {"UsePLReceipt", 1},
                   {"PriceIDReceipt", "PL"},
                   {"TOP_ID2", "NET30"}});
        // Has no price list at all, so nothing can be priced from PL here.
        header(2, {{"TRType", "CS"}, {"ManualCalc_", 1}});
        header(3, {{"TRType", "CS"},
                   {"UsePLReceipt", 1},
                   {"PriceIDReceipt", "PL"},
                   {"TOP_ID2", "NET30"}});
        fx.Insert("PSTRANSHDR", {{"SiteID", "S1"},
                                 {"Sys", 1},
                                 {"TRNo", "SQ-1"},
                                 {"TRDate", day},
                                 {"TransCode", 31},
                                 {"EntityID", "E1"}});
        fx.Insert("PSTRANSDTL", {{"SiteID", "S1"},
                                 {"Sys", 1},
                                 {"LineNo", 1},
                                 {"ItemID", "CHAIR"},
                                 {"QT", Decimal::Parse("50")},
                                 {"UnitID", "PCS"},
                                 {"QTY", Decimal::Parse("50")},
                                 {"Remarks", "Lobby"}});
        // 5 boxes of 12 make the 60 in QTY. A link to this line therefore counts 60 pieces, not 5.
        fx.Insert("PSTRANSDTL", {{"SiteID", "S1"},
                                 {"Sys", 1},
                                 {"LineNo", 2},
                                 {"ItemID", "CHAIR"},
                                 {"QT", Decimal::Parse("5")},
                                 {"UnitID", "BOX"},
                                 {"QTY", Decimal::Parse("60")},
                                 {"Remarks", "Boxed"}});
        // The fixture gives up its connection here, so every insert through fx has to come before
        // this line; later code goes through FENTU::Connection().
        FENTU::UseConnection(fx.Release());
        rights::SetCurrentUser("TESTER");
        // Sets every right bit on the three names; a test that needs fewer rights calls Mask
        // afterwards.
        for (const char* name : {"fINProdResultBudget", "fINTransSQ", "ChangePricePrd_Bgt"})
            rights::SetMask(FENTU::Connection(), "TESTER", name, 0xFFFFFFFFu);
        FENTU::GLO.CURRENTLOGIN = values::String<12>("TESTER");
        FENTU::GLO.CURRENTPERIOD = kPeriod;
        FENTU::GLO.ENTITY1 = values::CString<11>("E1");
        FENTU::GLO.ENTITY2 = values::CString<11>("E1");
        FENTU::GLO.SITEID1 = values::CString<11>("S1");
        FENTU::GLO.SITEID2 = values::CString<11>("S1");
        FENTU::GLO.CCY1 = values::String<3>("IDR");
        // This global outlives a test, so it is cleared before and after, or one test's location
        // could turn up in the next.
        LastLocationID = values::CString<11>();
    }
    void TearDown() override {
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
        LastLocationID = values::CString<11>();
    }

    static void Sql(const std::string& statement) { FENTU::Connection().Execute(statement); }
    static std::string Value(const std::string& statement) {
        return sql::AsText(FENTU::Connection().Scalar(statement));
    }
    // Replaces TESTER's mask for the name, so the value passed must hold all the bits that should
    // remain.
    static void Mask(const char* name, std::uint32_t mask) {
        rights::SetMask(FENTU::Connection(), "TESTER", name, mask);
    }
    // A stored receipt line of CHAIR at L1 with its links' quantity.
    static void ReceiptLine(std::int32_t sys, std::int32_t lineNo, const char* qty) {
        // QT and QTY get the same number because the unit is the piece. The quantity goes into the
        // statement as text, so it must be a plain number such as "10". No price is stored.
        Sql("insert into DBA.INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, LocationID, "
            "PeriodID, QT, UnitID, QTY, DiscPct, OrderLineNo) values ('S1', " +
            std::to_string(sys) + ", " + std::to_string(lineNo) + ", 7, 'CHAIR', 'L1', " +
            std::to_string(kPeriod) + ", " + qty + ", 'PCS', " + qty + ", 0, 0)");
    }
    static void AddLink(std::int32_t lineNo, std::int32_t sqLine, const char* qty) {
        // Links belong to S1/1 alone, and the amount is in pieces even for the quotation line in
        // boxes. The receipt line's quantity is not touched, so the caller has to store a matching
        // one.
        Sql(std::string("insert into DBA.INTransSQ (SiteID, Sys, LineNo, SQNo, SQLineNo, QT, "
                        "UnitID, QTY, ManualRef, Remarks) values ('S1', 1, ") +
            std::to_string(lineNo) + ", 'SQ-1', " + std::to_string(sqLine) + ", " + qty +
            ", 'PCS', " + qty + ", '', '')");
    }
    // The buffers as the header form and the line list leave them.
    static void Buffers(std::int32_t sys, std::int32_t lineNo = 0) {
        // Clear first, then the key, then the fetch: clearing later would lose the key, and not
        // clearing would keep values of an earlier document.
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = sys;
        FENTU::Access(INT4).TryFetch("KEY1");
        INT2.Clear();
        INT2.SiteID = "S1";
        INT2.Sys = sys;
        INT2.LineNo = lineNo;
        // Line number 0 means a new line: only the key fields are set and nothing is read, as
        // before an insert.
        if (lineNo) FENTU::Access(INT2).TryFetch("KEY1");
    }

    // Runs `procedure` with `request` under `script`; "check sql" of an update, insert or delete
    // runs it (answering "done"), so a script can change the document while a window is open.
    // A query answers its first row's columns joined by '/', each value as read (a number exact,
    // without the trailing zeros of a column's scale), so both backends answer alike.
    std::string Run(std::uint8_t request, const std::function<void()>& procedure,
                    const std::string& script) {
        // Returns the transcript of the run, in which a test can look for a window that should not
        // have opened. The connection is passed as a function, so the script's SQL uses the same
        // one as the procedure.
        return harness::ScriptPlay(script)
            .Sql(harness::SqlOn(FENTU::Connection, harness::SqlChecks::WritesDone))
            .Checked(
                [&] {
                    // Set right before the procedure starts, because the request is a global that
                    // other code may also set.
                    FENTU::GLOBALREQUEST = request;
                    procedure();
                },
                nullptr, harness::Catch::ScriptErrors)
            .Text();
    }
};

}  // namespace ZEMBRALOKUT::testing
