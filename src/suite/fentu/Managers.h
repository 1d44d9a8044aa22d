// Where a thread finds its file and relation manager of a table: by the record buffer
// (FENTU::Access(INT4), FENTU::Relate(INT4)) or by the table's declared name. Each thread gets
// its own pair per table on first use; they live as long as the thread.
#pragma once

#include <string_view>

#include "platform/data/RowBinding.h"
#include "suite/fentu/FILEMANAGER.h"
#include "suite/fentu/RELATIONMANAGER.h"

namespace FENTU {

struct TableManagers {
    explicit TableManagers(data::RecordRef buffer) : file(buffer), relate(file) {}
    FILEMANAGER file;
    RELATIONMANAGER relate;
};

// The calling thread's managers of the buffer's table. A table has one buffer per thread; a
// second buffer of the same table needs a FILEMANAGER of its own.
TableManagers& Managers(data::RecordRef buffer);
// By declared name ("INTRANSHDR", any case) over the thread's buffer of that table. Throws
// std::invalid_argument for a name that is not a table or view.
TableManagers& Managers(std::string_view tableName);

template <class Rec>
FILEMANAGER& Access(Rec& rec) {
    return Managers(data::Ref(rec)).file;
}
template <class Rec>
RELATIONMANAGER& Relate(Rec& rec) {
    return Managers(data::Ref(rec)).relate;
}
inline FILEMANAGER& FileManager(std::string_view tableName) { return Managers(tableName).file; }
inline RELATIONMANAGER& RelationManager(std::string_view tableName) {
    return Managers(tableName).relate;
}

}  // namespace FENTU
