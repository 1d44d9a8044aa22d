// Refusing every check statement but one SELECT, and running it without a lasting effect.
#include "host/ReadOnlyCheck.h"

#include <cctype>
#include <stdexcept>

namespace host {

bool IsSingleSelect(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const std::string_view keyword = "select";
    if (s.size() - i < keyword.size()) return false;
    for (std::size_t k = 0; k < keyword.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[i + k])) != keyword[k]) return false;
    i += keyword.size();
    if (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
        return false;  // "selection", not "select"
    char quote = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;  // a doubled quote reopens at once
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            for (++i; i < s.size(); ++i)
                if (!std::isspace(static_cast<unsigned char>(s[i]))) return false;
            return true;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            return false;  // a comment could hide the rest of the line from this reading
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            return false;
        }
    }
    return quote == 0;
}

std::optional<std::string> ReadOnlyCheck(sql::Connection& conn, const std::string& statement) {
    if (!IsSingleSelect(statement))
        throw std::invalid_argument("check sql runs one SELECT statement and nothing else");
    std::string text = statement;
    while (!text.empty() &&
           (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
        text.pop_back();
    // Inside a transaction of the window's own the statement runs as it is: rolling back there
    // would undo the window's work. It is a SELECT either way.
    const bool own = !conn.InTransaction();
    if (own) conn.Begin();
    sql::Result r;
    try {
        r = conn.Execute(text);
    } catch (...) {
        if (own) conn.Rollback();
        throw;
    }
    if (own) conn.Rollback();
    if (r.rows.empty() || r.rows[0].empty()) return std::nullopt;
    return sql::AsText(r.rows[0][0]);
}

}  // namespace host
