// The per-thread registry of file and relation managers, keyed by table description.
#include "suite/fentu/Managers.h"

#include <cassert>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "suite/tables/Registry.h"

namespace FENTU {

TableManagers& Managers(data::RecordRef buffer) {
    // Keyed by the address of the description, so every buffer of one table must refer to the same
    // description object.
    thread_local std::unordered_map<const data::TableDesc*, std::unique_ptr<TableManagers>> mine;
    auto& slot = mine[&buffer.Desc()];
    // The first call builds the pair; nothing here erases it, so the returned reference holds
    // until the thread ends.
    if (!slot) slot = std::make_unique<TableManagers>(buffer);
    assert(slot->file.Buffer().SameBuffer(buffer) && "one buffer per table and thread");
    return *slot;
}

TableManagers& Managers(std::string_view tableName) {
    // The name only selects the description; the calling thread's buffer does the rest.
    const data::TableDesc* table = tables::FindTable(tableName);
    if (!table) throw std::invalid_argument("No table or view " + std::string(tableName));
    return Managers(tables::ThreadBuffer(*table));
}

}  // namespace FENTU
