// The module's English/Indonesian text table as one constant byte block, and the helper that
// hands it to a translator (INPRODTRANSLATOR calls it with LibraryTranslator). Lookup and
// language choice are TRANSLATORCLASS's.
#pragma once

#include <cstddef>

namespace FENTU {
class TRANSLATORCLASS;
}

namespace ZEMBRALOKUT {

// Two-byte count (least significant byte first), then per pair the English and the Indonesian
// text, each a length byte followed by its characters. Static storage, never freed.
const unsigned char* ProdTextTable();
std::size_t ProdTextTableSize();  // 12,495

// Adds every pair of the block to the translator, in stored order; a second call adds them again.
void HandTextTableTo(FENTU::TRANSLATORCLASS& translator);

}  // namespace ZEMBRALOKUT
