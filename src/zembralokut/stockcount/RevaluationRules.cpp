// The rules the revaluation windows share: the current period's date range, and taking a processed
// revaluation back. The windows decide when to ask; nothing here shows a box.
#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Picture.h"
#include "platform/values/Text.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Dependents.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {

using tables::kCredit;
using tables::kDebit;
using tables::KindLiteral;

// Answers both questions with an optional text: a message when the date or the cancellation is
// refused, nothing when all is well. The date rule reads the current period into the shared ZQP
// buffer, replacing what was there, and counts both end days as inside. The cancellation works on
// the database alone and makes its checks before its first change.
std::optional<std::string> PeriodDateWarning(values::Date date) {
    ZQP.Clear();
    ZQP.PeriodID = FENTU::GLO.CURRENTPERIOD.Get();
    if (FENTU::Access(ZQP).TryFetch("KEY1") != FENTU::Level_Benign) return std::nullopt;
    const values::Date start = ZQP.StartDate, end = ZQP.EndDate;
    if (!(date < start) && !(end < date)) return std::nullopt;
    const values::Picture d6("@d6-");
    return "Date must be between " + d6.Format(start) + " and " + d6.Format(end) +
           " for this period";
}

std::optional<std::string> CancelRevaluation(const std::string& orderNo) {
    sql::Connection& c = FENTU::Connection();
    return sql::InTransaction(c, [&]() -> std::optional<std::string> {
        const sql::Result o = c.Execute(
            "select coalesce(Process, 0), coalesce(AdjTrNo1, ''), coalesce(AdjTrNo2, '') from "
            "DBA.INCountOrder where OrderNo = ?",
            {orderNo});
        if (o.Empty() || sql::AsInt(o.rows[0][0]) != 1)
            return "Revalue order " + orderNo + " is not processed.";
        // The order's own documents only: its numbers, an adjustment code and its reference.
        const std::string own = "TrNo in (?, ?) and TrNo <> '' and TransCode in (" +
                                KindLiteral({kDebit, kCredit}) + ") and TrManualRef2 = ?";
        // The values must keep the order of the three question marks in the condition. For order
        // R7 the reference is "*Revalue - R7".
        const std::vector<sql::Value> key{std::string(values::ClipRight(sql::AsText(o.rows[0][1]))),
                                          std::string(values::ClipRight(sql::AsText(o.rows[0][2]))),
                                          "*Revalue - " + orderNo};
        if (sql::AsInt(c.Scalar(std::string("select count(*) from DBA.INTransHdr where ") + own +
                                    " and coalesce(Posted, 0) = 1",
                                key)) > 0)
            return std::string("Cannot cancel: a revalue document has been posted.");
        c.Execute(std::string("update DBA.INTransHdr set Approved = 0 where ") + own, key);
        // Each document with its lines, lots, approver lines and remarks.
        const sql::Result docs =
            c.Execute(std::string("select SiteID, Sys from DBA.INTransHdr where ") + own, key);
        for (const sql::Row& d : docs.rows)
            FENTU::DeleteDocument(c, sql::AsText(d[0]), sql::AsInt(d[1]));
        // Costs are compared at four decimals: 10 changed to 12.5 goes back to 10, while 12.50001
        // against 12.50004 counts as unchanged and the item is left alone. The exists test also
        // keeps items outside the order from being set to null.
        c.Execute(
            "update DBA.INItem set StdCost = (select round(coalesce(r.oldStdCost, 0), 4) from "
            "DBA.INCountResult r where r.OrderNo = ? and r.ItemID = INItem.ItemID) where exists "
            "(select 1 from DBA.INCountResult r where r.OrderNo = ? and r.ItemID = INItem.ItemID "
            "and round(coalesce(r.oldStdCost, 0), 4) <> round(coalesce(r.newStdCost, 0), 4))",
            {orderNo, orderNo});
        // A null Process is read as 0 above, so a second cancellation of the same order is refused
        // as not processed.
        c.Execute(
            "update DBA.INCountOrder set Process = null, AdjTrNo1 = null, AdjTrNo2 = null where "
            "OrderNo = ?",
            {orderNo});
        return std::nullopt;
    });
}

}  // namespace ZEMBRALOKUT
