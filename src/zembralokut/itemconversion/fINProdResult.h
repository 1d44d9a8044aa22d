// The product-receipt line form of a production document (a line of transaction code 7).
#pragma once

#include <cstdint>

namespace ZEMBRALOKUT {

// Reads the line request from GLOBALREQUEST; the document is in the INTRANSHDR buffer.
void fINProdResult();

}  // namespace ZEMBRALOKUT
