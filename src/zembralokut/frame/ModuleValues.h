// The module's hand-over values between windows: the production direction and header item that
// the location lookups read, the last location of a production line, the write-off's entity for
// its account lookup (process-wide), and the bill-of-materials run key and the count-result
// flag, which are kept per thread so that one user's work never reads another's rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/values/Strings.h"
#include "suite/fentu/Globals.h"

namespace ZEMBRALOKUT {

// A value of one thread: each thread sees its own copy, starting at T{}.
template <class T, class Tag>
class PerThread {
  public:
    T Get() const { return Slot(); }
    operator T() const { return Slot(); }
    PerThread& operator=(T v) {
        Slot() = v;
        return *this;
    }

  private:
    static T& Slot() {
        thread_local T value{};
        return value;
    }
};

struct INGloValues {
    // 1 assemble (the header item is received), 2 disassemble; 1 until a header sets it.
    FENTU::Global<std::int16_t> ConvertType{1};
    FENTU::Global<values::CString<31>> ItemID;
    // Key (`SessionID`) of the BOMLIST rows of this thread's explosion in progress.
    PerThread<std::int32_t, struct BOMRunKeyTag> BOMRunKey;
    // 1 while the count-result form's row already exists in INCOUNTRESULT.
    PerThread<std::int16_t, struct CountResultStoredTag> CountResultStored;
};

extern INGloValues INGlo;
// The count-result flag under the name its forms use.
inline auto& ResultRowStored = INGlo.CountResultStored;

extern FENTU::Global<values::CString<11>> LastLocationID;
extern FENTU::Global<values::CString<11>> LookupEntityID;

// Sets a hand-over value by the name its callers use ("INGlo:ConvertType", "INGlo:ItemID",
// "LastLocationID", "LookupEntityID"; letter case ignored) from text, as a calling window would
// have left it: how a headless run stands in for that window. False for a name that is none of
// these; a text the value cannot take throws std::invalid_argument and changes nothing.
bool SetModuleValue(std::string_view name, std::string_view text);

// Draws a fresh bill-of-materials run key from 1 to 900000000, drawing again while BOMLIST rows
// with that key exist, and keeps it in INGlo.BOMRunKey. Throws sql::SqlError when the test fails.
std::int32_t DrawBOMRunKey();
// The same over given candidates, in order (a test's way to make a drawn key collide).
std::int32_t DrawBOMRunKey(const std::function<std::int32_t()>& candidate);

}  // namespace ZEMBRALOKUT
