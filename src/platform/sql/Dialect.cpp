// Translation of the module's SQL Anywhere forms over one tokenizer that knows '...' strings,
// "..." identifiers and comments, so a keyword inside a text value is never rewritten. Forms are
// rewritten token by token; nothing here evaluates SQL or touches a database.
#include "platform/sql/Dialect.h"

#include <algorithm>
#include <cctype>

#include "platform/sql/Connection.h"

namespace sql {
namespace {

// Turns a text of one or more statements into the SQL a backend accepts. Translate cuts the text
// into tokens, splits them at semicolons, takes a closing commit as the mark of a batch and
// translates each statement on its own. The rewriting passes work in place on token positions:
// they blank a token or change its text but do not erase it. Render then joins the tokens and
// numbers the placeholders in the order they stand, so a pass must not move or drop one. The
// Dialect passed along supplies the spellings in which the backends differ.
enum class Kind { Space, Word, Quoted, String, Number, Param, Punct };

// One piece of the statement. Quoted and String tokens keep their quotes in the text, so tokens
// that no rewrite touches come out of Render as they went in, apart from what the dialect does to
// quoted names and placeholders.
struct Token {
    Kind kind;
    std::string text;
    std::string before;  // text inserted ahead of this token by a rewrite
};

using Tokens = std::vector<Token>;
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Bytes from 0x80 up count as letters, which keeps a name with UTF-8 characters in one token.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return IsWordStart(c) || std::isdigit(c) || c == '$'; }

bool EqualsCi(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads a quoted run starting at text[i] (the opening quote); a doubled quote stays inside.
std::size_t QuotedEnd(std::string_view text, std::size_t i, const char* what) {
    // Returns the position just past the closing quote. For 'a''b' at 0 the quote at 2 is followed
    // by another, so both are skipped, and the quote at 5 ends the run: the answer is 6.
    char q = text[i];
    for (std::size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] != q) continue;
        if (j + 1 < text.size() && text[j + 1] == q) {
            ++j;
            continue;
        }
        return j + 1;
    }
    throw SqlError(std::string("Unterminated ") + what + " in statement");
}

Tokens Tokenize(std::string_view text) {
    Tokens out;
    std::size_t i = 0;
    // Takes the text from i up to end and moves i there. The comment branches put in a blank
    // instead of the source text, so they have to move i themselves.
    auto push = [&](Kind k, std::size_t end) {
        out.push_back({k, std::string(text.substr(i, end - i)), {}});
        i = end;
    };
    while (i < text.size()) {
        unsigned char c = text[i];
        std::size_t j = i + 1;
        if (std::isspace(c)) {
            while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
            push(Kind::Space, j);
        } else if ((c == '-' && text.substr(i, 2) == "--") ||
                   (c == '/' && text.substr(i, 2) == "//")) {
            // Line comments (the second form is the module's) become a blank.
            j = text.find('\n', i);
            // A comment on the last line may end without a line break. It must not reach the
            // output: a LIMIT appended to the statement's end would become part of the comment.
            j = j == std::string_view::npos ? text.size() : j;
            out.push_back({Kind::Space, " ", {}});
            i = j;
        } else if (c == '/' && text.substr(i, 2) == "/*") {
            j = text.find("*/", i + 2);
            if (j == std::string_view::npos) throw SqlError("Unterminated comment in statement");
            out.push_back({Kind::Space, " ", {}});
            i = j + 2;
        } else if (c == '\'') {
            push(Kind::String, QuotedEnd(text, i, "string"));
        } else if (c == '"') {
            push(Kind::Quoted, QuotedEnd(text, i, "quoted name"));
        } else if (IsWordStart(c)) {
            while (j < text.size() && IsWordChar(text[j])) ++j;
            push(Kind::Word, j);
        } else if (std::isdigit(c) || (c == '.' && j < text.size() &&
                                       std::isdigit(static_cast<unsigned char>(text[j])))) {
            // The point is swallowed with the digits, so "1.5" is one Number token and its point
            // is never taken for the one between an owner and a name.
            while (j < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.'))
                ++j;
            if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
                // The exponent is accepted only when a digit follows, with or without a sign:
                // "1e-3" is one token, while in "1e-x" the number ends before the minus.
                if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) j = k;
            }
            while (j < text.size() && IsWordChar(text[j])) ++j;
            push(Kind::Number, j);
        } else if (c == '?') {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // Render numbers placeholders by position, so a number written by the caller, as in
            // "?2", would be lost.
            if (j != i + 1) throw SqlError("Numbered parameters are not supported; use '?'");
            push(Kind::Param, j);
        } else {
            static constexpr std::string_view pairs[] = {"||", "<=", ">=", "<>",
                                                         "!=", "==", "<<", ">>"};
            std::string_view two = text.substr(i, 2);
            bool isPair = std::find(std::begin(pairs), std::end(pairs), two) != std::end(pairs);
            // A pair of characters is kept as one token; anything else goes in one byte at a time.
            push(Kind::Punct, isPair ? i + 2 : j);
        }
    }
    return out;
}

bool IsWord(const Token& t, std::string_view w) {
    return t.kind == Kind::Word && EqualsCi(t.text, w);
}
bool IsPunct(const Token& t, std::string_view p) { return t.kind == Kind::Punct && t.text == p; }

// The token stays in the list as an empty blank. Erasing it would shift the positions that the
// rewriting passes hold while they work.
void Blank(Token& t) {
    t.kind = Kind::Space;
    t.text.clear();
}

std::size_t NextSolid(const Tokens& toks, std::size_t i) {
    for (std::size_t j = i + 1; j < toks.size(); ++j)
        if (toks[j].kind != Kind::Space) return j;
    // No further token that matters; callers must test for this before they use the answer as an
    // index.
    return npos;
}

// Adding 1 to npos wraps around to 0, so the search starts at the very first token.
std::size_t FirstSolid(const Tokens& toks) { return NextSolid(toks, npos); }

// Index of the ')' that closes the group which is open at position i, or toks.size().
std::size_t GroupEnd(const Tokens& toks, std::size_t i) {
    // The search starts inside the group, after its "(", so the first ")" at depth 0 is the one
    // wanted. Brackets in strings and comments do not count, being no Punct tokens. An answer of
    // toks.size() means that no bracket closes: RewriteRowLimits reads that as the end of the
    // whole statement, the other callers as a group to leave alone or refuse.
    int depth = 0;
    for (std::size_t j = i; j < toks.size(); ++j) {
        if (IsPunct(toks[j], "(")) {
            ++depth;
        } else if (IsPunct(toks[j], ")")) {
            if (depth == 0) return j;
            --depth;
        }
    }
    return toks.size();
}

// A trigger body holds statements of its own: its semicolons end nothing until its END.
std::vector<Tokens> SplitStatements(Tokens toks) {
    std::vector<Tokens> out;
    Tokens current;
    bool trigger = false;
    int blocks = 0;
    auto flush = [&] {
        // Empty statements, as between ";;" or after the last semicolon, are dropped here. The
        // code behind relies on it: IsTransactionControl, IsCommit and TranslateStatement index
        // the first solid token without a check.
        if (FirstSolid(current) != npos) out.push_back(std::move(current));
        current.clear();
        trigger = false;
        blocks = 0;
    };
    for (Token& t : toks) {
        // Inside a trigger's blocks the semicolon falls through and is kept as part of the
        // statement.
        if (IsPunct(t, ";") && blocks == 0) {
            flush();
            continue;
        }
        if (t.kind == Kind::Word) {
            std::size_t first = FirstSolid(current);
            if (IsWord(t, "trigger") && first != npos && IsWord(current[first], "create"))
                trigger = true;
            // A case is counted along with begin because it closes with the same word. Without
            // that, the end of a "case ... end" in the body would bring blocks to 0 and the next
            // semicolon would cut the trigger in two. Outside a trigger nothing is counted, so a
            // plain "begin;" becomes a statement of its own, which Translate refuses.
            if (trigger && (IsWord(t, "begin") || IsWord(t, "case"))) ++blocks;
            if (trigger && IsWord(t, "end") && blocks > 0) --blocks;
        }
        current.push_back(std::move(t));
    }
    flush();
    return out;
}

bool IsTransactionControl(const Tokens& toks) {
    std::size_t f = FirstSolid(toks);
    for (std::string_view w : {"begin", "commit", "rollback", "savepoint", "release", "end"})
        if (IsWord(toks[f], w)) return true;
    return false;
}

// True for "commit", "commit work" and "commit transaction" with nothing behind them.
bool IsCommit(const Tokens& toks) {
    std::size_t f = FirstSolid(toks);
    if (!IsWord(toks[f], "commit")) return false;
    std::size_t n = NextSolid(toks, f);
    return n == npos || ((IsWord(toks[n], "work") || IsWord(toks[n], "transaction")) &&
                         NextSolid(toks, n) == npos);
}

bool IsOwner(const Token& t) {
    return IsWord(t, "dba") || (t.kind == Kind::Quoted && EqualsCi(t.text, "\"dba\""));
}

// DBA.Name and "DBA".Name: our database has no owners.
void StripOwners(Tokens& toks) {
    for (std::size_t i = 0; i + 2 < toks.size(); ++i) {
        // Owner, point and name must touch, with no blank between them, to be recognised.
        if (!IsOwner(toks[i]) || !IsPunct(toks[i + 1], ".")) continue;
        if (toks[i + 2].kind != Kind::Word && toks[i + 2].kind != Kind::Quoted) continue;
        // After another point dba is itself a member of something, as in x.dba.y, and stays.
        if (i > 0 && IsPunct(toks[i - 1], ".")) continue;
        Blank(toks[i]);
        Blank(toks[i + 1]);
    }
}

// if C then A [elseif D then B] [else E] endif -> CASE WHEN ... END. An "if" without its endif
// is not the expression (DDL's "if not exists") and stays.
void RewriteIfExpressions(Tokens& toks) {
    struct Open {
        std::size_t at;
        std::vector<std::size_t> elseifs;
    };
    // The ifs still waiting for their endif, innermost last, so that nested expressions close in
    // the right order.
    std::vector<Open> open;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        if (IsWord(toks[i], "if")) {
            open.push_back({i, {}});
        } else if (IsWord(toks[i], "elseif") && !open.empty()) {
            open.back().elseifs.push_back(i);
        } else if (IsWord(toks[i], "endif") && !open.empty()) {
            // Only the endif proves that the if was an expression, so the if and its elseifs are
            // rewritten now and not when they are met. "if a then 1 elseif b then 2 else 3 endif"
            // becomes "CASE WHEN a then 1 WHEN b then 2 else 3 END"; then and else serve both
            // forms.
            toks[open.back().at].text = "CASE WHEN";
            for (std::size_t e : open.back().elseifs) toks[e].text = "WHEN";
            toks[i].text = "END";
            open.pop_back();
        }
    }
}

// select first / select top N [start at M] -> LIMIT at the end of that query block.
void RewriteRowLimits(Tokens& toks, std::string& tail, const Dialect& dialect) {
    for (std::size_t i = 0; i < toks.size(); ++i) {
        if (!IsWord(toks[i], "select")) continue;
        std::size_t j = NextSolid(toks, i);
        if (j != npos && (IsWord(toks[j], "distinct") || IsWord(toks[j], "all")))
            j = NextSolid(toks, j);
        if (j == npos) continue;
        std::string count, offset = "0";
        if (IsWord(toks[j], "first")) {
            std::size_t k = NextSolid(toks, j);
            // "select first from t" reads a column named first.
            if (k == npos || IsWord(toks[k], "from") || IsPunct(toks[k], ",")) continue;
            count = "1";
            Blank(toks[j]);
        } else if (IsWord(toks[j], "top")) {
            std::size_t k = NextSolid(toks, j);
            if (k == npos || (toks[k].kind != Kind::Number && toks[k].kind != Kind::Param))
                continue;
            if (toks[k].kind == Kind::Param) continue;  // a bound count keeps its parameter order
            count = toks[k].text;
            Blank(toks[j]);
            Blank(toks[k]);
            std::size_t s = NextSolid(toks, k);
            std::size_t a = s == npos ? npos : NextSolid(toks, s);
            std::size_t m = a == npos ? npos : NextSolid(toks, a);
            if (s != npos && IsWord(toks[s], "start") && a != npos && IsWord(toks[a], "at") &&
                m != npos && toks[m].kind == Kind::Number) {
                // The start counts from 1 and the offset from 0: "top 10 start at 21" gives a
                // count of 10 and an offset of 20. A start of 0 is held at offset 0.
                offset = std::to_string(std::max(0LL, std::stoll(toks[m].text) - 1));
                Blank(toks[s]);
                Blank(toks[a]);
                Blank(toks[m]);
            }
        } else {
            continue;
        }
        std::string limit = " " + dialect.Limit(count, offset);
        // The limit belongs behind the block's where and order by. In a subquery that is ahead of
        // the bracket that closes it; at the top level it goes to tail, which Render appends last.
        std::size_t end = GroupEnd(toks, j);
        if (end == toks.size())
            tail += limit;
        else
            toks[end].before += limit + " ";
    }
}

// isnull(a,b), current date, today() and their kin.
void RewriteFunctions(Tokens& toks, const Dialect& dialect) {
    for (std::size_t i = 0; i < toks.size(); ++i) {
        Token& t = toks[i];
        if (t.kind != Kind::Word) continue;
        std::size_t n = NextSolid(toks, i);
        // A bracket must follow for isnull, today and now to be rewritten, so columns of those
        // names stay as they are.
        bool call = n != npos && IsPunct(toks[n], "(");
        if (IsWord(t, "isnull") && call) {
            t.text = "coalesce";
        } else if (IsWord(t, "current") && n != npos) {
            // The word after current decides; a column that is merely named current passes through
            // unchanged.
            if (IsWord(toks[n], "date"))
                t.text = dialect.CurrentDate();
            else if (IsWord(toks[n], "timestamp"))
                t.text = dialect.CurrentTimestamp();
            else if (IsWord(toks[n], "time"))
                t.text = dialect.CurrentTime();
            else
                continue;
            Blank(toks[n]);
        } else if (IsWord(t, "current_date")) {
            t.text = dialect.CurrentDate();
        } else if (IsWord(t, "current_timestamp")) {
            t.text = dialect.CurrentTimestamp();
        } else if (IsWord(t, "current_time")) {
            t.text = dialect.CurrentTime();
        } else if ((IsWord(t, "today") || IsWord(t, "now")) && call) {
            // today() and the server's own spelling today(*).
            std::size_t c = NextSolid(toks, n);
            std::size_t star = npos;
            if (c != npos && IsPunct(toks[c], "*")) {
                star = c;
                c = NextSolid(toks, c);
            }
            // A call with a real argument is not the form meant here and is left as it stands. The
            // brackets are blanked below because the dialect's text is complete without them.
            if (c == npos || !IsPunct(toks[c], ")")) continue;
            t.text = IsWord(t, "today") ? dialect.CurrentDate() : dialect.CurrentTimestamp();
            Blank(toks[n]);
            Blank(toks[c]);
            if (star != npos) Blank(toks[star]);
        }
    }
}

// "from (select ...)" without a name gets one where the backend wants it.
void NameSubqueries(Tokens& toks) {
    static constexpr std::string_view kFollowers[] = {
        "where",     "order",  "group",   "having", "limit", "union", "join",
        "left",      "right",  "inner",   "cross",  "on",    "full",  "except",
        "intersect", "window", "natural", "offset", "fetch", "for"};
    // Counted through the whole statement, so nested and neighbouring subqueries get different
    // names: zk_from1, zk_from2 and so on.
    int named = 0;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        if (!IsPunct(toks[i], "(")) continue;
        std::size_t before = npos;
        for (std::size_t j = i; j-- > 0;)
            if (toks[j].kind != Kind::Space) {
                before = j;
                break;
            }
        // Only a bracket straight after from or join opens a table; one in a condition such as "x
        // in (select ...)" takes no name.
        if (before == npos || !(IsWord(toks[before], "from") || IsWord(toks[before], "join")))
            continue;
        std::size_t inside = NextSolid(toks, i);
        if (inside == npos || !IsWord(toks[inside], "select")) continue;
        std::size_t close = GroupEnd(toks, i + 1);
        if (close == toks.size()) continue;
        std::size_t after = NextSolid(toks, close);
        // A bracket, comma or the statement's end after the group means that no name was given. A
        // word is a name unless it is one of kFollowers, which start the next clause: "(select
        // ...) t" is named, "(select ...) where" is not. A keyword left out of that list would be
        // taken for a name.
        bool unnamed = after == npos || toks[after].kind == Kind::Punct;
        if (!unnamed && toks[after].kind == Kind::Word)
            for (std::string_view w : kFollowers)
                if (IsWord(toks[after], w)) unnamed = true;
        if (unnamed) toks[close].text += " AS zk_from" + std::to_string(++named);
    }
}

// list(x [, sep]) and group_concat(x [, sep]) -> the backend's aggregate over texts.
void RewriteTextAggregates(Tokens& toks, std::string_view aggregate) {
    for (std::size_t i = 0; i < toks.size(); ++i) {
        if (!(IsWord(toks[i], "list") || IsWord(toks[i], "group_concat"))) continue;
        std::size_t open = NextSolid(toks, i);
        if (open == npos || !IsPunct(toks[open], "(")) continue;
        std::size_t close = GroupEnd(toks, open + 1);
        if (close == toks.size()) continue;
        // The separator is the argument after the last comma at the call's own depth.
        std::size_t comma = npos;
        // Commas inside inner calls stand at a depth above 0 and are passed over, as in
        // list(substr(a, 1, 3), ';'), where only the one before ';' counts.
        int depth = 0;
        for (std::size_t j = open + 1; j < close; ++j) {
            if (IsPunct(toks[j], "(")) ++depth;
            if (IsPunct(toks[j], ")")) --depth;
            if (depth == 0 && IsPunct(toks[j], ",")) comma = j;
        }
        toks[i].text = std::string(aggregate);
        // The second bracket lets the cast cover the whole argument and not just its last operand:
        // list(a + b) becomes string_agg((a + b)::text, ','), and list(a, ';') becomes
        // string_agg((a)::text, ';'). The comma used without a separator is supplied because
        // string_agg requires one.
        toks[open].text = "((";
        if (comma == npos) {
            toks[close].text = ")::text, ',')";
        } else {
            toks[comma].text = ")::text,";
        }
    }
}

std::string Render(const Tokens& toks, const std::string& tail, const Dialect& dialect) {
    std::string out;
    // Starts anew for each statement, so the placeholders of every statement in a batch count from
    // 1.
    std::size_t param = 0;
    for (const Token& t : toks) {
        out += t.before;
        if (t.kind == Kind::Param)
            out += dialect.Parameter(++param);
        else if (t.kind == Kind::Quoted)
            out += dialect.QuotedName(t.text);
        else
            out += t.text;
    }
    out += tail;
    // Rewrites may leave blanks at the ends; the backend does not care, readers of logs do.
    std::size_t b = out.find_first_not_of(" \t\r\n");
    std::size_t e = out.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

std::size_t CountParams(const Tokens& toks) {
    return static_cast<std::size_t>(std::count_if(
        toks.begin(), toks.end(), [](const Token& t) { return t.kind == Kind::Param; }));
}

std::string RewriteExpressions(Tokens toks, const Dialect& dialect) {
    std::string tail;
    RewriteIfExpressions(toks);
    // Limits must be placed before NameSubqueries runs: that pass adds the name to the text of the
    // closing bracket, and GroupEnd would no longer recognise it.
    RewriteRowLimits(toks, tail, dialect);
    RewriteFunctions(toks, dialect);
    if (dialect.NamesSubqueries()) NameSubqueries(toks);
    if (!dialect.TextAggregate().empty()) RewriteTextAggregates(toks, dialect.TextAggregate());
    return Render(toks, tail, dialect);
}

std::string Unquoted(const Token& t) {
    if (t.kind != Kind::Quoted) return t.text;
    std::string out;
    // Leaves out the outer quotes and takes a doubled quote once: "a""b" gives a"b.
    for (std::size_t i = 1; i + 1 < t.text.size(); ++i) {
        out += t.text[i];
        if (t.text[i] == '"') ++i;
    }
    return out;
}

// "NoResultCall Name(args)" / "call Name(args)": the arguments become one SELECT of expressions.
TranslatedStatement TranslateCall(const Tokens& toks, std::size_t keyword, const Dialect& dialect) {
    std::size_t name = NextSolid(toks, keyword);
    if (name == npos || (toks[name].kind != Kind::Word && toks[name].kind != Kind::Quoted))
        throw SqlError("Procedure call without a procedure name");
    TranslatedStatement st;
    st.procedure = Unquoted(toks[name]);
    std::size_t open = NextSolid(toks, name);
    // A call without brackets is valid and has no arguments; sql stays empty, as it does for "()"
    // below.
    if (open == npos) return st;
    // Anything but a bracket after the name, a bracket left open, or text behind the closing one
    // makes the call malformed.
    std::size_t close = IsPunct(toks[open], "(") ? GroupEnd(toks, open + 1) : toks.size();
    if (close == toks.size() || NextSolid(toks, close) != npos)
        throw SqlError("Malformed call of procedure '" + st.procedure + "'");
    Tokens args(toks.begin() + open + 1, toks.begin() + close);
    if (FirstSolid(args) == npos) return st;
    // Counted before the arguments are moved into the rewrite. "call P(1, ?)" gives the procedure
    // P, one parameter and a SELECT of 1 and the placeholder.
    st.paramCount = CountParams(args);
    st.sql = "SELECT " + RewriteExpressions(std::move(args), dialect);
    return st;
}

TranslatedStatement TranslateStatement(Tokens toks, const Dialect& dialect) {
    // Owners go first, so that "call DBA.Post(1)" finds Post as the procedure's name and not DBA.
    StripOwners(toks);
    std::size_t first = FirstSolid(toks);
    if (IsWord(toks[first], "call") || IsWord(toks[first], "noresultcall"))
        return TranslateCall(toks, first, dialect);
    // The server reads "delete X where ..." with FROM left out; the backends do not.
    if (IsWord(toks[first], "delete")) {
        std::size_t n = NextSolid(toks, first);
        // Placed ahead of the table's token, so "delete t where ..." comes out as "delete FROM t
        // where ...".
        if (n != npos && !IsWord(toks[n], "from")) toks[n].before = "FROM ";
    }
    TranslatedStatement st;
    st.paramCount = CountParams(toks);
    st.sql = RewriteExpressions(std::move(toks), dialect);
    return st;
}

class Sqlite final : public Dialect {
  public:
    std::string_view Name() const override { return "sqlite"; }
    // SQLite's 'now' is UTC; without 'localtime' the day would change at the wrong hour.
    std::string CurrentDate() const override { return "(date('now','localtime'))"; }
    std::string CurrentTimestamp() const override { return "(datetime('now','localtime'))"; }
    std::string CurrentTime() const override { return "(time('now','localtime'))"; }
    std::string Limit(std::string_view count, std::string_view offset) const override {
        std::string s = "LIMIT " + std::string(count);
        // "0" is what RewriteRowLimits passes when no start was given, and needs no OFFSET.
        if (offset != "0") s += " OFFSET " + std::string(offset);
        return s;
    }
};

// PostgreSQL folds unquoted names to lower case and our tables are created so; a quoted name
// is folded the same way so that "TrNo" and TrNo stay one column, as on the other backends.
// Dates and times are typed columns, so the server's own values compare with them directly.
class Postgres final : public Dialect {
  public:
    std::string_view Name() const override { return "postgresql"; }
    std::string CurrentDate() const override { return "(CURRENT_DATE)"; }
    // The precision of 0 keeps whole seconds, as SQLite's datetime gives them.
    std::string CurrentTimestamp() const override { return "(LOCALTIMESTAMP(0))"; }
    std::string CurrentTime() const override { return "(LOCALTIME(0))"; }
    std::string Limit(std::string_view count, std::string_view offset) const override {
        std::string s = "LIMIT " + std::string(count);
        if (offset != "0") s += " OFFSET " + std::string(offset);
        return s;
    }
    std::string Parameter(std::size_t n) const override { return "$" + std::to_string(n); }
    bool NamesSubqueries() const override { return true; }
    std::string_view TextAggregate() const override { return "string_agg"; }
    // The quotes stay and only the name within is folded, so a reserved word still works as a
    // name.
    std::string QuotedName(std::string_view quoted) const override {
        std::string out(quoted);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
};

}  // namespace

const Dialect& SqliteDialect() {
    // Built on the first call and kept to the program's end, so the reference may be held.
    static const Sqlite dialect;
    return dialect;
}

const Dialect& PostgresDialect() {
    static const Postgres dialect;
    return dialect;
}

TranslatedText Translate(std::string_view text, const Dialect& dialect) {
    std::vector<Tokens> parts = SplitStatements(Tokenize(text));
    TranslatedText out;
    // The closing commit has to be taken off before the loop below, which refuses every
    // transaction word. "insert ...; commit;" thus becomes a batch of one statement, while a
    // commit in the middle is an error.
    if (!parts.empty() && IsCommit(parts.back())) {
        parts.pop_back();
        out.batch = true;
        if (parts.empty())
            throw SqlError("A commit ends a batch; transactions alone are the connection's");
    }
    // Several statements form a batch even without a closing commit.
    out.batch = out.batch || parts.size() > 1;
    for (Tokens& part : parts) {
        // The connection counts transaction levels; a statement that ends one behind its back
        // would commit a caller's half-done work.
        if (IsTransactionControl(part))
            throw SqlError("Transactions are begun and ended by the connection, not by statements");
        out.statements.push_back(TranslateStatement(std::move(part), dialect));
    }
    return out;
}

}  // namespace sql
