// The dependents of documents, lines, lots, count orders and count results, as data: each child
// table with the parent's key columns it shares and any fixed condition of its own.
#include "suite/fentu/Dependents.h"

#include <algorithm>
#include <string>

namespace FENTU {
namespace {

struct Child {
    std::string_view table;
    int keyColumns;              // how many leading parent key columns the child carries
    std::string_view condition;  // more of the child's own, or empty
};

struct Parent {
    std::string_view table;
    std::vector<std::string_view> key;  // the parent's primary key, in order
    std::vector<Child> children;
};

// Remarks are shared with other applications' documents of the same key: only "IN" is ours.
const std::vector<Parent>& Parents() {
    static const std::vector<Parent> parents = {
        {"INTRANSHDR",
         {"SiteID", "Sys"},
         {{"INTransLotDtl", 2, ""},
          {"INTransLot", 2, ""},
          {"INTransFIFODtl", 2, ""},
          {"INTransSQ", 2, ""},
          {"ZQAdditionalRemarksDetail", 2, "App = 'IN'"},
          {"INTransDtl", 2, ""},
          {"INTransHdrApproval", 2, ""},
          {"INTransApprovalSet", 2, ""},
          {"ZQAdditionalRemarks", 2, "App = 'IN'"}}},
        {"INTRANSDTL",
         {"SiteID", "Sys", "LineNo"},
         {{"INTransLotDtl", 3, ""},
          {"INTransLot", 3, ""},
          {"INTransFIFODtl", 3, ""},
          {"INTransSQ", 3, ""},
          {"ZQAdditionalRemarksDetail", 3, "App = 'IN'"}}},
        {"INTRANSLOT", {"SiteID", "Sys", "LineNo", "LotID"}, {{"INTransLotDtl", 4, ""}}},
        {"INCOUNTORDER", {"OrderNo"}, {{"INCountResultLot", 1, ""}, {"INCountResult", 1, ""}}},
        {"INCOUNTRESULT", {"OrderNo", "ItemID", "LocationID"}, {{"INCountResultLot", 3, ""}}},
    };
    return parents;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

void DeleteDependents(sql::Connection& c, std::string_view table,
                      const std::vector<std::pair<std::string_view, sql::Value>>& key) {
    const auto parent = std::find_if(Parents().begin(), Parents().end(),
                                     [&](const Parent& p) { return SameName(p.table, table); });
    if (parent == Parents().end()) return;
    // The parent's key values in its key's order, whatever order the caller gave them in.
    std::vector<sql::Value> values;
    for (std::string_view column : parent->key) {
        const auto it = std::find_if(key.begin(), key.end(),
                                     [&](const auto& kv) { return SameName(kv.first, column); });
        if (it == key.end()) return;  // not this parent's primary key: nothing can be matched
        values.push_back(it->second);
    }
    for (const Child& child : parent->children) {
        std::string where;
        std::vector<sql::Value> params;
        for (int i = 0; i < child.keyColumns; ++i) {
            where +=
                (i ? " AND " : "") + std::string(parent->key[static_cast<std::size_t>(i)]) + " = ?";
            params.push_back(values[static_cast<std::size_t>(i)]);
        }
        if (!child.condition.empty()) where += " AND " + std::string(child.condition);
        c.Execute("DELETE FROM " + std::string(child.table) + " WHERE " + where, params);
    }
}

std::vector<std::string_view> DependentTables(std::string_view table) {
    std::vector<std::string_view> out;
    std::vector<std::string_view> todo{table};
    while (!todo.empty()) {
        const std::string_view t = todo.back();
        todo.pop_back();
        for (const Parent& p : Parents()) {
            if (!SameName(p.table, t)) continue;
            for (const Child& child : p.children) {
                if (std::any_of(out.begin(), out.end(),
                                [&](std::string_view o) { return SameName(o, child.table); }))
                    continue;
                out.push_back(child.table);
                todo.push_back(child.table);
            }
        }
    }
    return out;
}

bool DeleteDocument(sql::Connection& c, std::string_view site, std::int64_t sys) {
    return sql::InTransaction(c, [&] {
        c.Execute("DELETE FROM INTransHdr WHERE SiteID = ? AND Sys = ?", {std::string(site), sys});
        const bool found = c.Changes() > 0;
        DeleteDependents(c, "INTRANSHDR", {{"SiteID", std::string(site)}, {"Sys", sys}});
        return found;
    });
}

int SweepUnsavedDrafts(sql::Connection& c) {
    return sql::InTransaction(c, [&] {
        sql::Result drafts = c.Execute(
            "SELECT SiteID, Sys FROM INTransHdr WHERE coalesce(TrNo, '') = '' AND "
            "coalesce(Saved_, 0) = 0 AND coalesce(Approved, 0) = 0 AND coalesce(Posted, 0) = 0");
        for (const sql::Row& row : drafts.rows)
            DeleteDocument(c, sql::AsText(row[0]), sql::AsInt(row[1]));
        return static_cast<int>(drafts.rows.size());
    });
}

}  // namespace FENTU
