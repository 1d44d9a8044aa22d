// The detail-approval test as one existence statement over the approver lines and the header,
// its values bound.
#include "suite/fentu/GETDETAILAPPROVED.h"

#include <string>

#include "platform/sql/Value.h"
#include "platform/values/Text.h"
#include "suite/fentu/Database.h"

namespace FENTU {
namespace {

std::string_view Clipped(std::string_view s) { return values::ClipRight(s); }

}  // namespace

std::int16_t GETDETAILAPPROVED(std::string_view app, std::int32_t sys, std::string_view site) {
    if (Clipped(app) != "IN") return 0;
    const std::string siteId(Clipped(site));
    const sql::Value answer = Connection().Scalar(
        "select 1 where exists (select 1 from DBA.INTransHdrApproval where SiteID = ? and "
        "Sys = ? and Approved = 1) or exists (select 1 from DBA.INTransHdr where SiteID = ? and "
        "Sys = ? and Approved = 1)",
        {siteId, std::int64_t{sys}, siteId, std::int64_t{sys}});
    return sql::AsInt(answer) == 1 ? 1 : 0;
}

}  // namespace FENTU
