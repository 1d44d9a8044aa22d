// Posting a document: the balances that VINITEMBALANCE shows afterwards, lot masters, unit
// costs, the Posted flag, and the refusals and failures that must leave every table as it was.
#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <string>
#include <thread>
#include <tuple>

#include "ServiceDatabase.h"
#include "suite/korvelanti/Posting.h"

namespace {

using database::Columns;
using KORVELANTI::IN_POST;
using KORVELANTI::PostingRefused;
using values::Decimal;

Decimal D(std::string_view s) { return Decimal::Parse(s); }

using BalanceKey = std::tuple<std::string, std::string, std::int64_t>;  // item, location, period

class Posting : public ::testing::Test {
  protected:
    Posting() {
        db.Fx().Site("S1");
        db.Fx().Period(202312, 2).Period(202401).Period(202402);
        db.Fx().Location("L1", "S1", {{"UseLot_", 1}}).Location("L2", "S1");
        db.Fx().Insert("ZQTRTYPE", {{"TrType", "IC"}, {"SiteID", "S1"}, {"TransCode", 7}});
        db.Fx().Insert("ZQTRTYPE",
                       {{"TrType", "CS"}, {"SiteID", "S1"}, {"TransCode", 7}, {"Budget_", 1}});
        db.Fx()
            .Item("COMP", {{"Purchase_Price", D("10")}})
            .Item("PROD", {{"Purchase_Price", D("99")}})
            .Item("SVC", {{"ItemType", 3}})
            .Item("LOTI", {{"Lot_", 1}, {"Purchase_Price", D("4")}})
            .Item("STDI", {{"ValueMtd", "STD"}, {"StdCost", D("7")}});
        db.Fx()
            .Balance("COMP", "L1", 202401, "10")
            .Balance("COMP", "L1", 202402, "10")
            .Balance("PROD", "L1", 202312, "3");
        // Earlier receipts of COMP, posted at 12 and 15: its average cost is 13.5.
        db.Fx().Header("S1", 90, {{"TRType", "IC"}, {"PeriodID", 202312}, {"Posted", 1}});
        for (auto [line, cost] : {std::pair{1, "12"}, {2, "15"}})
            db.Fx().Line(
                "S1", 90, line, "COMP",
                {{"TransCode", 7}, {"LocationID", "L2"}, {"QTY", D("5")}, {"COGSUnit", D(cost)}});
    }

    // An item conversion in 202401: 2 COMP issued, a labour service of 3, 4 PROD received.
    void Conversion(std::int32_t sys, const Columns& header = {}) {
        db.Fx().Header("S1", sys,
                       database::detail::Merge({{"TRType", "IC"}, {"PeriodID", 202401}}, header));
        db.Fx().Line("S1", sys, 1, "COMP", {{"LocationID", "L1"}, {"QTY", D("2")}});
        db.Fx().Line("S1", sys, 2, "SVC",
                     {{"LocationID", "L1"}, {"QTY", D("5")}, {"Taxable", D("3")}});
        db.Fx().Line("S1", sys, 3, "PROD",
                     {{"TransCode", 7}, {"LocationID", "L1"}, {"QTY", D("4")}});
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
    Decimal Cost(std::int32_t sys, std::int32_t line) {
        return sql::AsDecimal(db.Conn().Scalar(
            "SELECT COGSUnit FROM INTransDtl WHERE SiteID = 'S1' AND Sys = ? AND LineNo = ?",
            {std::int64_t{sys}, std::int64_t{line}}));
    }
    std::int64_t Posted(std::int32_t sys) {
        return sql::AsInt(db.Conn().Scalar(
            "SELECT Posted FROM INTransHdr WHERE SiteID = 'S1' AND Sys = ?", {std::int64_t{sys}}));
    }
    // Every row that posting may write, as text, to compare before and after.
    std::string Snapshot() {
        std::string out;
        for (const char* q :
             {"SELECT * FROM INItemBalance ORDER BY 1, 2, 3",
              "SELECT * FROM INLot ORDER BY 1, 2, 3, 4",
              "SELECT SiteID, Sys, LineNo, COGSUnit FROM INTransDtl ORDER BY 1, 2, 3",
              "SELECT SiteID, Sys, Posted FROM INTransHdr ORDER BY 1, 2"})
            for (const auto& row : db.Conn().Execute(q).rows) {
                for (const auto& v : row) out += sql::AsText(v) + "|";
                out += "\n";
            }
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

TEST_F(Posting, ValuesIssuesAtAverageCostAndReceiptsAtTheirShare) {
    Conversion(1);
    IN_POST("S1", 1);
    EXPECT_EQ(Cost(1, 1), D("13.5"));  // average of the posted receipts
    EXPECT_EQ(Cost(1, 3), D("7.5"));   // (2 x 13.5 + 3 of labour) / 4

    // Receipts sharing by percent; a cost set before approval is kept.
    db.Fx().Header("S1", 2, {{"TRType", "IC"}, {"PeriodID", 202401}, {"ManualCalc_", 1}});
    db.Fx().Line("S1", 2, 1, "COMP",
                 {{"LocationID", "L1"}, {"QTY", D("4")}, {"COGSUnit", D("25")}});
    db.Fx().Line("S1", 2, 2, "PROD",
                 {{"TransCode", 7}, {"LocationID", "L1"}, {"QTY", D("3")}, {"DiscPct", D("60")}});
    db.Fx().Line("S1", 2, 3, "LOTI",
                 {{"TransCode", 7}, {"LocationID", "L2"}, {"QTY", D("8")}, {"DiscPct", D("40")}});
    IN_POST("S1", 2);
    EXPECT_EQ(Cost(2, 1), D("25"));
    EXPECT_EQ(Cost(2, 2), D("20"));  // 60 % of 100 over 3
    EXPECT_EQ(Cost(2, 3), D("5"));   // 40 % of 100 over 8

    // Adjustments: a standard-cost item at its standard, a debit without cost at purchase price.
    db.Fx().Header("S1", 3, {{"TransCode", 5}, {"PeriodID", 202401}});
    db.Fx().Line("S1", 3, 1, "STDI", {{"TransCode", 6}, {"LocationID", "L2"}, {"QTY", D("1")}});
    db.Fx().Line("S1", 3, 2, "COMP", {{"TransCode", 5}, {"LocationID", "L2"}, {"QTY", D("1")}});
    IN_POST("S1", 3);
    EXPECT_EQ(Cost(3, 1), D("7"));
    EXPECT_EQ(Cost(3, 2), D("10"));
    // A credit takes stock away, a debit brings it, at places without an earlier balance.
    EXPECT_EQ(Balances().at({"STDI", "L2", 202401}), D("-1"));
    EXPECT_EQ(Balances().at({"COMP", "L2", 202401}), D("1"));
}

TEST_F(Posting, LotsOfTheDocumentGetTheirLotMasterInThePeriod) {
    db.Fx().Insert("INLOT", {{"ItemID", "LOTI"},
                             {"PeriodID", 202312},
                             {"LocationID", "L1"},
                             {"LotID", "A"},
                             {"Expired", values::Date::FromYmd(2025, 6, 30)},
                             {"UniqueID1", "U-A"}});
    db.Fx().Header("S1", 5, {{"TransCode", 5}, {"PeriodID", 202401}});
    db.Fx().Line("S1", 5, 1, "LOTI", {{"TransCode", 5}, {"LocationID", "L1"}, {"QTY", D("6")}});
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
    EXPECT_EQ(sql::AsDate(rows[0][2]), values::Date::FromYmd(2025, 6, 30));
    EXPECT_EQ(sql::AsDecimal(rows[0][3]), D("4"));
    EXPECT_EQ(sql::AsText(rows[1][0]), "B");
    EXPECT_EQ(sql::AsDecimal(rows[1][3]), D("2"));
    EXPECT_EQ(Balances().at({"LOTI", "L1", 202401}), D("6"));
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

TEST_F(Posting, AFailureAtTheLastStepUndoesEveryEarlierOne) {
    Conversion(1);
    db.Conn().Execute(
        "CREATE TRIGGER refuse_post BEFORE UPDATE OF Posted ON INTransHdr "
        "BEGIN SELECT RAISE(ABORT, 'the header is locked'); END");
    const std::string before = Snapshot();
    EXPECT_THROW(IN_POST("S1", 1), sql::SqlError);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
