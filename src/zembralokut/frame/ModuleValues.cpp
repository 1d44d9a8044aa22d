// Storage of the module's hand-over values and the drawing of a bill-of-materials run key.
#include "zembralokut/frame/ModuleValues.h"

#include <random>
#include <stdexcept>
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "suite/fentu/Database.h"

namespace ZEMBRALOKUT {

INGloValues INGlo;
FENTU::Global<values::CString<11>> LastLocationID;
FENTU::Global<values::CString<11>> LookupEntityID;

bool SetModuleValue(std::string_view name, std::string_view text) {
    using values::SameNoCase;
    if (SameNoCase(name, "INGlo:ConvertType")) {
        // Only the two directions exist; any other value would send the lookups nowhere.
        if (text != "1" && text != "2")
            throw std::invalid_argument("INGlo:ConvertType takes 1 (assemble) or 2 (disassemble)");
        FENTU::SetFromText(INGlo.ConvertType, name, text);
    } else if (SameNoCase(name, "INGlo:ItemID")) {
        FENTU::SetFromText(INGlo.ItemID, name, text);
    } else if (SameNoCase(name, "LastLocationID")) {
        FENTU::SetFromText(LastLocationID, name, text);
    } else if (SameNoCase(name, "LookupEntityID")) {
        FENTU::SetFromText(LookupEntityID, name, text);
    } else {
        return false;
    }
    return true;
}

std::int32_t DrawBOMRunKey() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::int32_t> draw(1, 900000000);
    return DrawBOMRunKey([&] { return draw(generator); });
}

std::int32_t DrawBOMRunKey(const std::function<std::int32_t()>& candidate) {
    for (;;) {
        std::int32_t key = candidate();
        // A key still in use by another explosion (or left by a failed one) is not taken.
        sql::Value used = FENTU::Connection().Scalar(
            "select 1 where exists (select 1 from DBA.BOMList where SessionID = ?)",
            {std::int64_t{key}});
        if (sql::AsInt(used) == 0) {
            INGlo.BOMRunKey = key;
            return key;
        }
    }
}

}  // namespace ZEMBRALOKUT
