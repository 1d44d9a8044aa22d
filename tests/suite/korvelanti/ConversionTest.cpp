// Unit conversion within a unit set and currency conversion at a period's rates, exact on
// decimals as the line forms store the answers (a DECIMAL(10,4)), and what each answers when the
// data has no way.
#include <gtest/gtest.h>

#include <string>

#include "ServiceDatabase.h"
#include "suite/korvelanti/Conversion.h"

namespace {

using KORVELANTI::ConversionError;
using values::Decimal;

Decimal D(std::string_view s) { return Decimal::Parse(s); }
// How a caller keeps the answer: in a DECIMAL(10,4) column.
Decimal Stored(const Decimal& v) {
    Decimal column(10, 4);
    column.Assign(v);
    return column;
}

class Conversion : public ::testing::Test {
  protected:
    Conversion() {
        db.Fx()
            .UnitSet("PBC", {{"PCS", "1"}, {"BOX", "12"}, {"CTN", "144"}})
            .UnitSet("KG", {{"KG", "1"}, {"G", "0.001"}})
            .UnitSet("BROKEN", {{"PCS", "1"}, {"LOT", "0"}});
        for (auto [ccy, rate] :
             {std::pair{"IDR", 1.0}, {"USD", 15500.0}, {"EUR", 16900.0}, {"SGD", 11451.35}})
            db.Fx().Insert("ZQXRATE",
                           {{"XRPeriod", 202401}, {"Ccy1", "IDR"}, {"Ccy2", ccy}, {"Rate", rate}});
        db.Fx().Insert("ZQXRATE",
                       {{"XRPeriod", 202401}, {"Ccy1", "IDR"}, {"Ccy2", "JPY"}, {"Rate", 0.0}});
        db.Fx().Insert("ZQXRATE",
                       {{"XRPeriod", 202402}, {"Ccy1", "IDR"}, {"Ccy2", "USD"}, {"Rate", 15600.0}});
    }
    korvelanti_test::ServiceDatabase db;
};

TEST_F(Conversion, UnitsConvertThroughTheSetsFactors) {
    struct Case {
        const char *target, *source, *set, *qty, *expected;
    } cases[] = {
        {"BOX", "PCS", "PBC", "24", "2"},
        {"PCS", "BOX", "PBC", "2", "24"},
        {"CTN", "BOX", "PBC", "24", "2"},
        {"BOX", "CTN", "PBC", "1.5", "18"},
        {"BOX", "PCS", "PBC", "1", "0.0833"},       // 1/12, rounded where the caller stores it
        {"BOX", "PCS", "PBC", "0.0006", "0.0001"},  // 0.00005: half away from zero
        {"PCS", "BOX", "PBC", "-2", "-24"},
        {"PCS", "BOX", "PBC", "0", "0"},
        {"G", "KG", "KG", "1.2345", "1234.5"},
        {"KG", "G", "KG", "1234.5", "1.2345"},
        // More digits than a floating-point number carries: every one of them stays.
        {"PCS", "BOX", "PBC", "12345678901234.5678", "148148146814814.8136"},
        {"PCS", "BOX", "PBC", "9999999999.9999", "119999999999.9988"},
        {"BOX", "CTN", "PBC", "9999999999.9999", "119999999999.9988"},
        {"G", "KG", "KG", "123456789012.3457", "123456789012345.7"},
        // STRING(5) units arrive padded, and users type codes in any case.
        {"box  ", "pcs", "pbc ", "36", "3"},
        // The same unit needs no set: the quantity as it is.
        {"PCS", "PCS", "NOSUCHSET", "7.25", "7.25"},
        {"PCS  ", "pcs", "", "123456789012345.6789", "123456789012345.6789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " <- " + c.qty + " " + c.source + " in " + c.set);
        EXPECT_EQ(Stored(KORVELANTI::INGETCONVUNIT(c.target, c.source, c.set, D(c.qty))),
                  D(c.expected));
        EXPECT_EQ(Stored(KORVELANTI::ConvertUnit(c.target, c.source, c.set, D(c.qty))),
                  D(c.expected));
    }
}

TEST_F(Conversion, AUnitOutsideTheSetConvertsToZeroOrFailsWhenAskedStrictly) {
    struct Case {
        const char *target, *source, *set, *message;
    } cases[] = {
        {"KG", "PCS", "PBC", "Unit KG is not in unit set PBC"},
        {"PCS", "KG", "PBC", "Unit KG is not in unit set PBC"},
        {"BOX", "PCS", "NONE", "Unit PCS is not in unit set NONE"},
        // A unit without a factor cannot be converted to or from.
        {"LOT", "PCS", "BROKEN", "Unit LOT is not in unit set BROKEN"},
        // An item without a second unit: the count forms still ask, into a hidden field.
        {"", "PCS", "PBC", "Unit (none) is not in unit set PBC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " <- " + c.source + " in " + c.set);
        EXPECT_EQ(KORVELANTI::INGETCONVUNIT(c.target, c.source, c.set, D("24")), D("0"));
        try {
            KORVELANTI::ConvertUnit(c.target, c.source, c.set, D("24"));
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(Conversion, CurrenciesConvertDirectlyInverselyOrAcrossTheBase) {
    struct Case {
        std::int32_t period;
        const char *target, *source, *amount, *expected;
    } cases[] = {
        {202401, "IDR", "USD", "10", "155000"},      // the row as it stands
        {202401, "USD", "IDR", "31000", "2"},        // its inverse
        {202401, "EUR", "USD", "169", "155"},        // both rated in the base
        {202401, "usd", "IDR  ", "15500", "1"},      // padded and lower-case codes
        {202402, "IDR", "USD", "1", "15600"},        // the period's own rate
        {999999, "USD", "USD", "12.5", "12.5"},      // same currency: no rate needed
        {202401, "IDR", "IDR", "0.0001", "0.0001"},  // the base in itself
        // More digits than a floating-point number carries, and a rate of two decimals.
        {202401, "IDR", "USD", "9999999999.9999", "154999999999998.45"},
        {202401, "USD", "IDR", "154999999999998.45", "9999999999.9999"},
        {202401, "EUR", "USD", "123456789.0123", "113229599.39"},
        {202401, "IDR", "SGD", "12345678901.2345", "141374690085651.6916"},
        {202401, "IDR", "SGD", "0.001", "11.4514"},  // 11.45135: half away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " <- " + c.amount + " " + c.source);
        EXPECT_EQ(Stored(KORVELANTI::INGETCONVCURR(c.period, c.target, c.source, D(c.amount))),
                  D(c.expected));
    }
}

TEST_F(Conversion, AMissingRateFailsNamingTheCurrencyToRate) {
    struct Case {
        std::int32_t period;
        const char *target, *source, *message;
    } cases[] = {
        {202402, "EUR", "IDR",
         "Currency Rate for Exchange Rate Period = 202402 and Currency = EUR had not been set"},
        {202402, "USD", "EUR",
         "Currency Rate for Exchange Rate Period = 202402 and Currency = EUR had not been set"},
        {202401, "IDR", "JPY",  // a rate of 0 is no rate
         "Currency Rate for Exchange Rate Period = 202401 and Currency = JPY had not been set"},
        {202403, "IDR", "USD",
         "Currency Rate for Exchange Rate Period = 202403 and Currency = USD had not been set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " <- " + c.source);
        try {
            KORVELANTI::INGETCONVCURR(c.period, c.target, c.source, D("100"));
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
