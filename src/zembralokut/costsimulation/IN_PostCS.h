// The dialog that posts a cost simulation to budget journals.
#pragma once

#include <cstdint>
#include <string_view>

namespace ZEMBRALOKUT {

void IN_PostCS(std::string_view siteId, std::int32_t sys);

}  // namespace ZEMBRALOKUT
