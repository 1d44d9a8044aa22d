// The dialog that copies the cost simulation held in the INTRANSHDR buffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace ZEMBRALOKUT {

void Copy_CostSimulation();

}  // namespace ZEMBRALOKUT
