// Unit and currency conversion over the master data. Factors are exact decimals, so a unit
// conversion is computed exactly, and the decimal form never leaves decimals; rates are REAL in
// the table and stay in floating point.
#include "suite/korvelanti/Conversion.h"

#include <cctype>
#include <map>
#include <optional>
#include <string>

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

// Exact: the answer is computed on decimals and only then becomes a REAL for the callers that
// speak REAL. A quantity no decimal column could hold is refused, never converted in floating
// point.
values::Decimal Scale(const values::Decimal& qty, const values::Decimal& from,
                      const values::Decimal& to) {
    try {
        return qty * from / to;
    } catch (const values::DecimalOverflow&) {
        throw ConversionError("The quantity is too large to convert");
    }
}

double Scale(double qty, const values::Decimal& from, const values::Decimal& to) {
    try {
        return Scale(values::Decimal::FromDoubleAt(qty, 8), from, to).ToDouble();
    } catch (const values::DecimalOverflow&) {
        throw ConversionError("The quantity is too large to convert");
    } catch (const std::invalid_argument&) {
        throw ConversionError("The quantity is not a number");
    }
}

// nullopt when the set lacks either unit; `missing` names the first one that is missing.
template <class Qty>
std::optional<Qty> TryConvertUnit(std::string_view targetUnit, std::string_view sourceUnit,
                                  std::string_view unitSet, const Qty& qty, std::string* missing) {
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

}  // namespace

double INGETCONVUNIT(std::string_view targetUnit, std::string_view sourceUnit,
                     std::string_view unitSet, double qty) {
    return TryConvertUnit(targetUnit, sourceUnit, unitSet, qty, nullptr).value_or(0.0);
}

values::Decimal INGETCONVUNIT(std::string_view targetUnit, std::string_view sourceUnit,
                              std::string_view unitSet, const values::Decimal& qty) {
    return TryConvertUnit(targetUnit, sourceUnit, unitSet, qty, nullptr)
        .value_or(values::Decimal::Wide(4));
}

double ConvertUnit(std::string_view targetUnit, std::string_view sourceUnit,
                   std::string_view unitSet, double qty) {
    std::string missing;
    if (auto r = TryConvertUnit(targetUnit, sourceUnit, unitSet, qty, &missing)) return *r;
    throw ConversionError("Unit " + (missing.empty() ? std::string("(none)") : missing) +
                          " is not in unit set " + Trimmed(unitSet));
}

double INGETCONVCURR(std::int32_t xrPeriod, std::string_view targetCurrency,
                     std::string_view sourceCurrency, double amount) {
    const std::string target = Code(targetCurrency), source = Code(sourceCurrency);
    if (target == source) return amount;

    sql::Result r = FENTU::Connection().Execute(
        "SELECT upper(rtrim(Ccy1)), upper(rtrim(Ccy2)), Rate FROM ZQXRate WHERE XRPeriod = ? "
        "AND (upper(rtrim(Ccy2)) IN (?, ?) OR upper(rtrim(Ccy1)) IN (?, ?))",
        {std::int64_t{xrPeriod}, source, target, source, target});
    std::optional<double> direct, inverse;
    bool sourceKnown = false;  // rated, or a base that others are rated in
    std::map<std::string, std::pair<std::optional<double>, std::optional<double>>> byBase;
    for (const sql::Row& row : r.rows) {
        if (sql::IsNull(row[2])) continue;
        const double rate = sql::AsDouble(row[2]);
        if (!(rate > 0)) continue;  // a zero rate is a rate nobody has set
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

    // Name the currency the user has to rate.
    const std::string unrated = sourceKnown ? Trimmed(targetCurrency) : Trimmed(sourceCurrency);
    throw ConversionError("Currency Rate for Exchange Rate Period = " + std::to_string(xrPeriod) +
                          " and Currency = " + unrated + " had not been set");
}

}  // namespace KORVELANTI
