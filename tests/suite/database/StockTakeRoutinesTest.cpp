// The stocktake routines through the SQL forms the module sends: which balances a count list
// takes for its ranges and options, equalising and refreshing, the debit and credit documents of
// the differences, the refusals (which change nothing) and the cancel of a processed order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/Routines.h"
#include "suite/database/Valuation.h"

namespace {

using database::Fixture;
using values::Date;
using values::Decimal;

constexpr std::int64_t kPeriod = 202601;

Decimal D(const char* text) { return Decimal::Parse(text); }
// Goes through ISO text, padding month and day to two digits. The result of FromIso is
// dereferenced unchecked, so callers must pass a date that exists.
Date Day(int y, int m, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return *Date::FromIso(buf);
}

class StockTakeRoutinesTest : public ::testing::Test {
  protected:
    // Only A@L1, A@L2, B@L1 and SCREW@L2 may reach a count list. The other January balances are
    // there to be left out: X9 belongs to site S2, LB is a blocked location, SERV is a service and
    // OLD is a blocked item. A filter that stopped working would show up as an extra line.
    void SetUp() override {
        database::RegisterRoutines(fx.Conn());
        fx.Site("S1").Site("S2");
        fx.Period(202512, 2, {{"StartDate", Day(2025, 12, 1)}, {"EndDate", Day(2025, 12, 31)}});
        fx.Period(kPeriod, 0, {{"StartDate", Day(2026, 1, 1)}, {"EndDate", Day(2026, 1, 31)}});
        fx.UnitSet("PCS", {{"PCS", "1"}});
        fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}});
        fx.Location("L1", "S1").Location("L2", "S1").Location("X9", "S2");
        fx.Location("LB", "S1", {{"Blocked", 1}});
        fx.Item("A", {{"Purchase_Price", D("2")}, {"ClassID", "A"}});
        fx.Item("B", {{"ItemGroupID", 2}, {"ClassID", "B"}, {"Purchase_Price", D("3")}});
        fx.Item(
            "SCREW",
            {{"UnitSetID", "PBC"}, {"Unit2", "BOX"}, {"ValueMtd", "STD"}, {"StdCost", D("0.5")}});
        fx.Item("SERV", {{"ItemType", 3}});
        fx.Item("OLD", {{"Blocked", 1}});
        // A@L2 has a balance row holding 0, which is different from having no row: it is listed by
        // default and goes away only when zero balances are excluded.
        fx.Balance("A", "L1", kPeriod, "10").Balance("A", "L2", kPeriod, "0");
        fx.Balance("B", "L1", kPeriod, "4").Balance("SCREW", "L2", kPeriod, "24");
        // December's 30 differs from January's 24, so a result tells which period was read.
        fx.Balance("SCREW", "L2", 202512, "30").Balance("A", "X9", kPeriod, "7");
        fx.Balance("A", "LB", kPeriod, "1").Balance("SERV", "L1", kPeriod, "1");
        fx.Balance("OLD", "L1", kPeriod, "1");
        Order("ST1");
        // Code 5 marks the debit side and code 6 the credit side. MAN- below has the credit code
        // as well, so only its numbering can be the reason it is refused.
        fx.Insert("ZQTRTYPE", {{"TrType", "ADJ+"}, {"SiteID", "S1"}, {"TransCode", 5}});
        fx.Insert("ZQTRTYPE", {{"TrType", "ADJ-"}, {"SiteID", "S1"}, {"TransCode", 6}});
        fx.Insert("ZQTRTYPE",
                  {{"TrType", "MAN-"}, {"SiteID", "S1"}, {"TransCode", 6}, {"Numbering", "1"}});
        // Processing writes this COAID, 77, into the headers as the counter account. The second
        // account differs in being blocked and serves the refusal test.
        fx.Insert("GLCOA", {{"COAID", 77}, {"Code", "5100"}, {"EntityID", "E1"}});
        fx.Insert("GLCOA", {{"COAID", 78}, {"Code", "5999"}, {"EntityID", "E1"}, {"Blocked", 1}});
    }

    // Values in more replace those of default columns with exactly the same name. A name that is
    // not among the defaults is ignored, not added.
    void Order(const std::string& no, const database::Columns& more = {}) {
        database::Columns c = {{"OrderNo", no},       {"OrderDate", Day(2026, 1, 15)},
                               {"PeriodID", kPeriod}, {"SiteID", "S1"},
                               {"EntityID", "E1"},    {"Revalue_", 0}};
        for (const auto& m : more)
            for (auto& x : c)
                if (x.first == m.first) x.second = m.second;
        fx.Insert("INCOUNTORDER", c);
    }

    // Full ranges: every group level open, classes and G/L groups open, locations "0" to "z".
    struct Prep {
        // Both bounds at 0 leave the group range open; setting both to 2 lists only items of group
        // 2.
        std::int64_t group1 = 0, group2 = 0;
        std::string class1{}, class2{};
        std::string loc1 = "0", loc2 = "z";
        // With "0" a preparation adds missing lines and keeps those present with their typed
        // counts; with "1" it renews the list.
        std::string opt = "0";
        std::int64_t excludeZero = 0;
        // Decides which period's balance is taken: 2026-01-15 reaches January, 2025-12-20 only
        // December.
        std::string countDate = "2026-01-15";
    };
    // The bound values follow the routine's parameters, not the order of Prep: the count date and
    // the option come before the locations. The six literal zeros leave the remaining group bounds
    // open, and the two empty strings do the same for the G/L groups.
    void Prepare(const std::string& order, const Prep& p) {
        fx.Conn().Execute(
            "NoResultCall DBA.IN_StockTake(?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, '', '', ?, ?, ?, ?, "
            "?)",
            {order, std::string("2026-01-15"), p.group1, p.group2, p.class1, p.class2, p.countDate,
             p.opt, p.loc1, p.loc2, p.excludeZero});
    }
    // Writes the list as "item@location=quantity " in key order, so a comparison does not depend
    // on the order of insertion. The blank after the last entry is part of the expected texts.
    std::string Listed(const std::string& order) {
        std::string out;
        for (const sql::Row& r :
             fx.Conn()
                 .Execute("select ItemID, LocationID, BalanceQty from INCountResult where OrderNo "
                          "= ? order by ItemID, LocationID",
                          {order})
                 .rows)
            out += sql::AsText(r[0]) + "@" + sql::AsText(r[1]) + "=" +
                   sql::AsDecimal(r[2]).ToString() + " ";
        return out;
    }
    // Stands in for typing a count and keeps DiscreQty in step with it: 12.5 against a balance of
    // 10 stores 2.5. A pair that is not on the list of ST1 updates no row and raises nothing, so
    // the list must be prepared first.
    void Count(const std::string& item, const std::string& loc, const char* qty) {
        fx.Conn().Execute(
            "update INCountResult set CountQty = ?, DiscreQty = round(? - BalanceQty, 4) where "
            "OrderNo = 'ST1' and ItemID = ? and LocationID = ?",
            {D(qty), D(qty), item, loc});
    }
    // The defaults make a call that is accepted for a prepared ST1, so a test overrides just the
    // argument it is about. The document date is 16 January, a day after the count date, which
    // lets a check tell the two apart.
    void Process(const std::string& debit = "ADJ+", const std::string& credit = "ADJ-",
                 const std::string& account = "5100", std::int64_t maxLines = 500,
                 const std::string& site = "S1") {
        fx.Conn().Execute(
            "NoResultCall DBA.IN_ProcessAdjustment(?, ?, ?, ?, '2026-01-15', ?, ?, ?, ?, ?, "
            "'2026-01-16', ?, ?, ?)",
            {site, kPeriod, std::string("E1"), std::string("ST1"), debit, credit, account,
             std::string("ADMIN       "), std::string("IDR"), maxLines, std::string("DB REF"),
             std::string("")});
    }
    std::int64_t Int(const std::string& q) { return sql::AsInt(fx.Conn().Scalar(q)); }
    std::string Text(const std::string& q) { return sql::AsText(fx.Conn().Scalar(q)); }

    // GoogleTest builds a new object, and so a new fixture, for each test; what one test changes
    // or leaves processed does not reach the next.
    Fixture fx;
};

TEST_F(StockTakeRoutinesTest, PreparationTakesTheBalancesOfTheChosenRanges) {
    struct Case {
        const char* name;
        Prep prep;
        const char* listed;
    };
    // Blocked items and locations, services and other sites' stock are never counted; SCREW's
    // balance is that of the count date's period, not the closed one before.
    const std::vector<Case> cases = {
        {"full ranges", {}, "A@L1=10.0000 A@L2=0.0000 B@L1=4.0000 SCREW@L2=24.0000 "},
        {"group 2 only", {.group1 = 2, .group2 = 2}, "B@L1=4.0000 "},
        {"class A", {.class1 = "A", .class2 = "A"}, "A@L1=10.0000 A@L2=0.0000 "},
        {"location L2", {.loc1 = "L2", .loc2 = "L2"}, "A@L2=0.0000 SCREW@L2=24.0000 "},
        {"no zero balances", {.excludeZero = 1}, "A@L1=10.0000 B@L1=4.0000 SCREW@L2=24.0000 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Option "0" keeps lines already on the list, so without this the narrower ranges would
        // still show the lines of the full one.
        fx.Conn().Execute("delete from INCountResult");
        Prepare("ST1", c.prep);
        EXPECT_EQ(Listed("ST1"), c.listed);
    }
    // A new list counts nothing yet: the difference is the whole balance; tags run in order.
    const sql::Result r = fx.Conn().Execute(
        "select CountQty, DiscreQty, TagNo, BalanceQty2 from INCountResult where ItemID = "
        "'SCREW'");
    // These values come from the last case, the one without zero balances.
    EXPECT_EQ(sql::AsDecimal(r.rows[0][0]).ToString(), "0.0000");
    EXPECT_EQ(sql::AsDecimal(r.rows[0][1]).ToString(), "-24.0000");
    // With A@L2 left out, the list is A@L1, B@L1, SCREW@L2, so SCREW has the third tag. Below, its
    // 24 PCS make 24 / 12 = 2 boxes.
    EXPECT_EQ(sql::AsText(r.rows[0][2]), "0000000003");
    EXPECT_EQ(sql::AsDecimal(r.rows[0][3]).ToString(), "2.0000");
}

// Each pair takes its latest balance of a period begun by the count date, also when that period
// is not the latest begun; a later period not yet begun does not count.
TEST_F(StockTakeRoutinesTest, EachPairTakesItsLatestBalanceOfAPeriodBegunByTheCountDate) {
    // B@L2 gets a December balance and none for January. On 15 January it must still be listed
    // with 5, beside pairs that take their January figures.
    fx.Balance("B", "L2", 202512, "5");
    Prepare("ST1", {});
    EXPECT_EQ(Listed("ST1"), "A@L1=10.0000 A@L2=0.0000 B@L1=4.0000 B@L2=5.0000 SCREW@L2=24.0000 ");
    // On 20 December the January period has not begun, so pairs with January balances alone have
    // nothing to list. The overwrite option also removes the five lines of the first preparation.
    Prepare("ST1", {.opt = "1", .countDate = "2025-12-20"});
    EXPECT_EQ(Listed("ST1"), "B@L2=5.0000 SCREW@L2=30.0000 ");
    // Tags start again at 1 with the renewed list, so SCREW moves from the fifth place to the
    // second. Its quantity in boxes below is 30 / 12 = 2.5.
    EXPECT_EQ(Text("select TagNo from INCountResult where ItemID = 'SCREW'"), "0000000002");
    EXPECT_EQ(sql::AsDecimal(
                  fx.Conn().Scalar("select BalanceQty2 from INCountResult where ItemID = 'SCREW'"))
                  .ToString(),
              "2.5000");
}

// Tags follow the order in which the database compares item numbers, whatever their case, and
// a balance of more places is listed to four in both units.
TEST_F(StockTakeRoutinesTest, TagsFollowTheKeyOrderAndBalancesKeepFourPlaces) {
    // The small letter is the point: compared byte by byte, "b2" would come after "SCREW", while
    // the expected order puts it right after "B".
    fx.Item("b2", {{"UnitSetID", "PBC"}, {"Unit2", "BOX"}});
    fx.Balance("b2", "L1", kPeriod, "1.23456");
    Prepare("ST1", {});
    std::string out;
    for (const sql::Row& r : fx.Conn()
                                 .Execute("select TagNo, ItemID, LocationID, BalanceQty, "
                                          "BalanceQty2, DiscreQty, DiscreQty2 from INCountResult "
                                          "order by TagNo")
                                 .rows) {
        out += sql::AsText(r[0]) + " " + sql::AsText(r[1]) + "@" + sql::AsText(r[2]);
        // The first three columns are texts; from the fourth on they are quantities and are
        // printed as decimals.
        for (std::size_t i = 3; i < r.size(); ++i) out += " " + sql::AsDecimal(r[i]).ToString();
        out += "\n";
    }
    // 1.23456 is listed as 1.2346, and in boxes 1.2346 / 12 = 0.10288... becomes 0.1029. The
    // differences are the same figures negated, since nothing is counted yet. Items without a
    // second unit show 0 there.
    EXPECT_EQ(out,
              "0000000001 A@L1 10.0000 0.0000 -10.0000 0.0000\n"
              "0000000002 A@L2 0.0000 0.0000 0.0000 0.0000\n"
              "0000000003 B@L1 4.0000 0.0000 -4.0000 0.0000\n"
              "0000000004 b2@L1 1.2346 0.1029 -1.2346 -0.1029\n"
              "0000000005 SCREW@L2 24.0000 2.0000 -24.0000 -2.0000\n");
}

TEST_F(StockTakeRoutinesTest, CreateNewKeepsTypedCountsAndOverwriteRenewsThem) {
    // Restricting the range to L1 lists only A and B, which leaves two pairs for the next
    // preparation to add.
    Prepare("ST1", {.loc1 = "L1", .loc2 = "L1"});
    Count("A", "L1", "9");
    Prepare("ST1", {});  // create new: adds A@L2 and SCREW@L2, keeps the typed 9
    EXPECT_EQ(Int("select count(*) from INCountResult"), 4);
    EXPECT_EQ(Int("select CountQty from INCountResult where ItemID = 'A' and LocationID = 'L1'"),
              9);
    // Numbering goes on after the kept lines: tags 1 and 2 were there, the two added lines end at
    // 4. TagNo is text padded with zeros, hence the cast.
    EXPECT_EQ(Int("select max(CAST(TagNo AS INTEGER)) from INCountResult"), 4);
    // Overwriting throws the typed 9 away, and A@L1 starts again at a count of 0.
    Prepare("ST1", {.opt = "1"});
    EXPECT_EQ(Int("select CountQty from INCountResult where ItemID = 'A' and LocationID = 'L1'"),
              0);
}

TEST_F(StockTakeRoutinesTest, NoDifferenceAndRefreshKeepTheDifferencesTrue) {
    Prepare("ST1", {});
    // Sets the counts to the balances, so A@L1 now counts 10 with no difference. The query looks
    // for a line where either of the two is untrue.
    fx.Conn().Execute("NoResultCall DBA.IN_StockTake_NoDiffer(?)", {std::string("ST1")});
    EXPECT_EQ(Int("select count(*) from INCountResult where CountQty <> BalanceQty or DiscreQty "
                  "<> 0"),
              0);
    // The book moves from 10 to 13 after the list was made, and the list does not know it until it
    // is refreshed.
    fx.Conn().Execute(
        "update INItemBalance set EndQty = 13 where ItemID = 'A' and LocationID = "
        "'L1' and PeriodID = 202601");
    // The refresh reads the balance again, keeps the count of 10 and works out the difference
    // anew: 10 - 13 = -3.
    fx.Conn().Execute("NoResultCall DBA.IN_StockTake_Refresh(?)", {std::string("ST1")});
    EXPECT_EQ(Int("select BalanceQty from INCountResult where ItemID = 'A' and LocationID = 'L1'"),
              13);
    EXPECT_EQ(Int("select DiscreQty from INCountResult where ItemID = 'A' and LocationID = 'L1'"),
              -3);
}

TEST_F(StockTakeRoutinesTest, BalanceAndUnitFunctions) {
    auto dec = [&](const std::string& q) { return sql::AsDecimal(fx.Conn().Scalar(q)).ToString(); };
    EXPECT_EQ(dec("select DBA.Get_BalanceQty('SCREW', 'L2', '2026-01-15')"), "24.0000");
    // The last day of December still belongs to that period and gives 30, not January's 24.
    EXPECT_EQ(dec("select DBA.Get_BalanceQty('SCREW', 'L2', '2025-12-31')"), "30.0000");
    // SCREW has no balance row at L1, and the function answers 0 for it, not null.
    EXPECT_EQ(dec("select DBA.Get_BalanceQty('SCREW', 'L1', '2026-01-15')"), "0.0000");
    EXPECT_EQ(dec("select DBA.Get_BalanceQty2('SCREW', 'L2', '2026-01-15')"), "2.0000");
    EXPECT_EQ(dec("select DBA.Get_BalanceQty2('A', 'L1', '2026-01-15')"), "0.0000");
    // 30 PCS are 30 / 12 = 2.5 boxes, and the other way 1.5 boxes are 1.5 * 12 = 18 PCS. A unit
    // outside the set is an error, not a result of 0.
    EXPECT_EQ(dec("select DBA.Unit_Conv('PBC', 'PCS', 'BOX', 30)"), "2.5000");
    EXPECT_EQ(dec("select DBA.Unit_Conv('PBC', 'BOX', 'PCS', 1.5)"), "18.0000");
    EXPECT_THROW(fx.Conn().Scalar("select DBA.Unit_Conv('PBC', 'PCS', 'KG', 1)"), sql::SqlError);
}

TEST_F(StockTakeRoutinesTest, ProcessingMakesDebitAndCreditDocumentsOfTheDifferences) {
    struct Case {
        const char* name;
        // Pairs not named here keep the count of 0 that the preparation gives them, which is why
        // the empty list writes off the whole stock.
        std::vector<std::pair<const char*, const char*>> counts;  // "item@loc", count
        std::int64_t debitLines, creditLines;
        const char* debitQty;   // total of the debit lines
        const char* creditQty;  // total of the credit lines
    };
    const std::vector<Case> cases = {
        {"all equal",
         {{"A@L1", "10"}, {"A@L2", "0"}, {"B@L1", "4"}, {"SCREW@L2", "24"}},
         0,
         0,
         "0",
         "0"},
        {"gains and losses",
         {{"A@L1", "12.5"}, {"A@L2", "0"}, {"B@L1", "1"}, {"SCREW@L2", "24"}},
         1,
         1,
         "2.5",
         "3"},
        {"untouched list writes the stock off", {}, 0, 3, "0", "38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx.Conn().Execute("delete from INTransDtl");
        fx.Conn().Execute("delete from INTransHdr");
        fx.Conn().Execute("delete from INCountResult");
        // A processed order refuses both preparation and processing, so the mark is taken back
        // before the next case.
        fx.Conn().Execute("update INCountOrder set Process = 0");
        Prepare("ST1", {});
        for (const auto& [at, qty] : c.counts) {
            const std::string s(at);
            Count(s.substr(0, s.find('@')), s.substr(s.find('@') + 1), qty);
        }
        Process();
        // The order counts as processed even when nothing differs and no document is made.
        EXPECT_EQ(Int("select Process from INCountOrder where OrderNo = 'ST1'"), 1);
        EXPECT_EQ(Int("select count(*) from INTransDtl where TransCode = 5"), c.debitLines);
        EXPECT_EQ(Int("select count(*) from INTransDtl where TransCode = 6"), c.creditLines);
        // Adds up the quantities of one side; coalesce turns the null of a sum over no lines into
        // 0. For the gains and losses, A gives 12.5 - 10 = 2.5 on the debit side and B gives 4 - 1
        // = 3 on the credit side, both as positive quantities.
        auto total = [&](int code) {
            return sql::AsDecimal(
                       fx.Conn().Scalar("select coalesce(sum(QTY), 0) from INTransDtl where "
                                        "TransCode = ?",
                                        {std::int64_t{code}}))
                .ToString();
        };
        EXPECT_EQ(total(5), D(c.debitQty).ToString());
        EXPECT_EQ(total(6), D(c.creditQty).ToString());
        // Counts headers that break one of the rules, so the check also holds when there are no
        // headers. 77 is the COAID of account 5100, the date the one Process passes.
        EXPECT_EQ(Int("select count(*) from INTransHdr where TrManualRef2 <> '*StockTake - ST1' "
                      "or Approved <> 1 or CounterCOAID <> 77 or TrDate <> '2026-01-16'"),
                  0);
    }
    // The last case: three losses on one credit document, its number in the order.
    const sql::Result o =
        fx.Conn().Execute("select AdjTrNo1, AdjTrNo2 from INCountOrder where OrderNo = 'ST1'");
    // The reset between cases leaves AdjTrNo1 alone, so null here means that the order shows no
    // debit number from the case before it, which did have a gain.
    EXPECT_TRUE(sql::IsNull(o.rows[0][0]));
    // The number opens with the type ADJ-, a dash, 2601 for year and month, and another dash: ten
    // characters before the running part.
    EXPECT_EQ(sql::AsText(o.rows[0][1]).substr(0, 10), "ADJ--2601-");
    EXPECT_EQ(sql::AsDecimal(fx.Conn().Scalar("select NetAmt from INTransHdr")).ToString(),
              "44.0000");  // 10 x 2 + 4 x 3 + 24 x 0.5
}

// A lot item whose book balance is partly held without lots: the documents settle the count
// against the whole book quantity, the lots' own differences travel with their lots.
TEST_F(StockTakeRoutinesTest, ALotItemSettlesItsCountAgainstTheBookEvenWithStockWithoutLots) {
    // The lot's own difference goes to the side of its sign, and stock held without lots is
    // credited in full. For "a real loss" the lot gives 8 - 6 = 2 on the debit side and the 4
    // without lots go to the credit side, a net of -2, which is 8 - 10.
    struct Case {
        const char* name;
        const char* lotBalance;  // of the book's 10, the rest is held without lots
        const char* counted;     // all counted in the one lot
        const char *debitQty, *creditQty, *debitLots, *creditLots;
    } cases[] = {
        {"count equals the book", "6", "10", "4", "4", "4", "0"},
        {"a real loss", "6", "8", "2", "4", "2", "0"},
        {"a real gain", "6", "13", "7", "4", "7", "0"},
        {"all of it in lots", "10", "7", "0", "3", "0", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied from the lots up to the headers, dependent rows first. The two result tables go
        // as well, because this test writes them itself.
        for (const char* t :
             {"INTransLot", "INTransDtl", "INTransHdr", "INCountResult", "INCountResultLot"})
            fx.Conn().Execute(std::string("delete from ") + t);
        fx.Conn().Execute("update INCountOrder set Process = 0");
        // The results are inserted directly instead of prepared, so the book's 10 can differ from
        // what the lots hold together.
        fx.Insert("INCOUNTRESULT", {{"OrderNo", "ST1"},
                                    {"ItemID", "A"},
                                    {"LocationID", "L1"},
                                    {"BalanceQty", D("10")},
                                    {"CountQty", D(c.counted)},
                                    {"DiscreQty", D(c.counted) - D("10")}});
        fx.Insert("INCOUNTRESULTLOT", {{"OrderNo", "ST1"},
                                       {"ItemID", "A"},
                                       {"LocationID", "L1"},
                                       {"LotID", "LOT1"},
                                       {"BalanceQty", D(c.lotBalance)},
                                       {"CountQty", D(c.counted)}});
        Process();
        // Totals a table for one side. The code is read from the detail line with the same site,
        // Sys and LineNo, so the one query serves lots and lines; joined to itself, INTransDtl
        // meets its own row. The table name is put into the text because SQL cannot bind a name.
        auto sum = [&](const char* table, int code) {
            return sql::AsDecimal(fx.Conn().Scalar(
                                      std::string("select coalesce(sum(x.Qty), 0) from ") + table +
                                          " x join INTransDtl d on d.SiteID = x.SiteID and "
                                          "d.Sys = x.Sys and d.LineNo = x.LineNo where "
                                          "d.TransCode = ?",
                                      {std::int64_t{code}}))
                .ToString();
        };
        EXPECT_EQ(sum("INTransDtl", 5), D(c.debitQty).ToString());
        EXPECT_EQ(sum("INTransDtl", 6), D(c.creditQty).ToString());
        EXPECT_EQ(sum("INTransLot", 5), D(c.debitLots).ToString());
        EXPECT_EQ(sum("INTransLot", 6), D(c.creditLots).ToString());
        // Ties the two sides together: debits less credits must equal the count less the book, for
        // example 7 - 4 = 13 - 10.
        EXPECT_EQ(D(sum("INTransDtl", 5).c_str()) - D(sum("INTransDtl", 6).c_str()),
                  D(c.counted) - D("10"))
            << "the documents move the stock by the count's difference";
    }
}

// The adjustment lines carry the differences exactly; an amount beyond its column is refused with
// the column's name, and the processing leaves the database as it was.
TEST_F(StockTakeRoutinesTest, ProcessingKeepsLargeDifferencesExactAndRefusesAmountsBeyondAColumn) {
    Prepare("ST1", {});
    // These three lines are counted at exactly their balance, so A@L1 remains the only one with a
    // difference and the amounts below come from it alone.
    for (const char* at : {"A@L2", "B@L1", "SCREW@L2"}) {
        const std::string s(at);
        const std::string qty = s == "B@L1" ? "4" : (s == "SCREW@L2" ? "24" : "0");
        Count(s.substr(0, s.find('@')), s.substr(s.find('@') + 1), qty.c_str());
    }
    // The difference alone stays below the limit named in the message. Only its value,
    // 1999999999999978, goes beyond it, so the refusal comes while documents are being valued.
    Count("A", "L1", "999999999999999");  // 999999999999989 more at 2 each: beyond NetAmt
    try {
        Process();
        FAIL() << "an amount beyond its column was stored";
    } catch (const sql::SqlError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot hold a number above 999999999999999.9999"),
                  std::string::npos)
            << e.what();
    }
    // Headers, lines and the mark on the order must all be as before. The coalesce lets an order
    // whose Process is still null read as not processed.
    EXPECT_EQ(Int("select count(*) from INTransHdr"), 0);
    EXPECT_EQ(Int("select count(*) from INTransDtl"), 0);
    EXPECT_EQ(Int("select coalesce(Process, 0) from INCountOrder"), 0);

    // The same order can be processed after the refusal. The line must hold 12345678901.2345 - 10
    // to the last of its four decimals.
    Count("A", "L1", "12345678901.2345");
    Process();
    EXPECT_EQ(sql::AsDecimal(fx.Conn().Scalar("select QTY from INTransDtl where TransCode = 5")),
              D("12345678891.2345"));
}

// Each side is split into documents of at most the maximum of lines; a maximum below 1 takes 500.
TEST_F(StockTakeRoutinesTest, ProcessingSplitsDocumentsAtTheLineMaximum) {
    Prepare("ST1", {});  // three losses: A@L1, B@L1, SCREW@L2
    struct Case {
        const char* name;
        std::int64_t maxLines;
        // The added results stay on the list for the cases that follow, so the order of the cases
        // matters: the last two add none but still have 501 losses.
        std::int64_t moreLosses;  // further results of A, each one short
        std::int64_t documents, lastLineNo;
    };
    // Three losses at two a document fill one with 2 lines and another with 1. 501 losses are the
    // 3 prepared and 498 more: at 500 a document they make 500 and 1, and at a maximum of 501 they
    // fit into one.
    const Case cases[] = {
        {"two lines a document", 2, 0, 2, 2},
        {"no maximum: 500 (501 losses)", 0, 498, 2, 500},
        {"a negative maximum: 500", -1, 0, 2, 500},
        {"room for all", 501, 0, 1, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recursive query counts k from 1 to moreLosses and yields nothing when that is 0.
        // Each k gives a location Z0001, Z0002 and so on, and a tag from 101 up, which keeps clear
        // of the prepared ones. The last condition passes over as many numbers as there are Z
        // locations already.
        fx.Conn().Execute(
            "insert into INCountResult (OrderNo, ItemID, LocationID, TagNo, BalanceQty, CountQty, "
            "DiscreQty) select 'ST1', 'A', 'Z' || substr('0000' || CAST(k AS TEXT), length(CAST(k "
            "AS "
            "TEXT)) + 1), substr('0000000000' || CAST(100 + k AS TEXT), length(CAST(100 + k AS "
            "TEXT)) + 1), ?, ?, ? "
            "from (with recursive n(k) as (select 1 where ? > 0 union all select k + 1 from n "
            "where k < ?) select k from n) s where k > (select count(*) from INCountResult where "
            "LocationID like 'Z%')",
            {D("1"), D("0"), D("-1"), c.moreLosses, c.moreLosses});
        Process("ADJ+", "ADJ-", "5100", c.maxLines);
        EXPECT_EQ(Int("select count(*) from INTransHdr where TransCode = 6"), c.documents);
        // Counts distinct numbers over all headers, so the documents must not share a number; it
        // also shows that there is none on the debit side.
        EXPECT_EQ(Int("select count(distinct TrNo) from INTransHdr"), c.documents);
        // Line numbers start again in each document, so the highest one is the length of the
        // fullest document.
        EXPECT_EQ(Int("select max(LineNo) from INTransDtl"), c.lastLineNo);
        // Cancelling removes the documents and frees the order for the next case, while the count
        // results stay.
        fx.Conn().Execute("NoResultCall DBA.IN_CancelStockTake('ST1')");
    }
}

TEST_F(StockTakeRoutinesTest, CreditDocumentsFollowTheDebitOnesAndHoldOnlyLosses) {
    Prepare("ST1", {});
    // Only CountQty changes; DiscreQty keeps what the preparation wrote. B@L1 therefore still says
    // -4 though 6 are counted against 4, and must come out as a gain: the sides follow the count
    // against the balance.
    fx.Conn().Execute(
        "update INCountResult set CountQty = CASE WHEN LocationID = 'L2' AND ItemID = 'A' THEN 5 "
        "WHEN ItemID = 'B' THEN 6 ELSE 0 END where OrderNo = 'ST1'");
    // With one line a document, the two gains and two losses make four documents. Read by Sys, the
    // debit ones must all come before the credit ones.
    Process("ADJ+", "ADJ-", "5100", 1);
    EXPECT_EQ(Text("select group_concat(TransCode, '') from (select TransCode from INTransHdr "
                   "order by Sys)"),
              "5566");
    // The join keeps only lines whose code is that of their header. Finding all four, with four
    // lines in total, means no line sits in a document of the other side.
    EXPECT_EQ(Int("select count(*) from INTransDtl d join INTransHdr h on h.SiteID = d.SiteID "
                  "and h.Sys = d.Sys and h.TransCode = d.TransCode"),
              4);
    EXPECT_EQ(Int("select count(*) from INTransDtl"), 4);
}

// The lines are written once with their values: each line and header holds, to the last
// decimal, what valuing its document alone gives. Losses of FIFO and LIFO items take their
// layers, beyond them at the latest layer cost; gains come at the latest layer cost of an earlier
// period or the purchase price; standard-cost items at the standard cost of the date; a service
// at none; the second currency through the entity's rate, or none without one.
TEST_F(StockTakeRoutinesTest, ProcessedLinesHoldWhatValuingEachDocumentGives) {
    fx.Item("LF", {{"ValueMtd", "LIFO"}, {"Purchase_Price", D("7")}});
    // Valid from 10 January and so in force on the document date of the 16th: SCREW must be valued
    // at 0.65, not at the 0.5 on the item.
    fx.Insert("INITEMSTDCOST",
              {{"ItemID", "SCREW"}, {"ValidFrom", Day(2026, 1, 10)}, {"StdCost", D("0.65")}});
    // The id is also used as the day of January, so the order of an item's layers is the same by
    // number and by date. The second currency's cost is stored as a quarter of the first.
    struct Layer {
        const char *item, *loc;
        std::int64_t period, id;
        const char *qty, *cost;
    };
    for (const Layer& l : std::vector<Layer>{{"A", "L1", kPeriod, 1, "3", "1.5"},
                                             {"A", "L1", kPeriod, 2, "5", "2.5"},
                                             {"LF", "L1", kPeriod, 1, "2", "3"},
                                             {"LF", "L1", kPeriod, 2, "2", "5"},
                                             {"A", "L2", 202512, 1, "1", "4.25"},
                                             {"B", "L2", kPeriod, 1, "1", "8"}})
        fx.Insert("INFIFOBALANCE", {{"ItemID", l.item},
                                    {"PeriodID", l.period},
                                    {"LocationID", l.loc},
                                    {"FIFO_ID", l.id},
                                    {"FIFO_Date", Day(2026, 1, static_cast<int>(l.id))},
                                    {"Qty", D(l.qty)},
                                    {"COGSUnit", D(l.cost)},
                                    {"COGSUnit2", (D(l.cost) / D("4")).Rounded(4)}});
    // Item, place, difference, unit cost, and the second currency's without a rate: only what
    // the layers carry of it (a quarter of their cost).
    const std::vector<std::tuple<const char*, const char*, const char*, const char*, const char*>>
        results = {
            {"A", "L1", "-4", "1.75", "0.4375"},     // 3 at 1.5 and 1 at 2.5
            {"LF", "L1", "-3", "4.3333", "1.0833"},  // 2 at 5 and 1 at 3
            {"B", "L2", "-3", "8", "0.6667"},        // 1 from its layer, 2 beyond at its cost
            {"SCREW", "L2", "-2", "0.65", "0"},      // the standard cost of the date
            {"SERV", "L1", "-1", "0", "0"},
            {"A", "L2", "2", "4.25", "0"},  // the latest layer, of the period before
            {"B", "L1", "1", "3", "0"},     // no layer: the purchase price
            {"SCREW", "L1", "1", "0.65", "0"},
        };
    // The lines carry a book of 5 and a count that yields the difference, without a preparation.
    // LF takes its newest layer first: (2 * 5 + 1 * 3) / 3 = 4.3333. B's loss of 3 has one piece
    // from a layer with 2 in the second currency and two pieces with nothing, hence 2 / 3 =
    // 0.6667.
    for (const auto& [item, loc, d, cost, cost2] : results)
        fx.Insert("INCOUNTRESULT", {{"OrderNo", "ST1"},
                                    {"ItemID", item},
                                    {"LocationID", loc},
                                    {"BalanceQty", D("5")},
                                    {"CountQty", D("5") + D(d)},
                                    {"DiscreQty", D(d)}});
    // A picture of all lines and headers as text, in a fixed order, to compare before and after.
    // Null is written as "-" so that it cannot pass for 0.
    auto values = [&] {
        std::string out;
        for (const char* q :
             {"select Sys, LineNo, COGSUnit, COGSUnit2, Rounding from INTransDtl order by 1, 2",
              "select Sys, NetAmt from INTransHdr order by 1"})
            for (const sql::Row& r : fx.Conn().Execute(q).rows) {
                for (const sql::Value& v : r)
                    out += (sql::IsNull(v) ? "-" : sql::AsDecimal(v).ToString()) + " ";
                out += "\n";
            }
        return out;
    };
    for (const bool rate : {false, true}) {
        SCOPED_TRACE(rate ? "a rate of 4" : "no rate");
        // Stored before the transaction begins, so the rollback does not touch it. The case
        // without a rate has to run first.
        if (rate) {
            fx.Conn().Execute("update ZQEntity set Ccy1 = 'IDR', Ccy2 = 'USD'");
            fx.Insert("ZQXRATE",
                      {{"XRPeriod", 0}, {"Ccy1", "IDR"}, {"Ccy2", "USD"}, {"Rate", 4.0}});
        }
        // The rollback at the end of the pass takes back the documents and the mark on the order,
        // so the second pass can process the same results again.
        fx.Conn().Begin();
        Process("ADJ+", "ADJ-", "5100", 2);  // five losses and three gains in five documents
        EXPECT_EQ(Int("select count(*) from INTransHdr"), 5);
        for (const auto& [item, loc, d, cost, cost2] : results) {
            // Each item and location occurs once in the results, so one line is found for it;
            // at(0) throws if the line is missing.
            const sql::Row r = fx.Conn()
                                   .Execute(
                                       "select COGSUnit, COGSUnit2 from INTransDtl where "
                                       "ItemID = ? and LocationID = ?",
                                       {std::string(item), std::string(loc)})
                                   .rows.at(0);
            EXPECT_EQ(sql::AsDecimal(r[0]).ToString(), D(cost).ToString()) << item << "@" << loc;
            // With a rate, the second cost is the first divided by 4, and what the layers carry no
            // longer counts: B@L2 changes from 0.6667 to 8 / 4 = 2.
            EXPECT_EQ(sql::AsDecimal(r[1]).ToString(),
                      (rate ? (D(cost) / D("4")).Rounded(4) : D(cost2)).ToString())
                << item << "@" << loc;
        }
        // In the second unit: a box of 12 screws; no second unit, none.
        std::string second;
        for (const sql::Row& r : fx.Conn()
                                     .Execute("select QTY2 from INTransDtl where ItemID in "
                                              "('SCREW', 'A') order by ItemID, LocationID")
                                     .rows)
            second += sql::AsDecimal(r[0]).ToString() + " ";
        // A comes first with its two lines, then SCREW: 1 / 12 = 0.0833 at L1 and 2 / 12 = 0.1667
        // at L2. The loss at L2 is positive too, since the document's side carries the direction.
        EXPECT_EQ(second, D("0").ToString() + " " + D("0").ToString() + " 0.0833 0.1667 ");
        const std::string processed = values();
        // Values each document again by itself. Any difference from what processing wrote, even in
        // Rounding or NetAmt, would change the text compared below.
        for (const sql::Row& h : fx.Conn().Execute("select SiteID, Sys from INTransHdr").rows)
            database::ValueDocumentLines(fx.Conn(), sql::AsText(h[0]), sql::AsInt(h[1]));
        EXPECT_EQ(values(), processed);
        fx.Conn().Rollback();
    }
}

TEST_F(StockTakeRoutinesTest, RefusedProcessingChangesNothing) {
    Prepare("ST1", {});
    struct Case {
        const char* name;
        // Each case departs in one point from the call that is accepted at the end, so the refusal
        // can be put down to that point.
        std::string debit, credit, account, site;
        std::int64_t periodStatus;
    };
    const std::vector<Case> cases = {
        {"debit type of the credit code", "ADJ-", "ADJ-", "5100", "S1", 0},
        {"type numbered by hand", "ADJ+", "MAN-", "5100", "S1", 0},
        {"unknown type", "ADJ+", "NONE", "5100", "S1", 0},
        {"blocked account", "ADJ+", "ADJ-", "5999", "S1", 0},
        {"no account", "ADJ+", "ADJ-", "", "S1", 0},
        {"other site", "ADJ+", "ADJ-", "5100", "S2", 0},
        {"closed period", "ADJ+", "ADJ-", "5100", "S1", 1},
        {"period closed for good", "ADJ+", "ADJ-", "5100", "S1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, as the status stays in the database from one case to the next.
        fx.Conn().Execute("update ZQPeriod set INStatus = ? where PeriodID = ?",
                          {c.periodStatus, kPeriod});
        EXPECT_THROW(Process(c.debit, c.credit, c.account, 500, c.site), sql::SqlError);
        EXPECT_EQ(Int("select count(*) from INTransHdr"), 0);
        EXPECT_EQ(Int("select coalesce(Process, 0) from INCountOrder"), 0);
    }
    // With the period open again, the same order is processed: the refusals before it have left
    // nothing behind that stands in the way.
    fx.Conn().Execute("update ZQPeriod set INStatus = 0 where PeriodID = ?", {kPeriod});
    Process();
    EXPECT_THROW(Process(), sql::SqlError);  // processed once only
    EXPECT_EQ(Int("select count(*) from INTransHdr"), 1);
    // A processed order refuses a new preparation as well, even with the overwrite option.
    EXPECT_THROW(Prepare("ST1", {.opt = "1"}), sql::SqlError);
}

TEST_F(StockTakeRoutinesTest, CancelIsRefusedWhileADocumentIsPosted) {
    Prepare("ST1", {});
    // One more of A makes a debit document, and the other lines, left at a count of 0, make a
    // credit one. The test needs both.
    Count("A", "L1", "11");
    Process();
    const std::string cancel = "NoResultCall DBA.IN_CancelStockTake('ST1')";
    // Only the debit document is posted, yet the cancel must leave the credit one in place too: it
    // removes both or neither.
    fx.Conn().Execute("update INTransHdr set Posted = 1 where TransCode = 5");
    EXPECT_THROW(fx.Conn().Execute(cancel), sql::SqlError);
    EXPECT_EQ(Int("select count(*) from INTransHdr"), 2);
    EXPECT_EQ(Int("select Process from INCountOrder"), 1);

    fx.Conn().Execute("update INTransHdr set Posted = 0");
    fx.Conn().Execute(cancel);
    // Neither count can be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(Int("select count(*) from INTransHdr") + Int("select count(*) from INTransDtl"), 0);
    EXPECT_EQ(Int("select Process from INCountOrder"), 0);
    // The order gives up both document numbers along with its mark, so it no longer points to
    // documents that are gone.
    EXPECT_EQ(Int("select count(*) from INCountOrder where AdjTrNo1 is null and AdjTrNo2 is null"),
              1);
    EXPECT_THROW(fx.Conn().Execute(cancel), sql::SqlError);  // nothing left to cancel
}

}  // namespace
