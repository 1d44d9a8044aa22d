// The cost-simulation header form: one production budget with its lines, approvers and remarks.
#pragma once

#include <cstdint>
#include <string_view>

namespace ZEMBRALOKUT {

// Reads its request from GLOBALREQUEST; answers in GLOBALRESPONSE.
void fProduction_Budgeting();

}  // namespace ZEMBRALOKUT
