// Descriptions of tables and views: name in SQL, record prefix, fields with type and width, keys.
// One description per table is the single source of its record struct, row binding and DDL.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data {

enum class Kind { CSTRING, STRING, LONG, SHORT, BYTE, REAL, DATE, TIME, DECIMAL };

struct FieldDesc {
    std::string_view name;  // column name as the documents spell it ("TrNo")
    Kind kind;
    int size;   // CSTRING(n)/STRING(n): n; DECIMAL(b,s): b; otherwise 0
    int scale;  // DECIMAL(b,s): s; otherwise 0
};

struct KeyDesc {
    std::string_view name;  // "KEY1"
    bool unique;
    std::string_view columns;  // "SiteID,Sys"
    std::vector<std::string_view> Columns() const;
};

struct TableDesc {
    std::string_view name;     // declared name, upper case ("INTRANSHDR")
    std::string_view sqlName;  // name in SQL text ("INTransHdr")
    std::string_view prefix;   // record prefix ("INT4")
    bool isView;
    // A second buffer over another table's rows (COSTSIMULATION over INTRANSHDR): no DDL of its
    // own.
    std::string_view aliasOf;
    std::span<const FieldDesc> fields;
    std::span<const KeyDesc> keys;

    std::optional<int> FieldIndex(std::string_view name) const;  // case-insensitive
    const KeyDesc* Key(std::string_view name) const;             // case-insensitive
    // The first unique key: the row's identity for fetch, update and delete.
    const KeyDesc* PrimaryKey() const;
};

// What is wrong with a description: fields declared twice, keys naming missing columns, texts
// without width, impossible decimals. Empty for a sound description; tests run it on every table.
std::vector<std::string> Problems(const TableDesc& table);

}  // namespace data
