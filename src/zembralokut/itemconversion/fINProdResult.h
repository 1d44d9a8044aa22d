// The product-receipt line form of a production document (a line of transaction code 7), with
// the rules it shares with the cost-simulation receipt form (ReceiptLineRules.h). The window
// itself is internal.
#pragma once

#include "zembralokut/documents/ReceiptLineRules.h"

namespace ZEMBRALOKUT {

// Reads the line request from GLOBALREQUEST (1 insert, 2 change, 3 delete, 6 view); the document
// is in the INTRANSHDR buffer (its key is enough: the form reads the stored header), the line of
// a change, delete or view in the INTRANSDTL buffer. GLOBALRESPONSE: 1 stored, 2 not.
void fINProdResult();

}  // namespace ZEMBRALOKUT
