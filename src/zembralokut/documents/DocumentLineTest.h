// The document line test: does a document already have at least one line (of either kind)?
// One keyed read through the calling thread's INTRANSDTL file manager; no SQL text, no count.
#pragma once

#include <cstdint>
#include <string_view>

namespace ZEMBRALOKUT {

// 1 when INTRANSDTL holds a line of (siteId, sys), else 0; a failed read answers 0 and shows
// nothing. The site loses its trailing blanks and is cut to 10 characters. Leaves the two key
// values (and, when found, the first line by FK_INTRANSDTL_REF_INTRANSHDR) in the thread's INT2
// buffer: a caller holding a line there must not call this in between.
std::int16_t INDETAILS(std::string_view siteId, std::int32_t sys);

}  // namespace ZEMBRALOKUT
