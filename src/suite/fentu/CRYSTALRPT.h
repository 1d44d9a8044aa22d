// The suite's report object: finds a report definition inside the report folder, parses it, logs
// on over the thread's connection, keeps the report's named parameters and runs its query with
// them bound. Laying the rows out and writing the PDF is ZQ_CRPREVIEWPRINT's.
//
// Report definition files (*.rpt) are line-based text, one directive per line:
//
//   # a comment                    blank lines and lines starting with '#' are ignored
//   title:  Item Conversion        the report's own heading (optional)
//   query:  select ... where h.SiteID = :SiteID_ and h.Sys = :Sys_
//           order by d.LineNo      a line starting with a blank or tab continues the directive
//   group:  Label | field [| picture]
//   column: Header | field | width [| picture]
//   total:  field
//
// `query` (required, once) is one SELECT in the module's dialect. ":Name" marks a parameter
// that is bound by name (any case) from the parameters set on the report; one that was not set
// binds null. Values never enter the text. `column` gives a detail column: its header, the
// query's result column it shows (any case), its width in characters (1 to 200) and an optional
// display picture ("@n-14.4", "@d6-", "@s30"). `group` lines show "Label: value" whenever the
// values of all group fields change (a document's header above its lines). `total` sums a
// detail column exactly, per group and over the report. Unknown directives are errors, so a
// misspelt file fails to load instead of printing something else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace FENTU {

// A report that cannot be loaded or run; the message is for the user.
class ReportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ReportColumn {
    std::string header;
    std::string field;
    int width = 0;
    std::string picture;  // empty: the value's own text
};

struct ReportGroupLine {
    std::string label;
    std::string field;
    std::string picture;
};

struct ReportDefinition {
    std::string title;
    std::string query;
    std::vector<ReportGroupLine> groups;
    std::vector<ReportColumn> columns;
    std::vector<std::string> totals;  // fields of detail columns
};

// Throws ReportError naming the line for a malformed definition.
ReportDefinition ParseReportDefinition(std::string_view text);

// A query with its ":Name" markers turned into '?' and the names in marker order. Markers inside
// quotes are text. Throws ReportError for a text that is not one SELECT (a ';' outside quotes, a
// positional '?').
struct NamedQuery {
    std::string text;
    std::vector<std::string> names;
};
NamedQuery BindNamedParameters(std::string_view query);

// The file `name` inside `folder`, or nullopt with the reason: names from the database must stay
// in the report folder, so absolute paths, ".." parts and links leading out are refused.
std::optional<std::filesystem::path> ResolveReportFile(const std::filesystem::path& folder,
                                                       std::string_view name,
                                                       std::string* reason = nullptr);

// Process-wide settings. The report folder defaults to "reports" beside the running program (or
// one folder up, where a build folder sits in the source tree), else "reports" in the working
// folder; outputs default to the user's own "$XDG_CACHE_HOME/zembralokut/reports" (else
// "~/.cache/zembralokut/reports", else "zembralokut-reports-UID" in the temporary folder), which
// is made readable by its owner only (0700, files 0600).
void SetReportFolder(std::filesystem::path folder);  // empty: back to the default
std::filesystem::path ReportFolder();
void SetReportOutputFolder(std::filesystem::path folder);  // empty: back to the default
std::filesystem::path ReportOutputFolder();

// One parameter value as the report receives it.
struct ReportParameter {
    enum class Type { Date, Number, Text };
    std::string name;
    Type type = Type::Text;
    values::Date date;
    values::Decimal number;
    std::string text;

    std::string DisplayText() const;  // dates day-month-year, numbers in their shortest form
    sql::Value Bound() const;         // no date binds null
};

// The query's result, as the layout reads it.
struct ReportRows {
    std::vector<std::string> columns;
    std::vector<sql::Row> rows;
    // Index of a result column by name, any case; nullopt when the query has none.
    std::optional<std::size_t> Column(std::string_view name) const;
};

class CRYSTALRPT {
  public:
    // Forgets the loaded report, the logon and the parameters; the last output stays known so
    // that the display can still show it.
    void Reset();
    // Answers whether the definition was found and parsed; the reason of a refusal is LastError
    // and a note to the thread's display.
    bool LoadReport(std::string_view fileName);
    // The report runs over the calling thread's connection, which the suite's login opened; the
    // logon checks that it answers. The password is used for the call only, never kept.
    bool LogOn(std::string_view dsn, std::string_view uid, std::string_view pwd);
    // Setting a name again replaces its value (names compare in any case).
    void SetDateParameter(std::string_view name, std::int32_t day);
    void SetNumberParameter(std::string_view name, const values::Decimal& value);
    void SetTextParameter(std::string_view name, std::string_view text);

    bool Loaded() const { return loaded_; }
    bool LoggedOn() const { return loggedOn_; }
    const std::string& FileName() const { return fileName_; }
    const ReportDefinition& Definition() const { return definition_; }
    const std::vector<ReportParameter>& Parameters() const { return parameters_; }
    const ReportParameter* Parameter(std::string_view name) const;
    const std::string& LastError() const { return lastError_; }

    // Runs the loaded report's query with its parameters bound. Throws ReportError (not loaded,
    // not logged on, a column the query lacks) or sql::SqlError.
    ReportRows RunQuery() const;

    // The PDF most recently written by this thread's report object (empty before the first).
    const std::filesystem::path& LastOutput() const { return lastOutput_; }
    void SetLastOutput(std::filesystem::path path) { lastOutput_ = std::move(path); }

  private:
    void Put(ReportParameter p);
    void NoteRefusal() const;

    bool loaded_ = false;
    bool loggedOn_ = false;
    std::string fileName_;
    ReportDefinition definition_;
    std::vector<ReportParameter> parameters_;
    std::string lastError_;
    std::filesystem::path lastOutput_;
};

// The report object, one per thread.
extern thread_local CRYSTALRPT CRYSTALREPORT;

}  // namespace FENTU
