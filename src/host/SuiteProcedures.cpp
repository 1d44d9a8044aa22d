// The suite procedures the host can run, and their lookup by name.
#include "host/SuiteProcedures.h"

#include <algorithm>
#include <cctype>

#include "platform/values/Text.h"
#include "suite/duvek/Browses.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/SELECTVIEWXRRATE.h"
#include "suite/fentu/TZQDETAILP.h"
#include "suite/korvelanti/CHANGETRNO.h"
#include "suite/korvelanti/ExtraFields.h"
#include "suite/korvelanti/Lookups.h"
#include "suite/korvelanti/LotForms.h"
#include "suite/korvelanti/RemarkForms.h"
#include "suite/rights/Rights.h"

namespace host {
namespace {

// The editor for a rights name with its 32-position right-name list, for the application the
// host signed in to.
void RightsEditor(std::string_view rightList, std::string_view rightsName) {
    // The exported procedure takes two arguments only. The third is read from AppNumQueue when the
    // procedure runs, not when the table is built, so the sign-in must have filled the queue by
    // then.
    rights::ds_SetAccess(rightList, rightsName, FENTU::AppNumQueue.Get());
}

using values::SameNoCase;

}  // namespace

// The table is built on the first call and lives until the program ends. Nothing can add to it
// afterwards, so the element pointers that FindSuiteProcedure hands out stay valid.
const std::vector<ZEMBRALOKUT::ExportedProcedure>& SuiteProcedures() {
    // Each row binds a function to the name it is looked up by. The optional second string lists
    // the arguments in order, as RIGHTLIST RIGHTSNAME does for the two parameters of RightsEditor.
    // Keep the names distinct even when letter case is ignored: the lookup stops at the first
    // match, so a later duplicate could not be reached.
    static const std::vector<ZEMBRALOKUT::ExportedProcedure> table{
        ZEMBRALOKUT::Export<&RightsEditor>("ds_SetAccess", "RIGHTLIST RIGHTSNAME"),
        // The siblings' lookups, as the module runs them (with --request 4 to choose a row).
        ZEMBRALOKUT::Export<&DUVEK::TINITEM>("TINITEM"),
        ZEMBRALOKUT::Export<&DUVEK::TINITEMGROUP>("TINITEMGROUP"),
        ZEMBRALOKUT::Export<&DUVEK::TINITEMCATEGORY>("TINITEMCATEGORY"),
        ZEMBRALOKUT::Export<&DUVEK::TINITEMBRAND>("TINITEMBRAND"),
        ZEMBRALOKUT::Export<&DUVEK::TINITEMMODEL>("TINITEMMODEL"),
        ZEMBRALOKUT::Export<&DUVEK::TINABCCLASS>("TINABCCLASS"),
        ZEMBRALOKUT::Export<&DUVEK::TINGLGROUP>("TINGLGROUP"),
        ZEMBRALOKUT::Export<&DUVEK::TINLOCATION>("TINLOCATION"),
        ZEMBRALOKUT::Export<&KORVELANTI::SELECTITEM_BARCODE>("SELECTITEM_BARCODE"),
        ZEMBRALOKUT::Export<&KORVELANTI::TZQHEADER1>("TZQHEADER1"),
        ZEMBRALOKUT::Export<&KORVELANTI::TZQHEADER2>("TZQHEADER2"),
        ZEMBRALOKUT::Export<&KORVELANTI::TZQHEADER3>("TZQHEADER3"),
        ZEMBRALOKUT::Export<&KORVELANTI::TZQHEADER4>("TZQHEADER4"),
        ZEMBRALOKUT::Export<&KORVELANTI::TZQDETAIL1>("TZQDETAIL1"),
        ZEMBRALOKUT::Export<&FENTU::SELECTVIEWXRRATE>("SELECTVIEWXRRATE", "XRPERIOD"),
        ZEMBRALOKUT::Export<&FENTU::TZQDETAIL2P>("TZQDETAIL2P"),
        ZEMBRALOKUT::Export<&FENTU::TZQDETAIL3P>("TZQDETAIL3P"),
        ZEMBRALOKUT::Export<&FENTU::TZQDETAIL4P>("TZQDETAIL4P"),
        // KORVELANTI's forms over the line, lot and document in the record buffers (--set).
        ZEMBRALOKUT::Export<&KORVELANTI::FINTRANSLOT_OUT>("FINTRANSLOT_OUT", "0 0 0 MAXQTY 0"),
        ZEMBRALOKUT::Export<&KORVELANTI::FINTRANSLOT2>("FINTRANSLOT2", "0 0 ORDERLINKED LIMIT"),
        ZEMBRALOKUT::Export<&KORVELANTI::FINTRANSLOTALL>("FINTRANSLOTALL", "0 0 ORDERLINKED LIMIT"),
        ZEMBRALOKUT::Export<&KORVELANTI::FINTRANSLOTDTL>("FINTRANSLOTDTL", "LOTQTY UNIT2 UNIT"),
        ZEMBRALOKUT::Export<&KORVELANTI::FINADDREMARKS>("FINADDREMARKS"),
        ZEMBRALOKUT::Export<&KORVELANTI::FINADDREMARKSDTL>("FINADDREMARKSDTL"),
        ZEMBRALOKUT::Export<&KORVELANTI::FIN_EDITEXTRAFIELDS>("FIN_EDITEXTRAFIELDS", "KIND"),
        ZEMBRALOKUT::Export<&KORVELANTI::CHANGETRNO>("CHANGETRNO"),
    };
    return table;
}

// Searches the table from the top, ignoring letter case, so "tinitem" finds TINITEM. The result is
// null for a name not in the table, so test it before use. The table owns the element, so the
// caller must not delete it.
const ZEMBRALOKUT::ExportedProcedure* FindSuiteProcedure(std::string_view name) {
    // The loop variable has to be a reference: its address is returned, and the address of a copy
    // would dangle.
    for (const auto& p : SuiteProcedures())
        if (SameNoCase(p.name, name)) return &p;
    return nullptr;
}

}  // namespace host
