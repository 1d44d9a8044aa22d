// The component line form of a production document (a line of transaction code 8).
#pragma once

#include <cstdint>

namespace ZEMBRALOKUT {

// Reads the line request from GLOBALREQUEST; the document is in the INTRANSHDR buffer.
void fINProdComponent(std::int32_t headerRequest);

}  // namespace ZEMBRALOKUT
