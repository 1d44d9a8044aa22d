// Lookups over table descriptions (fields and keys by name) and the consistency check that every
// description passes. Building descriptions is Record.h's; DDL is Ddl.cpp's.
#include "platform/data/Description.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/values/Text.h"

namespace data {
namespace {

// Names in SQL and in record expressions are case-insensitive, so lookups are too.
bool SameName(std::string_view a, std::string_view b) {
    // The size test comes first because this form of std::equal reads b for as many characters as
    // a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, so each char passes
               // through unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) { return values::TrimBlanks(s); }

}  // namespace

// The names are views into `columns`, not copies, so they are good only while that text lives.
// "SiteID,Sys" gives "SiteID", then "Sys"; an empty text gives no names, and a comma at the very
// end adds none.
std::vector<std::string_view> KeyDesc::Columns() const {
    std::vector<std::string_view> out;
    std::string_view rest = columns;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        // Without a further comma, npos makes substr take the whole rest as the last name.
        out.push_back(Trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<int> TableDesc::FieldIndex(std::string_view fieldName) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (SameName(fields[i].name, fieldName)) return static_cast<int>(i);
    return std::nullopt;
}

const KeyDesc* TableDesc::Key(std::string_view keyName) const {
    for (const auto& k : keys)
        if (SameName(k.name, keyName)) return &k;
    return nullptr;
}

// The order of the keys decides: a unique key placed before the current first one becomes the
// primary key in the DDL. Null when no key is unique.
const KeyDesc* TableDesc::PrimaryKey() const {
    for (const auto& k : keys)
        if (k.unique) return &k;
    return nullptr;
}

std::vector<std::string> Problems(const TableDesc& t) {
    std::vector<std::string> out;
    std::string table(t.name);
    if (t.name.empty() || t.sqlName.empty() || t.prefix.empty())
        out.push_back(table + ": name, name in SQL and prefix are required");
    if (t.fields.empty()) out.push_back(table + ": no fields");
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const auto& f = t.fields[i];
        // Looking only at earlier fields reports each clashing pair once and never compares a
        // field with itself.
        for (std::size_t j = 0; j < i; ++j)
            if (SameName(t.fields[j].name, f.name))
                out.push_back(table + ": field " + std::string(f.name) + " declared twice");
        bool text = f.kind == Kind::CSTRING || f.kind == Kind::STRING;
        if (text && f.size < 1) out.push_back(table + "." + std::string(f.name) + ": no width");
        // b bytes hold 2b-1 digits, so DECIMAL(10,4) has 19, of which 15 are whole. A larger scale
        // than digits would give the DDL's range check a negative count of whole digits.
        if (f.kind == Kind::DECIMAL && (f.size < 1 || f.size > 16 || f.scale > f.size * 2 - 1))
            out.push_back(table + "." + std::string(f.name) + ": impossible DECIMAL");
    }
    for (std::size_t i = 0; i < t.keys.size(); ++i) {
        const auto& k = t.keys[i];
        std::string key = table + " key " + std::string(k.name);
        for (std::size_t j = 0; j < i; ++j)
            if (SameName(t.keys[j].name, k.name)) out.push_back(key + " declared twice");
        auto cols = k.Columns();
        if (cols.empty()) out.push_back(key + ": no columns");
        // An empty name between two commas matches no named field and is reported here too.
        for (auto c : cols)
            if (!t.FieldIndex(c)) out.push_back(key + ": no column " + std::string(c));
    }
    return out;
}

}  // namespace data
