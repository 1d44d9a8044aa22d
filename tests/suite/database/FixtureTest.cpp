// The fixture builder: values round-trip unchanged through bound parameters, unnamed columns
// get empty values rather than nulls, and mistakes in a case's rows are refused by name.
#include <gtest/gtest.h>

#include "suite/database/Fixture.h"

namespace {

using database::Fixture;

TEST(Fixture, TextsWithQuotesReadBackUnchanged) {
    Fixture fx;
    // If the builder pasted values into the SQL text, the first apostrophe would end the literal
    // early. Bound parameters must bring the text back character for character.
    const std::string tricky = "O'Brien's \"best\" chair; DROP TABLE INItem; --";
    fx.Item("A'1", {{"Description", tricky}});
    auto r = fx.Conn().Execute("SELECT ItemID, Description FROM INItem");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(sql::AsText(r.rows[0][0]), "A'1");
    EXPECT_EQ(sql::AsText(r.rows[0][1]), tricky);
}

TEST(Fixture, UnnamedColumnsAreEmptyNotNull) {
    Fixture fx;
    fx.Insert("INLOCATION", {{"LocationID", "L1"}});
    auto r = fx.Conn().Execute(
        "SELECT Blocked, UseLot_, Description FROM INLocation WHERE Blocked = 0 AND Description = "
        "''");
    // A null matches neither "= 0" nor "= ''", so finding the row at all proves that the unnamed
    // columns hold empty values.
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(sql::AsInt(r.rows[0][0]), 0);
    // Dates have no empty value but null.
    fx.Insert("ZQPERIOD", {{"PeriodID", 1}});
    EXPECT_TRUE(sql::IsNull(fx.Conn().Scalar("SELECT StartDate FROM ZQPeriod")));
}

TEST(Fixture, ShortcutDefaultsGiveWayToTheCasesValues) {
    Fixture fx;
    fx.Site("S1", "E1").Site("S2", "E1");
    fx.Item("A", {{"Inventory_Unit", "KG"}, {"lot_", 1}});  // column names in any case
    fx.Location("L1", "S1", {{"UseLot_", 1}});
    fx.Header("S1", 5, {{"TransCode", 5}});
    // Both sites name E1, and the second one must reuse the entity rather than add it again.
    EXPECT_EQ(sql::AsInt(fx.Conn().Scalar("SELECT count(*) FROM ZQEntity")), 1);
    EXPECT_EQ(sql::AsText(fx.Conn().Scalar("SELECT SiteID FROM INWarehouse WHERE ID = 'S2'")),
              "S2");
    // Only the named columns change: the unit becomes KG while the unit set keeps the shortcut's
    // PCS.
    EXPECT_EQ(sql::AsText(fx.Conn().Scalar(
                  "SELECT Inventory_Unit || '/' || UnitSetID || '/' || Lot_ FROM INItem")),
              "KG/PCS/1");
    EXPECT_EQ(sql::AsInt(fx.Conn().Scalar("SELECT TransCode FROM INTransHdr WHERE Sys = 5")), 5);
}

TEST(Fixture, UnitSetsKeepTheirOrderAndFactors) {
    Fixture fx;
    fx.UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}, {"CTN", "144"}});
    auto r = fx.Conn().Execute(
        "SELECT No_, UnitID, Factor FROM INUnitSetDtl WHERE UnitSetID = 'PBC' ORDER BY No_");
    ASSERT_EQ(r.rows.size(), 3u);
    // CTN comes third because No_ follows the order given; sorted by name it would be second.
    EXPECT_EQ(sql::AsText(r.rows[2][1]), "CTN");
    EXPECT_EQ(sql::AsDecimal(r.rows[2][2]), values::Decimal::Parse("144"));
}

TEST(Fixture, MistakesAreRefusedByName) {
    Fixture fx;
    // The exception is caught by hand because its text must name the wrong column, not just have
    // the right type.
    try {
        fx.Insert("INITEM", {{"ItemID", "A"}, {"NoSuchColumn", 1}});
        FAIL() << "unknown column accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchColumn"), std::string::npos);
    }
    EXPECT_THROW(fx.Insert("NOSUCHTABLE"), std::invalid_argument);
    EXPECT_THROW(fx.Insert("VSUMINTRANSLOT"), std::invalid_argument);
    EXPECT_THROW(fx.Insert("COSTSIMULATION"), std::invalid_argument);
    // The refused row must not be stored without its unknown column, although ItemID was valid.
    EXPECT_EQ(sql::AsInt(fx.Conn().Scalar("SELECT count(*) FROM INItem")), 0);
}

}  // namespace
