// The revaluation routines through SQL, as the module calls them: list preparation by ranges
// (create new and overwrite), processing into the two adjustment documents with the new standard
// costs and its refusals, and the value write-off with its refusals. A refusal changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/Routines.h"

namespace {

using database::Fixture;

// The placeholders are, in order, the order number, the lower and upper item group, and the
// option: "0" creates new, "1" overwrites. The remaining ranges are fixed wide enough to admit
// every fixture item, so only the group bounds decide which items are listed.
constexpr const char* kPrepare =
    "NoResultCall DBA.IN_RevalueStdCost(?, '2026-03-10', ?, ?, 0, 99, 0, 99, 0, 99, '', 'ZZ', "
    "'', 'ZZ', ?)";
// Types and login are passed with trailing blanks although the fixture stores them without, so
// these calls also need the routine to match padded text. The result is the number of documents
// made, 2 or 0 in these tests.
constexpr const char* kProcess =
    "select DBA.IN_ProcessRevalueStdCost('S1', ?, ?, ?, 'ADJ+ ', 'ADJ- ', 'ADMIN       ')";
// The placeholders are, in order, the period, the document date, the contra account's COAID and
// the two value limits. The time is a literal and is expected back unchanged in the document
// headers.
constexpr const char* kWriteOff =
    "select DBA.IN_WriteOff_Value('S1', ?, 'E1', 'ADJ+ ', 'ADJ- ', ?, '23:59:59', ?, "
    "'ADMIN       ', ?, ?)";

// GoogleTest constructs this class anew for each test, so every test starts from the master data
// below with no count lines and no documents. Expected totals in the tests are worked out from
// these quantities and costs; changing one here means recalculating them.
class RevaluationRoutines : public ::testing::Test {
  protected:
    RevaluationRoutines() {
        database::RegisterRevaluationRoutines(fx.Conn());
        // 202603 is the open period that successful calls use; 202602 below has status 2 and
        // serves as the closed one in the refusal tests.
        fx.Period(202603, 0,
                  {{"StartDate", values::Date::FromYmd(2026, 3, 1)},
                   {"EndDate", values::Date::FromYmd(2026, 3, 31)}});
        fx.Period(202602, 2,
                  {{"StartDate", values::Date::FromYmd(2026, 2, 1)},
                   {"EndDate", values::Date::FromYmd(2026, 2, 28)}});
        fx.Site("S1").Location("L1", "S1").Location("L2", "S1");
        fx.Item("A", {{"ValueMtd", "STD"}, {"StdCost", D("10")}, {"ItemGroupID", 1}});
        fx.Item("B", {{"ValueMtd", "STD"}, {"StdCost", D("20")}, {"ItemGroupID", 2}});
        fx.Item("C", {{"ValueMtd", "STD"}, {"StdCost", D("30")}, {"ItemGroupID", 3}});
        // F shares item group 1 with A but is valued by FIFO, so it must stay out of the standard
        // cost lists. The write-off does include it, at 2 a unit.
        fx.Item("F", {{"ValueMtd", "FIFO"}, {"Purchase_Price", D("2")}, {"ItemGroupID", 1}});
        // A has 7 units over two locations, which makes a cost change produce one line per
        // location. C gets no balance at all.
        fx.Balance("A", "L1", 202603, "5").Balance("A", "L2", 202603, "2");
        fx.Balance("B", "L1", 202603, "3").Balance("F", "L1", 202603, "1");
        fx.Insert("INCOUNTORDER", {{"OrderNo", "RV1"},
                                   {"OrderDate", values::Date::FromYmd(2026, 3, 10)},
                                   {"PeriodID", 202603},
                                   {"Revalue_", 1}});
        // ST1 exists but has Revalue_ 0, so it separates "not a revaluation" from "no such order".
        fx.Insert("INCOUNTORDER", {{"OrderNo", "ST1"}, {"PeriodID", 202603}, {"Revalue_", 0}});
        // Code 5 brings value in and code 6 takes it out. Only ADMIN is granted the two types,
        // which is what makes a call by CLERK fail.
        for (auto [type, code] : {std::pair{"ADJ+", 5}, std::pair{"ADJ-", 6}}) {
            fx.Insert("ZQTRTYPE", {{"TrType", type},
                                   {"SiteID", "S1"},
                                   {"TransCode", code},
                                   {"Numbering", "0"},
                                   {"EntityID", "E1"}});
            fx.Insert("ZQTRTYPEUSERS", {{"TrType", type}, {"LoginID", "ADMIN"}});
        }
        // Only account 5 is usable for entity E1: 6 is blocked and 7 belongs to E2.
        fx.Insert("GLCOA", {{"COAID", 5}, {"Code", "5910"}, {"EntityID", "E1"}});
        fx.Insert("GLCOA", {{"COAID", 6}, {"Code", "1490"}, {"EntityID", "E1"}, {"Blocked", 1}});
        fx.Insert("GLCOA", {{"COAID", 7}, {"Code", "E2-5910"}, {"EntityID", "E2"}});
    }

    static sql::Value D(const char* s) { return values::Decimal::Parse(s); }
    sql::Connection& C() { return fx.Conn(); }
    std::int64_t Int(const std::string& s, std::initializer_list<sql::Value> p = {}) {
        return sql::AsInt(C().Scalar(s, p));
    }
    // Flattens a result to one string, with a blank after each value and "| " after each row, so
    // two rows read "A 10 | B 20 | " and no rows give "". Queries need an ORDER BY wherever
    // several rows can come back.
    std::string Rows(const std::string& s) {
        std::string out;
        for (const sql::Row& row : C().Execute(s).rows) {
            for (const sql::Value& v : row) out += sql::AsText(v) + " ";
            out += "| ";
        }
        return out;
    }
    void Prepare(std::int64_t g1, std::int64_t g2, const char* option, const char* order = "RV1") {
        C().Execute(kPrepare, {std::string(order), g1, g2, std::string(option)});
    }
    std::int64_t Process(const char* order = "RV1", std::int64_t period = 202603,
                         const char* date = "2026-03-10") {
        return Int(kProcess, {period, std::string(order), std::string(date)});
    }
    std::string Lines() {
        return Rows(
            "select ItemID, TagNo, round(oldStdCost, 4), round(newStdCost, 4) from INCountResult "
            "where OrderNo = 'RV1' order by ItemID");
    }
    // Everything a refusal must leave alone.
    std::string State() {
        // Joined into one string so that a test can take it before a refused call and compare it
        // afterwards. Documents enter only as counts; lines, item costs and the order's marks
        // enter by value.
        return Lines() + Rows("select count(*) from INTransHdr") +
               Rows("select count(*) from INTransDtl") +
               Rows("select ItemID, round(StdCost, 4) from INItem order by ItemID") +
               Rows("select coalesce(Process, 0), AdjTrNo1, AdjTrNo2 from INCountOrder");
    }

    Fixture fx;
};

TEST_F(RevaluationRoutines, PreparesStandardCostItemsOfTheRanges) {
    // Groups 1 to 2 hold A, B and F, and F drops out for its valuation method. Old and new cost
    // both start at the item's standard cost.
    Prepare(1, 2, "0");
    EXPECT_EQ(Lines(), "A 0000000001 10 10 | B 0000000002 20 20 | ");
    // Create new keeps the lines (and their typed new cost) and adds the missing items after them.
    C().Execute("update INCountResult set newStdCost = 11 where ItemID = 'A'");
    // A keeps its typed 11 and its tag, while C continues the numbering at 3.
    Prepare(1, 3, "0");
    EXPECT_EQ(Lines(), "A 0000000001 10 11 | B 0000000002 20 20 | C 0000000003 30 30 | ");
    // Overwrite starts again from the items' standard costs.
    Prepare(3, 3, "1");
    // Overwriting removed A and B too, though they lie outside the new range, and tags restart at
    // 1.
    EXPECT_EQ(Lines(), "C 0000000001 30 30 | ");
    // A range that holds no item, and a bound above its upper bound, make no line.
    Prepare(3, 1, "1");
    EXPECT_EQ(Lines(), "");
}

TEST_F(RevaluationRoutines, PreparationRefusesOrdersThatAreNoOpenRevaluation) {
    for (const char* order : {"NONE", "ST1"}) {
        SCOPED_TRACE(order);
        EXPECT_THROW(Prepare(1, 3, "1", order), sql::SqlError);
    }
    C().Execute("update INCountOrder set Process = 1 where OrderNo = 'RV1'");
    EXPECT_THROW(Prepare(1, 3, "1"), sql::SqlError);
    // Counts the lines of all orders, so a line written under NONE or ST1 would show as well.
    EXPECT_EQ(Int("select count(*) from INCountResult"), 0);
}

TEST_F(RevaluationRoutines, GetStdCostAnswersTheItemsCost) {
    EXPECT_EQ(sql::AsText(C().Scalar("select DBA.GetStdCost('B', '2026-03-10')")), "20");
    EXPECT_EQ(sql::AsInt(C().Scalar("select DBA.GetStdCost('NONE', '2026-03-10')")), 0);
}

TEST_F(RevaluationRoutines, ProcessingMovesValueAndSetsTheNewCost) {
    Prepare(1, 3, "1");
    C().Execute("update INCountResult set newStdCost = 12.5 where ItemID = 'A'");
    C().Execute("update INCountResult set newStdCost = null, oldStdCost = null where ItemID = 'B'");
    // The first document brings A's 7 units in at the new cost, 7 x 12.5 = 87.5, and the second
    // takes them out at the old, 7 x 10 = 70. Quantity nets to zero and stock value rises by 17.5.
    EXPECT_EQ(Process(), 2);
    // Only A changed (B's nulls count as 0 on both sides); C has no stock and gets no line.
    EXPECT_EQ(Rows("select TrNo, TransCode, TRType, Approved, coalesce(Posted, 0), TrManualRef2, "
                   "round(NetAmt, 4) from INTransHdr order by TransCode"),
              "ADJ+-2603-0001 5 ADJ+ 1 0 *Revalue - RV1 87.5 | "
              "ADJ--2603-0001 6 ADJ- 1 0 *Revalue - RV1 70 | ");
    EXPECT_EQ(Rows("select h.TransCode, l.ItemID, l.LocationID, round(l.QTY, 4), "
                   "round(l.COGSUnit, 4), round(l.NetAmt, 4) from INTransDtl l join INTransHdr h "
                   "on h.SiteID = l.SiteID and h.Sys = l.Sys order by h.TransCode, l.LineNo"),
              "5 A L1 5 12.5 62.5 | 5 A L2 2 12.5 25 | 6 A L1 5 10 50 | 6 A L2 2 10 20 | ");
    // B keeps 20: its nulled line counts as unchanged, so it must not reset the item's cost to 0.
    EXPECT_EQ(Rows("select ItemID, round(StdCost, 4) from INItem where ValueMtd = 'STD' "
                   "order by ItemID"),
              "A 12.5 | B 20 | C 30 | ");
    EXPECT_EQ(Rows("select Process, AdjTrNo1, AdjTrNo2 from INCountOrder where OrderNo = 'RV1'"),
              "1 ADJ+-2603-0001 ADJ--2603-0001 | ");
}

TEST_F(RevaluationRoutines, ProcessingWithoutChangesMakesNoDocumentButMarksTheOrder) {
    Prepare(1, 3, "1");
    // Preparation left old and new cost equal on every line, so there is no difference to post.
    EXPECT_EQ(Process(), 0);
    EXPECT_EQ(Int("select count(*) from INTransHdr"), 0);
    EXPECT_EQ(Rows("select Process, coalesce(AdjTrNo1, '-') from INCountOrder where "
                   "OrderNo = 'RV1'"),
              "1 - | ");
}

TEST_F(RevaluationRoutines, ProcessingRefusalsChangeNothing) {
    Prepare(1, 3, "1");
    // Gives the order a real change, so a call on RV1 that wrongly got through would make
    // documents and alter the state.
    C().Execute("update INCountResult set newStdCost = 12 where ItemID = 'A'");
    const std::string before = State();
    EXPECT_THROW(Process("ST1"), sql::SqlError);                        // a count order
    EXPECT_THROW(Process("RV1", 202602, "2026-02-10"), sql::SqlError);  // closed period
    EXPECT_THROW(Process("RV1", 202603, "2026-04-01"), sql::SqlError);  // outside the period
    EXPECT_THROW(Int("select DBA.IN_ProcessRevalueStdCost('S1', 202603, 'RV1', '2026-03-10', "
                     "'ADJ- ', 'ADJ- ', 'ADMIN')"),
                 sql::SqlError);  // a credit type as the debit type
    EXPECT_THROW(Int("select DBA.IN_ProcessRevalueStdCost('S1', 202603, 'RV1', '2026-03-10', "
                     "'ADJ+ ', 'ADJ- ', 'CLERK')"),
                 sql::SqlError);  // types the login may not use
    EXPECT_EQ(State(), before);
    // Once processed, the order refuses a second processing and a new preparation.
    EXPECT_EQ(Process(), 2);
    // The successful run changed the state, so the later refusals need a new snapshot to compare
    // with.
    const std::string processed = State();
    EXPECT_THROW(Process(), sql::SqlError);
    EXPECT_THROW(Prepare(1, 3, "1"), sql::SqlError);
    EXPECT_EQ(State(), processed);
}

TEST_F(RevaluationRoutines, WriteOffTakesSmallValuesOutAgainstTheContraAccount) {
    // A negative balance gives B/L2 a value of -20, which has to be brought in rather than taken
    // out.
    fx.Balance("B", "L2", 202603, "-1");
    // Values: A/L1 50, A/L2 20, B/L1 60, B/L2 -20, F/L1 2; below 25: A/L2, B/L2, F/L1.
    EXPECT_EQ(Int(kWriteOff, {202603, std::string("2026-03-31"), 5, D("25"), D("25")}), 2);
    EXPECT_EQ(Rows("select TransCode, TRType, CounterCOAID, TrDate, TrTime, round(NetAmt, 4) "
                   "from INTransHdr order by TransCode"),
              "5 ADJ+ 5 2026-03-31 23:59:59 20 | 6 ADJ- 5 2026-03-31 23:59:59 22 | ");
    EXPECT_EQ(Rows("select h.TransCode, l.ItemID, l.LocationID, round(l.QTY, 4), "
                   "round(l.COGSUnit, 4) from INTransDtl l join INTransHdr h on h.SiteID = "
                   "l.SiteID and h.Sys = l.Sys order by h.TransCode, l.LineNo"),
              "5 B L2 1 20 | 6 A L2 2 10 | 6 F L1 1 2 | ");
}

TEST_F(RevaluationRoutines, WriteOffRefusalsChangeNothing) {
    struct Case {
        const char* what;
        std::int64_t period;
        const char* date;
        std::int64_t account;
        const char* limit1;
        const char* limit2;
    };
    // Each row departs in one respect from the arguments that succeed in the previous test, so the
    // refusal can be put down to that. The closed period brings its own date, since a March date
    // would already fall outside it.
    const Case cases[] = {
        {"no account", 202603, "2026-03-31", 0, "25", "25"},
        {"blocked account", 202603, "2026-03-31", 6, "25", "25"},
        {"account of another entity", 202603, "2026-03-31", 7, "25", "25"},
        {"zero limit", 202603, "2026-03-31", 5, "0", "25"},
        {"negative second limit", 202603, "2026-03-31", 5, "25", "-1"},
        {"closed period", 202602, "2026-02-28", 5, "25", "25"},
        {"date outside the period", 202603, "2026-04-01", 5, "25", "25"},
    };
    const std::string before = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(
            Int(kWriteOff, {c.period, std::string(c.date), c.account, D(c.limit1), D(c.limit2)}),
            sql::SqlError);
    }
    EXPECT_EQ(State(), before);
}

}  // namespace
