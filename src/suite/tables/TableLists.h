// Internal to the tables folder: each group file lists its descriptions together with the
// accessor of the calling thread's buffer, and the registry joins the lists. Not for callers.
#pragma once

#include <vector>

#include "platform/data/Description.h"
#include "platform/data/RowBinding.h"

namespace tables::detail {

struct Entry {
    const data::TableDesc* desc;
    data::RecordRef (*buffer)();  // the calling thread's buffer of the table
};

const std::vector<Entry>& DocumentTables();
const std::vector<Entry>& CountTables();
const std::vector<Entry>& MasterTables();
const std::vector<Entry>& CoreTables();
const std::vector<Entry>& LedgerTables();
const std::vector<Entry>& TradeTables();
const std::vector<Entry>& Views();
const std::vector<Entry>& WorkTables();

}  // namespace tables::detail

#define ZK_ENTRY(TABLE, PREFIX)                                     \
    ::tables::detail::Entry {                                       \
        &TABLE##_Record::Desc(), [] { return ::data::Ref(PREFIX); } \
    }
