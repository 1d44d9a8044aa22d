// Descriptions and per-thread buffers of the count tables declared in CountTables.h.
#include "suite/tables/CountTables.h"

#include "suite/tables/TableLists.h"

// Describes the three count tables by name, prefix, fields and keys, defines one record buffer of
// each per thread, and hands the set out as one list.
ZK_TABLE(INCOUNTORDER, "INCountOrder", INC3, INCOUNTORDER_FIELDS, INCOUNTORDER_KEYS)
ZK_TABLE(INCOUNTRESULT, "INCountResult", INC2, INCOUNTRESULT_FIELDS, INCOUNTRESULT_KEYS)
ZK_TABLE(INCOUNTRESULTLOT, "INCountResultLot", INC4, INCOUNTRESULTLOT_FIELDS, INCOUNTRESULTLOT_KEYS)

thread_local INCOUNTORDER_Record INC3;
thread_local INCOUNTRESULT_Record INC2;
thread_local INCOUNTRESULTLOT_Record INC4;

// Built once, on the first call, even when threads race; the returned reference stays valid until
// static destruction.
const std::vector<tables::detail::Entry>& tables::detail::CountTables() {
    static const std::vector<Entry> list{
        ZK_ENTRY(INCOUNTORDER, INC3),
        ZK_ENTRY(INCOUNTRESULT, INC2),
        ZK_ENTRY(INCOUNTRESULTLOT, INC4),
    };
    return list;
}
