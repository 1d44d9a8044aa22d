// The scalar functions that only read, called where a server cannot call back into the program:
// inside a condition and a select list, once per row, they answer what the function answers
// alone, and refuse as it refuses, on either backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/database/Routines.h"

namespace {

using database::Fixture;
using values::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

class ServerFunctionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registered before the data and the statements, since the tests call the functions by
        // name from SQL.
        database::RegisterRoutines(fx.Conn());
        fx.Site("S1");
        fx.Period(202512, 2, {{"StartDate", Date("2025-12-01")}, {"EndDate", Date("2025-12-31")}});
        fx.Period(202601, 0, {{"StartDate", Date("2026-01-01")}, {"EndDate", Date("2026-01-31")}});
        fx.UnitSet("PCS", {{"PCS", "1"}});
        fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}});
        fx.Location("L1", "S1").Location("L2", "S1");
        fx.Item("A", {{"StdCost", D("2.5")}});
        // The set PBC holds 12 PCS to a BOX and SCREW names BOX as its second unit, so 24 PCS read
        // as 2 BOX. Item A names no second unit and its quantity in that unit is expected as 0.
        fx.Item("SCREW", {{"UnitSetID", "PBC"}, {"Unit2", "BOX"}, {"StdCost", D("0.5")}});
        fx.Item("NONE");
        fx.Balance("A", "L1", 202601, "10").Balance("SCREW", "L1", 202601, "24");
        fx.Balance("SCREW", "L1", 202512, "30.5");
        // From 10 January this dated cost of 3.125 takes the place of the 2.5 stored on item A.
        // The tests ask on 5 and 15 January to fall on either side of it.
        fx.Insert("INItemStdCost",
                  {{"ItemID", "A"}, {"ValidFrom", Date("2026-01-10")}, {"StdCost", D("3.125")}});
    }
    static values::Date Date(const char* iso) { return *values::Date::FromIso(iso); }
    // Turns each row into one line, its values rounded to four places and joined by a space. Every
    // selected column must be numeric, because each goes through AsDecimal.
    std::vector<std::string> Rows(const std::string& statement, std::vector<sql::Value> params) {
        std::vector<std::string> out;
        for (const sql::Row& r : fx.Conn().Execute(statement, params).rows) {
            std::string line;
            for (std::size_t i = 0; i < r.size(); ++i)
                line += (i ? " " : "") + sql::AsDecimal(r[i]).Rounded(4).ToString();
            out.push_back(line);
        }
        return out;
    }
    Fixture fx;
};

TEST_F(ServerFunctionsTest, BalanceUnitAndCostFunctionsAnswerPerRowInsideAStatement) {
    // Per item of the list: the balance at L1 in both units, one box in PCS, the cost; only the
    // items with stock on the date.
    const std::string perRow =
        "select DBA.Get_BalanceQty(i.ItemID, 'L1', ?), DBA.Get_BalanceQty2(i.ItemID, 'L1', ?), "
        "DBA.Unit_Conv(i.UnitSetID, i.Inventory_Unit, i.Inventory_Unit, 7), "
        "DBA.GetStdCost(i.ItemID, ?) from DBA.INItem i where DBA.Get_BalanceQty(i.ItemID, 'L1', "
        "?) > 0 order by i.ItemID";
    const values::Date jan15 = Date("2026-01-15"), jan5 = Date("2026-01-05");
    // A holds 10 PCS without a second unit, SCREW holds 24, which is 24 / 12 = 2 boxes. NONE has
    // no balance at L1, so the condition drops it.
    EXPECT_EQ(
        Rows(perRow, {jan15, jan15, jan15, jan15}),
        (std::vector<std::string>{"10.0000 0.0000 7.0000 3.1250", "24.0000 2.0000 7.0000 0.5000"}));
    // Only the last parameter, the date in the condition, lies in December. A has no balance then
    // and drops out, while SCREW passes with 30.5 yet shows its January 24: the calls in one
    // statement keep their own arguments.
    EXPECT_EQ(Rows(perRow, {jan5, jan5, jan5, Date("2025-12-15")}),
              (std::vector<std::string>{"24.0000 2.0000 7.0000 0.5000"}));

    // The same as each function alone.
    auto alone = [&](const std::string& q) {
        return sql::AsDecimal(fx.Conn().Scalar(q)).Rounded(4).ToString();
    };
    EXPECT_EQ(alone("select DBA.Get_BalanceQty('SCREW', 'L1', '2025-12-15')"), "30.5000");
    // 30.5 / 12 = 2.54166..., which rounds to 2.5417.
    EXPECT_EQ(alone("select DBA.Get_BalanceQty2('SCREW', 'L1', '2025-12-15')"), "2.5417");
    EXPECT_EQ(alone("select DBA.GetStdCost('A', '2026-01-05')"), "2.5000");
    EXPECT_EQ(alone("select DBA.GetStdCost('NONE', '2026-01-05')"), "0.0000");
    // Both units pass the condition, since one BOX is 1 BOX or 12 PCS. In order of UnitID, BOX
    // comes first with 30 to 30, then PCS with 30 / 12 = 2.5.
    EXPECT_EQ(Rows("select DBA.Unit_Conv('PBC', u.UnitID, 'BOX', 30) from DBA.INUnitSetDtl u "
                   "where u.UnitSetID = 'PBC' and DBA.Unit_Conv('PBC', 'BOX', u.UnitID, 1) >= 1 "
                   "order by u.UnitID",
                   {}),
              (std::vector<std::string>{"30.0000", "2.5000"}));
}

TEST_F(ServerFunctionsTest, AFunctionInsideAStatementRefusesAsItDoesAlone) {
    // The first statement calls the function once without a table, the second calls it in a
    // condition with arguments taken from the rows.
    for (const char* statement :
         {"select DBA.Unit_Conv('PBC', 'PCS', 'KG', 1)",
          "select ItemID from DBA.INItem where DBA.Unit_Conv(UnitSetID, Inventory_Unit, 'KG', 1) "
          "> 0"}) {
        try {
            fx.Conn().Execute(statement);
            // FAIL returns from the test instead of throwing, so the handler below sees only
            // errors raised by the statement.
            FAIL() << statement;
        } catch (const sql::SqlError& e) {
            // The text stops at "unit set P" because the second statement may meet an item of set
            // PCS or of set PBC first; the beginning fits both.
            EXPECT_NE(std::string(e.what()).find("Unit KG is not in unit set P"), std::string::npos)
                << e.what();
        }
    }
    // A null date must raise an error, not count as a balance of nothing that would quietly leave
    // the rows out.
    EXPECT_THROW(fx.Conn().Execute("select ItemID from DBA.INItem where "
                                   "DBA.Get_BalanceQty(ItemID, 'L1', null) > 0"),
                 sql::SqlError);
}

}  // namespace
