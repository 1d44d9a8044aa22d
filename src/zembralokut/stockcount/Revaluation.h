// The standard-cost revaluation windows and the inventory value write-off, and the small rules they
// share (the current period's date range). The database routines they call live in
// suite/database/RevaluationRoutines.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/values/Date.h"

namespace ZEMBRALOKUT {

// Entry browse of the revaluation orders of the current period.
void TRevalueStdCost();
// The revaluation order form (GLOBALREQUEST 1, 2, 3, 6) on the INC3 buffer.
void fRevalueStdCost();
// "Prepare Revalue Standard Cost List" for one order.
void TPrepareRevalue(std::string_view OrderNo, std::int32_t OrderDate);
// The lines of the order in the INC3 buffer.
void TCountResultValue();
// The line form (GLOBALREQUEST 1, 2, 3, 6) on the INC2 buffer.
void fCountResultValue();
// "Process Revalue with Standard Cost" for one order.
void TProcessAdj_Revalue(std::string_view OrderNo, std::int32_t OrderDate);
// Entry window "Write Off Inventory Value".
void Pre_WriteOff_Value();

// The warning for a date outside the current period ("Date must be between ..."), none when it
// lies inside or the period's row is missing.
std::optional<std::string> PeriodDateWarning(values::Date date);

// The documents of a processed revaluation order are taken back: refused (with the user's message)
// when the order is not processed or one of its documents is posted. Otherwise its documents (only
// those it made: number, code 5 or 6 and its "*Revalue - " reference), their lines are deleted,
// the items get their old standard cost back, and the order is unprocessed. One transaction.
std::optional<std::string> CancelRevaluation(const std::string& orderNo);

}  // namespace ZEMBRALOKUT
