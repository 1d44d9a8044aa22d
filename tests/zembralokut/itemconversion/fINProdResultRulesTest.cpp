// The product-receipt line's rules without a window: the 100 % limit, the over-receipt share,
// quantities in three units, the default locations, the read-only rule, the line-entry mode and
// the order warning.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/itemconversion/fINProdResult.h"

namespace ZEMBRALOKUT {
namespace {

using values::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

// The limit is inclusive and exact to four decimals: 60 + 40 passes and 60 + 40.0001 does not. A
// line of 0 % still fits a document that already stands at 100.
TEST(ReceiptRules, PercentagesMayShareOutExactlyOneHundred) {
    struct Case {
        const char *others, *line;
        bool exceeds;
    } cases[] = {
        {"60", "40", false},          {"60", "40.0001", true},
        {"0", "100", false},          {"0", "100.0001", true},
        {"99.9999", "0.0001", false}, {"100", "0", false},
        {"100", "0.0001", true},      {"0", "0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultPercentageExceeds(D(c.others), D(c.line)), c.exceeds)
            << c.others << " + " << c.line;
}

// The share is value / issued x 100, so 400 of 1000 gives 40. An issued value of zero gives 0
// instead of a division by zero.
TEST(ReceiptRules, ShareOfTheIssuedValueIsZeroWhenNothingWasIssued) {
    EXPECT_EQ(ReceiptShare(D("400"), D("1000")), D("40"));
    // The share is rounded to four decimals, not cut off: 2 / 3 must end in 7.
    EXPECT_EQ(ReceiptShare(D("1"), D("3")), D("33.3333"));
    EXPECT_EQ(ReceiptShare(D("2"), D("3")), D("66.6667"));
    EXPECT_EQ(ReceiptShare(D("400"), D("0")), D("0"));
    // Only the stored percentages are weighed then.
    EXPECT_FALSE(ResultPercentageExceeds(D("100"), ReceiptShare(D("999"), D("0"))));
}

TEST(ReceiptRules, QuantitiesInThreeUnits) {
    // Unit set PBC: a BOX holds 12 PCS, a CTN 144.
    const std::map<std::string, int> factor{{"PCS", 1}, {"BOX", 12}, {"CTN", 144}, {"KG", 0}};
    // Converts from source to target over the base unit: 24 PCS into BOX is 24 x 1 / 12 = 2, and 2
    // BOX into PCS is 2 x 12 / 1 = 24.
    const UnitConverter convert = [&](std::string_view target, std::string_view source,
                                      const Decimal& qty) {
        const auto t = factor.find(std::string(target)), s = factor.find(std::string(source));
        // KG is in the map with factor 0, so it takes this path as well. The zero result means no
        // conversion, and the caller then keeps the second quantity it had: 3 stays 3 in the KG
        // case.
        if (t == factor.end() || s == factor.end() || t->second == 0 || s->second == 0)
            return Decimal::FromInt(0);  // unknown pair
        return (qty * Decimal::FromInt(s->second) / Decimal::FromInt(t->second)).Rounded(4);
    };
    struct Case {
        const char* name;
        // In order: volume item, unit of the line, inventory unit, second unit, lot item, and the
        // mode, which is 0 without a second unit, 1 when it differs from the inventory unit and 2
        // when it is the same.
        ReceiptUnits units;
        const char *qt, *qty2Before;
        // True when the user typed the second quantity, which is then not worked out again. In
        // mode 2 the typed figure also becomes the inventory quantity: 2 BOX would give 24, but a
        // typed 23 makes both 23.
        bool typed;
        const char *qty, *qty2;
        // Whether the second quantity can be entered. It is closed without a second unit, when the
        // line is already entered in that unit, and for a lot item in mode 2.
        std::optional<bool> secondary;
    } cases[] = {
        {"no second unit", {false, "BOX", "PCS", "", false, 0}, "2", "5", false, "24", "0", false},
        {"no second unit, inventory unit",
         {false, "PCS", "PCS", "", false, 0},
         "7",
         "0",
         false,
         "7",
         "0",
         false},
        {"second unit differs",
         {false, "PCS", "PCS", "BOX", false, 1},
         "24",
         "0",
         false,
         "24",
         "2",
         true},
        {"typed second quantity stays",
         {false, "PCS", "PCS", "BOX", false, 1},
         "24",
         "3",
         true,
         "24",
         "3",
         true},
        {"unknown second unit keeps it",
         {false, "PCS", "PCS", "KG", false, 1},
         "24",
         "3",
         false,
         "24",
         "3",
         true},
        {"entered in the second unit",
         {false, "BOX", "PCS", "BOX", false, 1},
         "2",
         "0",
         false,
         "24",
         "2",
         false},
        {"second unit is inventory unit",
         {false, "BOX", "PCS", "PCS", false, 2},
         "2",
         "0",
         false,
         "24",
         "24",
         true},
        {"... typed", {false, "BOX", "PCS", "PCS", false, 2}, "2", "23", true, "23", "23", true},
        {"... lot item",
         {false, "CTN", "PCS", "PCS", true, 2},
         "1",
         "0",
         false,
         "144",
         "144",
         false},
        {"... entered in it",
         {false, "PCS", "PCS", "PCS", false, 2},
         "5",
         "9",
         false,
         "5",
         "5",
         false},
    };
    for (const Case& c : cases) {
        // The three zeros are length, width and height. No case in the table is a volume item, so
        // they must not reach the result.
        const ReceiptQuantities q = ComputeReceiptQuantities(
            c.units, D(c.qt), D(c.qty2Before), c.typed, D("0"), D("0"), D("0"), convert);
        EXPECT_EQ(q.qty, D(c.qty)) << c.name;
        EXPECT_EQ(q.qty2, D(c.qty2)) << c.name;
        EXPECT_EQ(q.secondaryEnabled, c.secondary) << c.name;
    }
    // A volume item: QT x length x width x height; the secondary quantity is left alone.
    const ReceiptQuantities v =
        ComputeReceiptQuantities({true, "M3", "M3", "", false, 0}, D("2"), D("7"), false, D("1.5"),
                                 D("2"), D("0.5"), convert);
    // 2 x 1.5 x 2 x 0.5 = 3.
    EXPECT_EQ(v.qty, D("3"));
    EXPECT_EQ(v.qty2, D("7"));
    // An empty value leaves the state of the second field open, which is not the same as the false
    // in the table above.
    EXPECT_FALSE(v.secondaryEnabled.has_value());
}

TEST(ReceiptRules, DefaultLocations) {
    // Priming: project location (locked) > last location with "2" > none.
    struct Prime {
        // Whether project IDs serve as location IDs. When false, the project is ignored even if it
        // is filled; when true with an empty project, the configured rule applies as usual.
        bool isProject;
        const char *project, *config, *last, *location;
        bool locked;
    } primes[] = {
        {true, "PRJ", "2", "L1", "PRJ", true},  {true, "", "2", "L1", "L1", false},
        {false, "PRJ", "2", "L1", "L1", false}, {false, "", "1", "L1", "", false},
        {false, "", "0", "L1", "", false},      {false, "", " 2 ", "L1", "L1", false},
    };
    for (const Prime& p : primes) {
        const PrimedLocation at = PrimeLocation(p.isProject, p.project, p.config, p.last);
        EXPECT_EQ(at.location, p.location) << p.project << "/" << p.config;
        EXPECT_EQ(at.locked, p.locked) << p.project << "/" << p.config;
    }
    // An accepted item: "1" its default location, "2" the last one, else unchanged.
    struct Item {
        bool isProject;
        const char *project, *config;
        // Empty means the location on the line stays as it is, which is also the answer when the
        // project's own location holds.
        std::optional<std::string> location;
    } items[] = {
        {false, "", "1", "L2"},           {false, "", "2", "L1"},
        {false, "", "0", std::nullopt},   {false, "", "", std::nullopt},
        {true, "PRJ", "1", std::nullopt}, {true, "", "1", "L2"},
    };
    // "L2" is the item's default location and "L1" the last one used, so the result shows which
    // rule was applied.
    for (const Item& i : items)
        EXPECT_EQ(LocationForItem(i.isProject, i.project, i.config, "L2", "L1"), i.location)
            << i.project << "/" << i.config;
}

TEST(ReceiptRules, LineEntryMode) {
    // Code 7 takes the third argument, or the fourth when the budget flag is 1. Code 8 gives 0
    // although both arguments are 2.
    EXPECT_EQ(LineEntryMode(7, 0, 2, 1), 2);
    EXPECT_EQ(LineEntryMode(7, 1, 2, 1), 1);
    EXPECT_EQ(LineEntryMode(8, 0, 2, 2), 0);
    EXPECT_EQ(LineEntryMode(7, 2, 2, 1), 2);  // only Budget_ 1 is a cost simulation
}

TEST(ReceiptRules, OrderWarningAboveTheOutstandingQuantityOnly) {
    // A quantity equal to the outstanding one gives no warning; 11 against 10 does. The unit's
    // trailing blanks are dropped from the text.
    EXPECT_FALSE(OrderQuantityWarning(D("10"), D("10"), "PCS").has_value());
    EXPECT_EQ(OrderQuantityWarning(D("11"), D("10"), "PCS  "),
              "Warning! Production qty (11 PCS) exceeds outstanding ordered qty (10 PCS).");
    EXPECT_EQ(OrderQuantityWarning(D("2.5"), D("0"), "KG"),
              "Warning! Production qty (2.5 KG) exceeds outstanding ordered qty (0 KG).");
}

}  // namespace
}  // namespace ZEMBRALOKUT
