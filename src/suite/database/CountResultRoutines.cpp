// Count-result routines: the lot rows of one count result and a count result's counts taken
// from its lots. Each runs in one transaction and shows nothing; balances, unit conversion and
// the processing of an order are the stocktake routines'.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "suite/database/Routines.h"

namespace database {
namespace {

std::string TextArg(std::string_view routine, std::span<const sql::Value> values, std::size_t i) {
    if (i >= values.size() || sql::IsNull(values[i]))
        throw sql::SqlError(std::string(routine) + ": argument " + std::to_string(i + 1) +
                            " is missing");
    return std::string(values::ClipRight(sql::AsText(values[i])));
}

void ExpectArgs(std::string_view routine, std::span<const sql::Value> values, std::size_t n) {
    if (values.size() != n)
        throw sql::SqlError(std::string(routine) + " takes " + std::to_string(n) + " arguments, " +
                            std::to_string(values.size()) + " given");
}

// The count result's counts are its lots' totals and its discrepancies follow; a result without
// lot rows keeps what was typed for it.
void TotalFromLots(sql::Connection& c, const std::string& order, const std::string& item,
                   const std::string& location) {
    c.Execute(
        "update DBA.INCountResult set "
        "CountQty = round((select coalesce(sum(l.CountQty), 0) from DBA.INCountResultLot l "
        "where l.OrderNo = INCountResult.OrderNo and l.ItemID = INCountResult.ItemID "
        "and l.LocationID = INCountResult.LocationID), 4), "
        "CountQty2 = round((select coalesce(sum(l.CountQty2), 0) from DBA.INCountResultLot l "
        "where l.OrderNo = INCountResult.OrderNo and l.ItemID = INCountResult.ItemID "
        "and l.LocationID = INCountResult.LocationID), 4) "
        "where OrderNo = ? and ItemID = ? and LocationID = ? and exists (select 1 from "
        "DBA.INCountResultLot l where l.OrderNo = INCountResult.OrderNo and l.ItemID = "
        "INCountResult.ItemID and l.LocationID = INCountResult.LocationID)",
        {order, item, location});
    c.Execute(
        "update DBA.INCountResult set DiscreQty = round(coalesce(CountQty, 0) - "
        "coalesce(BalanceQty, 0), 4), DiscreQty2 = round(coalesce(CountQty2, 0) - "
        "coalesce(BalanceQty2, 0), 4) where OrderNo = ? and ItemID = ? and LocationID = ?",
        {order, item, location});
}

void RefuseProcessed(sql::Connection& c, std::string_view routine, const std::string& order) {
    const sql::Value process =
        c.Scalar("select coalesce(Process, 0) from DBA.INCountOrder where OrderNo = ?", {order});
    if (sql::IsNull(process))
        throw sql::SqlError(std::string(routine) + ": count order " + order + " does not exist");
    if (sql::AsInt(process) == 1)
        throw sql::SqlError(std::string(routine) + ": count order " + order + " is processed");
}

// Insert_INCountResultLot(order, item, location): the lots that the location holds of the item
// in the order's period, with their book balance, as lot rows (ManualLot_ 0) of the count
// result; lots it holds already are left alone. The result's counts then follow its lots.
void Insert_INCountResultLot(sql::Connection& c, std::span<const sql::Value> values) {
    constexpr std::string_view kName = "Insert_INCountResultLot";
    ExpectArgs(kName, values, 3);
    const std::string order = TextArg(kName, values, 0), item = TextArg(kName, values, 1),
                      location = TextArg(kName, values, 2);
    sql::InTransaction(c, [&] {
        RefuseProcessed(c, kName, order);
        if (sql::IsNull(c.Scalar("select 1 from DBA.INCountResult where OrderNo = ? and "
                                 "ItemID = ? and LocationID = ?",
                                 {order, item, location})))
            throw sql::SqlError(std::string(kName) + ": no count result for order " + order +
                                ", item " + item + " and location " + location);
        c.Execute(
            "insert into DBA.INCountResultLot (OrderNo, ItemID, LocationID, LotID, Expired, "
            "UniqueID1, UniqueID2, ManualRef, BalanceQty, CountQty, DiscreQty, ManualLot_, "
            "CountQty2) "
            "select ?, m.ItemID, m.LocationID, m.LotID, m.Expired, m.UniqueID1, m.UniqueID2, "
            "m.ManualRef, round(coalesce(v.Qty, 0), 4), 0, round(-coalesce(v.Qty, 0), 4), 0, 0 "
            "from DBA.INLot m join DBA.INCountOrder o on o.OrderNo = ? "
            "left join DBA.VINLOT v on v.ItemID = m.ItemID and v.PeriodID = m.PeriodID "
            "and v.LocationID = m.LocationID and v.LotID = m.LotID "
            "where m.ItemID = ? and m.LocationID = ? and m.PeriodID = o.PeriodID "
            "and round(coalesce(v.Qty, 0), 4) <> 0 and not exists (select 1 from "
            "DBA.INCountResultLot l where l.OrderNo = ? and l.ItemID = m.ItemID and "
            "l.LocationID = m.LocationID and l.LotID = m.LotID)",
            {order, order, item, location, order});
        TotalFromLots(c, order, item, location);
    });
}

// IN_CountResult_LotTotal(order, item, location): after a lot row changed.
void IN_CountResult_LotTotal(sql::Connection& c, std::span<const sql::Value> values) {
    constexpr std::string_view kName = "IN_CountResult_LotTotal";
    ExpectArgs(kName, values, 3);
    const std::string order = TextArg(kName, values, 0), item = TextArg(kName, values, 1),
                      location = TextArg(kName, values, 2);
    sql::InTransaction(c, [&] { TotalFromLots(c, order, item, location); });
}

}  // namespace

void RegisterCountResultRoutines(sql::Connection& conn) {
    conn.RegisterProcedure("Insert_INCountResultLot", &Insert_INCountResultLot);
    conn.RegisterProcedure("IN_CountResult_LotTotal", &IN_CountResult_LotTotal);
}

}  // namespace database
