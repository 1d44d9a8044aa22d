// The document header forms' window-free rules.
#include "zembralokut/documents/HeaderFormRules.h"

#include "platform/values/Picture.h"
#include "platform/values/Text.h"
#include "suite/tables/CoreTables.h"

namespace ZEMBRALOKUT {

// Decides header questions from plain arguments and hands back a verdict, leaving messages and
// controls to the caller. The two date refusals answer nullopt when the date passes and otherwise
// the full text to show, with dates written by FormDate. DateEntryReadOnly builds on
// DateRestricted, so a change there shifts both. Only EmptyExtraFieldText reads shared state, and
// its answer depends on what the ZQS buffer holds at the call.
bool RemarkEditsBlocked(bool posted, bool voided, std::int16_t currentPeriodStatus) {
    return posted || voided || currentPeriodStatus != 0;
}

std::string FormDate(values::Date d) {
    static const values::Picture picture("@d6-");
    return picture.Format(d);
}

std::optional<std::string> PeriodDateRefusal(values::Date date, values::Date start,
                                             values::Date end) {
    if (date >= start && date <= end) return std::nullopt;
    return "Transaction Date must be between " + FormDate(start) + " and " + FormDate(end) +
           " for this period";
}

std::optional<std::string> DateWindowRefusal(values::Date date, values::Date serverDate,
                                             std::int64_t backdated, std::int64_t postdated) {
    // With server day 100, backdated 3 and postdated 0, days 97 to 100 pass; two zeros leave only
    // the server date itself.
    const values::Date earliest(static_cast<std::int32_t>(serverDate.Day() - backdated));
    const values::Date latest(static_cast<std::int32_t>(serverDate.Day() + postdated));
    if (date >= earliest && date <= latest) return std::nullopt;
    return "Transaction Date must be between " + FormDate(earliest) + " and " + FormDate(latest) +
           " for this transaction";
}

bool DateRestricted(bool inserting, bool changeTrDate, bool supervisor,
                    std::int64_t enforceServerDate) {
    if (enforceServerDate == 0) return false;
    return !(inserting && (changeTrDate || supervisor));
}

std::optional<bool> DateEntryReadOnly(bool inserting, bool changeTrDate, bool supervisor,
                                      std::int64_t enforceServerDate) {
    if (!DateRestricted(inserting, changeTrDate, supervisor, enforceServerDate)) return false;
    if (enforceServerDate != 1) return std::nullopt;
    // Reached only with key 1: inserting, or holding either right, gives false (editable), while
    // not inserting and holding neither gives true. A key of 2 has already left above, with false
    // or nullopt.
    return !(inserting || changeTrDate || supervisor);
}

bool HeaderComplete(double stdRateCom, std::uint8_t projectRequired, bool hasProject) {
    if (stdRateCom == 0) return false;
    return projectRequired == 0 || (projectRequired == 1 && hasProject);
}

std::string MissingStandardRateText(std::int32_t xrPeriod) {
    return "Commercial Standard Rate for Exchange Rate Period = " + std::to_string(xrPeriod) +
           " had not been set";
}

ManualNumberProblem CheckManualNumber(std::string_view trNo) {
    trNo = values::TrimBlanks(trNo);
    // Blanks alone count as empty, and this test must precede front(), which is undefined on an
    // empty view.
    if (trNo.empty()) return ManualNumberProblem::Empty;
    if (trNo.front() == ':') return ManualNumberProblem::Malformed;
    return ManualNumberProblem::None;
}

std::string EmptyExtraFieldText(int n) {
    // Any n outside 1-3 falls to Hdr4Name, so passing 5 would read field 4's name.
    const auto& name = n == 1   ? ZQS.Hdr1Name
                       : n == 2 ? ZQS.Hdr2Name
                       : n == 3 ? ZQS.Hdr3Name
                                : ZQS.Hdr4Name;
    const std::string shown(values::ClipRight(name.View()));
    return (shown.empty() ? "Extra field " + std::to_string(n) : shown) +
           " is empty: choose a code from its list.";
}

}  // namespace ZEMBRALOKUT
