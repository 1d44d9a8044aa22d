// The production routines through the SQL forms the module sends: the explosion's BOMLIST rows,
// a generated line's conversions and lots, the copy of a cost simulation, the lot-numbering test,
// the exact result percentage and the negative-lot guard; every refusal leaves the rows as they
// were.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"
#include "suite/database/Fixture.h"
#include "suite/database/JoinedRows.h"
#include "suite/database/Routines.h"
#include "suite/database/Valuation.h"

namespace {

using database::Columns;
using database::Fixture;
using values::Decimal;

constexpr std::int64_t kPeriod = 202601;

Decimal D(const char* text) { return Decimal::Parse(text); }

class ProductionRoutinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::RegisterRoutines(fx.Conn());
        fx.Site("S1");
        fx.UnitSet("PCS", {{"PCS", "1"}});
        fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}});
        fx.Location("L1", "S1").Location("L2", "S1").Location("L3", "S1");
        fx.Location("LOT", "S1", {{"UseLot_", 1}});
        fx.Location("MINUS", "S1", {{"AllowMinus_", 1}});
        fx.Item("CHAIR", {{"ItemType", 2}, {"Purchase_Price", D("100")}, {"WeightingFactor", 1.0}});
        fx.Item("WOOD", {{"DefaultLocationID", "L1"}, {"Purchase_Price", D("5")}});
        fx.Item("SCREW", {{"UnitSetID", "PBC"}, {"Unit2", "BOX"}, {"Purchase_Price", D("1")}});
        fx.Insert("INBOM", {{"ItemID", "CHAIR"},
                            {"LineNo", 2},
                            {"ComponentID", "SCREW"},
                            {"Qty", D("1")},
                            {"UnitID", "BOX"},
                            {"LocationID", "L2"}});
        fx.Insert("INBOM", {{"ItemID", "CHAIR"},
                            {"LineNo", 1},
                            {"ComponentID", "WOOD"},
                            {"Qty", D("2.5")},
                            {"UnitID", "PCS"}});
        fx.Header("S1", 1, {{"PeriodID", kPeriod}, {"ProjectID", "P1"}, {"ManualCalc_", 1}});
    }

    sql::Connection& Db() { return fx.Conn(); }

    void Call(const std::string& form, std::initializer_list<sql::Value> args) {
        Db().Execute(form, args);
    }
    void ListBOM(std::initializer_list<sql::Value> args) {
        Call("call DBA.ListBOM(?, ?, ?, ?, ?, ?)", args);
    }
    void InsertDtl(std::initializer_list<sql::Value> args) {
        Call("NoResultCall DBA.INProd_InsertDtl(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", args);
    }
    // A component (8) or product (7) line of S1/1 in the item's inventory unit.
    void Line(std::int64_t lineNo, std::int64_t code, const char* item, const char* qty,
              const char* location = "L1", const char* unit = "PCS") {
        InsertDtl({"S1", 1, lineNo, code, item, unit, D(qty), D(qty), location, 0, "ADMIN"});
    }
    std::string Text(const std::string& sql, std::initializer_list<sql::Value> params = {}) {
        return sql::AsText(Db().Scalar(sql, params));
    }
    std::int64_t Number(const std::string& sql, std::initializer_list<sql::Value> params = {}) {
        return sql::AsInt(Db().Scalar(sql, params));
    }
    // "ITEM LOCATION QTY UNIT" per row of the key, in the order the rows were written.
    std::vector<std::string> RunRows(std::int64_t key) {
        std::vector<std::string> rows;
        for (const sql::Row& r :
             Db().Execute("select ItemID, LocationID, Qty, UnitID from BOMList where SessionID = "
                          "? order by LineNo",
                          {key})
                 .rows)
            rows.push_back(sql::AsText(r[0]) + " " + sql::AsText(r[1]) + " " +
                           sql::AsDecimal(r[2]).ToString() + " " + sql::AsText(r[3]));
        return rows;
    }
    std::int64_t Lines() { return Number("select count(*) from INTransDtl"); }

    Fixture fx;
};

// --- ListBOM ----------------------------------------------------------------------------------

TEST_F(ProductionRoutinesTest, AnExplosionWritesTheComponentsForTheQuantityUnderItsKey) {
    fx.Insert("BOMLIST", {{"ItemID", "OTHER"}, {"Qty", 1.0}, {"SessionID", 5}});
    ListBOM({"CHAIR  ", D("10"), 0, 77, 0, ""});
    // Bill order; no location on the bill takes the component's default one.
    EXPECT_EQ(RunRows(77),
              (std::vector<std::string>{"WOOD L1 25.0000 PCS", "SCREW L2 10.0000 BOX"}));
    EXPECT_EQ(RunRows(5).size(), 1u);

    ListBOM({"CHAIR", D("1"), 0, 78, 1, "L3"});
    EXPECT_EQ(RunRows(78), (std::vector<std::string>{"WOOD L3 2.5000 PCS", "SCREW L3 1.0000 BOX"}));

    // An item without a bill gives no rows.
    ListBOM({"WOOD", D("3"), 0, 79, 0, ""});
    EXPECT_TRUE(RunRows(79).empty());
}

TEST_F(ProductionRoutinesTest, AnExplosionRefusesArgumentsItCannotServe) {
    const struct {
        const char* why;
        std::vector<sql::Value> args;
    } cases[] = {
        {"deeper level", {"CHAIR", D("1"), 1, 80, 0, ""}},
        {"run key 0", {"CHAIR", D("1"), 0, 0, 0, ""}},
        {"run key too large", {"CHAIR", D("1"), 0, 900000001, 0, ""}},
        {"unknown item", {"NOSUCH", D("1"), 0, 80, 0, ""}},
        {"negative quantity", {"CHAIR", D("-1"), 0, 80, 0, ""}},
        {"unknown other location", {"CHAIR", D("1"), 0, 80, 1, "NOWHERE"}},
        {"flag 2", {"CHAIR", D("1"), 0, 80, 2, "L3"}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Db().Execute("call DBA.ListBOM(?, ?, ?, ?, ?, ?)", c.args), sql::SqlError)
            << c.why;
        EXPECT_EQ(Number("select count(*) from BOMList"), 0) << c.why;
    }
    EXPECT_THROW(Db().Execute("call DBA.ListBOM(?, ?)", {"CHAIR", 1}), sql::SqlError);
}

// --- INProd_InsertDtl -------------------------------------------------------------------------

TEST_F(ProductionRoutinesTest, AGeneratedLineCarriesItsDocumentAndUnitConversions) {
    fx.Insert("ZQPROJECTS", {{"ProjectID", "P1"}});
    InsertDtl({"S1", 1, 4, 8, "SCREW", "BOX", D("2"), D("24"), "L2", 0, "ADMIN   "});
    InsertDtl({"S1", 1, 5, 7, "CHAIR", "PCS", D("1"), D("1"), "L1", D("100"), "ADMIN"});
    const sql::Row screw =
        Db().Execute(
                "select TransCode, PeriodID, ProjectID, QT, UnitID, QTY, QTY2, Description, "
                "DiscPct, Changed_by, Minus_ from INTransDtl where LineNo = 4")
            .rows.at(0);
    EXPECT_EQ(sql::AsInt(screw[0]), 8);
    EXPECT_EQ(sql::AsInt(screw[1]), kPeriod);
    EXPECT_EQ(sql::AsText(screw[2]), "P1");
    EXPECT_EQ(sql::AsDecimal(screw[3]), D("2"));
    EXPECT_EQ(sql::AsText(screw[4]), "BOX");
    EXPECT_EQ(sql::AsDecimal(screw[5]), D("24"));
    EXPECT_EQ(sql::AsDecimal(screw[6]), D("2"));  // 24 PCS in the secondary unit BOX
    EXPECT_EQ(sql::AsText(screw[7]), "SCREW");
    EXPECT_EQ(sql::AsDecimal(screw[8]), D("0"));
    EXPECT_EQ(sql::AsText(screw[9]), "ADMIN");
    EXPECT_EQ(sql::AsInt(screw[10]), 0);
    EXPECT_EQ(Text("select DiscPct from INTransDtl where LineNo = 5"), "100");
}

TEST_F(ProductionRoutinesTest, AComponentBeyondStockInAMinusLocationIsMarked) {
    fx.Balance("WOOD", "MINUS", kPeriod, "3");
    Line(1, 8, "WOOD", "5", "MINUS");
    Line(2, 8, "WOOD", "3", "MINUS");
    EXPECT_EQ(Number("select Minus_ from INTransDtl where LineNo = 1"), 1);
    EXPECT_EQ(Number("select Minus_ from INTransDtl where LineNo = 2"), 0);
}

TEST_F(ProductionRoutinesTest, ALineThatCannotBelongIsRefusedAndNothingIsWritten) {
    fx.Header("S1", 2, {{"Approved", 1}});
    fx.Header("S1", 3, {{"Void_", 1}});
    fx.Header("S1", 4, {{"TransCode", 5}});
    fx.Item("OLD", {{"Blocked", 1}});
    Line(1, 8, "WOOD", "1");
    const struct {
        const char* why;
        std::vector<sql::Value> args;
    } cases[] = {
        {"approved", {"S1", 2, 1, 8, "WOOD", "PCS", D("1"), D("1"), "L1", 0, "A"}},
        {"void", {"S1", 3, 1, 8, "WOOD", "PCS", D("1"), D("1"), "L1", 0, "A"}},
        {"not a conversion", {"S1", 4, 1, 8, "WOOD", "PCS", D("1"), D("1"), "L1", 0, "A"}},
        {"no document", {"S1", 9, 1, 8, "WOOD", "PCS", D("1"), D("1"), "L1", 0, "A"}},
        {"line taken", {"S1", 1, 1, 8, "WOOD", "PCS", D("1"), D("1"), "L1", 0, "A"}},
        {"line 0", {"S1", 1, 0, 8, "WOOD", "PCS", D("1"), D("1"), "L1", 0, "A"}},
        {"code 5", {"S1", 1, 2, 5, "WOOD", "PCS", D("1"), D("1"), "L1", 0, "A"}},
        {"unit outside set", {"S1", 1, 2, 8, "WOOD", "BOX", D("1"), D("12"), "L1", 0, "A"}},
        {"blocked item", {"S1", 1, 2, 8, "OLD", "PCS", D("1"), D("1"), "L1", 0, "A"}},
        {"unknown location", {"S1", 1, 2, 8, "WOOD", "PCS", D("1"), D("1"), "NOWHERE", 0, "A"}},
        {"no location", {"S1", 1, 2, 8, "WOOD", "PCS", D("1"), D("1"), "", 0, "A"}},
        {"negative", {"S1", 1, 2, 8, "WOOD", "PCS", D("-1"), D("-1"), "L1", 0, "A"}},
        {"percentage over 100",
         {"S1", 1, 2, 7, "CHAIR", "PCS", D("1"), D("1"), "L1", D("100.0001"), "A"}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(
            Db().Execute("call DBA.INProd_InsertDtl(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", c.args),
            sql::SqlError)
            << c.why;
        EXPECT_EQ(Lines(), 1) << c.why;
    }
}

TEST_F(ProductionRoutinesTest, AnApprovedDocumentGetsTheFormsMessage) {
    fx.Header("S1", 2, {{"Approved", 1}});
    try {
        InsertDtl({"S1", 2, 1, 8, "WOOD", "PCS", D("1"), D("1"), "L1", 0, "A"});
        FAIL();
    } catch (const sql::SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot insert detail to approved transaction"),
                  std::string::npos)
            << e.what();
    }
}

// Products received into a lot location: lots numbered automatically when the setup can number,
// quantities left for the lots otherwise, none for serial numbers.
TEST_F(ProductionRoutinesTest, ProductsIntoALotLocationGetLotsOrWaitForThem) {
    fx.Item("GLUE", {{"Lot_", 1}});
    fx.Item("MOTOR", {{"Lot_", 2}});
    fx.Insert("INLOTAUTONUMBER",
              {{"ID", 1}, {"LotAutoNumber_", 1}, {"Prefix", "LT"}, {"Digits", 4}, {"NextNo", 41}});
    fx.Insert("INLOT", {{"ItemID", "GLUE"},
                        {"PeriodID", kPeriod},
                        {"LocationID", "LOT"},
                        {"LotID", "LT0041"}});  // taken: passed over

    Line(1, 7, "GLUE", "5", "LOT");
    Line(2, 7, "MOTOR", "3", "LOT");
    Line(3, 8, "GLUE", "2", "LOT");  // an issue chooses its lots by hand
    const sql::Row lot =
        Db().Execute("select LineNo, LotID, QT, UnitID, Qty, ItemID from INTransLot").rows.at(0);
    EXPECT_EQ(Number("select count(*) from INTransLot"), 1);
    EXPECT_EQ(sql::AsInt(lot[0]), 1);
    EXPECT_EQ(sql::AsText(lot[1]), "LT0042");
    EXPECT_EQ(sql::AsDecimal(lot[4]), D("5"));
    EXPECT_EQ(sql::AsText(lot[5]), "GLUE");
    EXPECT_EQ(Number("select NextNo from INLotAutoNumber"), 43);
    EXPECT_EQ(
        testing_db::Joined(Db(), "select LineNo, QTY, NewLot_ from INTransDtl order by LineNo"),
        "1:5:1 2:0:1 3:2:0");

    // Numbering off: the lot product keeps its quantity and waits for lots typed by hand.
    Db().Execute("update INLotAutoNumber set LotAutoNumber_ = 0");
    Line(4, 7, "GLUE", "6", "LOT");
    EXPECT_EQ(Number("select QTY from INTransDtl where LineNo = 4"), 6);
    EXPECT_EQ(Number("select count(*) from INTransLot"), 1);
}

TEST_F(ProductionRoutinesTest, NumberingThatRunsOutUndoesTheWholeLine) {
    fx.Item("GLUE", {{"Lot_", 1}});
    fx.Insert("INLOTAUTONUMBER",
              {{"ID", 1}, {"LotAutoNumber_", 1}, {"Prefix", "L"}, {"Digits", 1}, {"NextNo", 9}});
    fx.Insert("INLOT", {{"ItemID", "GLUE"}, {"LocationID", "LOT"}, {"LotID", "L9"}});
    EXPECT_THROW(Line(1, 7, "GLUE", "5", "LOT"), sql::SqlError);
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(Number("select NextNo from INLotAutoNumber"), 9);
}

TEST_F(ProductionRoutinesTest, TheLotNumberingTestAsksForAUsableSetup) {
    const struct {
        const char* prefix;
        int digits, next;
        std::int64_t answer;
    } cases[] = {
        {"LOT", 6, 1, 1}, {"", 1, 9, 1},    {"LOT", 0, 1, 0},         {"LOT", 13, 1, 0},
        {"LOT", 6, 0, 0}, {"L", 2, 100, 0}, {"ABCDEFGHIJ", 12, 1, 1},
    };
    EXPECT_EQ(Number("select DBA.IN_CheckAutonumberLotID()"), 0);  // no setup row
    for (const auto& c : cases) {
        Db().Execute("delete from INLotAutoNumber");
        fx.Insert("INLOTAUTONUMBER", {{"ID", 1},
                                      {"LotAutoNumber_", 1},
                                      {"Prefix", c.prefix},
                                      {"Digits", c.digits},
                                      {"NextNo", c.next}});
        EXPECT_EQ(Number("select DBA.IN_CheckAutonumberLotID()"), c.answer)
            << c.prefix << " " << c.digits << " " << c.next;
    }
}

// Automatic calculation values a product without weighting factor at its purchase price; what
// the issued components do not cover gets no quantity.
TEST_F(ProductionRoutinesTest, ProductsBeyondTheIssuedValueGetNoQuantity) {
    fx.Header("S1", 2, {{"PeriodID", kPeriod}, {"ManualCalc_", 0}});
    fx.Item("SIDE", {{"Purchase_Price", D("30")}});  // no weighting factor
    auto line = [&](std::int64_t n, std::int64_t code, const char* item, const char* qty) {
        InsertDtl({"S1", 2, n, code, item, "PCS", D(qty), D(qty), "L1", 0, "A"});
    };
    line(1, 8, "WOOD", "20");  // issued 20 x 5 = 100
    line(2, 7, "SIDE", "3");   // 90: covered
    line(3, 7, "SIDE", "1");   // 120: beyond
    line(4, 7, "CHAIR", "1");  // weighted: shares the rest
    EXPECT_EQ(testing_db::Joined(Db(), "select QT from INTransDtl where Sys = 2 order by LineNo"),
              "20 3 0 1");
}

// A line insert that takes products beyond the issued value changes lines it did not write, then
// values the document; it takes the valuation's header lock first. So while another user's
// valuation holds the header, the insert waits before touching a line, and that valuation's own
// line writes go through at once instead of deadlocking with it.
TEST(ProductionLocksTest, ALineInsertWaitsForTheHeaderBeforeChangingOtherLines) {
    sql::ScratchDatabase db("");
    if (!db.OnServer()) GTEST_SKIP() << "SQLite locks the whole database for the first write";
    Fixture fx(db.Address());
    fx.Site("S1").UnitSet("PCS", {{"PCS", "1"}}).Location("L1", "S1");
    fx.Item("SIDE", {{"Purchase_Price", D("30")}});
    fx.Header("S1", 1, {{"PeriodID", kPeriod}, {"ManualCalc_", 0}});
    fx.Line("S1", 1, 3, "SIDE",
            {{"TransCode", 7}, {"QT", D("1")}, {"QTY", D("1")}, {"LocationID", "L1"}});
    const std::unique_ptr<sql::Connection> other = db.Open();
    database::RegisterRoutines(*other);
    sql::Connection& valuing = fx.Conn();
    valuing.Begin();
    database::LockDocumentValues(valuing, "S1", 1);
    std::string failed;
    std::thread insert([&] {
        try {
            other->Execute("NoResultCall DBA.INProd_InsertDtl(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {"S1", 1, 2, 7, "SIDE", "PCS", D("1"), D("1"), "L1", 0, "B"});
        } catch (const std::exception& e) {
            failed = e.what();
        }
    });
    // Until the insert waits for this session.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sql::AsInt(valuing.Scalar("SELECT count(*) FROM pg_stat_activity WHERE "
                                     "pg_backend_pid() = ANY (pg_blocking_pids(pid))")) == 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Well under the server's deadlock check: a line lock held by the insert would make it fail.
    valuing.Execute("SET lock_timeout = '300ms'");
    EXPECT_NO_THROW(valuing.Execute(
        "UPDATE INTransDtl SET Description = 'valued' WHERE SiteID = 'S1' AND Sys = 1 AND "
        "LineNo = 3"));
    valuing.Commit();
    insert.join();
    EXPECT_EQ(failed, "");
    // The insert ran after the commit: line 3, beyond the issued value (none), lost its quantity.
    EXPECT_EQ(testing_db::Joined(valuing,
                                 "select LineNo, QT, Description from INTransDtl where "
                                 "Sys = 1 order by LineNo"),
              "2:0:SIDE 3:0:valued");
}

// A line save's valuation chooses its way by a read made before it holds the header, and may
// send its commit with the statement that values the line. A receipt stored by another user in
// the meantime is found by that statement, which then writes nothing: the save values the
// document again on the way that shares the receipts, so that they carry the issued value.
TEST(ProductionLocksTest, AReceiptStoredWhileTheSaveWaitsIsSharedByIt) {
    sql::ScratchDatabase db("");
    if (!db.OnServer()) GTEST_SKIP() << "SQLite locks the whole database for the first write";
    Fixture fx(db.Address());
    fx.Site("S1").UnitSet("PCS", {{"PCS", "1"}}).Location("L1", "S1");
    fx.Item("WOOD", {{"Purchase_Price", D("5")}});
    fx.Item("CHAIR", {{"ItemType", 2}});
    fx.Header("S1", 1, {{"PeriodID", kPeriod}, {"ManualCalc_", 1}});
    auto line = [&](std::int32_t lineNo, std::int64_t code, const char* item, const char* qty) {
        fx.Line("S1", 1, lineNo, item,
                {{"TransCode", code}, {"QT", D(qty)}, {"QTY", D(qty)}, {"LocationID", "L1"}});
    };
    line(1, 8, "WOOD", "20");  // issued 20 x 5 = 100
    const std::unique_ptr<sql::Connection> saving = db.Open();
    database::RegisterRoutines(*saving);
    sql::Connection& other = fx.Conn();
    other.Begin();
    database::LockDocumentValues(other, "S1", 1);
    std::string failed;
    std::thread save([&] {
        try {
            saving->Execute("NoResultCall DBA.IN_ValueDocumentLine('S1', 1, 1)");
        } catch (const std::exception& e) {
            failed = e.what();
        }
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sql::AsInt(other.Scalar("SELECT count(*) FROM pg_stat_activity WHERE "
                                   "pg_backend_pid() = ANY (pg_blocking_pids(pid))")) == 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    line(2, 7, "CHAIR", "4");
    other.Commit();
    save.join();
    EXPECT_EQ(failed, "");
    EXPECT_EQ(testing_db::Joined(
                  other, "select LineNo, COGSUnit from INTransDtl where Sys = 1 order by LineNo"),
              "1:5 2:25");
    EXPECT_EQ(sql::AsText(other.Scalar("select NetAmt from INTransHdr where Sys = 1")), "100");
    EXPECT_EQ(sql::AsInt(saving->Scalar("select count(*) from ValuationSum where Shared = 1")), 1);
}

// --- IN_IC_Download_CS ------------------------------------------------------------------------

class CostSimulationCopyTest : public ProductionRoutinesTest {
  protected:
    void SetUp() override {
        ProductionRoutinesTest::SetUp();
        fx.Insert("ZQTRTYPE", {{"TrType", "BUD"}, {"TransCode", 7}, {"Budget_", 1}});
        fx.Header("S1", 50, {{"TrNo", "CS-1"}, {"TRType", "BUD"}, {"Approved", 1}});
        fx.Item("PAINT", {{"ValueMtd", "STD"}});
        fx.Item("GLUE", {{"Lot_", 1}});
        fx.Item("NUT");
        fx.Item("LABOR", {{"ItemType", 3}});
        fx.Balance("WOOD", "L1", kPeriod, "10");
        fx.Balance("SCREW", "L2", kPeriod, "2");
        fx.Balance("NUT", "L1", kPeriod, "0");
        fx.Balance("WOOD", "L3", kPeriod, "1");
        auto cs = [&](std::int64_t n, std::int64_t code, const char* item, const char* qty,
                      const char* loc, Columns more = {}) {
            Columns c{{"TransCode", code}, {"LocationID", loc}, {"QT", D(qty)},
                      {"QTY", D(qty)},     {"UnitID", "PCS"},   {"Description", item}};
            c.insert(c.end(), more.begin(), more.end());
            fx.Line("S1", 50, n, item, c);
        };
        cs(1, 8, "WOOD", "4", "L1");   // copied
        cs(2, 8, "SCREW", "5", "L2");  // stock 2 < 5: copied without quantity
        cs(3, 8, "NUT", "1", "L1");    // no stock: left out
        cs(4, 8, "WOOD", "-1", "L1");  // negative: left out
        cs(5, 8, "LABOR", "2", "L1");  // a service is never short
        cs(6, 7, "CHAIR", "2", "L1", {{"DiscPct", D("60")}});
        cs(7, 7, "PAINT", "1", "L1");  // STD: left out
        cs(8, 7, "GLUE", "3", "LOT");  // lots by hand: no quantity
        Line(1, 8, "WOOD", "1");       // the document has a line already
    }

    void Copy(std::int64_t flag = 0, const char* other = "") {
        Call("NoResultCall DBA.IN_IC_Download_CS(?, ?, ?, ?, ?, ?, ?, ?)",
             {"S1", 1, kPeriod, 7, "2026-01-15", "CS-1", flag, other});
    }
    // "LINE:CODE:ITEM:LOCATION:QT:PCT" of the document's lines after the first.
    std::string Copied() {
        return testing_db::Joined(
            Db(),
            "select LineNo, TransCode, ItemID, LocationID, QT, DiscPct, NewLot_, PeriodID, "
            "ProjectID from INTransDtl where Sys = 1 and LineNo > 1 order by LineNo");
    }
};

TEST_F(CostSimulationCopyTest, TheCopyAddsTheLinesThatCanBeIssuedAndReceived) {
    Copy();
    EXPECT_EQ(Copied(),
              "2:8:WOOD:L1:4:0:0:202601:P1 3:8:SCREW:L2:0:0:0:202601:P1 "
              "4:8:LABOR:L1:2:0:0:202601:P1 5:7:CHAIR:L1:2:60:0:202601:P1 "
              "6:7:GLUE:LOT:0:0:1:202601:P1");
    EXPECT_EQ(Number("select count(*) from INTransDtl where Sys = 50"), 8);  // source untouched
}

TEST_F(CostSimulationCopyTest, TheOtherLocationTakesTheComponents) {
    Copy(1, "L3");
    // WOOD holds 1 at L3: short of 4; SCREW and NUT hold nothing there.
    EXPECT_EQ(Copied(),
              "2:8:WOOD:L3:0:0:0:202601:P1 3:8:LABOR:L3:2:0:0:202601:P1 "
              "4:7:CHAIR:L1:2:60:0:202601:P1 5:7:GLUE:LOT:0:0:1:202601:P1");
}

TEST_F(CostSimulationCopyTest, OnlyAnApprovedOpenCostSimulationIsCopied) {
    const struct {
        const char* why;
        const char* update;
    } cases[] = {
        {"unapproved", "update INTransHdr set Approved = 0 where Sys = 50"},
        {"void", "update INTransHdr set Void_ = 1 where Sys = 50"},
        {"closed", "update INTransHdr set RO_ = 1 where Sys = 50"},
        {"not a budget type", "update ZQTRType set Budget_ = 0"},
        {"target approved", "update INTransHdr set Approved = 1 where Sys = 1"},
    };
    for (const auto& c : cases) {
        Db().Execute("update INTransHdr set Approved = 1, Void_ = 0, RO_ = 0 where Sys = 50");
        Db().Execute("update INTransHdr set Approved = 0 where Sys = 1");
        Db().Execute("update ZQTRType set Budget_ = 1");
        Db().Execute(c.update);
        EXPECT_THROW(Copy(), sql::SqlError) << c.why;
        EXPECT_EQ(Copied(), "") << c.why;
    }
}

// --- IN_CalcPctItemConv -----------------------------------------------------------------------

TEST_F(ProductionRoutinesTest, ThePercentageIsTheUnitCostsShareOfTheIssuedValueExactly) {
    fx.Item("LABOR", {{"ItemType", 3}});
    fx.Line("S1", 1, 1, "WOOD", {{"QTY", D("10")}, {"COGSUnit", D("5")}});  // 50
    fx.Line("S1", 1, 2, "LABOR", {{"QTY", D("1")}, {"Taxable", D("40")}});  // 40
    fx.Line("S1", 1, 3, "SCREW", {{"QTY", D("0")}});                        // nothing
    fx.Line("S1", 1, 4, "SCREW", {{"TransCode", 7}, {"QTY", D("24")}, {"UnitID", "BOX"}});
    const char* form = "select DBA.IN_CalcPctItemConv(?, ?, ?, ?, ?, ?)";
    // 10 per BOX x 2 BOX of 90, and 1 per PCS x 24 PCS of 90, rounded half away from zero.
    EXPECT_EQ(sql::AsDecimal(Db().Scalar(form, {"S1", 1, 4, D("10"), D("24"), "BOX"})),
              D("22.2222"));
    EXPECT_EQ(sql::AsDecimal(Db().Scalar(form, {"S1", 1, 4, D("1"), D("24"), "PCS"})),
              D("26.6667"));
    EXPECT_EQ(sql::AsDecimal(Db().Scalar(form, {"S1", 1, 4, D("3.75"), D("24"), "PCS"})), D("100"));
    EXPECT_EQ(sql::AsDecimal(Db().Scalar(form, {"S1", 1, 4, D("0"), D("24"), "BOX"})), D("0"));
    // No issued value, or no stored line: nothing to share, an error rather than a 0.
    fx.Header("S1", 2);
    fx.Line("S1", 2, 1, "SCREW", {{"TransCode", 7}, {"QTY", D("1")}});
    EXPECT_THROW(Db().Scalar(form, {"S1", 2, 1, D("1"), D("1"), "PCS"}), sql::SqlError);
    EXPECT_THROW(Db().Scalar(form, {"S1", 1, 9, D("1"), D("1"), "PCS"}), sql::SqlError);
}

// --- IN_CheckNegativeLot ----------------------------------------------------------------------

TEST_F(ProductionRoutinesTest, AReceivedLotAlreadyIssuedElsewhereMayNotMove) {
    fx.Header("S1", 2);
    fx.Header("S1", 3);
    auto line = [&](std::int64_t sys, std::int64_t n, std::int64_t code) {
        fx.Line("S1", sys, n, "SCREW", {{"TransCode", code}, {"LocationID", "LOT"}});
    };
    auto lot = [&](std::int64_t sys, std::int64_t n, const char* id, const char* qty) {
        fx.Insert("INTRANSLOT", {{"SiteID", "S1"},
                                 {"Sys", sys},
                                 {"LineNo", n},
                                 {"LotID", id},
                                 {"Qty", D(qty)},
                                 {"ItemID", "SCREW"}});
    };
    line(1, 1, 7);
    lot(1, 1, "A", "5");
    lot(1, 1, "B", "2");
    line(2, 1, 8);  // issues 3 of A
    lot(2, 1, "A", "3");
    line(3, 1, 7);  // receives 1 more of A elsewhere
    lot(3, 1, "A", "1");
    const char* form = "select DBA.IN_CheckNegativeLot(?, ?, ?)";
    EXPECT_EQ(sql::AsInt(Db().Scalar(form, {"S1", 1, 1})), 1);  // 1 - 3 without this line
    EXPECT_EQ(sql::AsInt(Db().Scalar(form, {"S1", 2, 1})), 0);  // an issue never
    Db().Execute("update INTransLot set Qty = 3 where Sys = 3 and LotID = 'A'");
    EXPECT_EQ(sql::AsInt(Db().Scalar(form, {"S1", 1, 1})), 0);  // 3 - 3
    Db().Execute("update INTransLot set Qty = 1 where Sys = 3 and LotID = 'A'");
    Db().Execute("update INTransHdr set Void_ = 1 where Sys = 2");
    EXPECT_EQ(sql::AsInt(Db().Scalar(form, {"S1", 1, 1})), 0);  // the issue is void
    EXPECT_EQ(sql::AsInt(Db().Scalar(form, {"S1", 1, 9})), 0);  // no such line
}

}  // namespace
