// Descriptions and per-thread buffers of the work tables declared in WorkTables.h.
#include "suite/tables/WorkTables.h"

#include "suite/tables/TableLists.h"

ZK_TABLE(DUMMYTOTALS, "DummyTotals", DUM, DUMMYTOTALS_FIELDS, DUMMYTOTALS_KEYS)
ZK_TABLE(BOMLIST, "BOMList", BOMLIST, BOMLIST_FIELDS, BOMLIST_KEYS)

thread_local DUMMYTOTALS_Record DUM;
thread_local BOMLIST_Record BOMLIST;

const std::vector<tables::detail::Entry>& tables::detail::WorkTables() {
    static const std::vector<Entry> list{
        ZK_ENTRY(DUMMYTOTALS, DUM),
        ZK_ENTRY(BOMLIST, BOMLIST),
    };
    return list;
}
