// The product-receipt line form under window scripts against a small document: storing a line
// with its units converted, the percentage under manual calculation and the 100 % limit (also on
// OK), the over-receipt guard of automatic calculation, locked documents and the save guard, the
// default locations, the location rules, deleting, cancelling and the quick form.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "harness/ScriptRun.h"
#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/itemconversion/fINProdResult.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using values::Decimal;

// Shared by the header, the stored receipts, the balances and GLO.CURRENTPERIOD, so that the
// document lies in the period that is current.
constexpr std::int32_t kPeriod = 202601;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Each test gets its own database from SetUp, puts the key of a document or line into the INT4 and
// INT2 buffers, and plays the form through Run. The outcome is then read from GLOBALRESPONSE and
// from the tables. Buffers, GLO and LastLocationID are globals shared with the form, so a test
// that runs the form twice sets the key again in between.
class ReceiptFormTest : public ::testing::Test {
  protected:
    // S1/1 is a document under manual calculation with one issued component; PROD is a product
    // counted in PCS with BOX (12 PCS) as its second unit.
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        rights::CreateSchema(fx.Conn());
        // SetUp runs before each test, so the cost of hashing the password is paid each time. The
        // strength is set before the user is created.
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "TESTER", "pw", 1, "STORE");
        fx.Site("S1").Site("S2", "E2").Period(kPeriod);
        fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}});
        // The default location L2 differs from the L1 that most scripts type or set as the last
        // location, so a test can tell which rule filled the field. The second unit BOX differs
        // from the inventory unit, and the weighting factor keeps the item out of the check by
        // value.
        fx.Item("PROD", {{"UnitSetID", "PBC"},
                         {"Unit2", "BOX"},
                         {"ItemType", 2},
                         {"DefaultLocationID", "L2"},
                         {"Barcode", "899001"},
                         {"WeightingFactor", 1.0}});
        fx.Item("FIX", {{"Purchase_Price", D("100")}});  // no weighting factor
        fx.Item("COMP").Item("LAB", {{"ItemType", 3}});
        fx.Item("STDITEM", {{"ValueMtd", "STD"}});
        fx.Item("LOTITEM", {{"Lot_", 1}, {"Barcode", "899002"}});
        // PRJ is a location with the same ID as the project used in the default-location test, as
        // the rule that takes the project for the location needs.
        for (const char* loc : {"L1", "L2", "PRJ"}) fx.Location(loc, "S1");
        fx.Location("LOTS", "S1", {{"UseLot_", 1}});
        // TRANSIT is at the right site but of an unfit type, and ELSEWHERE is an ordinary location
        // of another site. The form must refuse both.
        fx.Location("TRANSIT", "S1", {{"LocationType", 2}});
        fx.Location("ELSEWHERE", "S2");
        for (const char* item : {"PROD", "FIX", "LOTITEM"})
            for (const char* loc : {"L1", "L2", "PRJ", "LOTS"}) fx.Balance(item, loc, kPeriod, "0");
        // Manual calculation is the starting point, so the percentage can be typed. Tests of
        // automatic calculation set ManualCalc_ to another value first.
        fx.Header("S1", 1,
                  {{"PeriodID", kPeriod},
                   {"ManualCalc_", 1},
                   {"CurrencyID", "IDR"},
                   {"XRPeriod", kPeriod}});
        fx.Line("S1", 1, 1, "COMP",
                {{"QTY", D("8")},
                 {"COGSUnit", D("100")},
                 {"PeriodID", kPeriod},
                 {"DiscPct", D("30")}});  // a component's percentage never counts
        fx.Line("S1", 1, 2, "LAB", {{"Taxable", D("150")}, {"Rounding", D("50")}});
        // The form works on the connection held by FENTU, so the fixture gives up its own here.
        // Everything built through fx has to come before this line; later statements go through
        // FENTU::Connection().
        FENTU::UseConnection(fx.Release());
        rights::SetCurrentUser("TESTER");
        rights::SetMask(FENTU::Connection(), "TESTER", "fINProdResult", 0xFFFFFFFFu);

        GLO.CURRENTLOGIN = values::String<12>("TESTER");
        GLO.CURRENTPERIOD = kPeriod;
        GLO.ENTITY1 = values::CString<11>("E1");
        GLO.ENTITY2 = values::CString<11>("E1");
        GLO.CCY1 = values::String<3>("IDR");
        // The last location outlives a test. Left filled, it could prime the new line of the next
        // test when the configured rule is "2".
        LastLocationID = values::CString<11>();
        OpenHeader();
    }
    void TearDown() override {
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
        // Single tests switch these two settings on, and they are not part of the database, so
        // closing the connection does not reset them.
        GLO.LOCATIONID_IS_PROJECTID = std::int16_t{0};
        GLO.PRODUCTIONBC = std::uint8_t{0};
        LastLocationID = values::CString<11>();
    }

    // As the header form leaves it: the key is enough, the form reads the rest.
    static void OpenHeader() {
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = 1;
    }
    // For changing, deleting or viewing a stored line. Both buffers hold nothing but the key
    // afterwards, so values left by an earlier run cannot pass for stored ones.
    static void OpenLine(std::int32_t lineNo) {
        OpenHeader();
        INT2.Clear();
        INT2.SiteID = "S1";
        INT2.Sys = 1;
        INT2.LineNo = lineNo;
    }

    static void Sql(const std::string& statement) { FENTU::Connection().Execute(statement); }
    static std::string Value(const std::string& statement) {
        return sql::AsText(FENTU::Connection().Scalar(statement));
    }
    // Counts lines of the whole table. The condition is put into the statement as it stands and
    // has to name the document or the transaction code itself.
    static int Count(const std::string& where) {
        return static_cast<int>(sql::AsInt(
            FENTU::Connection().Scalar("select count(*) from DBA.INTransDtl where " + where)));
    }
    // Adds a row without replacing an earlier one, so a test that goes through several values of a
    // key deletes the table's rows first.
    static void Config(const std::string& key, const std::string& value) {
        FENTU::Connection().Execute(
            "insert into DBA.ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) values ('G', 'G', "
            "?, ?)",
            {key, value});
    }
    // A receipt line stored before the form opens.
    static void Receipt(std::int32_t lineNo, const char* item, const char* pct,
                        const std::string& more = "") {
        // Transaction code 7 is what makes the line a receipt. It starts as 1 PCS at L1 without an
        // order.
        Sql("insert into DBA.INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, LocationID, "
            "PeriodID, QT, UnitID, QTY, DiscPct, OrderNo, OrderLineNo) values ('S1', 1, " +
            std::to_string(lineNo) + ", 7, '" + item + "', 'L1', " + std::to_string(kPeriod) +
            ", 1, 'PCS', 1, " + pct + ", '', 0)");
        // The extra text is a list of SQL assignments run after the insert, so it can override the
        // columns set above, as in "LocationID = 'LOTS', QT = 5, QTY = 5".
        if (!more.empty())
            Sql("update DBA.INTransDtl set " + more +
                " where Sys = 1 and LineNo = " + std::to_string(lineNo));
    }

    // Runs the form with a request under a script; "check sql" of a statement that changes rows
    // (update, insert, delete) runs it and reads "done", so a script can change the document
    // while the window is open.
    std::string Run(std::uint8_t request, const std::string& script) {
        return harness::ScriptPlay(script)
            .Sql(harness::SqlOn(FENTU::Connection, harness::SqlChecks::WritesDone))
            .Checked(
                [&] {
                    // The form takes no arguments. Its input is this request and the keys in the
                    // buffers, and its answer comes back in GLOBALRESPONSE.
                    FENTU::GLOBALREQUEST = request;
                    fINProdResult();
                },
                nullptr, harness::Catch::ScriptErrors)
            .Text();
    }
};

// The steps that give a new line an item, a location and a quantity.
std::string Enter(const char* item, const char* location, const char* qt) {
    // The item comes first because accepting it can fill the location by the configured rule; a
    // location typed afterwards stands. The text ends with a line break, so further steps can be
    // appended.
    return std::string("type INT2:ITEMID \"") + item + "\"\ntype INT2:LOCATIONID \"" + location +
           "\"\ntype INT2:QT \"" + qt + "\"\n";
}

// 2 BOX are 24 PCS in QTY. The line is entered in the second unit itself, so QTY2 takes the 2 over
// and its field is closed.
TEST_F(ReceiptFormTest, InsertStoresTheLineWithItsQuantitiesInThreeUnits) {
    Run(FENTU::InsertRecord,
        "window \"Update Products Receipt\"\n"
        "expect enabled INT2:DISCPCT\n"
        "expect visible CALCULATOR\n"
        "type INT2:ITEMID \"PROD\"\n"
        "expect INT2:DESCRIPTION \"PROD\"\n"
        "expect INT2:UNITID \"PCS\"\n"
        "type INT2:LOCATIONID \"L1\"\n"
        "choose INT2:UNITID \"BOX\"\n"
        "type INT2:QT \"2\"\n"
        "expect INT2:QTY 24\n"
        "expect disabled INT2:QTY2\n"
        "type INT2:DISCPCT \"40\"\n"
        "press OK\n"
        "check sql \"select count(*) from DBA.INTransDtl where Sys = 1 and TransCode = 7\" 1\n"
        "check sql \"select LineNo from DBA.INTransDtl where Sys = 1 and TransCode = 7\" 3\n"
        "check sql \"select QT from DBA.INTransDtl where Sys = 1 and TransCode = 7\" 2\n"
        "check sql \"select UnitID from DBA.INTransDtl where Sys = 1 and TransCode = 7\" \"BOX\"\n"
        "check sql \"select QTY from DBA.INTransDtl where Sys = 1 and TransCode = 7\" 24\n"
        "check sql \"select QTY2 from DBA.INTransDtl where Sys = 1 and TransCode = 7\" 2\n"
        "check sql \"select DiscPct from DBA.INTransDtl where Sys = 1 and TransCode = 7\" 40\n"
        "check sql \"select LocationID from DBA.INTransDtl where Sys = 1 and TransCode = 7\" "
        "\"L1\"\n"
        "check sql \"select Changed_by from DBA.INTransDtl where Sys = 1 and TransCode = 7\" "
        "\"TESTER\"\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
    // Storing a line records its location, which the "2" setting of the default location later
    // reads. SetUp emptied it, so L1 can have come from this run alone.
    EXPECT_EQ(LastLocationID.Get().View(), "L1");
}

// With 60 % stored, 40.0001 is refused when it is typed and again on OK. The message at the field
// does not put the old value back, so the check on OK is what keeps the excess out of the table.
// 40 fills the document to exactly 100 and is stored.
TEST_F(ReceiptFormTest, PercentagesOfTheDocumentsReceiptsMayReachOneHundredAlsoOnOk) {
    Receipt(3, "PROD", "60");
    Run(FENTU::InsertRecord,
        "window \"fINProdResult\"\n" + Enter("PROD", "L1", "1") +
            "type INT2:DISCPCT \"40.0001\"\n"
            "expect message \"Total percentage has exceeded the limit\"\n"
            "answer OK\n"
            "press OK\n"
            "expect message \"Total percentage has exceeded the limit\"\n"
            "answer OK\n"
            "expect INT2:DISCPCT 40.0001\n"
            "type INT2:DISCPCT \"40\"\n"
            "press OK\n"
            "check sql \"select DiscPct from DBA.INTransDtl where Sys = 1 and LineNo = 4\" 40\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);

    // Changing the 60 % line: its own stored share is not counted twice.
    OpenLine(3);
    Run(FENTU::ChangeRecord,
        "window \"fINProdResult\"\n"
        "type INT2:DISCPCT \"60.0001\"\n"
        "expect message \"Total percentage has exceeded the limit\"\n"
        "answer OK\n"
        "type INT2:DISCPCT \"55\"\n"
        "press OK\n"
        "check sql \"select DiscPct from DBA.INTransDtl where Sys = 1 and LineNo = 3\" 55\n");
}

TEST_F(ReceiptFormTest, ThePercentageIsOnlyForManualCalculation) {
    // Mode 1 is the manual one. Mode 2 behaves like 0, so the form must compare with 1 and not
    // merely test for a value other than zero.
    for (int mode : {0, 1, 2}) {
        Sql("update DBA.INTransHdr set ManualCalc_ = " + std::to_string(mode) + " where Sys = 1");
        // The previous run left the header in the buffer with the old mode; starting again from
        // the key makes the form read the new one.
        OpenHeader();
        const bool manual = mode == 1;
        Run(FENTU::InsertRecord, std::string("window \"fINProdResult\"\n") +
                                     (manual ? "expect enabled INT2:DISCPCT\nexpect visible "
                                               "CALCULATOR\n"
                                             : "expect disabled INT2:DISCPCT\nexpect hidden "
                                               "CALCULATOR\n") +
                                     "close\n");
        EXPECT_EQ(Count("Sys = 1 and TransCode = 7"), 0) << "a cancelled insert leaves nothing";
    }
}

// The calculator works back from the cost: 2 x 250 = 500, and 500 / 1000 is 50 %. Leaving it with
// EXIT takes the result over into the line, and the typed unit price is stored together with the
// percentage.
TEST_F(ReceiptFormTest, TheCalculatorTurnsAWantedUnitCostIntoThePercentage) {
    // Issued 1000; two pieces at a unit cost of 250 are half of it.
    Run(FENTU::InsertRecord,
        "window \"fINProdResult\"\n" + Enter("PROD", "L1", "2") +
            "press CALCULATOR\n"
            "window \"Conversion Calculator\"\n"
            "type INT2:UNITPRICE \"250\"\n"
            "press EXIT\n"
            "window \"fINProdResult\"\n"
            "expect INT2:DISCPCT 50\n"
            "press OK\n"
            "check sql \"select DiscPct from DBA.INTransDtl where Sys = 1 and LineNo = 3\" 50\n"
            "check sql \"select UnitPrice from DBA.INTransDtl where Sys = 1 and LineNo = 3\" "
            "250\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
}

// 5 pieces are worth 500, or 50 %, and with the other 60 make 110, so OK is refused and the window
// stays open for a smaller quantity. 4 pieces make exactly 100 and pass.
TEST_F(ReceiptFormTest, AutomaticCalculationRefusesMoreThanTheIssuedComponentsAreWorth) {
    // Issued: 8 x 100 for COMP and 150 + 50 for the service LAB, 1000 in all. Another receipt
    // holds 60 % already; FIX is priced 100 a piece, so 4 pieces are the remaining 40 %.
    Sql("update DBA.INTransHdr set ManualCalc_ = 0 where Sys = 1");
    // The other receipt counts with its stored percentage, not its value: one piece at 100 would
    // be just 10 %, and the 5 pieces tried below would then fit.
    Receipt(3, "FIX", "60");
    OpenHeader();
    Run(FENTU::InsertRecord,
        "window \"fINProdResult\"\n" + Enter("FIX", "L1", "5") +
            "press OK\n"
            "expect message \"Cannot save transaction detail that causes total product receipt "
            "is greater than issued component.\"\n"
            "answer OK\n"
            "type INT2:QT \"4\"\n"
            "press OK\n"
            "check sql \"select QT from DBA.INTransDtl where Sys = 1 and LineNo = 4\" 4\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);

    // A product with a weighting factor is not weighed by value.
    OpenHeader();
    Run(FENTU::InsertRecord, "window \"fINProdResult\"\n" + Enter("PROD", "L1", "500") +
                                 "press OK\n"
                                 "check sql \"select QT from DBA.INTransDtl where Sys = 1 and "
                                 "LineNo = 5\" 500\n");
}

// Each lock must close the form in two ways: an existing line opens with its fields and OK
// disabled, and an insert opens without storing a new line. CANCEL and the change history button
// stay usable in the first.
TEST_F(ReceiptFormTest, LockedDocumentsTakeNoReceiptLines) {
    Receipt(3, "PROD", "10");
    struct Case {
        const char* name;
        // Undoing the lock after each pass makes sure that every case is tested alone. For a begun
        // approval it is the approver's row that locks; the header's own Approved is not touched.
        std::string lock, unlock;
    } cases[] = {
        {"approved", "update DBA.INTransHdr set Approved = 1",
         "update DBA.INTransHdr set Approved = 0"},
        {"void", "update DBA.INTransHdr set Void_ = 1", "update DBA.INTransHdr set Void_ = 0"},
        {"approval begun",
         "insert into DBA.INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, Approved) "
         "values ('S1', 1, 1, 'BOSS', 1)",
         "delete from DBA.INTransHdrApproval"},
        {"period closed", "update DBA.ZQPeriod set INStatus = 2",
         "update DBA.ZQPeriod set INStatus = 0"},
        {"period permanently closed", "update DBA.ZQPeriod set INStatus = 1",
         "update DBA.ZQPeriod set INStatus = 0"},
    };
    for (const Case& c : cases) {
        Sql(c.lock);
        OpenLine(3);
        const std::string t = Run(FENTU::ChangeRecord,
                                  "window \"fINProdResult\"\n"
                                  "expect disabled OK\n"
                                  "expect enabled CANCEL\n"
                                  "expect disabled INT2:QT\n"
                                  "expect disabled INT2:DISCPCT\n"
                                  "expect readonly INT2:LOCATIONID\n"
                                  "expect disabled CALLLOOKUP:2\n"
                                  "expect enabled CHANGE:5\n"
                                  "close\n");
        // With OK disabled the window can be left by closing it, which must report a cancelled
        // request.
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled) << c.name;
        OpenHeader();
        Run(FENTU::InsertRecord, "window \"fINProdResult\"\nexpect disabled OK\nclose\n");
        EXPECT_EQ(Count("Sys = 1 and TransCode = 7"), 1) << c.name << ": nothing primed";
        Sql(c.unlock);
    }
}

// The script changes the document after the window has opened, when the header in the buffer still
// looks unlocked. OK therefore has to read the state from the database again.
TEST_F(ReceiptFormTest, OkRefusesWhenTheDocumentWasApprovedOrVoidedMeanwhile) {
    struct Case {
        const char *change, *message;
    } cases[] = {
        {"update DBA.INTransHdr set Void_ = 1", "Cannot insert/update voided transaction detail"},
        {"insert into DBA.INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, Approved) "
         "values ('S1', 1, 1, 'BOSS', 1)",
         "Cannot insert/update approved transaction detail"},
    };
    for (const Case& c : cases) {
        OpenHeader();
        Run(FENTU::InsertRecord, "window \"fINProdResult\"\n" + Enter("PROD", "L1", "1") +
                                     "check sql \"" + c.change +
                                     "\" \"done\"\n"
                                     "press OK\n"
                                     "expect message \"" +
                                     c.message +
                                     "\"\n"
                                     "answer OK\n"
                                     "close\n");
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled) << c.message;
        // The new line was stored when the window opened, so after the refusal closing has to
        // remove it.
        EXPECT_EQ(Count("Sys = 1 and TransCode = 7"), 0) << c.message;
        // Both changes are undone whichever case ran, so the next one starts from an open
        // document.
        Sql("update DBA.INTransHdr set Void_ = 0");
        Sql("delete from DBA.INTransHdrApproval");
    }
}

// The location can be filled at two moments: when the new line is primed and when an item is
// accepted. With "1" the field is empty until PROD brings its default L2; with "2" it holds L1
// from the start and the item leaves it so.
TEST_F(ReceiptFormTest, DefaultLocationOfANewLineAndOfAnAcceptedItem) {
    Sql("update DBA.INTransHdr set ProjectID = 'PRJ' where Sys = 1");
    struct Case {
        const char* config;
        // The document belongs to project PRJ in all cases, but the project gives the location
        // just in those where this is set. The field is then locked as well.
        bool projectLocations;
        const char *primed, *afterItem;
        bool locked;
    } cases[] = {
        {"0", false, "", "", false},
        {"1", false, "", "L2", false},    // the item's default location
        {"2", false, "L1", "L1", false},  // the last location used
        {"1", true, "PRJ", "PRJ", true},  // a project's own location, whatever the key says
        {"2", true, "PRJ", "PRJ", true},
    };
    for (const Case& c : cases) {
        Sql("delete from DBA.ZQConfig");
        Config("IN_Default_LocID_7", c.config);
        GLO.LOCATIONID_IS_PROJECTID = static_cast<std::int16_t>(c.projectLocations ? 1 : 0);
        // Set again for each case, because it is a global that the form also writes. L1 is not
        // PROD's default location, so the two rules give different answers.
        LastLocationID = values::CString<11>("L1");
        OpenHeader();
        Run(FENTU::InsertRecord, std::string("window \"fINProdResult\"\n") +
                                     "expect INT2:LOCATIONID \"" + c.primed + "\"\n" +
                                     (c.locked ? "expect disabled INT2:LOCATIONID\n" : "") +
                                     "type INT2:ITEMID \"PROD\"\n"
                                     "expect INT2:LOCATIONID \"" +
                                     c.afterItem + "\"\n" + "close\n");
    }
}

// L1 is accepted first, so that each refusal has a valid location to go back to. A wrong type,
// another site and an unknown ID all give the same message.
TEST_F(ReceiptFormTest, LocationsOutsideTheSiteOrUnfitAreRefused) {
    Run(FENTU::InsertRecord,
        "window \"fINProdResult\"\n"
        "type INT2:ITEMID \"PROD\"\n"
        "type INT2:LOCATIONID \"L1\"\n"
        "type INT2:LOCATIONID \"TRANSIT\"\n"
        "expect message \"Location ID \\\"TRANSIT\\\" unqualified\"\n"
        "answer OK\n"
        "expect INT2:LOCATIONID \"L1\"\n"
        "type INT2:LOCATIONID \"ELSEWHERE\"\n"
        "expect message \"Location ID \\\"ELSEWHERE\\\" unqualified\"\n"
        "answer OK\n"
        "type INT2:LOCATIONID \"NOWHERE\"\n"
        "expect message \"Location ID \\\"NOWHERE\\\" unqualified\"\n"
        "answer OK\n"
        "expect INT2:LOCATIONID \"L1\"\n"
        "close\n");
}

// Moving the line from a lot location to one without lots takes effect in the tables at once,
// before OK: lots and lot details are deleted and the quantity falls to 0. CANCEL is disabled from
// then on, since the lots could not be brought back by leaving. At LOTS the quantity is read-only
// because it comes from the lots; at L1 it can be typed.
TEST_F(ReceiptFormTest, AnotherLocationDeletesTheLinesLots) {
    Receipt(3, "LOTITEM", "0", "LocationID = 'LOTS', QT = 5, QTY = 5");
    Sql("insert into DBA.INTransLot (SiteID, Sys, LineNo, LotID, QT, UnitID, Qty, ItemID) values "
        "('S1', 1, 3, 'A1', 5, 'PCS', 5, 'LOTITEM')");
    // A lot has detail rows in a second table, which must go together with it.
    Sql("insert into DBA.INTransLotDtl (SiteID, Sys, LineNo, LotID, DtlID, Qty) values ('S1', 1, "
        "3, 'A1', 'D1', 5)");
    OpenLine(3);
    Run(FENTU::ChangeRecord,
        "window \"fINProdResult\"\n"
        "expect visible INT2:NEWLOT_\n"
        "expect readonly INT2:QT\n"
        "type INT2:LOCATIONID \"L1\"\n"
        "expect INT2:QT 0\n"
        "expect hidden INT2:NEWLOT_\n"
        "expect disabled CANCEL\n"
        "check sql \"select count(*) from DBA.INTransLot where Sys = 1 and LineNo = 3\" 0\n"
        "check sql \"select count(*) from DBA.INTransLotDtl where Sys = 1 and LineNo = 3\" 0\n"
        "check sql \"select QTY from DBA.INTransDtl where Sys = 1 and LineNo = 3\" 0\n"
        "type INT2:QT \"2\"\n"
        "press OK\n"
        "check sql \"select LocationID from DBA.INTransDtl where Sys = 1 and LineNo = 3\" "
        "\"L1\"\n"
        "check sql \"select QTY from DBA.INTransDtl where Sys = 1 and LineNo = 3\" 2\n");
}

// Without the 5 pieces received at LOTS, the 3 issued there would leave -3 of lot A1. The move is
// refused when negative stock is checked, and for serial numbers even when that check is off.
TEST_F(ReceiptFormTest, MovingAReceiptWhoseLotsWereIssuedElsewhereIsRefused) {
    // Line 3 received lot A1 (5 pieces) at LOTS; line 4 issues 3 of them again.
    struct Case {
        const char* config;  // "CheckNegativeStock_"
        int lotKind;         // the item's Lot_: 1 lots, 2 serial numbers
        bool refused;
    } cases[] = {{"1", 1, true}, {"0", 1, false}, {"0", 2, true}};
    for (const Case& c : cases) {
        Sql("delete from DBA.ZQConfig");
        Config("CheckNegativeStock_", c.config);
        Sql("update DBA.INItem set Lot_ = " + std::to_string(c.lotKind) +
            " where ItemID = 'LOTITEM'");
        Sql("delete from DBA.INTransDtl where LineNo > 2");
        Sql("delete from DBA.INTransLot");
        Receipt(3, "LOTITEM", "0", "LocationID = 'LOTS', QT = 5, QTY = 5");
        Sql("insert into DBA.INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, LocationID, QTY) "
            "values ('S1', 1, 4, 8, 'LOTITEM', 'LOTS', 3)");
        Sql("insert into DBA.INTransLot (SiteID, Sys, LineNo, LotID, QT, UnitID, Qty, ItemID) "
            "values ('S1', 1, 3, 'A1', 5, 'PCS', 5, 'LOTITEM'), ('S1', 1, 4, 'A1', 3, 'PCS', 3, "
            "'LOTITEM')");
        OpenLine(3);
        Run(FENTU::ChangeRecord,
            std::string("window \"fINProdResult\"\ntype INT2:LOCATIONID \"L1\"\n") +
                (c.refused ? "expect message \"Access Denied | Change location causes negative "
                             "stock.\"\nanswer OK\nexpect INT2:LOCATIONID \"LOTS\"\n"
                           : "expect INT2:LOCATIONID \"L1\"\n") +
                "close\n");
        EXPECT_EQ(Value("select count(*) from DBA.INTransLot where LineNo = 3"),
                  c.refused ? "1" : "0")
            << c.config << "/" << c.lotKind;
    }
}

TEST_F(ReceiptFormTest, InBarcodeModeALotLocationOpensTheNewLotFormAtOnce) {
    GLO.PRODUCTIONBC = std::uint8_t{2};
    Run(FENTU::InsertRecord,
        "window \"fINProdResult\"\n"
        "expect hidden INT2:ITEMID\n"
        "type INT2:BARCODE \"899002\"\n"
        "expect INT2:ITEMID:2 \"LOTITEM\"\n"
        "type INT2:LOCATIONID \"LOTS\"\n"
        "window \"New Lot\"\n"
        "type INTL:LOTID \"N1\"\n"
        "type INTL:QT \"4\"\n"
        "press OK\n"
        "window \"fINProdResult\"\n"
        "expect INT2:NEWLOT_ 1\n"
        "expect CURRENTTAB \"Lot/Serialization\"\n"
        "expect INT2:QT 4\n"
        "expect rows LIST:2 1\n"
        "press OK\n"
        "check sql \"select QTY from DBA.INTransDtl where Sys = 1 and LineNo = 3\" 4\n"
        "check sql \"select NewLot_ from DBA.INTransDtl where Sys = 1 and LineNo = 3\" 1\n"
        "check sql \"select count(*) from DBA.INTransLot where Sys = 1 and LineNo = 3\" 1\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
}

TEST_F(ReceiptFormTest, ABudgetProjectTakesOnlyTheItemsOfItsList) {
    // Project BUD keeps a budget; its list holds PROD through a sales order of the project.
    Sql("insert into DBA.ZQProjects (ProjectID, Use_Budget) values ('BUD', 1)");
    // The order's header names the project and its line the item. SiteID and Sys tie the two
    // together, so both rows are needed to put PROD on the list.
    Sql("insert into DBA.PSTransHdr (SiteID, Sys, TRNo, TransCode, ProjectID) values ('S1', 1, "
        "'SO-1', 32, 'BUD')");
    Sql("insert into DBA.PSTransDtl (SiteID, Sys, LineNo, ItemID) values ('S1', 1, 1, 'PROD')");
    Sql("update DBA.INTransHdr set ProjectID = 'BUD' where Sys = 1");
    // FIX is a valid item outside the list, so it is tried twice: the field returns to what it
    // held before, first empty and then PROD.
    Run(FENTU::InsertRecord,
        "window \"fINProdResult\"\n"
        "type INT2:ITEMID \"FIX\"\n"  // put back without a word
        "expect INT2:ITEMID \"\"\n"
        "type INT2:ITEMID \"PROD\"\n"
        "expect INT2:DESCRIPTION \"PROD\"\n"
        "type INT2:ITEMID \"FIX\"\n"
        "expect INT2:ITEMID \"PROD\"\n"
        "close\n");
}

// The two refusals leave the field differently: a blocked item brings back the PROD accepted
// before, while an item at standard cost empties the field.
TEST_F(ReceiptFormTest, ItemsThatAreMissingBlockedOrAtStandardCostAreNotTaken) {
    Sql("update DBA.INItem set Blocked = 1 where ItemID = 'FIX'");
    Run(FENTU::InsertRecord,
        "window \"fINProdResult\"\n"
        "type INT2:ITEMID \"PROD\"\n"
        "type INT2:ITEMID \"FIX\"\n"
        "expect message \"Item is not found in Item master or is blocked\"\n"
        "answer OK\n"
        "expect INT2:ITEMID \"PROD\"\n"
        "type INT2:ITEMID \"STDITEM\"\n"
        "expect message \"Item STD Cannot be Selected\"\n"
        "answer OK\n"
        "expect INT2:ITEMID \"\"\n"
        "close\n");
}

TEST_F(ReceiptFormTest, DeletingRemovesTheLineWithItsLotsUnlessDownloadedFromAnOrder) {
    Receipt(3, "PROD", "10", "OrderNo = 'SO-1', OrderLineNo = 1");
    Receipt(4, "PROD", "10", "OrderNo = 'SO-1', OrderLineNo = 0");
    Sql("insert into DBA.INTransLot (SiteID, Sys, LineNo, LotID, Qty) values ('S1', 1, 4, 'A', 1)");
    OpenLine(3);
    // The script has no window step: the refusal comes before the form opens.
    Run(FENTU::DeleteRecord,
        "expect message \"Cannot delete product receipt downloaded from order!\"\nanswer OK\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    EXPECT_EQ(Count("Sys = 1 and LineNo = 3"), 1);

    OpenLine(4);
    // Here the form does open. OK asks for confirmation, and the lots have to go with the line
    // because they are kept in a table of their own.
    Run(FENTU::DeleteRecord,
        "window \"fINProdResult\"\n"
        "press OK\n"
        "expect message \"Are you sure you want to delete this record?\"\n"
        "answer Yes\n"
        "check sql \"select count(*) from DBA.INTransLot where Sys = 1 and LineNo = 4\" 0\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
    EXPECT_EQ(Count("Sys = 1 and LineNo = 4"), 0);
}

// The line is in the table from the moment the window opens, which the first check shows before OK
// is pressed. Closing must therefore delete what is already stored, including lots added under its
// number.
TEST_F(ReceiptFormTest, ACancelledInsertLeavesNeitherTheLineNorItsLots) {
    // The new line is numbered 3 when it is primed; a lot form may store lots for it meanwhile.
    Run(FENTU::InsertRecord,
        "window \"fINProdResult\"\n" + Enter("PROD", "L1", "1") +
            "check sql \"select count(*) from DBA.INTransDtl where Sys = 1 and LineNo = 3\" 1\n"
            "check sql \"insert into DBA.INTransLot (SiteID, Sys, LineNo, LotID, Qty) values "
            "('S1', 1, 3, 'X', 1)\" \"done\"\n"
            "close\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    EXPECT_EQ(Count("Sys = 1 and TransCode = 7"), 0);
    // The fixture stores no lots, so the whole table must be empty again.
    EXPECT_EQ(Value("select count(*) from DBA.INTransLot"), "0");
}

// SetUp gave the user every right, and the mask of 0 takes them all away. The script ends after
// the message without a window step, and no primed line may stay behind.
TEST_F(ReceiptFormTest, WithoutAccessAnInsertClosesUnseenAndStoresNothing) {
    rights::SetMask(FENTU::Connection(), "TESTER", "fINProdResult", 0);
    Run(FENTU::InsertRecord, "expect message \"You have no access to this window.\"\nanswer OK\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    EXPECT_EQ(Count("Sys = 1 and TransCode = 7"), 0);
}

// With the quick form on, OK stores the line and opens the form for another one. Its item is still
// empty, so the L2 shown there cannot be PROD's default location; it is the last location,
// recorded when the first line was stored.
TEST_F(ReceiptFormTest, TheQuickFormContinuesWithTheNextLineAtTheLastLocation) {
    Config("IN_QuickForm7", "1");
    Config("IN_Default_LocID_7", "2");
    Run(FENTU::InsertRecord, "window \"fINProdResult\"\n" + Enter("PROD", "L2", "3") +
                                 "press OK\n"
                                 "window \"fINProdResult\"\n"
                                 "expect INT2:ITEMID \"\"\n"
                                 "expect INT2:LOCATIONID \"L2\"\n"
                                 "close\n");
    // The second line was cancelled, but the first was stored, so the request as a whole counts as
    // completed.
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted);
    // The line primed for the second round has been removed again.
    EXPECT_EQ(Count("Sys = 1 and TransCode = 7"), 1);
    EXPECT_EQ(sql::AsDecimal(FENTU::Connection().Scalar(
                  "select QT from DBA.INTransDtl where Sys = 1 and TransCode = 7")),
              D("3"));
}

// A view can be left with OK as well, but nothing is stored, so the caller gets a cancelled
// request.
TEST_F(ReceiptFormTest, AViewOnlyShowsTheLine) {
    Receipt(3, "PROD", "10");
    OpenLine(3);
    Run(FENTU::ViewRecord,
        "window \"View Record\"\n"
        "expect INT2:ITEMID \"PROD\"\n"
        "expect disabled CALLLOOKUP:2\n"
        "press OK\n");
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
}

}  // namespace
}  // namespace ZEMBRALOKUT
