// A query's rows as one text for a test's expectation, joined here rather than in SQL, where
// each backend writes a number's text in its own way (10 or 10.0000).
#pragma once

#include <string>

#include "platform/sql/Connection.h"

namespace testing_db {

inline std::string Joined(sql::Connection& c, const std::string& query,
                          const char* columnSeparator = ":", const char* rowSeparator = " ") {
    const sql::Result result = c.Execute(query);
    std::string out;
    for (const sql::Row& row : result.rows) {
        if (&row != &result.rows.front()) out += rowSeparator;
        for (std::size_t i = 0; i < row.size(); ++i)
            out += (i ? columnSeparator : "") + sql::AsText(row[i]);
    }
    return out;
}

}  // namespace testing_db
