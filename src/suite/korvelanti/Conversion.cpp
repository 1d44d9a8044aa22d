// Unit and currency conversion over the master data, computed on decimals only: factors are
// exact decimals, and a rate (a REAL in the table) is taken at the decimal digits it was typed
// with, so no quantity or amount passes through floating point.
#include "suite/korvelanti/Conversion.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/sql/Connection.h"
#include "platform/values/Decimal.h"
#include "platform/values/Text.h"
#include "suite/fentu/Database.h"

namespace KORVELANTI {
namespace {

// Codes arrive from STRING(n) buffers blank-padded and typed in any case.
std::string Code(std::string_view s) {
    std::string out(values::ClipRight(s));
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

struct Factors {
    std::optional<values::Decimal> source, target;
};

Factors ReadFactors(const std::string& set, const std::string& source, const std::string& target) {
    sql::Result r = FENTU::Connection().Execute(
        "SELECT upper(rtrim(UnitID)), Factor FROM INUnitSetDtl "
        "WHERE upper(rtrim(UnitSetID)) = ? AND upper(rtrim(UnitID)) IN (?, ?)",
        {set, source, target});
    Factors f;
    for (const sql::Row& row : r.rows) {
        if (sql::IsNull(row[1])) continue;
        values::Decimal factor = sql::AsDecimal(row[1]);
        if (factor.Sign() <= 0) continue;  // a unit without a factor converts to nothing
        std::string unit = sql::AsText(row[0]);
        if (unit == source) f.source = factor;
        if (unit == target) f.target = factor;
    }
    return f;
}

// A quantity no decimal column could hold is refused, never converted approximately.
values::Decimal Scale(const values::Decimal& qty, const values::Decimal& from,
                      const values::Decimal& to) {
    try {
        return qty * from / to;
    } catch (const values::DecimalOverflow&) {
        throw ConversionError("The quantity is too large to convert");
    }
}

// nullopt when the set lacks either unit; `missing` names the first one that is missing.
std::optional<values::Decimal> TryConvertUnit(std::string_view targetUnit,
                                              std::string_view sourceUnit, std::string_view unitSet,
                                              const values::Decimal& qty, std::string* missing) {
    const std::string target = Code(targetUnit), source = Code(sourceUnit);
    if (target == source) return qty;
    Factors f = ReadFactors(Code(unitSet), source, target);
    if (!f.source || !f.target) {
        if (missing) *missing = !f.source ? source : target;
        return std::nullopt;
    }
    return Scale(qty, *f.source, *f.target);
}

std::string Trimmed(std::string_view s) { return std::string(values::ClipRight(s)); }

constexpr int kRateScale = 12;

// A REAL rate at its shortest text (the digits it was typed with), with no more decimals than
// those digits need, so that a product leaves room for large amounts.
// A rate that is no number counts as no rate (0).
values::Decimal RateOf(const sql::Value& v) {
    const double* real = std::get_if<double>(&v);
    if (real && !std::isfinite(*real)) return values::Decimal::Wide(0);
    values::Decimal rate =
        real ? values::Decimal::FromDoubleAt(*real, kRateScale) : sql::AsDecimal(v, 16, kRateScale);
    for (int scale = 0; scale < kRateScale; ++scale)
        if (rate.Rounded(scale) == rate) return rate.Rounded(scale);
    return rate;
}

}  // namespace

values::Decimal INGETCONVUNIT(std::string_view targetUnit, std::string_view sourceUnit,
                              std::string_view unitSet, const values::Decimal& qty) {
    return TryConvertUnit(targetUnit, sourceUnit, unitSet, qty, nullptr)
        .value_or(values::Decimal::Wide(4));
}

values::Decimal ConvertUnit(std::string_view targetUnit, std::string_view sourceUnit,
                            std::string_view unitSet, const values::Decimal& qty) {
    std::string missing;
    if (auto r = TryConvertUnit(targetUnit, sourceUnit, unitSet, qty, &missing)) return *r;
    throw ConversionError("Unit " + (missing.empty() ? std::string("(none)") : missing) +
                          " is not in unit set " + Trimmed(unitSet));
}

values::Decimal INGETCONVCURR(std::int32_t xrPeriod, std::string_view targetCurrency,
                              std::string_view sourceCurrency, const values::Decimal& amount) {
    const std::string target = Code(targetCurrency), source = Code(sourceCurrency);
    if (target == source) return amount;

    sql::Result r = FENTU::Connection().Execute(
        "SELECT upper(rtrim(Ccy1)), upper(rtrim(Ccy2)), Rate FROM ZQXRate WHERE XRPeriod = ? "
        "AND (upper(rtrim(Ccy2)) IN (?, ?) OR upper(rtrim(Ccy1)) IN (?, ?))",
        {std::int64_t{xrPeriod}, source, target, source, target});
    using Rate = std::optional<values::Decimal>;
    Rate direct, inverse;
    bool sourceKnown = false;  // rated, or a base that others are rated in
    std::map<std::string, std::pair<Rate, Rate>> byBase;
    try {
        for (const sql::Row& row : r.rows) {
            if (sql::IsNull(row[2])) continue;
            const values::Decimal rate = RateOf(row[2]);
            if (rate.Sign() <= 0) continue;  // a zero rate is a rate nobody has set
            const std::string c1 = sql::AsText(row[0]), c2 = sql::AsText(row[1]);
            sourceKnown = sourceKnown || c1 == source || c2 == source;
            if (c1 == target && c2 == source) direct = rate;
            if (c1 == source && c2 == target) inverse = rate;
            if (c2 == source) byBase[c1].first = rate;
            if (c2 == target) byBase[c1].second = rate;
        }
        if (direct) return amount * *direct;
        if (inverse) return amount / *inverse;
        for (const auto& [base, rates] : byBase)
            if (rates.first && rates.second) return amount * *rates.first / *rates.second;
    } catch (const values::DecimalOverflow&) {
        throw ConversionError("The amount is too large to convert");
    }

    // Name the currency the user has to rate.
    const std::string unrated = sourceKnown ? Trimmed(targetCurrency) : Trimmed(sourceCurrency);
    throw ConversionError("Currency Rate for Exchange Rate Period = " + std::to_string(xrPeriod) +
                          " and Currency = " + unrated + " had not been set");
}

}  // namespace KORVELANTI
