// The SELECTs behind the described views: which real tables each view joins and aggregates. The
// views' columns and their order come from the descriptions; running the DDL is Schema.cpp's.
#pragma once

#include <string>
#include <string_view>

namespace database {

// Kinds of sales-side documents (`PSTRANSHDR` `TransCode`) that the views tell apart.
inline constexpr int kSalesQuotation = 31;
inline constexpr int kSalesOrder = 32;
inline constexpr int kPurchaseOrder = 41;

// True when the database layer defines a SELECT for this declared view name.
bool HasViewDefinition(std::string_view declaredName);

// "CREATE VIEW <sqlName> (<description's columns in order>) AS SELECT ..." for a described view.
// Throws std::invalid_argument for a name that is not a described view or has no definition; a
// described column that the definition does not produce makes the statement fail when it runs.
std::string ViewSql(std::string_view declaredName);

}  // namespace database
