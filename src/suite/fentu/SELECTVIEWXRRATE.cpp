// The exchange-rate period lookup as a suite-browse spec: periods with their type and dates,
// opened at the period the caller's document holds.
#include "suite/fentu/SELECTVIEWXRRATE.h"

#include <string>

#include "suite/fentu/FENTU.h"
#include "suite/fentu/SuiteBrowse.h"
#include "suite/tables/CoreTables.h"

namespace FENTU {

void SELECTVIEWXRRATE(std::int32_t xrPeriod) {
    SuiteBrowseSpec s;
    s.procedure = "SELECTVIEWXRRATE";
    s.caption = "Select Exchange Rate Period";
    s.table = &ZQXRPERIOD_Record::Desc();
    s.settings = Binding().HostSettings();
    s.columns = {{"ZQX3:XRPeriod", "Rate ID", "@s11", 56, true},
                 {"ZQX3:XRType", "Type", "@s5", 32},
                 {"ZQX3:Date1", "From", "@d6-", 48},
                 {"ZQX3:Date2", "To", "@d6-", 48}};
    s.sorts = {{"Rate ID", "ZQX3:XRPeriod"}, {"Type", "ZQX3:XRType"}, {"From", "ZQX3:Date1"}};
    RunSuiteBrowse(s, xrPeriod > 0 ? std::to_string(xrPeriod) : std::string());
}

}  // namespace FENTU
