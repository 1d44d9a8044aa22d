// Cost-simulation line pricing against a small price list: the version valid on the document
// date, the unit, the quantity break, the conversion into the document currency, the row's
// discounts, and the cascade of the five percentages with its rounding.
#include <gtest/gtest.h>

#include "suite/korvelanti/Conversion.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/costsimulation/BudgetLinePricing.h"
#include "zembralokut/itemconversion/fINProdComponentTestSupport.h"

namespace ZEMBRALOKUT {
namespace {

using component_test::D;
using values::Date;
using values::Decimal;

// Price list PL1, terms T30: version 1 in January, version 2 in February. SCREW is listed per
// PCS (breaks 1, 5, 10 in version 2; a fractional break 2.5 for BOX), per BOX in USD, and with a
// discount amount; NUT only in version 1.
class PricingTest : public ::testing::Test {
  protected:
    // Fills the price tables and then sets up the document header in INT4. The header carries the
    // keys the pricing looks rows up by: price list, terms, currency, exchange-rate period and
    // date. The default date of 10 February falls in version 2; tests change single header fields
    // to reach another version or to make a lookup fail.
    PricingTest() {
        auto& fx = doc.Fx();
        fx.Insert("INPRICEMASTER", {{"PriceID", "PL1"},
                                    {"VersionNo", 1},
                                    {"FromDate", Date::FromYmd(2026, 1, 1)},
                                    {"ToDate", Date::FromYmd(2026, 1, 31)}});
        fx.Insert("INPRICEMASTER", {{"PriceID", "PL1"},
                                    {"VersionNo", 2},
                                    {"FromDate", Date::FromYmd(2026, 2, 1)},
                                    {"ToDate", Date::FromYmd(2026, 2, 28)}});
        Row(1, "SCREW", "PCS", "1", "9", "IDR");
        Row(1, "NUT", "PCS", "1", "4", "IDR");
        Row(2, "SCREW", "PCS", "1", "10", "IDR");
        Row(2, "SCREW", "PCS", "5", "8", "IDR");
        Row(2, "SCREW", "PCS", "10", "7", "IDR");
        Row(2, "SCREW", "BOX", "2.5", "50", "IDR");
        Row(2, "SCREW", "BOX", "3", "2", "USD");
        // With DiscPct_ at 0 the discount is an amount per unit, here 2; the NUT row below has 1
        // and gives percentages.
        Row(2, "BOLT", "PCS", "1", "100", "IDR",
            {{"DiscPct_", 0}, {"DiscAmt", D("2")}, {"DiscPct1", D("5")}});
        Row(2, "NUT", "PCS", "1", "3", "IDR",
            {{"DiscPct_", 1}, {"DiscPct1", D("10")}, {"DiscPct2", D("10")}});
        // One USD counts as 15000 IDR, and only for period 7, the one set in the header below.
        fx.Insert("ZQXRATE",
                  {{"XRPeriod", 7}, {"Ccy1", "IDR"}, {"Ccy2", "USD"}, {"Rate", 15000.0}});

        INT4.Clear();
        INT4.PriceID = "PL1";
        INT4.TOP_ID = "T30";
        INT4.CurrencyID = "IDR";
        INT4.XRPeriod = 7;
        INT4.TrDate = Date::FromYmd(2026, 2, 10);
    }

    // Adds one price-list row for PL1 and T30; `more` appends columns, such as discounts, that
    // most rows leave out.
    void Row(int version, const char* item, const char* unit, const char* qty, const char* price,
             const char* ccy, database::Columns more = {}) {
        database::Columns c{{"PriceID", "PL1"},  {"TOP_ID", "T30"},     {"ItemID", item},
                            {"UnitID", unit},    {"Qty", D(qty)},       {"Price", D(price)},
                            {"CurrencyID", ccy}, {"VersionNo", version}};
        c.insert(c.end(), more.begin(), more.end());
        doc.Fx().Insert("INPRICELIST", c);
    }

    // A line of `item` in `unit` with QT `qt` at L1, quantities as the form leaves them.
    void Line(const char* item, const char* unit, const char* qt) {
        INT2.Clear();
        INT2.ItemID = item;
        INT2.UnitID = unit;
        INT2.LocationID = "L1";
        INT2.QT = D(qt);
        INT2.QTY = D(qt);
        INI26.ItemID = item;
        // Loads the item's master record into INI26, so the item must exist in the test database.
        // A failed assertion leaves only this helper, and the calling test carries on.
        ASSERT_EQ(FENTU::Access(INI26).Fetch("KEY1"), FENTU::Level_Benign);
    }

    // Owns the test database behind Fx(). As a member it is constructed before the constructor's
    // body starts inserting rows.
    component_test::ProductionDocument doc;
};

// The break used is the largest one not above the quantity: 7 falls between 5 and 10 and takes the
// row for 5, at price 8. For 2.7 boxes the break 2.5 is reported as 2, no row has that quantity,
// and the price counts as missing. Four boxes take the break 3 at 2 USD, which becomes 2 * 15000 =
// 30000 IDR.
TEST_F(PricingTest, TheListRowOfTheValidVersionUnitAndBreakPricesTheLine) {
    using R = ListPriceOutcome::Result;
    struct Case {
        const char* name;
        const char* item;
        const char* unit;
        const char* qty;
        Date date;
        R result;
        int breakQty;
        const char* price;  // UnitPrice afterwards
        bool warn;
    };
    const Date feb = Date::FromYmd(2026, 2, 10), jan = Date::FromYmd(2026, 1, 10);
    const Case cases[] = {
        {"break 5 for a quantity of 7", "SCREW", "PCS", "7", feb, R::Priced, 5, "8", false},
        {"exactly the break", "SCREW", "PCS", "10", feb, R::Priced, 10, "7", false},
        {"the January version", "SCREW", "PCS", "7", jan, R::Priced, 1, "9", false},
        {"no version on the date", "SCREW", "PCS", "7", Date::FromYmd(2026, 3, 1), R::Missing, 0,
         "0", true},
        {"below the smallest break", "SCREW", "PCS", "0.5", feb, R::Missing, 0, "0", true},
        {"a fractional break is never matched", "SCREW", "BOX", "2.7", feb, R::Missing, 2, "0",
         true},
        {"the row in USD, converted", "SCREW", "BOX", "4", feb, R::Priced, 3, "30000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line(c.item, c.unit, c.qty);
        INT2.UnitPrice = D("0");
        // The document date alone picks the list version, so one set of rows serves the January,
        // February and March cases.
        INT4.TrDate = c.date;
        const ListPriceOutcome o = PriceLineFromList(ComponentPriceList(), D(c.qty), "PCS", true);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.breakQty, c.breakQty);
        EXPECT_EQ(o.warn, c.warn);
        EXPECT_EQ(Decimal(INT2.UnitPrice), D(c.price));
        // A missing price also empties the line's quantities and gross amount, so no quantity
        // stays behind without a price.
        if (c.result == R::Missing) {
            for (const Decimal& cleared :
                 {Decimal(INT2.QT), Decimal(INT2.QTY), Decimal(INT2.QTY2), Decimal(INT2.GrossAmt)})
                EXPECT_TRUE(cleared.IsZero());
        }
    }
}

TEST_F(PricingTest, MissingInputsLeaveTheLineAlone) {
    Line("SCREW", "PCS", "7");
    // Without a location the pricing is skipped, which differs from a missing price: the entered
    // quantity stays.
    INT2.LocationID = "";
    EXPECT_EQ(PriceLineFromList(ComponentPriceList(), D("7"), "PCS", true).result,
              ListPriceOutcome::Result::Skipped);
    EXPECT_EQ(Decimal(INT2.QT), D("7"));
    Line("SCREW", "PCS", "0");
    EXPECT_EQ(PriceLineFromList(ComponentPriceList(), D("0"), "PCS", true).result,
              ListPriceOutcome::Result::Skipped);
    // A break missing for an empty quantity clears without a warning.
    Line("SCREW", "PCS", "0");
    // The quantity passed in, 0.5, lies below the smallest break, but the line itself holds 0. In
    // the table of cases above the line also holds 0.5, and there the same miss does warn.
    const ListPriceOutcome o = PriceLineFromList(ComponentPriceList(), D("0.5"), "PCS", true);
    EXPECT_EQ(o.result, ListPriceOutcome::Result::Missing);
    EXPECT_FALSE(o.warn);
}

TEST_F(PricingTest, TheRowsDiscountsComeWithThePriceAndTheAmountPerUnitIsMultiplied) {
    Line("BOLT", "PCS", "30");
    INT2.OrderLineNo = 1;  // a hand-set price is repriced and keeps its mark
    ASSERT_TRUE(PriceLineFromList(ComponentPriceList(), D("30"), "PCS", true).result ==
                ListPriceOutcome::Result::Priced);
    EXPECT_EQ(INT2.DiscPct_, 0);
    // The row's amount of 2 per unit is multiplied by the quantity: 2 * 30 = 60. The row's
    // DiscPct1 arrives in the line's DiscPct.
    EXPECT_EQ(Decimal(INT2.DiscAmt), D("60"));
    EXPECT_EQ(Decimal(INT2.DiscPct), D("5"));
    EXPECT_EQ(INT2.OrderLineNo, 1);
    // The gross amount has to be computed before the discount, which is taken off it: 30 * 100 =
    // 3000, less 60 leaves 2940.
    CalcLineGross();
    CalcLineDiscount();  // switch off: the amount stays
    EXPECT_EQ(Decimal(INT2.GrossAmt), D("3000"));
    EXPECT_EQ(Decimal(INT2.NetAmt), D("2940"));
    EXPECT_EQ(Decimal(INT2.AfterDiscAmt), D("2940"));

    // The receipt form takes only the price.
    Line("NUT", "PCS", "1");
    INT2.DiscPct = D("1");
    // With false as the last argument the row's 10 percent is ignored, and the line keeps the 1
    // percent set before the call.
    PriceLineFromList(ComponentPriceList(), D("1"), "PCS", false);
    EXPECT_EQ(Decimal(INT2.UnitPrice), D("3"));
    EXPECT_EQ(Decimal(INT2.DiscPct), D("1"));
}

TEST_F(PricingTest, AMissingExchangeRateLeavesTheLineAsItWas) {
    Line("SCREW", "BOX", "4");
    INT2.UnitPrice = D("1.5");
    // There is no rate for period 8, so converting the USD price throws. The old price and
    // quantity must survive, which means that nothing may be written to the line before the
    // conversion has succeeded.
    INT4.XRPeriod = 8;
    EXPECT_THROW(PriceLineFromList(ComponentPriceList(), D("4"), "PCS", true),
                 KORVELANTI::ConversionError);
    EXPECT_EQ(Decimal(INT2.UnitPrice), D("1.5"));
    EXPECT_EQ(Decimal(INT2.QT), D("4"));
}

// Unit and quantity play no part in this check: BOLT is listed only per PCS, yet a line in BOX
// with quantity 0 passes. The terms do count, so the same item is not found under T60.
TEST_F(PricingTest, TheItemCheckLooksOnlyForTheItemInTheValidVersion) {
    Line("BOLT", "BOX", "0");
    EXPECT_TRUE(CheckItemOnPriceList(ComponentPriceList()));
    Line("PLANK", "M3", "0");
    EXPECT_FALSE(CheckItemOnPriceList(ComponentPriceList()));
    INT4.TOP_ID = "T60";
    Line("BOLT", "PCS", "0");
    EXPECT_FALSE(CheckItemOnPriceList(ComponentPriceList()));
}

TEST(CascadeDiscount, EachPercentageAppliesToWhatTheEarlierOnesLeft) {
    struct Case {
        const char* gross;
        std::array<const char*, 5> pcts;
        const char* discount;
    };
    // In the fourth case 1000 shrinks to 900, 720, 504, 302.4 and 151.2, which makes the discount
    // 848.8. A zero percentage changes nothing wherever it stands, and after 100 percent nothing
    // is left for later steps. For 1.0001 the first half, 0.50005, rounds up to 0.5001; the second
    // takes 0.25 of the remaining 0.5, giving 0.7501.
    const Case cases[] = {
        {"1000", {"10", "10", "0", "0", "0"}, "190"},
        {"1000", {"0", "10", "0", "0", "10"}, "190"},
        {"1000", {"100", "50", "0", "0", "0"}, "1000"},
        {"1000", {"10", "20", "30", "40", "50"}, "848.8"},
        {"1.0001", {"50", "50", "0", "0", "0"}, "0.7501"},  // each step rounded half up
        {"0", {"10", "0", "0", "0", "0"}, "0"},
    };
    for (const Case& c : cases) {
        std::array<values::Decimal, 5> p;
        for (std::size_t i = 0; i < 5; ++i) p[i] = D(c.pcts[i]);
        EXPECT_EQ(CascadeDiscount(D(c.gross), p), D(c.discount)) << c.gross << " " << c.pcts[0];
    }
}

TEST(DiscountPercentage, OneHundredIsTheLimit) {
    // An accepted percentage gives an empty answer and a refused one gives the message text. The
    // limit itself is allowed, and 100.01 is the first value refused at two decimals.
    EXPECT_FALSE(RefuseDiscountPct(D("100")));
    EXPECT_EQ(RefuseDiscountPct(D("100.01")), "Discount cannot higher than 100");
}

}  // namespace
}  // namespace ZEMBRALOKUT
