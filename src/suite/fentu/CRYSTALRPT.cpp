// The report object's state, the report-definition parser, the safe resolution of report file
// names and the query run with bound parameters. The file format is described in CRYSTALRPT.h;
// the layout and the PDF are ZQ_CRPREVIEWPRINT.cpp's.
#include "suite/fentu/CRYSTALRPT.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/expr/Value.h"
#include "platform/values/Picture.h"
#include "platform/window/Display.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"

namespace FENTU {

// Turns a report definition file into rows ready for layout, one report object per thread.
// LoadReport finds the file under the report folder and has the parser split it into directives
// and then into columns, groups, totals and a query. LogOn only probes the thread's connection,
// and the Set...Parameter methods collect values by name. RunQuery needs both a successful load
// and a logon, in either order; it swaps each :Name for a '?' and binds the matching parameter.
// Failures inside the parser and the query travel as ReportError, while LoadReport and LogOn
// answer false and leave the reason in lastError_.
thread_local CRYSTALRPT CRYSTALREPORT;

namespace fs = std::filesystem;

namespace {

// A definition file larger than this is not a report definition.
constexpr std::uintmax_t kMaxDefinitionBytes = 1 << 20;
constexpr int kMaxColumnWidth = 200;

// An empty path in either of these means that no folder was set; ReportFolder and
// ReportOutputFolder then work out a default.
Global<fs::path> reportFolder;
Global<fs::path> outputFolder;

// The result views the caller's characters, so it must not outlive them. The casts to unsigned
// char matter: isspace is undefined for a negative char.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool SameName(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

// Empty parts are kept so that positions hold: "A||B" gives three parts with an empty middle one,
// and an empty value gives one empty part. A bar cannot be escaped.
std::vector<std::string> SplitBars(std::string_view value) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = value.find('|', start);
        // At the last part bar is npos and the length is far too large; substr cuts it to the end
        // of the value.
        parts.emplace_back(Trim(value.substr(start, bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return parts;
}

[[noreturn]] void Malformed(int line, const std::string& what) {
    throw ReportError(fmt::format("Line {} of the report definition: {}", line, what));
}

void CheckPicture(int line, const std::string& picture) {
    if (picture.empty()) return;
    try {
        // Built only to see whether the constructor throws; the object itself is not used.
        values::Picture p(picture);
    } catch (const std::invalid_argument&) {
        Malformed(line, "the picture \"" + picture + "\" is not understood.");
    }
}

// One "name: value" entry with its continued lines already joined. The line is the one it starts
// on, so an error in a continued part is reported there.
struct Directive {
    std::string name;
    std::string value;
    int line = 0;
};

std::vector<Directive> ReadDirectives(std::string_view text) {
    std::vector<Directive> directives;
    int number = 0;
    std::size_t pos = 0;
    // The test is <= so that a last line without a newline is still read; setting pos to size + 1
    // is what ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view body = Trim(line);
        if (body.empty() || body.front() == '#') continue;
        // Indentation is looked for in the raw line, since body has lost it. Blank and '#' lines
        // were skipped above, so they may stand between a directive and its continuation. "query:
        // SELECT a" followed by "   FROM t" gives the value "SELECT a FROM t".
        if (line.front() == ' ' || line.front() == '\t') {
            if (directives.empty())
                Malformed(number, "a continued line has no directive before it.");
            directives.back().value += ' ';
            directives.back().value += body;
            continue;
        }
        // Only the first colon separates, so the :Name parameters of a query stay in its value. A
        // line without a colon gets an empty name and is refused before colon + 1 is used below.
        std::size_t colon = body.find(':');
        std::string name =
            colon == std::string_view::npos ? "" : std::string(Trim(body.substr(0, colon)));
        if (name.empty() || !std::all_of(name.begin(), name.end(),
                                         [](unsigned char c) { return std::isalpha(c) != 0; }))
            Malformed(number, "expected \"name: value\".");
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        directives.push_back({name, std::string(Trim(body.substr(colon + 1))), number});
    }
    return directives;
}

// Asks Linux for the running executable's own path, so the answer does not depend on the current
// directory.
std::optional<fs::path> ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.parent_path();
}

// Both paths canonical: whether `path` lies strictly inside `base`.
bool IsUnder(const fs::path& base, const fs::path& path) {
    // Comparing path components rather than text keeps "/reports2/a" out of "/reports": the
    // relative path is "../reports2/a". An equal path gives "." and is refused as well.
    fs::path rel = path.lexically_relative(base);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

}  // namespace

// --- Definition -------------------------------------------------------------------------------

ReportDefinition ParseReportDefinition(std::string_view text) {
    ReportDefinition def;
    bool haveTitle = false, haveQuery = false;
    // Totals wait here with their line numbers until all directives are read, so a total may come
    // before the column it names.
    std::vector<std::pair<std::string, int>> totals;
    for (const Directive& d : ReadDirectives(text)) {
        if (d.name == "title") {
            if (haveTitle) Malformed(d.line, "a second title.");
            haveTitle = true;
            def.title = d.value;
        } else if (d.name == "query") {
            if (haveQuery) Malformed(d.line, "a second query.");
            haveQuery = true;
            def.query = d.value;
            try {
                // The result is dropped; the call is made so that a bad query fails at load time
                // with its line number. RunQuery binds the query again when it runs.
                BindNamedParameters(def.query);
            } catch (const ReportError& e) {
                Malformed(d.line, e.what());
            }
        } else if (d.name == "column") {
            auto parts = SplitBars(d.value);
            if (parts.size() < 3 || parts.size() > 4)
                Malformed(d.line, "a column is \"Header | field | width [| picture]\".");
            ReportColumn c{parts[0], parts[1], 0, parts.size() == 4 ? parts[3] : ""};
            // from_chars stops at the first character that is no digit, so "80x" is caught by end
            // falling short, and an empty or overflowing width by ec.
            auto [end, ec] =
                std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), c.width);
            if (ec != std::errc() || end != parts[2].data() + parts[2].size() || c.width < 1 ||
                c.width > kMaxColumnWidth)
                Malformed(d.line, fmt::format("a column's width is a whole number from 1 to {}.",
                                              kMaxColumnWidth));
            if (c.field.empty()) Malformed(d.line, "a column names no field.");
            CheckPicture(d.line, c.picture);
            def.columns.push_back(std::move(c));
        } else if (d.name == "group") {
            auto parts = SplitBars(d.value);
            // The label may be empty, but the field may not.
            if (parts.size() < 2 || parts.size() > 3 || parts[1].empty())
                Malformed(d.line, "a group line is \"Label | field [| picture]\".");
            ReportGroupLine g{parts[0], parts[1], parts.size() == 3 ? parts[2] : ""};
            CheckPicture(d.line, g.picture);
            def.groups.push_back(std::move(g));
        } else if (d.name == "total") {
            if (d.value.empty()) Malformed(d.line, "a total names no field.");
            totals.emplace_back(d.value, d.line);
        } else {
            Malformed(d.line, "unknown directive \"" + d.name + "\".");
        }
    }
    if (!haveQuery) throw ReportError("The report definition has no query.");
    if (def.columns.empty()) throw ReportError("The report definition has no column.");
    // A total must match a shown column, without regard to case. RunQuery relies on this: it
    // checks the columns against the result and not the totals.
    for (auto& [field, line] : totals) {
        bool shown = std::any_of(def.columns.begin(), def.columns.end(),
                                 [&](const ReportColumn& c) { return SameName(c.field, field); });
        if (!shown) Malformed(line, "the total \"" + field + "\" is not a column.");
        def.totals.push_back(field);
    }
    return def;
}

NamedQuery BindNamedParameters(std::string_view query) {
    std::string_view body = Trim(query);
    // The character after the keyword must be white space, so "SELECTED" does not pass for SELECT.
    if (body.size() < 6 || Upper(body.substr(0, 6)) != "SELECT" ||
        (body.size() > 6 && !std::isspace(static_cast<unsigned char>(body[6]))))
        throw ReportError("A report's query must be one SELECT.");
    auto identifier = [](char c, bool first) {
        unsigned char u = static_cast<unsigned char>(c);
        return std::isalpha(u) || c == '_' || (!first && std::isdigit(u));
    };
    // Text and names grow together: the nth '?' in text belongs to the nth name. "WHERE a = :P OR
    // b = :P" becomes "WHERE a = ? OR b = ?" with the names P and P, so a repeated parameter is
    // listed, and later bound, twice.
    NamedQuery q;
    char quote = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        // Quoted text is copied untouched, so ':x' in a literal is not a parameter and a ';' or
        // '?' there is not refused. Only the same kind of quote closes it.
        if (quote) {
            if (c == quote) quote = 0;  // a doubled quote closes and reopens
            q.text += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            throw ReportError("A report's query must be one statement, without ';'.");
        } else if (c == '?') {
            throw ReportError("A report's query names its parameters as :Name, not '?'.");
        } else if (c == ':' && i + 1 < body.size() && identifier(body[i + 1], true)) {
            // The name runs from i + 1 up to j, and i is set to j - 1 because the loop's own step
            // then moves to j.
            std::size_t j = i + 1;
            while (j < body.size() && identifier(body[j], false)) ++j;
            q.names.emplace_back(body.substr(i + 1, j - i - 1));
            q.text += '?';
            i = j - 1;
            continue;
        }
        // Opening quotes arrive here too, as does a colon with no name after it; both are copied
        // as they stand.
        q.text += c;
    }
    if (quote) throw ReportError("A report's query has a quote that is not closed.");
    return q;
}

// --- Files and folders ------------------------------------------------------------------------

std::optional<fs::path> ResolveReportFile(const fs::path& folder, std::string_view name,
                                          std::string* reason) {
    // Each refusal goes through here, so a caller that passes a reason gets a message with every
    // empty result; null means it wants none.
    auto refuse = [&](std::string why) -> std::optional<fs::path> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    std::string_view trimmed = Trim(name);
    if (trimmed.empty()) return refuse("No report file is named.");
    const std::string shown(trimmed);
    if (trimmed.find('\0') != std::string_view::npos ||
        trimmed.find('\\') != std::string_view::npos)
        return refuse("The report file name \"" + shown + "\" is not a plain file name.");
    fs::path relative(trimmed);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return refuse("The report file name \"" + shown + "\" must lie in the report folder.");
    // Any ".." is refused, even one that would stay inside the folder, such as "a/../b".
    for (const fs::path& part : relative)
        if (part == "..")
            return refuse("The report file name \"" + shown + "\" must lie in the report folder.");

    std::error_code ec;
    // weakly_canonical follows the links of the part that exists and accepts a missing tail, so an
    // absent file gets as far as the "was not found" message. IsUnder needs both paths in this
    // form.
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return refuse("The report folder cannot be read.");
    fs::path full = fs::weakly_canonical(base / relative, ec);
    // A link inside the folder must not lead out of it either.
    if (ec || !IsUnder(base, full))
        return refuse("The report file name \"" + shown + "\" must lie in the report folder.");
    // Links are followed, and a directory is refused like a missing file.
    if (!fs::is_regular_file(full, ec))
        return refuse("The report file \"" + shown + "\" was not found in " + base.string() + ".");
    return full;
}

void SetReportFolder(fs::path folder) { reportFolder = std::move(folder); }

fs::path ReportFolder() {
    // A folder that was set wins, without a check that it exists. Next come "reports" beside the
    // program and "reports" beside the program's folder, each only if it is a directory. The last
    // resort is "reports" in the current directory, returned even when absent, so the failure
    // shows up in ResolveReportFile.
    fs::path set = reportFolder.Get();
    if (!set.empty()) return set;
    std::error_code ec;
    if (auto program = ProgramFolder()) {
        for (const fs::path& candidate : {*program / "reports", program->parent_path() / "reports"})
            if (fs::is_directory(candidate, ec)) return candidate;
    }
    return fs::current_path(ec) / "reports";
}

void SetReportOutputFolder(fs::path folder) { outputFolder = std::move(folder); }

fs::path ReportOutputFolder() {
    fs::path set = outputFolder.Get();
    if (!set.empty()) return set;
    // The user's own cache, never a folder that every local account can read.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative value is passed over, as it would make the folder depend on the current
    // directory; the same goes for HOME below.
    if (cache && *cache == '/') return fs::path(cache) / "zembralokut" / "reports";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home) / ".cache" / "zembralokut" / "reports";
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    // The effective user id in the name gives each account its own folder in the shared temporary
    // directory. The path is only composed here, not created.
    return temp / ("zembralokut-reports-" + std::to_string(::geteuid()));
}

// --- Parameters -------------------------------------------------------------------------------

std::string ReportParameter::DisplayText() const {
    // A null date shows as empty text, whereas Bound sends it as SQL NULL.
    switch (type) {
        case Type::Date:
            return date.IsNull() ? std::string() : values::Picture("@d6-").Format(date);
        case Type::Number:
            return expr::PlainText(number);
        case Type::Text:
            return text;
    }
    return {};
}

sql::Value ReportParameter::Bound() const {
    switch (type) {
        case Type::Date:
            // In SQL a comparison with NULL is not true, so a condition such as "d >= :From" with
            // a null date matches no row.
            return date.IsNull() ? sql::Value(sql::Null{}) : sql::Value(date);
        case Type::Number:
            return number;
        case Type::Text:
            return text;
    }
    return sql::Null{};
}

std::optional<std::size_t> ReportRows::Column(std::string_view name) const {
    // When two result columns share a name, the leftmost one is found.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (SameName(columns[i], name)) return i;
    return std::nullopt;
}

// --- The object -------------------------------------------------------------------------------

void CRYSTALRPT::Reset() {
    // Clears the logon and the parameters as well, which LoadReport leaves alone. After a Reset
    // both the load and the logon are needed again before RunQuery.
    loaded_ = false;
    loggedOn_ = false;
    fileName_.clear();
    definition_ = {};
    parameters_.clear();
    lastError_.clear();
}

void CRYSTALRPT::NoteRefusal() const {
    // The caller prints nothing and says nothing; the display tells the user why.
    if (window::Display* d = window::CurrentDisplay()) d->Note("report not printed: " + lastError_);
}

bool CRYSTALRPT::LoadReport(std::string_view fileName) {
    // The former report is dropped before anything can fail, so after a failed load RunQuery
    // throws instead of running the old definition.
    loaded_ = false;
    definition_ = {};
    fileName_ = std::string(Trim(fileName));
    lastError_.clear();
    std::string reason;
    auto path = ResolveReportFile(ReportFolder(), fileName, &reason);
    if (!path) {
        lastError_ = reason;
        NoteRefusal();
        return false;
    }
    std::error_code ec;
    // A file of exactly 1,048,576 bytes still passes. The order of the operands matters: file_size
    // sets ec, which is read after it.
    if (fs::file_size(*path, ec) > kMaxDefinitionBytes || ec) {
        lastError_ = "The report file \"" + fileName_ + "\" is not a report definition.";
        NoteRefusal();
        return false;
    }
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open has its fail bit set without the end-of-file bit. An empty file
    // passes here and is refused by the parser for having no query.
    if (!in && !in.eof()) {
        lastError_ = "The report file \"" + fileName_ + "\" cannot be read.";
        NoteRefusal();
        return false;
    }
    try {
        definition_ = ParseReportDefinition(text.str());
    } catch (const ReportError& e) {
        lastError_ = fileName_ + ": " + e.what();
        definition_ = {};
        NoteRefusal();
        return false;
    }
    loaded_ = true;
    return true;
}

bool CRYSTALRPT::LogOn(std::string_view dsn, std::string_view uid, std::string_view pwd) {
    // The embedded database keeps no logins of its own: the suite's login opened the thread's
    // connection with these, so the logon is that connection answering. Nothing of the three is
    // kept or written anywhere.
    (void)dsn;
    (void)uid;
    (void)pwd;
    // Cleared first, so a failed attempt also ends an earlier logon.
    loggedOn_ = false;
    try {
        Connection().Execute("select 1");
        loggedOn_ = true;
    } catch (const std::exception& e) {
        lastError_ = std::string("The report could not log on to the database: ") + e.what();
    }
    return loggedOn_;
}

void CRYSTALRPT::Put(ReportParameter p) {
    for (ReportParameter& existing : parameters_)
        if (SameName(existing.name, p.name)) {
            // The whole parameter is replaced in place, type and spelling included, so setting
            // "From" and then "FROM" leaves one entry with the later value.
            existing = std::move(p);
            return;
        }
    parameters_.push_back(std::move(p));
}

void CRYSTALRPT::SetDateParameter(std::string_view name, std::int32_t day) {
    ReportParameter p;
    p.name = std::string(Trim(name));
    p.type = ReportParameter::Type::Date;
    p.date = values::Date(day);
    Put(std::move(p));
}

void CRYSTALRPT::SetNumberParameter(std::string_view name, const values::Decimal& value) {
    ReportParameter p;
    p.name = std::string(Trim(name));
    p.type = ReportParameter::Type::Number;
    p.number = value;
    Put(std::move(p));
}

void CRYSTALRPT::SetTextParameter(std::string_view name, std::string_view text) {
    ReportParameter p;
    p.name = std::string(Trim(name));
    p.type = ReportParameter::Type::Text;
    // Only the name is trimmed; the text keeps its spaces.
    p.text = std::string(text);
    Put(std::move(p));
}

const ReportParameter* CRYSTALRPT::Parameter(std::string_view name) const {
    // The pointer leads into parameters_, so adding a parameter or calling Reset can leave it
    // dangling. Use it at once, as RunQuery does.
    for (const ReportParameter& p : parameters_)
        if (SameName(p.name, name)) return &p;
    return nullptr;
}

ReportRows CRYSTALRPT::RunQuery() const {
    if (!loaded_) throw ReportError("No report is loaded.");
    if (!loggedOn_) throw ReportError("The report has not logged on to the database.");
    NamedQuery q = BindNamedParameters(definition_.query);
    std::vector<sql::Value> params;
    params.reserve(q.names.size());
    // One value per marker, in the order of the names. A name that was never set is bound as NULL
    // rather than refused, and a parameter the query does not mention is ignored.
    for (const std::string& name : q.names) {
        const ReportParameter* p = Parameter(name);
        params.push_back(p ? p->Bound() : sql::Value(sql::Null{}));
    }
    sql::Result r = Connection().Execute(q.text, params);
    ReportRows rows{std::move(r.columns), std::move(r.rows)};
    // The check looks at the column names and not at the rows, so a misnamed field is reported
    // even when the query finds nothing. It can only come after the query has run, because the
    // names arrive with the result.
    auto check = [&](const std::string& field) {
        if (!rows.Column(field))
            throw ReportError(fileName_ + ": the field \"" + field +
                              "\" is not a column of the report's query.");
    };
    for (const ReportColumn& c : definition_.columns) check(c.field);
    for (const ReportGroupLine& g : definition_.groups) check(g.field);
    return rows;
}

}  // namespace FENTU
