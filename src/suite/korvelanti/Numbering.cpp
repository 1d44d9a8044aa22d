// KORVELANTI's numbering service over the database's one document numbering, on the calling
// thread's connection.
#include "suite/korvelanti/Numbering.h"

#include "suite/database/DocumentNumbers.h"
#include "suite/fentu/Database.h"

namespace KORVELANTI {

std::string INGETNEWTRNO(std::string_view trType, std::int32_t period) {
    return database::NextDocumentNumber(FENTU::Connection(), trType, period);
}

}  // namespace KORVELANTI
