// Posting a document: balances, lots, line values from FIFO/LIFO layers and standard costs, the
// receipts' share of the issued value, the G/L journal, unposting back to the tables as they
// were, and the refusals and failures that must leave every table as it was.
#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ServiceDatabase.h"
#include "suite/database/Routines.h"
#include "suite/database/Valuation.h"
#include "suite/korvelanti/Posting.h"

namespace {
using korvelanti_test::JournalLines;

using database::Columns;
using KORVELANTI::IN_POST;
using KORVELANTI::PostingRefused;
using values::Date;
using values::Decimal;

Decimal D(std::string_view s) { return Decimal::Parse(s); }

using BalanceKey = std::tuple<std::string, std::string, std::int64_t>;  // item, location, period

struct Layer {
    std::int64_t id;
    const char* qty;
    const char* cost;
    unsigned day = 0;  // of December 2023; 0: the layer's id
};

class Posting : public ::testing::Test {
  protected:
    Posting() {
        database::RegisterRoutines(FENTU::Connection());  // unposting, line values, GetStdCost
        db.Fx().Site("S1");
        db.Fx().Period(202312, 2).Period(202401).Period(202402);
        db.Fx().Location("L1", "S1", {{"UseLot_", 1}}).Location("L2", "S1");
        db.Fx().Insert("ZQTRTYPE", {{"TrType", "IC"}, {"SiteID", "S1"}, {"TransCode", 7}});
        db.Fx().Insert("ZQTRTYPE",
                       {{"TrType", "CS"}, {"SiteID", "S1"}, {"TransCode", 7}, {"Budget_", 1}});
        // Inventory 100, labour absorbed 200, adjustments 300, the system error account 900;
        // the second currency at 4 to the base.
        for (auto [id, code] :
             {std::pair{100, "1400"}, {200, "5200"}, {300, "5900"}, {900, "9999"}})
            db.Fx().Insert("GLCOA", {{"COAID", id}, {"Code", code}, {"EntityID", "E1"}});
        Exec("UPDATE ZQEntity SET ErrorCOAID = 900, Ccy1 = 'IDR', Ccy2 = 'USD'");
        db.Fx().Insert("ZQXRATE",
                       {{"XRPeriod", 202401}, {"Ccy1", "IDR"}, {"Ccy2", "USD"}, {"Rate", 4.0}});
        db.Fx().Insert("INGLGROUP", {{"ID", "G"}});
        db.Fx().Insert("INGLGROUPDTL", {{"ID", "G"},
                                        {"EntityID", "E1"},
                                        {"InvCOAID", 100},
                                        {"ContraCOAID", 200},
                                        {"AdjCOAID", 300}});
        auto item = [&](const char* id, Columns more) {
            more.push_back({"GL_GroupID", "G"});
            db.Fx().Item(id, more);
        };
        item("COMP", {{"Purchase_Price", D("10")}});
        item("LIFI", {{"ValueMtd", "LIFO"}, {"Purchase_Price", D("10")}});
        item("PROD", {{"Purchase_Price", D("99")}});
        item("PRD2", {{"Purchase_Price", D("50")}});
        item("SVC", {{"ItemType", 3}});
        item("LOTI", {{"Lot_", 1}, {"Purchase_Price", D("4")}});
        item("STDI", {{"ValueMtd", "STD"}, {"StdCost", D("9")}});
        // COMP at L1: 10 in two layers at 12 and 15, in both open periods.
        db.Fx()
            .Balance("COMP", "L1", 202401, "10")
            .Balance("COMP", "L1", 202402, "10")
            .Balance("PROD", "L1", 202312, "3");
        for (std::int32_t period : {202401, 202402})
            Layers("COMP", "L1", period, {{1, "6", "12"}, {2, "4", "15"}});
    }

    void Exec(const std::string& s) { db.Conn().Execute(s); }

    void Layers(const char* item, const char* loc, std::int32_t period,
                const std::vector<Layer>& layers) {
        for (const Layer& l : layers)
            db.Fx().Insert("INFIFOBALANCE",
                           {{"ItemID", item},
                            {"PeriodID", period},
                            {"LocationID", loc},
                            {"FIFO_ID", l.id},
                            {"FIFO_Date",
                             Date::FromYmd(2023, 12, l.day ? l.day : static_cast<unsigned>(l.id))},
                            {"Qty", D(l.qty)},
                            {"COGSUnit", D(l.cost)},
                            {"COGSUnit2", (D(l.cost) / D("4")).Rounded(4)}});
    }

    void Doc(std::int32_t sys, const Columns& more = {}) {
        db.Fx().Header("S1", sys,
                       database::detail::Merge({{"TRType", "IC"},
                                                {"PeriodID", 202401},
                                                {"XRPeriod", 202401},
                                                {"EntityID", "E1"},
                                                {"TrNo", "IC-" + std::to_string(sys)},
                                                {"TrDate", Date::FromYmd(2024, 1, 10)}},
                                               more));
    }
    void Line(std::int32_t sys, std::int32_t line, const char* item, const char* qty,
              Columns more = {}) {
        more.push_back({"QTY", D(qty)});
        db.Fx().Line("S1", sys, line, item, database::detail::Merge({{"LocationID", "L1"}}, more));
    }

    // An item conversion in 202401: 2 COMP issued, a labour service of 3, 4 PROD received.
    void Conversion(std::int32_t sys, const Columns& header = {}) {
        Doc(sys, header);
        Line(sys, 1, "COMP", "2");
        Line(sys, 2, "SVC", "5", {{"Taxable", D("3")}});
        Line(sys, 3, "PROD", "4", {{"TransCode", 7}});
    }

    std::map<BalanceKey, Decimal> Balances() {
        std::map<BalanceKey, Decimal> out;
        for (const auto& row :
             db.Conn()
                 .Execute("SELECT ItemID, LocationID, PeriodID, EndQty FROM VINItemBalance")
                 .rows)
            out[{sql::AsText(row[0]), sql::AsText(row[1]), sql::AsInt(row[2])}] =
                sql::AsDecimal(row[3]);
        return out;
    }
    Decimal Column(const char* column, std::int32_t sys, std::int32_t line) {
        return sql::AsDecimal(
            db.Conn().Scalar(std::string("SELECT ") + column +
                                 " FROM INTransDtl WHERE SiteID = 'S1' AND Sys = ? AND LineNo = ?",
                             {std::int64_t{sys}, std::int64_t{line}}));
    }
    Decimal Cost(std::int32_t sys, std::int32_t line) { return Column("COGSUnit", sys, line); }
    std::int64_t Posted(std::int32_t sys) {
        return sql::AsInt(db.Conn().Scalar(
            "SELECT Posted FROM INTransHdr WHERE SiteID = 'S1' AND Sys = ?", {std::int64_t{sys}}));
    }
    // Rows of a query as "a|b|c" lines.
    std::string Rows(const std::string& q, std::initializer_list<sql::Value> params = {}) {
        std::string out;
        for (const auto& row : db.Conn().Execute(q, params).rows) {
            for (const auto& v : row) out += sql::AsText(v) + "|";
            out += "\n";
        }
        return out;
    }
    // The layers FIFO_ID:remaining of an item and place in a period.
    std::string LayersLeft(const char* item, const char* loc, std::int32_t period) {
        std::string out;
        for (const auto& row :
             db.Conn()
                 .Execute("SELECT FIFO_ID, Qty FROM INFIFOBalance WHERE ItemID "
                          "= ? AND LocationID = ? AND PeriodID = ? ORDER BY 1",
                          {std::string(item), std::string(loc), std::int64_t{period}})
                 .rows)
            out += (out.empty() ? "" : " ") + sql::AsText(row[0]) + ":" +
                   sql::AsDecimal(row[1]).Rounded(4).ToString();
        return out;
    }
    std::string Taken(std::int32_t sys) {
        std::string out;
        for (const auto& row :
             db.Conn()
                 .Execute("SELECT LineNo, FIFO_ID, QT, COGSUnit FROM INTransFIFODtl WHERE SiteID "
                          "= 'S1' AND Sys = ? ORDER BY 1, 2",
                          {std::int64_t{sys}})
                 .rows)
            out += (out.empty() ? "" : " ") + sql::AsText(row[0]) + "/" + sql::AsText(row[1]) +
                   ":" + sql::AsDecimal(row[2]).Rounded(4).ToString() + "@" +
                   sql::AsDecimal(row[3]).Rounded(4).ToString();
        return out;
    }
    void ValueLines(std::int32_t sys) {
        FENTU::Connection().Execute("call DBA.IN_ValueDocument('S1', ?)", {std::int64_t{sys}});
    }
    void Unpost(std::int32_t sys) {
        FENTU::Connection().Execute("call DBA.IN_UnPosting('S1', ?, 'ADMIN')", {std::int64_t{sys}});
    }
    // Every row that posting may write, as text, to compare before and after.
    std::string Snapshot() {
        std::string out;
        for (const char* q :
             {"SELECT * FROM INItemBalance ORDER BY 1, 2, 3",
              "SELECT * FROM INLot ORDER BY 1, 2, 3, 4",
              "SELECT * FROM INFIFOBalance ORDER BY 1, 2, 3, 4",
              "SELECT * FROM INTransFIFODtl ORDER BY 1, 2, 3, 4",
              "SELECT * FROM INPostedRow ORDER BY 1, 2, 3, 4, 5, 6, 7, 8",
              "SELECT * FROM GLTrHdr ORDER BY 1", "SELECT * FROM GLTrDtl ORDER BY 1, 2",
              "SELECT SiteID, Sys, LineNo, COGSUnit, COGSUnit2, Rounding FROM INTransDtl "
              "ORDER BY 1, 2, 3",
              "SELECT SiteID, Sys, Posted, NetAmt FROM INTransHdr ORDER BY 1, 2"})
            out += Rows(q);
        return out;
    }

    korvelanti_test::ServiceDatabase db;
};

TEST_F(Posting, MovesStockIntoThePeriodAndLaterOnesAndMarksTheDocumentPosted) {
    Conversion(1);
    IN_POST("S1", 1);

    std::map<BalanceKey, Decimal> expected{
        {{"COMP", "L1", 202401}, D("8")},  // 10 less the 2 issued
        {{"COMP", "L1", 202402}, D("8")},  // a later period's closing stock moves too
        {{"PROD", "L1", 202312}, D("3")},  // an earlier period does not
        {{"PROD", "L1", 202401}, D("7")},  // new in the period: 3 carried over, 4 received
    };
    EXPECT_EQ(Balances(), expected);  // the service holds no stock
    EXPECT_EQ(Posted(1), 1);
    // The issue took the oldest layer, in this period and the later one.
    EXPECT_EQ(LayersLeft("COMP", "L1", 202401), "1:4.0000 2:4.0000");
    EXPECT_EQ(LayersLeft("COMP", "L1", 202402), "1:4.0000 2:4.0000");
    EXPECT_EQ(Taken(1), "1/1:2.0000@12.0000");
    // The receipt opened a layer at its value: (2 x 12 + 3 of labour) / 4.
    EXPECT_EQ(Cost(1, 3), D("6.75"));
    EXPECT_EQ(LayersLeft("PROD", "L1", 202401), "1:4.0000");
}

// Two users post at the same moment, each on a connection of its own: two documents of the same
// items both move the balances, and one document posted twice at once is posted once.
TEST_F(Posting, TwoUsersPostingAtOnceLoseNothingAndPostNothingTwice) {
    Conversion(1);
    Conversion(2);
    Conversion(3);
    std::string errors[2];
    auto together = [&](std::int32_t first, std::int32_t second) {
        std::barrier start(2);
        std::vector<std::thread> users;
        for (int t = 0; t < 2; ++t)
            users.emplace_back([&, t] {
                start.arrive_and_wait();
                try {
                    IN_POST("S1", t == 0 ? first : second);
                } catch (const std::exception& e) {
                    errors[t] = e.what();
                }
                FENTU::CloseConnection();
            });
        for (auto& u : users) u.join();
    };
    together(1, 2);
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    std::map<BalanceKey, Decimal> expected{
        {{"COMP", "L1", 202401}, D("6")},
        {{"COMP", "L1", 202402}, D("6")},
        {{"PROD", "L1", 202312}, D("3")},
        {{"PROD", "L1", 202401}, D("11")},
    };
    EXPECT_EQ(Balances(), expected);

    together(3, 3);
    EXPECT_EQ(errors[0].empty() + errors[1].empty(), 1) << errors[0] << " / " << errors[1];
    EXPECT_EQ(errors[0] + errors[1], "Cannot post transaction that has already been posted");
    expected[{"COMP", "L1", 202401}] = D("4");
    expected[{"COMP", "L1", 202402}] = D("4");
    expected[{"PROD", "L1", 202401}] = D("15");
    EXPECT_EQ(Balances(), expected);
}

// Issues of one item and place, each line taking what the lines before it left.
TEST_F(Posting, IssuesTakeTheirLayersInTheMethodsOrder) {
    struct Case {
        const char* name;
        const char* item;
        std::vector<Layer> layers;
        std::vector<const char*> issues;  // quantities, one line each
        std::vector<const char*> costs;   // COGSUnit per line
        const char* taken;                // line/FIFO_ID:qty@cost
        const char* left;                 // FIFO_ID:remaining
        std::int32_t undated = 0;         // the FIFO_ID of a layer without a date
    } cases[] = {
        {"FIFO over two layers",
         "COMP",
         {{1, "5", "10"}, {2, "5", "20"}},
         {"6"},
         {"11.6667"},
         "1/1:5.0000@10.0000 1/2:1.0000@20.0000",
         "1:0.0000 2:4.0000"},
        {"LIFO over two layers",
         "LIFI",
         {{1, "5", "10"}, {2, "5", "20"}},
         {"6"},
         {"18.3333"},
         "1/1:1.0000@10.0000 1/2:5.0000@20.0000",
         "1:4.0000 2:0.0000"},
        {"FIFO over three layers, the second one used up exactly",
         "COMP",
         {{1, "2", "10"}, {2, "3", "11"}, {3, "4", "13"}},
         {"5"},
         {"10.6"},
         "1/1:2.0000@10.0000 1/2:3.0000@11.0000",
         "1:0.0000 2:0.0000 3:4.0000"},
        {"LIFO over three layers",
         "LIFI",
         {{1, "2", "10"}, {2, "3", "11"}, {3, "4", "13"}},
         {"5"},
         {"12.6"},
         "1/2:1.0000@11.0000 1/3:4.0000@13.0000",
         "1:2.0000 2:2.0000 3:0.0000"},
        {"layers used up midway: the rest at the latest layer's cost",
         "COMP",
         {{1, "2", "10"}, {2, "1", "16"}},
         {"4"},
         {"13"},
         "1/1:2.0000@10.0000 1/2:1.0000@16.0000",
         "1:0.0000 2:0.0000"},
        {"FIFO by date, then by FIFO_ID within a date, past a layer used up",
         "COMP",
         {{1, "0", "9", 5}, {2, "2", "10", 5}, {3, "2", "20", 5}, {4, "5", "30", 1}},
         {"8"},
         {"23.75"},
         "1/2:2.0000@10.0000 1/3:1.0000@20.0000 1/4:5.0000@30.0000",
         "1:0.0000 2:0.0000 3:1.0000 4:0.0000"},
        {"LIFO by date, then by FIFO_ID within a date, past a layer used up",
         "LIFI",
         {{1, "0", "9", 5}, {2, "2", "10", 5}, {3, "2", "20", 5}, {4, "5", "30", 1}},
         {"8"},
         {"22.5"},
         "1/2:2.0000@10.0000 1/3:2.0000@20.0000 1/4:4.0000@30.0000",
         "1:0.0000 2:0.0000 3:0.0000 4:1.0000"},
        {"two lines in line order",
         "COMP",
         {{1, "5", "10"}, {2, "5", "20"}},
         {"3", "3"},
         {"10", "13.3333"},
         "1/1:3.0000@10.0000 2/1:2.0000@10.0000 2/2:1.0000@20.0000",
         "1:0.0000 2:4.0000"},
        {"LIFO, two lines in line order",
         "LIFI",
         {{1, "5", "10"}, {2, "5", "20"}},
         {"3", "3"},
         {"20", "16.6667"},
         "1/2:3.0000@20.0000 2/1:1.0000@10.0000 2/2:2.0000@20.0000",
         "1:4.0000 2:0.0000"},
        {"a layer without a date, all layers taken",
         "COMP",
         {{1, "2", "10"}, {2, "2", "20"}},
         {"4"},
         {"15"},
         "1/1:2.0000@10.0000 1/2:2.0000@20.0000",
         "1:0.0000 2:0.0000",
         1},
    };
    std::int32_t sys = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++sys;
        Exec("DELETE FROM INFIFOBalance WHERE LocationID = 'L2'");
        Layers(c.item, "L2", 202401, c.layers);
        if (c.undated)
            db.Conn().Execute(
                "UPDATE INFIFOBalance SET FIFO_Date = NULL WHERE LocationID = 'L2' AND FIFO_ID = ?",
                {std::int64_t{c.undated}});
        Doc(sys, {{"TransCode", 6}});
        for (std::size_t i = 0; i < c.issues.size(); ++i)
            Line(sys, static_cast<std::int32_t>(i + 1), c.item, c.issues[i],
                 {{"LocationID", "L2"}, {"TransCode", 6}});
        IN_POST("S1", sys);
        for (std::size_t i = 0; i < c.costs.size(); ++i)
            EXPECT_EQ(Cost(sys, static_cast<std::int32_t>(i + 1)), D(c.costs[i]));
        EXPECT_EQ(Taken(sys), c.taken);
        EXPECT_EQ(LayersLeft(c.item, "L2", 202401), c.left);
    }
}

TEST_F(Posting, StandardCostIsTheOneValidAtTheDocumentsDate) {
    // Revalued from 7 to 9 on 15 January.
    db.Fx().Insert(
        "INITEMSTDCOST",
        {{"ItemID", "STDI"}, {"ValidFrom", Date::FromYmd(1801, 1, 1)}, {"StdCost", D("7")}});
    db.Fx().Insert(
        "INITEMSTDCOST",
        {{"ItemID", "STDI"}, {"ValidFrom", Date::FromYmd(2024, 1, 15)}, {"StdCost", D("9")}});
    EXPECT_EQ(
        sql::AsDecimal(FENTU::Connection().Scalar("select DBA.GetStdCost('STDI', '2024-01-14')")),
        D("7"));
    EXPECT_EQ(
        sql::AsDecimal(FENTU::Connection().Scalar("select DBA.GetStdCost('STDI', '2024-01-15')")),
        D("9"));
    for (auto [sys, day, cost] : {std::tuple{1, 10u, "7"}, {2, 20u, "9"}}) {
        Doc(sys, {{"TransCode", 6}, {"TrDate", Date::FromYmd(2024, 1, day)}});
        Line(sys, 1, "STDI", "2", {{"TransCode", 6}});
        ValueLines(sys);
        EXPECT_EQ(Cost(sys, 1), D(cost)) << "before posting";
        IN_POST("S1", sys);
        EXPECT_EQ(Cost(sys, 1), D(cost));
        // Credited from inventory into the adjustment account, no layer taken.
        EXPECT_EQ(JournalLines(db.Conn(), "IC-" + std::to_string(sys)),
                  "300 " + (D(cost) * D("2")).Rounded(4).ToString() + " 0.0000, 100 0.0000 " +
                      (D(cost) * D("2")).Rounded(4).ToString());
        EXPECT_EQ(Taken(sys), "");
    }
}

// A range of documents valued at once gets, to the last decimal, what valuing each alone gives:
// every document takes its layers as they stand, in its own line order, in its own period and at
// its own rate; conversions and cost simulations in the range, posted documents and those
// outside it are dealt with as alone.
TEST_F(Posting, ValuingARangeGivesWhatValuingEachDocumentGives) {
    Layers("LIFI", "L1", 202401, {{1, "3", "7.3"}, {2, "3", "8.1"}});
    Layers("COMP", "L2", 202401, {{3, "2", "13.7"}});
    const Columns credit{{"TransCode", 6}}, debit{{"TransCode", 5}};
    // Losses: FIFO across both layers in line order, LIFO, a service, a standard cost, and a
    // place whose layers do not cover the issue.
    Doc(30, credit);
    Line(30, 1, "COMP", "4", credit);
    Line(30, 2, "COMP", "5", credit);
    Line(30, 3, "LIFI", "4", credit);
    Line(30, 4, "SVC", "1", {{"TransCode", 6}, {"Taxable", D("3.3333")}});
    Line(30, 5, "STDI", "1", credit);
    Line(30, 6, "COMP", "3", {{"TransCode", 6}, {"LocationID", "L2"}});
    // Gains: at the latest layer cost, a carried cost kept, an item without layers.
    Doc(31, debit);
    Line(31, 1, "COMP", "3", debit);
    Line(31, 2, "PROD", "2", {{"TransCode", 5}, {"COGSUnit", D("20")}});
    Line(31, 3, "STDI", "1", {{"TransCode", 5}, {"COGSUnit", D("8")}});
    Line(31, 4, "LOTI", "1", debit);
    // The same layers again, in the next period and without a rate.
    Doc(32, {{"TransCode", 6}, {"PeriodID", 202402}, {"XRPeriod", 202402}});
    Line(32, 1, "COMP", "7", credit);
    Conversion(33);
    Doc(34, {{"TRType", "CS"}});
    Line(34, 1, "COMP", "2", {{"NetAmt", D("21.5")}});
    Doc(35, {{"TransCode", 6}, {"Posted", 1}, {"NetAmt", D("1")}});
    Line(35, 1, "COMP", "1", {{"TransCode", 6}, {"COGSUnit", D("1")}});
    Doc(36, {{"TransCode", 5}, {"NetAmt", D("5")}});  // no lines
    Doc(40, credit);                                  // outside the range
    Line(40, 1, "COMP", "1", credit);
    auto values = [&] {
        return Rows(
                   "SELECT Sys, LineNo, COGSUnit, COGSUnit2, Rounding FROM INTransDtl ORDER BY 1, "
                   "2") +
               Rows("SELECT Sys, NetAmt FROM INTransHdr ORDER BY 1");
    };
    sql::Connection& c = db.Conn();
    const std::string before = values();
    c.Begin();
    database::ValueDocumentRange(c, "S1", 30, 36);
    const std::string range = values();
    EXPECT_EQ(Cost(30, 1), D("12"));
    EXPECT_EQ(Cost(30, 2), D("13.8"));  // 2 at 12 and 3 at 15
    EXPECT_EQ(Cost(32, 1), D("12.4286"));
    EXPECT_EQ(Cost(31, 1), D("15"));
    EXPECT_EQ(Cost(35, 1), D("1"));
    EXPECT_EQ(Cost(40, 1), D("0"));
    c.Rollback();
    ASSERT_EQ(values(), before);
    for (std::int32_t sys = 30; sys <= 36; ++sys) database::ValueDocumentLines(c, "S1", sys);
    EXPECT_EQ(values(), range);
}

// 100 issued, received 60 % by 3 and 40 % by 7: 40 / 7 does not divide, so the last line
// carries the residue and the receipts add up to the issued value exactly.
TEST_F(Posting, ReceiptsShareTheIssuedValueToTheLastDecimal) {
    Layers("COMP", "L2", 202401, {{1, "10", "10"}});
    Doc(1, {{"ManualCalc_", 1}});
    Line(1, 1, "COMP", "10", {{"LocationID", "L2"}});
    Line(1, 2, "PROD", "3", {{"TransCode", 7}, {"DiscPct", D("60")}});
    Line(1, 3, "PRD2", "7", {{"TransCode", 7}, {"DiscPct", D("40")}});
    ValueLines(1);
    EXPECT_EQ(Cost(1, 2), D("20"));
    EXPECT_EQ(Cost(1, 3), D("5.7143"));
    EXPECT_EQ(Column("Rounding", 1, 3), D("-0.0001"));
    // The second currency: the layer's own, and the receipts' value through the rate.
    EXPECT_EQ(Column("COGSUnit2", 1, 1), D("2.5"));
    EXPECT_EQ(Column("COGSUnit2", 1, 2), D("5"));
    const char* receipts =
        "SELECT round(sum(QTY * COGSUnit + Rounding), 4) FROM INTransDtl WHERE Sys = 1 AND "
        "TransCode = 7";
    EXPECT_EQ(sql::AsDecimal(db.Conn().Scalar(receipts)), D("100"));
    EXPECT_EQ(sql::AsDecimal(db.Conn().Scalar("SELECT NetAmt FROM INTransHdr WHERE Sys = 1")),
              D("100"));
    EXPECT_EQ(
        sql::AsDecimal(db.Conn().Scalar("SELECT TotalValue FROM VSUMINTRANSDTL2 WHERE Sys = 1")),
        D("200"))
        << "components and receipts";

    IN_POST("S1", 1);
    EXPECT_EQ(sql::AsDecimal(db.Conn().Scalar(receipts)), D("100"));
    EXPECT_EQ(JournalLines(db.Conn(), "IC-1"), "100 100.0000 0.0000, 100 0.0000 100.0000");
}

TEST_F(Posting, TheJournalBalancesWithServicesAndMissingAccounts) {
    Conversion(1);
    IN_POST("S1", 1);
    // Receipts 27 debited; components 24 and labour 3 credited.
    EXPECT_EQ(JournalLines(db.Conn(), "IC-1"),
              "100 27.0000 0.0000, 100 0.0000 24.0000, 200 0.0000 3.0000");
    EXPECT_EQ(Rows("SELECT TrNo, Posted, EntityID FROM GLTrHdr"), "IC-1|0|E1|\n");

    // An item without G/L group, and receipts of 0 % of the issue: both to the error account.
    db.Fx().Item("NOGL", {{"Purchase_Price", D("5")}});
    Doc(2, {{"TransCode", 5}});
    Line(2, 1, "NOGL", "2", {{"TransCode", 5}});
    IN_POST("S1", 2);
    EXPECT_EQ(JournalLines(db.Conn(), "IC-2"), "900 10.0000 0.0000, 900 0.0000 10.0000");
    Doc(3);
    Line(3, 1, "COMP", "1");
    Line(3, 2, "PROD", "0", {{"TransCode", 7}});
    IN_POST("S1", 3);
    EXPECT_EQ(JournalLines(db.Conn(), "IC-3"), "900 12.0000 0.0000, 100 0.0000 12.0000");

    // Without a System Error Account an unbalanced posting is refused and changes nothing.
    Exec("UPDATE ZQEntity SET ErrorCOAID = 0");
    Doc(4, {{"TransCode", 5}});
    Line(4, 1, "NOGL", "1", {{"TransCode", 5}});
    const std::string before = Snapshot();
    try {
        IN_POST("S1", 4);
        ADD_FAILURE() << "posted";
    } catch (const sql::SqlError& e) {
        EXPECT_STREQ(e.what(), "Error : Field System Error Account in Entities has not been set");
    }
    EXPECT_EQ(Snapshot(), before);
}

// A revaluation leaves at the old standard cost and comes back at the new one, so the inventory
// moves by qty x the difference; a write-off credits the stock's layer value against the contra
// account its dialog chose.
TEST_F(Posting, RevaluationAndWriteOffPostTheirValues) {
    Doc(1, {{"TransCode", 6}});
    Line(1, 1, "STDI", "2", {{"TransCode", 6}, {"COGSUnit", D("7")}});
    Doc(2, {{"TransCode", 5}});
    Line(2, 1, "STDI", "2", {{"TransCode", 5}, {"COGSUnit", D("9")}});
    IN_POST("S1", 1);
    IN_POST("S1", 2);
    EXPECT_EQ(JournalLines(db.Conn(), "IC-1"), "300 14.0000 0.0000, 100 0.0000 14.0000");
    EXPECT_EQ(JournalLines(db.Conn(), "IC-2"), "100 18.0000 0.0000, 300 0.0000 18.0000");
    EXPECT_EQ(Rows("SELECT round(sum(Debit) - sum(Credit), 4) FROM GLTrDtl WHERE COAID = 100"),
              "4|\n");

    db.Fx().Insert("GLCOA", {{"COAID", 400}, {"Code", "6100"}, {"EntityID", "E1"}});
    Doc(3, {{"TransCode", 6}, {"CounterCOAID", 400}});
    Line(3, 1, "COMP", "7", {{"TransCode", 6}, {"COGSUnit", D("10")}});
    IN_POST("S1", 3);
    EXPECT_EQ(Cost(3, 1), D("12.4286"));  // 6 x 12 + 1 x 15 from the layers, not the 10 it had
    // The layers' exact value leaves the stock, not 7 x the rounded unit cost.
    EXPECT_EQ(JournalLines(db.Conn(), "IC-3"), "400 87.0000 0.0000, 100 0.0000 87.0000");
}

TEST_F(Posting, UnpostingLeavesEveryTableAsItWas) {
    // In 202402 at a place whose stock and layers were last written in 202401: posting carries
    // both into the period, opens lots and layers, and writes the journal.
    db.Fx().Balance("LIFI", "L2", 202401, "5");
    Layers("LIFI", "L2", 202401, {{1, "2", "10"}, {2, "3", "20"}});
    Doc(1, {{"PeriodID", 202402}});
    Line(1, 1, "LIFI", "4", {{"LocationID", "L2"}});
    Line(1, 2, "LOTI", "6", {{"TransCode", 7}});
    Line(1, 3, "PROD", "1", {{"TransCode", 7}, {"LocationID", "L2"}});
    for (auto [lot, qty] : {std::pair{"A", "4"}, {"B", "2"}})
        db.Fx().Insert("INTRANSLOT", {{"SiteID", "S1"},
                                      {"Sys", 1},
                                      {"LineNo", 2},
                                      {"LotID", lot},
                                      {"Qty", D(qty)},
                                      {"ItemID", "LOTI"}});
    ValueLines(1);
    const std::string before = Snapshot();
    IN_POST("S1", 1);
    EXPECT_EQ(LayersLeft("LIFI", "L2", 202402), "1:1.0000 2:0.0000");
    EXPECT_NE(Snapshot(), before);
    Unpost(1);
    EXPECT_EQ(Snapshot(), before);

    // Posted again, and its receipt issued by another document: it cannot be unposted.
    IN_POST("S1", 1);
    Doc(2, {{"PeriodID", 202402}, {"TransCode", 6}});
    Line(2, 1, "PROD", "1", {{"TransCode", 6}, {"LocationID", "L2"}});
    IN_POST("S1", 2);
    const std::string posted = Snapshot();
    EXPECT_THROW(Unpost(1), sql::SqlError);
    EXPECT_EQ(Snapshot(), posted);
    Unpost(2);
    Exec("DELETE FROM INTransDtl WHERE Sys = 2");
    Exec("DELETE FROM INTransHdr WHERE Sys = 2");
    Unpost(1);
    EXPECT_EQ(Snapshot(), before);
}

// Layers carried into 202402 by one posting are the period's layers for the next one too:
// unposting the first gives back only what it took and leaves them, and the balance, in place.
TEST_F(Posting, UnpostingLeavesTheCarriedLayersThatAnotherPostedDocumentUses) {
    db.Fx().Balance("LIFI", "L2", 202401, "5");
    Layers("LIFI", "L2", 202401, {{1, "2", "10"}, {2, "3", "20"}});
    for (std::int32_t sys : {1, 2}) {
        Doc(sys, {{"PeriodID", 202402}, {"TransCode", 6}});
        Line(sys, 1, "LIFI", "1", {{"LocationID", "L2"}, {"TransCode", 6}});
        IN_POST("S1", sys);
    }
    EXPECT_EQ(Taken(2), "1/2:1.0000@20.0000");
    EXPECT_EQ(LayersLeft("LIFI", "L2", 202402), "1:2.0000 2:1.0000");
    Unpost(1);
    EXPECT_EQ(LayersLeft("LIFI", "L2", 202402), "1:2.0000 2:2.0000");
    EXPECT_EQ(LayersLeft("LIFI", "L2", 202401), "1:2.0000 2:3.0000");
    EXPECT_EQ(Balances().at({"LIFI", "L2", 202402}), D("4"));
    EXPECT_EQ(Taken(2), "1/2:1.0000@20.0000");
}

// A place last written in 202312 that a later period (202402) already holds: posting in 202401
// carries its layers and stock into 202401 and takes the issue from both periods.
TEST_F(Posting, APlaceCarriedIntoThePeriodMovesInItsLaterPeriodsToo) {
    for (std::int32_t period : {202312, 202402}) {
        db.Fx().Balance("LIFI", "L2", period, "5");
        Layers("LIFI", "L2", period, {{1, "2", "10"}, {2, "3", "20"}});
    }
    Doc(1, {{"TransCode", 6}});
    Line(1, 1, "LIFI", "4", {{"LocationID", "L2"}, {"TransCode", 6}});
    Line(1, 2, "LIFI", "0.5", {{"LocationID", "L2"}, {"TransCode", 6}});
    ValueLines(1);
    const std::string before = Snapshot();
    IN_POST("S1", 1);
    EXPECT_EQ(Taken(1), "1/1:1.0000@10.0000 1/2:3.0000@20.0000 2/1:0.5000@10.0000");
    EXPECT_EQ(LayersLeft("LIFI", "L2", 202312), "1:2.0000 2:3.0000");
    for (std::int32_t period : {202401, 202402})
        EXPECT_EQ(LayersLeft("LIFI", "L2", period), "1:0.5000 2:0.0000") << period;
    const auto balances = Balances();
    EXPECT_EQ(balances.at({"LIFI", "L2", 202312}), D("5"));
    EXPECT_EQ(balances.at({"LIFI", "L2", 202401}), D("0.5"));
    EXPECT_EQ(balances.at({"LIFI", "L2", 202402}), D("0.5"));
    Unpost(1);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Posting, LotsOfTheDocumentGetTheirLotMasterInThePeriod) {
    db.Fx().Insert("INLOT", {{"ItemID", "LOTI"},
                             {"PeriodID", 202312},
                             {"LocationID", "L1"},
                             {"LotID", "A"},
                             {"Expired", Date::FromYmd(2025, 6, 30)},
                             {"UniqueID1", "U-A"}});
    Doc(5, {{"TransCode", 5}});
    Line(5, 1, "LOTI", "6", {{"TransCode", 5}});
    for (auto [lot, qty] : {std::pair{"A", "4"}, {"B", "2"}})
        db.Fx().Insert("INTRANSLOT", {{"SiteID", "S1"},
                                      {"Sys", 5},
                                      {"LineNo", 1},
                                      {"LotID", lot},
                                      {"Qty", D(qty)},
                                      {"ItemID", "LOTI"}});
    IN_POST("S1", 5);

    auto rows = db.Conn()
                    .Execute(
                        "SELECT m.LotID, m.UniqueID1, m.Expired, v.Qty FROM INLot m "
                        "JOIN VINLot v ON v.ItemID = m.ItemID AND v.PeriodID = m.PeriodID "
                        "AND v.LocationID = m.LocationID AND v.LotID = m.LotID "
                        "WHERE m.PeriodID = 202401 ORDER BY m.LotID")
                    .rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(sql::AsText(rows[0][1]), "U-A");  // taken from the lot's earlier master
    EXPECT_EQ(sql::AsDate(rows[0][2]), Date::FromYmd(2025, 6, 30));
    EXPECT_EQ(sql::AsDecimal(rows[0][3]), D("4"));
    EXPECT_EQ(sql::AsText(rows[1][0]), "B");
    EXPECT_EQ(sql::AsDecimal(rows[1][3]), D("2"));
    EXPECT_EQ(Balances().at({"LOTI", "L1", 202401}), D("6"));
    EXPECT_EQ(Cost(5, 1), D("4"));  // a debit without cost and without layers: purchase price
}

TEST_F(Posting, RefusesAndChangesNothing) {
    struct Case {
        const char* name;
        Columns header;
        std::int64_t firstLineCode;  // the issue line's TransCode
        const char* message;
    } cases[] = {
        {"void", {{"Void_", 1}}, 8, "Cannot post voided transaction"},
        {"posted", {{"Posted", 1}}, 8, "Cannot post transaction that has already been posted"},
        {"cost simulation", {{"TRType", "CS"}}, 8, "Cannot post cost simulation to stock"},
        {"closed period",
         {{"PeriodID", 202312}},
         8,
         "Cannot post transaction to closed period 202312"},
        {"transfer",
         {{"TransCode", 20}},
         20,
         "Cannot post transaction with details of transaction code 20"},
    };
    std::int32_t sys = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conversion(++sys, c.header);
        db.Conn().Execute("UPDATE INTransDtl SET TransCode = ? WHERE Sys = ? AND LineNo = 1",
                          {c.firstLineCode, std::int64_t{sys}});
        const std::string before = Snapshot();
        try {
            IN_POST("S1", sys);
            ADD_FAILURE() << "posted";
        } catch (const PostingRefused& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(Snapshot(), before);
    }
    try {
        IN_POST("S9", 1);
        ADD_FAILURE() << "posted";
    } catch (const PostingRefused& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot post transaction that does not exist (Site ID = S9, Sys = 1)");
    }
}

TEST_F(Posting, PostingTwiceIsRefusedAndTheFirstPostingStands) {
    Conversion(1);
    IN_POST("S1", 1);
    const std::string after = Snapshot();
    EXPECT_THROW(IN_POST("S1", 1), PostingRefused);
    EXPECT_EQ(Snapshot(), after);
    EXPECT_EQ(Balances().at({"COMP", "L1", 202401}), D("8"));
}

TEST_F(Posting, AFailureMidwayOrAtTheLastStepUndoesEveryEarlierOne) {
    struct Refusal {
        const char* event;
        const char* table;
        const char* message;
    };
    const bool server = db.Conn().Backend() == "postgresql";
    for (const Refusal& r : {Refusal{"INSERT", "GLTrDtl", "no"},
                             Refusal{"UPDATE OF Posted", "INTransHdr", "the header is locked"}}) {
        SCOPED_TRACE(r.table);
        Exec("DELETE FROM INTransDtl");
        Exec("DELETE FROM INTransHdr");
        Conversion(1);
        ValueLines(1);
        // A trigger that fails the statement, in the backend's own trigger language.
        const std::string when = std::string("BEFORE ") + r.event + " ON " + r.table;
        if (server) {
            Exec(std::string("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE "
                             "plpgsql AS 'BEGIN RAISE EXCEPTION ''") +
                 r.message + "''; END'");
            Exec("CREATE TRIGGER refuse " + when + " FOR EACH ROW EXECUTE FUNCTION refuse()");
        } else {
            Exec("CREATE TRIGGER refuse " + when + " BEGIN SELECT RAISE(ABORT, '" + r.message +
                 "'); END");
        }
        const std::string before = Snapshot();
        EXPECT_THROW(IN_POST("S1", 1), sql::SqlError);
        EXPECT_EQ(Snapshot(), before);
        Exec(server ? std::string("DROP TRIGGER refuse ON ") + r.table : "DROP TRIGGER refuse");
    }
}

}  // namespace

// A line save values only its item's lines, the header amount and the receipts' shares; after
// each step of an edit, valuing the whole document again changes nothing, to the last decimal.
TEST_F(Posting, ValuingAfterOneLineGivesWhatValuingEveryLineGives) {
    Layers("LIFI", "L1", 202401, {{1, "3", "7.3"}, {2, "3", "8.1"}});
    Layers("COMP", "L2", 202401, {{3, "2", "13.7"}});
    Doc(20);
    Line(20, 1, "COMP", "3");
    Line(20, 2, "LIFI", "2");
    Line(20, 3, "COMP", "4");
    Line(20, 4, "STDI", "1");
    Line(20, 5, "SVC", "1", {{"Taxable", D("3.3333")}});
    Line(20, 6, "PROD", "3", {{"TransCode", 7}, {"DiscPct", D("60")}});
    Line(20, 7, "PRD2", "7", {{"TransCode", 7}, {"DiscPct", D("40")}});
    Line(21, 1, "COMP", "1");  // another document's line, left alone
    ValueLines(20);
    auto values = [&] {
        return Rows(
                   "SELECT Sys, LineNo, COGSUnit, COGSUnit2, Rounding FROM INTransDtl ORDER BY 1, "
                   "2") +
               Rows("SELECT Sys, NetAmt FROM INTransHdr ORDER BY 1");
    };
    struct Step {
        const char* what;
        std::string sql;
        std::int32_t line;
    } steps[] = {
        {"more of the first issue shifts the next one's layers",
         "UPDATE INTransDtl SET QTY = 5 WHERE Sys = 20 AND LineNo = 1", 1},
        {"an issue moves to another place",
         "UPDATE INTransDtl SET LocationID = 'L2' WHERE Sys = "
         "20 AND LineNo = 3",
         3},
        {"a receipt's share", "UPDATE INTransDtl SET DiscPct = 55 WHERE Sys = 20 AND LineNo = 6",
         6},
        {"a new issue beyond the layers",
         "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, LocationID, PeriodID, "
         "QTY, QT) VALUES ('S1', 20, 8, 8, 'COMP', 'L1', 202401, 9, 9)",
         8},
        {"the first issue deleted", "DELETE FROM INTransDtl WHERE Sys = 20 AND LineNo = 1", 1},
        {"a LIFO issue across its layers",
         "UPDATE INTransDtl SET QTY = 4 WHERE Sys = 20 AND LineNo = 2", 2},
        {"the service's amount",
         "UPDATE INTransDtl SET Taxable = 4.1 WHERE Sys = 20 AND LineNo = 5", 5},
        {"a new standard-cost issue",
         "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, LocationID, PeriodID, "
         "QTY, QT) VALUES ('S1', 20, 9, 8, 'STDI', 'L1', 202401, 2, 2)",
         9},
        {"a receipt of none", "UPDATE INTransDtl SET QTY = 0 WHERE Sys = 20 AND LineNo = 7", 7},
        {"the issue back to its first place",
         "UPDATE INTransDtl SET LocationID = 'L1' WHERE Sys = 20 AND LineNo = 3", 3},
    };
    // The sums the valuation leaves for the header form are those the form would read of the
    // stored lines: the view's total and each kind's value and quantity (receipts with their
    // rounding), unless the receipts' shares were written after them.
    auto sumsAgree = [&](std::int64_t sys) {
        sql::Connection& c = FENTU::Connection();
        const sql::Result r = c.Execute(
            "SELECT TotalValue, IssuedValue, IssuedQty, ReceiptValue, ReceiptQty, Shared FROM "
            "ValuationSum");
        ASSERT_EQ(r.rows.size(), 1u);
        const sql::Row& left = r.rows[0];
        auto kind = [&](std::int64_t code) {
            return c
                .Execute(
                    "SELECT sum(CASE WHEN i.ItemID IS NULL THEN NULL WHEN i.ItemType = 3 THEN "
                    "coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) ELSE coalesce(d.QTY, 0) * "
                    "coalesce(d.COGSUnit, 0) + CASE WHEN d.TransCode = 7 THEN "
                    "coalesce(d.Rounding, 0) ELSE 0 END END), sum(coalesce(d.QT, 0)) FROM "
                    "INTransDtl d LEFT JOIN INItem i ON i.ItemID = d.ItemID WHERE d.SiteID = 'S1' "
                    "AND d.Sys = ? AND d.TransCode = ?",
                    {sys, code})
                .rows[0];
        };
        auto same = [](const sql::Value& a, const sql::Value& b) {
            return sql::IsNull(a) == sql::IsNull(b) && sql::AsDecimal(a) == sql::AsDecimal(b);
        };
        const sql::Row issued = kind(8), received = kind(7);
        EXPECT_TRUE(same(left[1], issued[0]) && same(left[2], issued[1]));
        if (sql::AsInt(left[5]) == 1) return;
        EXPECT_TRUE(same(left[3], received[0]) && same(left[4], received[1]));
        EXPECT_TRUE(same(left[0], c.Scalar("SELECT TotalValue FROM VSUMINTRANSDTL2 WHERE SiteID = "
                                           "'S1' AND Sys = ?",
                                           {sys})));
    };
    const std::string other = "SELECT * FROM INTransDtl WHERE Sys = 21";
    const std::string otherBefore = Rows(other);
    std::string before = values();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Exec(s.sql);
        FENTU::Connection().Execute("call DBA.IN_ValueDocumentLine('S1', 20, ?)",
                                    {std::int64_t{s.line}});
        sumsAgree(20);
        const std::string incremental = values();
        EXPECT_NE(incremental, before);  // each step moves some value
        ValueLines(20);
        EXPECT_EQ(values(), incremental);
        before = incremental;
    }
    EXPECT_EQ(Rows(other), otherBefore);
    // A document without receipts: every sum is the stored lines'.
    Doc(21);
    FENTU::Connection().Execute("call DBA.IN_ValueDocumentLine('S1', 21, 1)");
    sumsAgree(21);
}
