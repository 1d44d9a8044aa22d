// Translation of the module's SQL Anywhere statement forms into a backend's SQL: owner prefixes,
// if/then/else/endif, select first/top, isnull, current date, procedure calls and batches. What
// differs between backends is one Dialect subclass each; running the result is the backend's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sql {

// The few texts that differ between backends.
class Dialect {
  public:
    virtual ~Dialect() = default;
    virtual std::string_view Name() const = 0;
    // The server's local date as 'YYYY-MM-DD', timestamp as 'YYYY-MM-DD HH:MM:SS', time as
    // 'HH:MM:SS'; each a complete parenthesised expression.
    virtual std::string CurrentDate() const = 0;
    virtual std::string CurrentTimestamp() const = 0;
    virtual std::string CurrentTime() const = 0;
    // Row limit put at the end of a query block; offset 0 means none.
    virtual std::string Limit(std::string_view count, std::string_view offset) const = 0;
    // The n-th (from 1) '?' of a statement as the backend marks parameters.
    virtual std::string Parameter(std::size_t n) const {
        (void)n;
        return "?";
    }
    // A name in double quotes ("TrNo", with its quotes) as the backend must see it to mean the
    // same object as the unquoted name.
    virtual std::string QuotedName(std::string_view quoted) const { return std::string(quoted); }
    // Whether a subquery in FROM must carry a name ("from (select ...) as x").
    virtual bool NamesSubqueries() const { return false; }
    // The aggregate that joins texts with a separator (SQL Anywhere's list()), or empty where
    // the backend spells it list() or group_concat() itself.
    virtual std::string_view TextAggregate() const { return {}; }
};

const Dialect& SqliteDialect();
const Dialect& PostgresDialect();

// One statement of a translated text. A procedure call keeps its argument expressions as
// "SELECT <args>" so the backend evaluates them with the bound parameters (empty: no arguments).
struct TranslatedStatement {
    std::string sql;
    std::string procedure;       // set for "call"/"NoResultCall": the name without owner
    std::size_t paramCount = 0;  // '?' markers, taken in order from the caller's values
};

struct TranslatedText {
    std::vector<TranslatedStatement> statements;
    // Several statements, or one closed by "commit;": they run in one transaction.
    bool batch = false;
};

// Throws SqlError for a malformed form (unterminated string, stray transaction control, a call
// without a name).
TranslatedText Translate(std::string_view text, const Dialect& dialect);

}  // namespace sql
