// Test fixtures: a fresh database with the whole schema and no rows, and helpers that insert
// exactly the rows a case names. Columns a case leaves out get the column's empty value. Demo
// data for the host is Demo.h's, not this file's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sql/Connection.h"
#include "suite/database/Rows.h"

namespace database {

class Fixture {
  public:
    // A fresh database of the test run's backend (or the database at the address) with
    // CreateSchema run on it.
    Fixture();
    explicit Fixture(const std::string& path);

    sql::Connection& Conn();
    // Hands the connection over (to FENTU::UseConnection, say); the fixture is unusable after.
    std::unique_ptr<sql::Connection> Release();

    // One row of a described table: the named columns as given, every other column its empty
    // value ('' for texts, 0 for numbers, null for dates and times). Throws
    // std::invalid_argument for an unknown table, a view, or a column the table does not have.
    Fixture& Insert(std::string_view table, const Columns& values = {});

    // Shortcuts with defaults for the columns cases seldom care about; `more` overrides them.
    // Site: the entity (once) and a warehouse whose ID is the site's, for Location to name.
    Fixture& Site(std::string_view siteID, std::string_view entityID = "E1");
    Fixture& Warehouse(std::string_view id, std::string_view siteID, std::string_view entityID,
                       const Columns& more = {});
    Fixture& Period(std::int32_t periodID, std::int16_t inStatus = 0, const Columns& more = {});
    // A unit set with its units in order; factor = how many of the first unit one unit holds.
    Fixture& UnitSet(std::string_view unitSetID,
                     const std::vector<std::pair<std::string_view, std::string_view>>& units);
    // A stock item in unit set "PCS" counted in PCS, valued FIFO, group 1.
    Fixture& Item(std::string_view itemID, const Columns& more = {});
    Fixture& Location(std::string_view locationID, std::string_view warehouseID,
                      const Columns& more = {});
    Fixture& Balance(std::string_view itemID, std::string_view locationID, std::int32_t periodID,
                     std::string_view endQty);
    // A document header of TransCode 7 (item conversion), entered and saved.
    Fixture& Header(std::string_view siteID, std::int32_t sys, const Columns& more = {});
    // A component line (TransCode 8) of the document.
    Fixture& Line(std::string_view siteID, std::int32_t sys, std::int32_t lineNo,
                  std::string_view itemID, const Columns& more = {});

  private:
    std::unique_ptr<sql::Connection> conn_;
};

}  // namespace database
