// Fixture rows: the schema on a fresh connection, and shortcuts that put the defaults a case
// seldom cares about under the columns it names. Row writing itself is Rows.cpp's.
#include "suite/database/Fixture.h"

#include <cassert>

#include "platform/sql/ScratchDatabase.h"
#include "suite/database/Schema.h"
#include "suite/tables/DocumentTables.h"

namespace database {
namespace {
using tables::kIssuedComponent;
using tables::kProduction;

// An explicit owning copy: std::string does not convert implicitly from a string_view.
std::string Text(std::string_view s) { return std::string(s); }

}  // namespace

// A fresh database of the test run's backend (an SQLite memory database unless ZK_TEST_DB names a
// server).
Fixture::Fixture() : conn_(sql::OpenScratch()) { CreateSchema(*conn_); }

// The schema step runs on whatever the address opens. Should it throw, the already constructed
// conn_ closes with the failed fixture.
Fixture::Fixture(const std::string& path) : conn_(sql::Open(path)) { CreateSchema(*conn_); }

sql::Connection& Fixture::Conn() {
    // Release leaves conn_ null, and every helper reaches the database through here, so a late
    // call stops at this assertion where asserts are compiled in.
    assert(conn_ && "fixture used after Release");
    return *conn_;
}

std::unique_ptr<sql::Connection> Fixture::Release() { return std::move(conn_); }

// The one path by which the shortcuts write. The row goes in at once, so chained calls insert in
// the order written, and no transaction is opened here to group them.
Fixture& Fixture::Insert(std::string_view table, const Columns& values) {
    detail::InsertRow(Conn(), table, values);
    return *this;
}

Fixture& Fixture::Site(std::string_view siteID, std::string_view entityID) {
    // Sites may share an entity: Site("S1").Site("S2") writes E1 once, then warehouses S1 and S2.
    // The warehouse insert has no such test.
    if (sql::IsNull(Conn().Scalar("SELECT 1 FROM ZQEntity WHERE EntityID = ?", {Text(entityID)})))
        Insert("ZQENTITY", {{"EntityID", Text(entityID)}, {"Description", Text(entityID)}});
    return Warehouse(siteID, siteID, entityID);
}

Fixture& Fixture::Warehouse(std::string_view id, std::string_view siteID, std::string_view entityID,
                            const Columns& more) {
    return Insert("INWAREHOUSE", detail::Merge({{"ID", Text(id)},
                                                {"Description", Text(id)},
                                                {"SiteID", Text(siteID)},
                                                {"EntityID", Text(entityID)}},
                                               more));
}

// Period(202401) is described as "Period 202401" and has INStatus 0.
Fixture& Fixture::Period(std::int32_t periodID, std::int16_t inStatus, const Columns& more) {
    return Insert("ZQPERIOD", detail::Merge({{"PeriodID", std::int64_t{periodID}},
                                             {"Description", "Period " + std::to_string(periodID)},
                                             {"INStatus", std::int64_t{inStatus}}},
                                            more));
}

Fixture& Fixture::UnitSet(std::string_view unitSetID,
                          const std::vector<std::pair<std::string_view, std::string_view>>& units) {
    Insert("INUNITSET", {{"UnitSetID", Text(unitSetID)}, {"Description", Text(unitSetID)}});
    std::int64_t no = 0;
    // Numbers start at 1 in list order, and factors are parsed from text to stay exact decimals.
    // {"PCS", "1"}, {"BOX", "12"} become No_ 1 and 2, and the routines' Convert then turns 24 PCS
    // into 24 x 1 / 12 = 2 BOX.
    for (const auto& [unit, factor] : units)
        Insert("INUNITSETDTL", {{"UnitSetID", Text(unitSetID)},
                                {"No_", ++no},
                                {"UnitID", Text(unit)},
                                {"Factor", values::Decimal::Parse(factor)}});
    return *this;
}

// Does not create unit set PCS: a case that converts to another unit calls UnitSet too. ItemType 1
// keeps the item off the service path (3). Prices stay 0, so a case about issued value passes
// Purchase_Price.
Fixture& Fixture::Item(std::string_view itemID, const Columns& more) {
    return Insert("INITEM", detail::Merge({{"ItemID", Text(itemID)},
                                           {"Description", Text(itemID)},
                                           {"UnitSetID", "PCS"},
                                           {"Inventory_Unit", "PCS"},
                                           {"ItemType", std::int64_t{1}},
                                           {"ItemGroupID", std::int64_t{1}},
                                           {"ValueMtd", "FIFO"}},
                                          more));
}

// UseLot_ and AllowMinus_ stay 0 unless `more` sets them, so received products draw no lot here.
Fixture& Fixture::Location(std::string_view locationID, std::string_view warehouseID,
                           const Columns& more) {
    return Insert("INLOCATION", detail::Merge({{"LocationID", Text(locationID)},
                                               {"WarehouseID", Text(warehouseID)},
                                               {"Description", Text(locationID)}},
                                              more));
}

// Stock counts only for this exact item, location and period. With endQty "5", IN_IC_Download_CS
// copies a component line of 5 whole, but one of 6 with quantity 0.
Fixture& Fixture::Balance(std::string_view itemID, std::string_view locationID,
                          std::int32_t periodID, std::string_view endQty) {
    return Insert("INITEMBALANCE", {{"ItemID", Text(itemID)},
                                    {"LocationID", Text(locationID)},
                                    {"PeriodID", std::int64_t{periodID}},
                                    {"EndQty", values::Decimal::Parse(endQty)}});
}

// Approved, Void_ and ManualCalc_ stay 0, so OpenDocument accepts the document and calculation is
// automatic. EntityID, TrNo and PeriodID stay empty too: journal cases pass the first two, stock
// cases the period their Balance uses.
Fixture& Fixture::Header(std::string_view siteID, std::int32_t sys, const Columns& more) {
    return Insert("INTRANSHDR", detail::Merge({{"SiteID", Text(siteID)},
                                               {"Sys", std::int64_t{sys}},
                                               {"TransCode", std::int64_t{kProduction}},
                                               {"EntryStatus", "N"},
                                               {"ConvertType", std::int64_t{1}},
                                               {"Saved_", std::int64_t{1}}},
                                              more));
}

// Writes the row directly, without the checks, conversion and valuation of INProd_InsertDtl. QT
// and QTY are not derived from each other, so a case gives both; a product line overrides
// TransCode.
Fixture& Fixture::Line(std::string_view siteID, std::int32_t sys, std::int32_t lineNo,
                       std::string_view itemID, const Columns& more) {
    return Insert("INTRANSDTL", detail::Merge({{"SiteID", Text(siteID)},
                                               {"Sys", std::int64_t{sys}},
                                               {"LineNo", std::int64_t{lineNo}},
                                               {"TransCode", std::int64_t{kIssuedComponent}},
                                               {"ItemID", Text(itemID)}},
                                              more));
}

}  // namespace database
