// The item-conversion header form: one production document with its lines, approvers and remarks.
#pragma once

#include <cstdint>

namespace ZEMBRALOKUT {

// Reads its request from GLOBALREQUEST (1 insert, 2 change, 3 delete, 6 view) and works on the
// INTRANSHDR buffer; `voiding` 1 opens a change in voiding mode. Answers in GLOBALRESPONSE.
void fProduction(std::int16_t voiding);

}  // namespace ZEMBRALOKUT
