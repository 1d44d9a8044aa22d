// The suite procedures the host can run, and their lookup by name.
#include "host/SuiteProcedures.h"

#include <algorithm>
#include <cctype>

#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"

namespace host {
namespace {

// The editor for a rights name with its 32-position right-name list, for the application the
// host signed in to.
void RightsEditor(std::string_view rightList, std::string_view rightsName) {
    rights::ds_SetAccess(rightList, rightsName, FENTU::AppNumQueue.Get());
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const std::vector<ZEMBRALOKUT::ExportedProcedure>& SuiteProcedures() {
    static const std::vector<ZEMBRALOKUT::ExportedProcedure> table{
        ZEMBRALOKUT::Export<&RightsEditor>("ds_SetAccess", "RIGHTLIST RIGHTSNAME"),
    };
    return table;
}

const ZEMBRALOKUT::ExportedProcedure* FindSuiteProcedure(std::string_view name) {
    for (const auto& p : SuiteProcedures())
        if (SameNoCase(p.name, name)) return &p;
    return nullptr;
}

}  // namespace host
