// Drawing document numbers: the stem of a type and period, the counter row behind it, and the
// skip over numbers already on documents. The counter table ZQTRNOCOUNTER is described with the
// suite's other tables and made with the schema.
#include "suite/database/DocumentNumbers.h"

#include "platform/values/Date.h"
#include "platform/values/Text.h"

namespace database {
namespace {

constexpr std::size_t kMaxTrNo = 15;
constexpr std::size_t kMinDigits = 4;

std::string TwoDigits(int v) {
    return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10);
}

// "yymm" of the period's first day; a period row without dates (test data, a period kept by
// number only) lends its number.
std::string PeriodPart(sql::Connection& c, std::int64_t period) {
    const sql::Result r = c.Execute("SELECT StartDate FROM ZQPeriod WHERE PeriodID = ?", {period});
    if (r.Empty()) throw sql::SqlError("Period " + std::to_string(period) + " does not exist");
    const values::Date start = sql::AsDate(r.rows.front().front());
    if (start.IsNull()) return std::to_string(period);
    return TwoDigits(start.Year() % 100) + TwoDigits(start.Month());
}

std::string Sequence(std::int64_t n) {
    std::string digits = std::to_string(n);
    if (digits.size() < kMinDigits) digits.insert(0, kMinDigits - digits.size(), '0');
    return digits;
}

}  // namespace

std::string NextDocumentNumber(sql::Connection& c, std::string_view trType, std::int64_t period) {
    const std::string type(values::ClipRight(trType));
    if (type.empty()) throw sql::SqlError("A document number needs a transaction type");
    return sql::InTransaction(c, [&] {
        const std::string stem = type + "-" + PeriodPart(c, period) + "-";
        if (stem.size() + kMinDigits > kMaxTrNo)
            throw sql::SqlError("Transaction type " + type +
                                " is too long for automatic numbering");
        // Two first draws of a stem at once: one inserts, the other waits for it and inserts
        // nothing. The self-update then holds the counter row until this transaction ends, so a
        // draw on a server with row locks reads the count another draw has just written.
        c.Execute(
            "INSERT INTO ZQTRNoCounter (Stem, LastNo) VALUES (?, 0) ON CONFLICT (Stem) DO "
            "NOTHING",
            {stem});
        c.Execute("UPDATE ZQTRNoCounter SET LastNo = LastNo WHERE Stem = ?", {stem});
        std::int64_t n =
            sql::AsInt(c.Scalar("SELECT LastNo FROM ZQTRNoCounter WHERE Stem = ?", {stem}));
        std::string number;
        do {
            number = stem + Sequence(++n);
            if (number.size() > kMaxTrNo)
                throw sql::SqlError("No document numbers are left for type " + type +
                                    " in period " + std::to_string(period));
        } while (!sql::IsNull(c.Scalar("SELECT 1 FROM INTransHdr WHERE TrNo = ?", {number})));
        c.Execute("UPDATE ZQTRNoCounter SET LastNo = ? WHERE Stem = ?", {n, stem});
        return number;
    });
}

}  // namespace database
