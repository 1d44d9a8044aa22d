// The rules both document header forms follow that need no window (whether a document is locked
// is frame/DocumentState's): the date limits of the period and of a new document's server-date
// window, who is bound by that window, and when an item conversion's header counts as complete.
// The forms apply them to their controls; tests call them directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/values/Date.h"

namespace ZEMBRALOKUT {

// Posted, void and non-open current periods lose the Insert and Delete buttons of the remarks.
bool RemarkEditsBlocked(bool posted, bool voided, std::int16_t currentPeriodStatus);

// Dates as the form writes them in its messages: day-month-year with a four-digit year.
std::string FormDate(values::Date d);

// The document date must lie within the current period, both bounds included.
std::optional<std::string> PeriodDateRefusal(values::Date date, values::Date start,
                                             values::Date end);

// A new document's date must lie from `serverDate` - backdated to `serverDate` + postdated days.
std::optional<std::string> DateWindowRefusal(values::Date date, values::Date serverDate,
                                             std::int64_t backdated, std::int64_t postdated);

// The server-date window applies unless the key IN_ENFORCE_SERVER_DATE is 0 or the user inserts
// with the right "ChangeTrDate" or at the supervisor level.
bool DateRestricted(bool inserting, bool changeTrDate, bool supervisor,
                    std::int64_t enforceServerDate);

// What the date rule run after every event does to the date entry: nothing (nullopt), made
// editable (false) or made read-only (true).
std::optional<bool> DateEntryReadOnly(bool inserting, bool changeTrDate, bool supervisor,
                                      std::int64_t enforceServerDate);

// The header is complete once a standard rate is known and, where the type asks for it, a
// project is given. Any other flag value than 0 and 1 never completes.
bool HeaderComplete(double stdRateCom, std::uint8_t projectRequired, bool hasProject);

// The warning when the rate period has no standard rate, base to second currency.
std::string MissingStandardRateText(std::int32_t xrPeriod);

// A manually numbered new document cannot be saved without a number or with one that starts
// with ":" (a number that was never drawn properly).
enum class ManualNumberProblem { None, Empty, Malformed };
ManualNumberProblem CheckManualNumber(std::string_view trNo);

// What the user reads when a header form stops at its empty coded extra field n (1-4): the
// field by the name the setup (the ZQS buffer) gives it.
std::string EmptyExtraFieldText(int n);

}  // namespace ZEMBRALOKUT
