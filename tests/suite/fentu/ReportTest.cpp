// The report object: definitions parsed and refused, named parameters bound and never pasted,
// file names kept inside the report folder, the layout's groups and exact totals, the PDF's text,
// the printed mark, failures, the database functions by identifier, and the shipped reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/window/Display.h"
#include "platform/window/Prompts.h"
#include "suite/database/Fixture.h"
#include "suite/database/ReportFunctions.h"
#include "suite/fentu/CRYSTALRPT.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/ZQ_CRPREVIEWPRINT.h"

namespace FENTU {
namespace {

namespace fs = std::filesystem;

using Style = ReportLine::Style;

// A scratch folder removed at the end of the test.
class ScratchFolder {
  public:
    // The process id keeps apart test programs running at the same time, and the counter keeps
    // apart folders with the same tag in one program. Clearing the path first drops files left by
    // an earlier process that had the same id.
    explicit ScratchFolder(std::string_view tag) {
        static int serial = 0;
        path_ = fs::temp_directory_path() /
                ("zk_report_" + std::string(tag) + "_" + std::to_string(::getpid()) + "_" +
                 std::to_string(serial++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test program. A folder that cannot be removed simply
        // stays.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    void Write(const fs::path& name, std::string_view text) const {
        // Names may hold subfolders, such as "reports/sub/inner.rpt", so the parent is made first.
        // The stream is a temporary that closes at the end of its statement, so the file is
        // complete when the method returns; binary mode keeps line ends as given.
        fs::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

  private:
    fs::path path_;
};

// Binary mode gives the bytes unchanged, which the checks for the PDF signature and for the
// password rely on. A file that does not open gives an empty string, so a check that something is
// absent needs another one that the file exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text of a PDF as pdftotext (poppler-utils) extracts it, one output line per report line.
std::string PdfText(const fs::path& pdf) {
    // The quotes keep blanks in the path from splitting the argument, so the path must not hold an
    // apostrophe itself. Error output is merged into the result, so a tool that is missing or
    // fails explains itself in the text a failed check prints.
    std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>&1";
    // The deleter is pclose, not fclose: it also waits for the child process, and runs on each way
    // out of the function.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    if (!pipe) return "<pdftotext did not start>";
    std::string text;
    std::array<char, 4096> buf;
    // A read of zero bytes means end or error and ends the loop. Only the n bytes just read are
    // appended, as the buffer is never cleared.
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe.get()))
        text.append(buf.data(), n);
    return text;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Keeps the lines of one style in report order, so a test can compare, say, all totals at once
// without depending on the titles and headers between them.
std::vector<std::string> Texts(const std::vector<ReportLine>& lines, Style style) {
    std::vector<std::string> out;
    for (const ReportLine& l : lines)
        if (l.style == style) out.push_back(l.text);
    return out;
}

// --- Definitions ------------------------------------------------------------------------------

TEST(ReportDefinition, ReadsDirectivesContinuationsAndComments) {
    // The input mixes CRLF and LF ends, a blank line, continuations led by blanks or a tab, and a
    // comment between two of them that must not end the query. "Column" and "column" are the same
    // directive, and the total "stdcost" matches the field StdCost while keeping its own spelling.
    ReportDefinition d = ParseReportDefinition(
        "# item list\r\n"
        "title: Items\r\n"
        "\n"
        "query: select ItemID, Description\n"
        "  from DBA.INItem\n"
        "# a comment inside the query's lines\n"
        "\twhere ItemGroupID = :Group\n"
        "group: Group | ItemGroupID\n"
        "Column: Item | ItemID | 16\n"
        "column: Cost | StdCost | 14 | @n-14.4\n"
        "total: stdcost\n");
    EXPECT_EQ(d.title, "Items");
    // Each continuation is joined with one blank whatever its indent was, and the comment line
    // leaves no trace.
    EXPECT_EQ(d.query, "select ItemID, Description from DBA.INItem where ItemGroupID = :Group");
    ASSERT_EQ(d.groups.size(), 1u);
    EXPECT_EQ(d.groups[0].field, "ItemGroupID");
    ASSERT_EQ(d.columns.size(), 2u);
    EXPECT_EQ(d.columns[1].header, "Cost");
    EXPECT_EQ(d.columns[1].width, 14);
    EXPECT_EQ(d.columns[1].picture, "@n-14.4");
    EXPECT_EQ(d.totals, std::vector<std::string>{"stdcost"});
}

TEST(ReportDefinition, RefusesWhatIsNotAReport) {
    // Starts with a line break so that it can be appended straight to a query line. It supplies a
    // valid column, which leaves the fault under test as the reason for the refusal.
    const std::string column = "\ncolumn: A | A | 5";
    struct Case {
        std::string text;
        const char* says;
    };
    // Each text is paired with a part of the message it must cause, so a refusal for the wrong
    // reason fails too. "5x" shows that a width must be a number to its last character, and
    // "selection" that the query must start with the word select, not just its letters.
    const Case cases[] = {
        {"title: x" + column, "no query"},
        {"query: select 1 as A", "no column"},
        {"query: select 1 as A\nquery: select 2 as A" + column, "second query"},
        {"query: select 1 as A" + column + "\nwidth: 3", "unknown directive"},
        {"query: select 1 as A\ncolumn: A | A | 0", "width"},
        {"query: select 1 as A\ncolumn: A | A | 201", "width"},
        {"query: select 1 as A\ncolumn: A | A | 5x", "width"},
        {"query: select 1 as A\ncolumn: A | A", "Header | field | width"},
        {"query: select 1 as A\ncolumn: A | A | 5 | @q9", "picture"},
        {"query: select 1 as A" + column + "\ntotal: B", "is not a column"},
        {"query: delete from DBA.INItem" + column, "one SELECT"},
        {"query: selection" + column, "one SELECT"},
        {"query: select 1 as A; delete from DBA.INItem" + column, "without ';'"},
        {"query: select 1 as A where 1 = ?" + column, "not '?'"},
        {"query: select 'open as A" + column, "not closed"},
        {"  select 1" + column, "no directive before it"},
        {"query select 1" + column, "name: value"},
    };
    for (const Case& c : cases) {
        try {
            ParseReportDefinition(c.text);
            // Reached only when nothing was thrown; without it an accepted definition would pass
            // unnoticed. An exception of another type is not caught here, and the test framework
            // reports it as a failure.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReportError& e) {
            EXPECT_TRUE(Contains(e.what(), c.says)) << c.text << "\n -> " << e.what();
        }
    }
}

TEST(ReportDefinition, NamedParametersBecomeMarkersOutsideQuotes) {
    // The doubled apostrophe in 'it''s :x' does not close the literal, so :x stays text. Were it
    // read as an end, the quoting would be inverted from there on and :x would become a marker.
    NamedQuery q = BindNamedParameters(
        "select ':Text', \"a:b\" from t where a = :A and b=:b_2 or c = :A and d = 'it''s :x'");
    EXPECT_EQ(q.text,
              "select ':Text', \"a:b\" from t where a = ? and b=? or c = ? and d = 'it''s :x'");
    // One name per marker in the order of the markers, repeats included: A stands twice because
    // two question marks need its value. Removing duplicates would shift the values bound after
    // it.
    EXPECT_EQ(q.names, (std::vector<std::string>{"A", "b_2", "A"}));
}

// --- Report files -----------------------------------------------------------------------------

TEST(ReportFile, NamesMustStayInsideTheReportFolder) {
    // The secret file really exists beside the report folder, so the names that lead to it must be
    // refused for where they lead and not because nothing was found.
    ScratchFolder root("files");
    const fs::path folder = root.Path() / "reports";
    root.Write("reports/ok.rpt", "x");
    root.Write("reports/sub/inner.rpt", "x");
    root.Write("secret.rpt", "x");
    // The link lies inside the folder and its name holds nothing suspicious; only following it to
    // its target shows that it leads out.
    fs::create_symlink(root.Path() / "secret.rpt", folder / "link.rpt");

    struct Case {
        std::string name;
        bool found;
    };
    const Case cases[] = {
        {"ok.rpt", true},
        {"ok.rpt                   ", true},  // a CSTRING's trailing blanks
        {"sub/inner.rpt", true},
        {"./ok.rpt", true},
        {"../secret.rpt", false},
        {"sub/../../secret.rpt", false},
        {"sub/../ok.rpt", false},  // no ".." at all, even where it would stay inside
        {"..", false},
        {(root.Path() / "secret.rpt").string(), false},
        {"/etc/passwd", false},
        {"..\\secret.rpt", false},
        {"link.rpt", false},  // a link leading out of the folder
        {"missing.rpt", false},
        {"sub", false},
        {"", false},
        {"   ", false},
    };
    for (const Case& c : cases) {
        std::string reason;
        auto path = ResolveReportFile(folder, c.name, &reason);
        EXPECT_EQ(path.has_value(), c.found) << "'" << c.name << "': " << reason;
        if (path) {
            // The slash after the folder matters: without it a sibling whose name merely begins
            // with "reports" would pass as inside. The folder is made canonical first because the
            // temporary folder may itself be reached through a link.
            EXPECT_EQ(path->string().rfind(fs::canonical(folder).string() + "/", 0), 0u) << *path;
        } else {
            EXPECT_FALSE(reason.empty()) << c.name;
        }
    }

    EXPECT_TRUE(ResolveReportFile(folder.string() + "/", "ok.rpt")) << "a folder written with '/'";
    EXPECT_TRUE(ResolveReportFile(folder / "sub" / "..", "ok.rpt"));

    // The same rule is checked through the object: a refused name makes LoadReport return false,
    // leaves the reason in LastError and leaves nothing loaded.
    SetReportFolder(folder);
    CRYSTALRPT report;
    EXPECT_FALSE(report.LoadReport("../secret.rpt"));
    EXPECT_TRUE(Contains(report.LastError(), "must lie in the report folder"))
        << report.LastError();
    EXPECT_FALSE(report.Loaded());
    // The report folder is a setting shared by the whole program, so it is cleared before the
    // scratch folder it names disappears.
    SetReportFolder({});
}

// --- The object over a database ---------------------------------------------------------------

class ReportObjectTest : public ::testing::Test {
  protected:
    // Two items of group 7 cost 0.1 and 0.2, which must total exactly 0.3; B-1 in group 8 is there
    // to be filtered out. The document S1/5 serves the test of the printed mark. Connection,
    // folders and CRYSTALREPORT are all shared by the program, so each test starts by setting them
    // anew.
    void SetUp() override {
        database::Fixture f;
        f.Item("A-1", {{"Description", std::string("O'Brien bolt")},
                       {"StdCost", 0.1},
                       {"ItemGroupID", std::int64_t{7}}})
            .Item("A-2", {{"Description", std::string("Nut")},
                          {"StdCost", 0.2},
                          {"ItemGroupID", std::int64_t{7}}})
            .Item("B-1",
                  {{"Description", std::string("Other group")}, {"ItemGroupID", std::int64_t{8}}})
            .Header("S1", 5, {{"TrNo", std::string("PRD-5")}});
        UseConnection(f.Release());
        SetReportFolder(reports_.Path());
        SetReportOutputFolder(outputs_.Path());
        // Who stands twice in the query, so its one value is bound to two markers. The value
        // 'nobody' switches the filter off; any other text excludes the items with that
        // description.
        reports_.Write("items.rpt",
                       "title: Item List\n"
                       "query: select ItemID, Description, StdCost from DBA.INItem\n"
                       "  where ItemGroupID = :Group and (:Who = 'nobody' or Description <> :Who)\n"
                       "  order by ItemID\n"
                       "column: Item | ItemID | 10\n"
                       "column: Description | Description | 20\n"
                       "column: Cost | StdCost | 12 | @n-12.4\n"
                       "total: StdCost\n");
        CRYSTALREPORT.Reset();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the shared settings let go of the
        // scratch folders while these still exist, and no later test inherits the connection or
        // the loaded report.
        CRYSTALREPORT.Reset();
        SetReportFolder({});
        SetReportOutputFolder({});
        CloseConnection();
    }
    // Loads items.rpt, logs on and sets the three kinds of parameter.
    void LoadItems(std::string_view who = "nobody") {
        // An ASSERT in a helper leaves the helper only. If loading or logging on fails here, the
        // test that called it carries on and fails at its own checks.
        ASSERT_TRUE(CRYSTALREPORT.LoadReport("items.rpt")) << CRYSTALREPORT.LastError();
        ASSERT_TRUE(CRYSTALREPORT.LogOn("dsn", "uid", "pwd")) << CRYSTALREPORT.LastError();
        CRYSTALREPORT.SetNumberParameter("Group", values::Decimal::FromInt(7));
        CRYSTALREPORT.SetTextParameter("Who", who);
        // The query has no :From, so this parameter selects nothing; it is there to show that a
        // date is printed with the other parameters.
        CRYSTALREPORT.SetDateParameter("From", values::Date::FromYmd(2024, 3, 5).Day());
    }

    ScratchFolder reports_{"defs"};
    ScratchFolder outputs_{"out"};
    window::RecordingPrompter prompter_;
    // Must follow prompter_, which it refers to: members are destroyed in reverse order, so the
    // replacement is undone before the recorder goes away.
    window::ScopedPrompter scoped_{prompter_};
};

TEST_F(ReportObjectTest, RendersTitleParametersRowsAndTotalIntoThePdf) {
    LoadItems();
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "0", "None", "ITEM FORM", 0, 1));
    const fs::path pdf = CRYSTALREPORT.LastOutput();
    ASSERT_TRUE(fs::is_regular_file(pdf)) << pdf;
    EXPECT_EQ(pdf.parent_path(), outputs_.Path());
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // file begins with the PDF signature.
    EXPECT_EQ(ReadBytes(pdf).rfind("%PDF-", 0), 0u);

    const std::string text = PdfText(pdf);
    // The picture @n-12.4 gives four decimals, so 0.1 + 0.2 appears as 0.3000. The date prints day
    // first, and the caller's "ITEM FORM" stands beside the definition's own title "Item List".
    for (const char* part :
         {"ITEM FORM", "Item List", "Group: 7", "Who: nobody", "From: 05-03-2024", "A-1",
          "O'Brien bolt", "0.1000", "A-2", "Total", "0.3000", "Page 1"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    EXPECT_FALSE(Contains(text, "B-1")) << "the number parameter selects group 7 only";
    EXPECT_FALSE(Contains(text, "PREVIEW")) << "permission 1 prints";
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(ReportObjectTest, LongReportsRepeatTheColumnHeaderOnEveryPage) {
    // Numbers from 1000 to 1149 all have four digits, so sorting the identifiers as text keeps
    // them in numeric order and Z-1149 comes last. At a cost of 1 each they add 150 to the 0.3 of
    // the two fixture items.
    for (int i = 0; i < 150; ++i)
        Connection().Execute(
            "insert into DBA.INItem (ItemID, Description, ItemGroupID, StdCost) values (?, ?, 7, "
            "1)",
            {sql::Value("Z-" + std::to_string(1000 + i)), sql::Value(std::string("Bulk"))});
    LoadItems();
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "0", "None", "ITEM FORM", 0, 1));
    const std::string text = PdfText(CRYSTALREPORT.LastOutput());
    EXPECT_TRUE(Contains(text, "Page 3")) << text;
    // No row of this data contains the word "Description", so each hit is a column header. The
    // text reaches page 3, hence at least three of them.
    std::size_t headers = 0;
    for (std::size_t at = text.find("Description"); at != std::string::npos;
         at = text.find("Description", at + 1))
        ++headers;
    EXPECT_GE(headers, 3u);
    EXPECT_TRUE(Contains(text, "Z-1149"));
    EXPECT_TRUE(Contains(text, "150.3000")) << "the total covers every page";
}

TEST_F(ReportObjectTest, TextParametersAreBoundNeverPasted) {
    // The apostrophe would end a pasted literal; bound, it excludes exactly the one item.
    LoadItems("O'Brien bolt");
    // RunQuery gives the rows without making a PDF, so the effect of the binding can be checked on
    // the data itself: of A-1 and A-2 in group 7, Who removes A-1.
    ReportRows rows = CRYSTALREPORT.RunQuery();
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(sql::AsText(rows.rows[0][0]), "A-2");

    // An unset parameter binds null, so the comparison selects nothing rather than failing.
    CRYSTALREPORT.Reset();
    // Reset dropped Group and Who, and loading the definition again does not bring them back. The
    // condition ItemGroupID = null is never true in SQL, so even the items of group 7 stay out.
    ASSERT_TRUE(CRYSTALREPORT.LoadReport("items.rpt"));
    ASSERT_TRUE(CRYSTALREPORT.LogOn("", "", ""));
    EXPECT_TRUE(CRYSTALREPORT.RunQuery().rows.empty());
}

TEST_F(ReportObjectTest, ParametersReplaceByNameAndResetForgetsAllButTheLastOutput) {
    LoadItems();
    // Differs from "Group" in case and from the earlier value in type, yet replaces it: the count
    // stays at three and the type turns from number to text.
    CRYSTALREPORT.SetTextParameter("group", "7");
    ASSERT_EQ(CRYSTALREPORT.Parameters().size(), 3u);
    EXPECT_EQ(CRYSTALREPORT.Parameter("GROUP")->type, ReportParameter::Type::Text);
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "0", "None", "x", 0, 1));
    const fs::path last = CRYSTALREPORT.LastOutput();
    CRYSTALREPORT.Reset();
    EXPECT_FALSE(CRYSTALREPORT.Loaded());
    EXPECT_FALSE(CRYSTALREPORT.LoggedOn());
    EXPECT_TRUE(CRYSTALREPORT.Parameters().empty());
    EXPECT_EQ(CRYSTALREPORT.LastOutput(), last) << "the display may still show it";
}

// Keeps the notes a display is given; windows are not this test's.
class NoteDisplay final : public window::Display {
  public:
    // Puts itself in place for the life of the object and remembers the display it displaced.
    // Several of these must be destroyed in the reverse order of their making, or an earlier one
    // would be put back too soon.
    NoteDisplay() : previous_(window::SetCurrentDisplay(this)) {}
    ~NoteDisplay() override { window::SetCurrentDisplay(previous_); }
    void Opened(window::Window&) override {}
    void Closed(window::Window&) override {}
    window::Action NextAction(window::Window&) override { return {}; }
    int Message(const window::MessageBox&, window::Window*) override { return window::BUTTON_OK; }
    void Stop(std::string_view, window::Window*) override {}
    // Stores a copy, because the view may refer to a text that lives only for the duration of the
    // call.
    void Note(std::string_view line) override { notes.emplace_back(line); }
    std::vector<std::string> notes;

  private:
    // Declared after notes, so notes is already constructed when the constructor hands this object
    // to SetCurrentDisplay.
    window::Display* previous_;
};

TEST_F(ReportObjectTest, OutputsStayInAFolderOfTheUsersOwnThatTheTranscriptNames) {
    // Neither level exists yet, so the folder has to be created by the output itself, and its
    // permissions are the ones the report code chose and not those of the scratch folder.
    const fs::path folder = outputs_.Path() / "mine" / "reports";
    SetReportOutputFolder(folder);
    NoteDisplay display;
    LoadItems();
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "0", "None", "ITEM FORM", 0, 1));
    const fs::path pdf = CRYSTALREPORT.LastOutput();
    // The mask keeps the nine read, write and execute bits and ignores special ones such as
    // set-group-id. The folder must come out as 0700 and the file below as 0600.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // One output gives exactly one note. It carries the full path, so the user can find the file
    // from the transcript alone.
    ASSERT_EQ(display.notes.size(), 1u);
    EXPECT_EQ(display.notes[0], "report \"ITEM FORM\" written to " + pdf.string());

    // A folder that others may read is made private before anything is written into it.
    fs::permissions(folder, fs::perms::all);
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "0", "None", "ITEM FORM", 0, 1));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    // The default is the user's own cache, never the shared temporary folder.
    SetReportOutputFolder({});
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Copied before the variable is changed, since setenv may invalidate the text getenv pointed
    // to. From here on the pointer serves only to tell whether the variable was set.
    const std::string kept = cache ? cache : "";
    ::setenv("XDG_CACHE_HOME", "/home/someone/.cache", 1);
    EXPECT_EQ(ReportOutputFolder(), fs::path("/home/someone/.cache/zembralokut/reports"));
    // A variable that was unset must be unset again and not left empty; the two are different
    // states for whoever reads the environment later in this program.
    if (cache)
        ::setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

TEST_F(ReportObjectTest, AReportFileThatDoesNotLoadTellsTheDisplayWhy) {
    NoteDisplay display;
    EXPECT_FALSE(CRYSTALREPORT.LoadReport("missing.rpt"));
    reports_.Write("bad.rpt", "colour: red\n");
    EXPECT_FALSE(CRYSTALREPORT.LoadReport("bad.rpt"));
    // One note per failed load. The first names the folder in its resolved form, hence
    // weakly_canonical in the comparison; the second comes from the parser, which does not know
    // the directive "colour", and is preceded by the file's name.
    ASSERT_EQ(display.notes.size(), 2u);
    EXPECT_EQ(display.notes[0],
              "report not printed: The report file \"missing.rpt\" was not found in " +
                  fs::weakly_canonical(reports_.Path()).string() + ".");
    EXPECT_TRUE(Contains(display.notes[1], "report not printed: bad.rpt: ")) << display.notes[1];
    EXPECT_TRUE(prompter_.Calls().empty()) << "no box: the caller goes on";
}

TEST_F(ReportObjectTest, PrintMarksTheDocumentAndAPreviewDoesNot) {
    // Reads the mark afresh from the database at each call, so the checks see what was stored and
    // not a remembered value.
    auto printed = [] {
        return sql::AsInt(Connection().Scalar("select Printed from DBA.INTransHdr where Sys = 5"));
    };
    std::vector<fs::path> shown;
    // The handler holds a reference to shown and is kept outside this test, so it has to be taken
    // away again before the vector goes out of scope.
    SetReportOutputHandler(
        [&](const fs::path& pdf, std::string_view, bool) { shown.push_back(pdf); });

    LoadItems();
    // The last argument is the permission: 0 makes a preview, which carries the word PREVIEW and
    // leaves the mark at 0. The mark needs both permission 1 and the application "IN", so the next
    // two calls each change one thing.
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "S1", "IN", "IN Item Conversion", 5, 0));
    EXPECT_EQ(printed(), 0);
    EXPECT_TRUE(Contains(PdfText(CRYSTALREPORT.LastOutput()), "PREVIEW"));
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "S1", "None", "form", 5, 1));
    EXPECT_EQ(printed(), 0) << "only an IN document is marked";
    // The site is passed with trailing blanks, as a fixed-length field would hold it, and must
    // still find the document stored under "S1".
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "S1   ", "IN", "IN Item Conversion", 5, 1));
    EXPECT_EQ(printed(), 1);
    SetReportOutputHandler(nullptr);

    // The handler is called for previews as well as for prints, once for each of the three
    // outputs.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0], shown[1]) << "each output has a file of its own";
    EXPECT_EQ(shown[2], CRYSTALREPORT.LastOutput());
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(ReportObjectTest, FailuresShowAReportErrorAndWriteNothing) {
    // Nothing loaded: nothing to print and nothing to say.
    EXPECT_FALSE(ZQ_CRPREVIEWPRINT(0, "0", "None", "x", 0, 1));
    EXPECT_TRUE(prompter_.Calls().empty());

    // SetUp has reset the object and this loads without LogOn, so the next call fails with a box,
    // unlike the one before it, where no report was loaded.
    ASSERT_TRUE(CRYSTALREPORT.LoadReport("items.rpt"));
    EXPECT_FALSE(ZQ_CRPREVIEWPRINT(0, "0", "None", "x", 0, 1)) << "not logged on";

    // Both definitions are well formed, so LoadReport accepts them. The unknown column and the
    // unknown table come to light only when the query runs, which is why these failures belong to
    // the print call.
    reports_.Write("badcolumn.rpt", "query: select ItemID from DBA.INItem\ncolumn: X | Nope | 5\n");
    reports_.Write("badtable.rpt", "query: select A from DBA.NoSuchTable\ncolumn: X | A | 5\n");
    for (const char* file : {"badcolumn.rpt", "badtable.rpt"}) {
        ASSERT_TRUE(CRYSTALREPORT.LoadReport(file)) << CRYSTALREPORT.LastError();
        ASSERT_TRUE(CRYSTALREPORT.LogOn("", "", ""));
        EXPECT_FALSE(ZQ_CRPREVIEWPRINT(0, "0", "None", "x", 0, 1)) << file;
    }
    auto boxes = prompter_.Messages();
    // Three boxes for four failed calls: the very first, with nothing loaded, stays silent. Their
    // order is the missing logon, the missing column and then the missing table, and each text
    // names its cause.
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) EXPECT_EQ(box.caption, "Report Error");
    EXPECT_TRUE(Contains(boxes[0].text, "not logged on")) << boxes[0].text;
    EXPECT_TRUE(Contains(boxes[1].text, "\"Nope\"")) << boxes[1].text;
    EXPECT_TRUE(Contains(boxes[2].text, "NoSuchTable")) << boxes[2].text;
    EXPECT_TRUE(fs::is_empty(outputs_.Path())) << "no half-written output is left behind";

    // A title alone lacks a query, so this one is refused while loading. The error names the file,
    // which the parser's message by itself would not.
    reports_.Write("broken.rpt", "title: x\n");
    EXPECT_FALSE(CRYSTALREPORT.LoadReport("broken.rpt"));
    EXPECT_TRUE(Contains(CRYSTALREPORT.LastError(), "broken.rpt")) << CRYSTALREPORT.LastError();
}

TEST_F(ReportObjectTest, ThePasswordAppearsNowhere) {
    const std::string password = "Pw-Sekr1t-77";
    // The password goes through the same global the program keeps it in. LoadItems first logs on
    // with other values; the logon after it passes this password, so that is the one a leak would
    // show.
    GLO.PWD = Secret<20>(password);
    LoadItems();
    ASSERT_TRUE(CRYSTALREPORT.LogOn("DSN-X", "UID-X", GLO.PWD.Get().Reveal()));
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "0", "None", "x", 0, 1));
    const fs::path pdf = CRYSTALREPORT.LastOutput();
    // Both forms are searched: text in a PDF may be stored encoded, so the raw bytes alone could
    // hide it, while the extracted text would miss anything that is not on a page.
    EXPECT_FALSE(Contains(ReadBytes(pdf), password));
    EXPECT_FALSE(Contains(PdfText(pdf), password));

    // A logon that fails says why without the password.
    CloseConnection();
    // With the connection closed and no factory to make another, the logon has to fail, which
    // gives an error message to search for the password.
    SetConnectionFactory(nullptr);
    EXPECT_FALSE(CRYSTALREPORT.LogOn("DSN-X", "UID-X", GLO.PWD.Get().Reveal()));
    EXPECT_FALSE(CRYSTALREPORT.LastError().empty());
    EXPECT_FALSE(Contains(CRYSTALREPORT.LastError(), password));
    for (const auto& call : prompter_.Calls()) EXPECT_FALSE(Contains(call.text, password));
    // Clears the global again so that no later test finds this password in it.
    GLO.PWD = Secret<20>();
}

// --- Layout -----------------------------------------------------------------------------------

TEST(ReportLayout, GroupsShowTheirBandOnceAndTotalExactly) {
    ScratchFolder folder("layout");
    // The query is never run: LayOutReport is handed rows made below, so this test needs no
    // database. Only the group, the columns, their pictures and the total matter.
    folder.Write("doc.rpt",
                 "query: select 1\n"
                 "group: Document | TrNo\n"
                 "column: Line | LineNo | 12 | @n4\n"
                 "column: Amount | Amt | 10 | @n-10.2\n"
                 "total: Amt\n");
    SetReportFolder(folder.Path());
    CRYSTALRPT report;
    ASSERT_TRUE(report.LoadReport("doc.rpt"));
    // Loading has read the definition into the object, so the folder is no longer needed and the
    // shared setting can be cleared at once.
    SetReportFolder({});

    // Field names come first, then the rows in the same order of fields. -1.005 has no exact
    // binary form and is stored slightly nearer to zero, so rounding the raw double would give
    // -1.00; the expected -1.01 needs decimal arithmetic.
    ReportRows rows{{"TrNo", "LineNo", "Amt"},
                    {{std::string("D1"), std::int64_t{1}, 0.1},
                     {std::string("D1"), std::int64_t{2}, 0.2},
                     {std::string("D2"), sql::Null{}, sql::Null{}},  // a header without lines
                     {std::string("D3"), std::int64_t{1}, -1.005}}};
    auto lines = LayOutReport(report, rows, "Docs", false);
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.text);
    auto count = [&](std::string_view s) { return std::count(texts.begin(), texts.end(), s); };
    EXPECT_EQ(count("Document: D1"), 1);
    EXPECT_EQ(count("Document: D2"), 1);
    // 23 is the width of a full line: 12 for Line, one blank between the columns and 10 for
    // Amount. For "Total" and "0.30" that leaves 23 - 5 - 4 = 14 blanks between them.
    auto row = [](std::string_view left, std::string_view right) {
        return std::string(left) + std::string(23 - left.size() - right.size(), ' ') +
               std::string(right);
    };
    // Three details for four rows: D2's row holds only nulls beside its group field, so it prints
    // no detail line, yet its band and a total of 0.00 still appear.
    EXPECT_EQ(Texts(lines, Style::Detail),
              (std::vector<std::string>{row("", "1       0.10"), row("", "2       0.20"),
                                        row("", "1      -1.01")}));
    // Per group, then over the report: 0.1 + 0.2 is exactly 0.30, -1.005 rounds away from zero.
    EXPECT_EQ(Texts(lines, Style::Total),
              (std::vector<std::string>{row("Total", "0.30"), row("Total", "0.00"),
                                        row("Total", "-1.01"), row("Grand Total", "-0.71")}));
    EXPECT_EQ(Texts(lines, Style::ColumnHeader).size(), 3u) << "each band has its column header";

    // Without rows a report is still laid out. The preview mark takes the second line, after the
    // heading, and the closing "No rows." tells an empty result from a failed one.
    auto empty = LayOutReport(report, ReportRows{{"TrNo", "LineNo", "Amt"}, {}}, "Docs", true);
    EXPECT_EQ(empty[1].text, "PREVIEW");
    EXPECT_EQ(empty.back().text, "No rows.");
}

TEST(ReportLayout, CellsAreCutToTheirWidthAndTextsStayWholeCharacters) {
    ScratchFolder folder("cut");
    // The width of 5 counts characters, not bytes: the accented text is cut after five characters,
    // which take seven bytes. Counting bytes would cut it earlier and could split a character in
    // two.
    folder.Write("cut.rpt",
                 "query: select 1\ncolumn: Name | Name | 5\ncolumn: D | D | 10 | @d6-\n");
    SetReportFolder(folder.Path());
    CRYSTALRPT report;
    ASSERT_TRUE(report.LoadReport("cut.rpt"));
    SetReportFolder({});
    ReportRows rows{{"Name", "D"},
                    {{std::string("\xC3\xA9t\xC3\xA9-long"), std::string("2024-02-29")},
                     {std::string("a\xFF\tb"), sql::Null{}}}};
    auto details = Texts(LayOutReport(report, rows, "t", false), Style::Detail);
    ASSERT_EQ(details.size(), 2u);
    // One blank separates the columns, and @d6- turns the date, given as the text 2024-02-29, into
    // day, month and year.
    EXPECT_EQ(details[0], "\xC3\xA9t\xC3\xA9-l 29-02-2024");
    // The byte FF is not valid UTF-8 and becomes a question mark, while the tab becomes a blank,
    // so neither can disturb the columns. The null date prints nothing, and no blanks are left at
    // the line's end.
    EXPECT_EQ(details[1], "a? b");
}

// --- Database functions -----------------------------------------------------------------------

class ReportFunctionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture f;
        // Two documents that differ in their void flag, which the permission test needs to tell a
        // void document from a live one.
        f.Header("S1", 1, {{"TrNo", std::string("PRD-1")}})
            .Header("S1", 2, {{"TrNo", std::string("PRD-2")}, {"Void_", std::int64_t{1}}});
        conn_ = f.Release();
        // The last value of each row is the identifier's own permission. It is 1 for 4500001 and
        // 4500008 only, hence the count of 2 at the end of the permission test. The reprint
        // identifier has a label but an empty file name.
        conn_->Execute(
            "insert into ZQ_ReportID values ('4500001', '4500001.rpt', 'Print', 1), "
            "('4500001R', '', 'Reprint', 0), ('4500008', '4500008.rpt', 'Print 2', 1), "
            "('4500009', '4500009.rpt', 'Print 3', 0)");
        database::RegisterReportFunctions(*conn_);
    }
    // Identifiers reach the functions filled with blanks to 32 characters, so the lookup has to
    // ignore the padding. A longer identifier would be cut by the resize; those used here are all
    // shorter.
    static sql::Value Padded(std::string_view id) {
        std::string s(id);
        s.resize(32, ' ');
        return s;
    }
    std::unique_ptr<sql::Connection> conn_;
};

TEST_F(ReportFunctionsTest, FileAndLabelByTheBlankPaddedIdentifier) {
    EXPECT_EQ(sql::AsText(conn_->Scalar("Select DBA.ZQ_CallReportID(?)", {Padded("4500001")})),
              "4500001.rpt");
    // Called without the DBA prefix this time: both spellings have to reach the same function.
    EXPECT_EQ(sql::AsText(conn_->Scalar("Select ZQ_CallReportID(?)", {Padded("4500008")})),
              "4500008.rpt");
    EXPECT_EQ(sql::AsText(conn_->Scalar("Select DBA.ZQ_LabelReportID(?)", {Padded("4500001R")})),
              "Reprint");
    // "450000" is the beginning of several known identifiers and must not match them, and ""
    // arrives as 32 blanks. The answer is an empty text, not null, so the comparison is with a
    // string value.
    for (const char* unknown : {"4599999", "", "450000"}) {
        EXPECT_EQ(conn_->Scalar("Select DBA.ZQ_CallReportID(?)", {Padded(unknown)}),
                  sql::Value(std::string()))
            << unknown;
        EXPECT_EQ(conn_->Scalar("Select DBA.ZQ_LabelReportID(?)", {Padded(unknown)}),
                  sql::Value(std::string()));
    }
}

TEST_F(ReportFunctionsTest, PermissionByIdentifierButtonAndDocument) {
    struct Case {
        const char* id;
        const char* trNo;
        const char* app;
        std::int64_t button;
        std::int64_t permission;
    };
    // Permission takes a known identifier, its own permission of 1 and button 2 or 3. Button 2
    // also looks at the document, so PRD-2, being void, gives 0 there and 1 with button 3. With
    // "None" and no number there is no document to hold it back, and the identifier decides.
    const Case cases[] = {
        {"4500001", "PRD-1", "IN", 2, 1}, {"4500008", "PRD-1", "IN", 3, 1},
        {"4500009", "PRD-1", "IN", 2, 0},  // the identifier's own permission: preview only
        {"4500001", "PRD-2", "IN", 2, 0},  // a void document is not printed any more
        {"4500001", "PRD-2", "IN", 3, 1},  // the further forms do not print the document
        {"4500001", "PRD-1", "IN", 1, 0},  // no such button
        {"4500001", "PRD-1", "IN", 0, 0}, {"4599999", "PRD-1", "IN", 2, 0},
        {"4500001", "", "None", 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conn_->Scalar("Select ZQ_PermissionReportID(?, ?, ?, ?)",
                                {Padded(c.id), std::string(c.trNo), std::string(c.app), c.button}),
                  sql::Value(c.permission))
            << c.id << " " << c.trNo << " " << c.button;
    // Registered with the database, so it works inside a WHERE clause too.
    EXPECT_EQ(sql::AsInt(conn_->Scalar("select count(*) from DBA.ZQ_ReportID where "
                                       "DBA.ZQ_PermissionReportID(ReportID, '', 'None', 3) = 1")),
              2);
}

// --- The shipped report files -----------------------------------------------------------------

class ReportFilesTest : public ReportObjectTest {
  protected:
    // Replaces the setup of the base class instead of adding to it, since these reports need a
    // fuller database; the inherited TearDown undoes both alike. One document with two lines and a
    // lot, and one count order with its result, give every report under test at least one row.
    void SetUp() override {
        database::Fixture f;
        f.Site("S1")
            .Item("C1", {{"Description", std::string("Copper wire")},
                         {"Inventory_Unit", std::string("PCS")}})
            .Item("P1", {{"Description", std::string("Coil")}})
            .Location("L1", "S1")
            .Header("S1", 1,
                    {{"TrNo", std::string("PRD-0001")},
                     {"TrDate", values::Date::FromYmd(2024, 5, 17)},
                     {"HeaderNote", std::string("Rush order")}})
            .Line("S1", 1, 1, "C1",
                  {{"QT", 3.0}, {"QTY", 3.0}, {"NetAmt", 4.5}, {"LocationID", std::string("L1")}})
            .Line("S1", 1, 2, "P1",
                  {{"TransCode", std::int64_t{7}},
                   {"QT", 1.0},
                   {"QTY", 1.0},
                   {"DiscPct", 100.0},
                   {"NetAmt", 4.5}})
            .Insert("INTRANSLOT", {{"SiteID", std::string("S1")},
                                   {"Sys", std::int64_t{1}},
                                   {"LineNo", std::int64_t{1}},
                                   {"LotID", std::string("LOT-9")},
                                   {"QT", 3.0}})
            .Insert("INCOUNTORDER", {{"OrderNo", std::string("CO-1")},
                                     {"OrderDate", values::Date::FromYmd(2024, 6, 1)},
                                     {"Supervisor", std::string("Ana")},
                                     {"SiteID", std::string("S1")}})
            .Insert("INCOUNTRESULT", {{"OrderNo", std::string("CO-1")},
                                      {"ItemID", std::string("C1")},
                                      {"LocationID", std::string("L1")},
                                      {"BalanceQty", 10.0},
                                      {"CountQty", 8.0},
                                      {"DiscreQty", -2.0},
                                      {"oldStdCost", 1.25},
                                      {"newStdCost", 1.5}});
        UseConnection(f.Release());
        // Points at the real definitions in the source tree and not at copies, so a change to a
        // report file is tested as it stands. Outputs still go to the scratch folder.
        SetReportFolder(fs::path(ZK_SOURCE_DIR) / "reports");
        SetReportOutputFolder(outputs_.Path());
        CRYSTALREPORT.Reset();
    }
};

TEST_F(ReportFilesTest, EveryIdentifierHasAReportThatRunsOverTheSchema) {
    struct Case {
        const char* file;
        const char* shows;  // a value of the fixture the report must print
    };
    const Case cases[] = {
        {"4500001.rpt", "Copper wire"},
        {"4500008.rpt", "LOT-9"},
        {"4500009.rpt", "9.00"},
        {"4500010.rpt", "Coil"},
        {"4500011.rpt", "PRD-0001"},
        {"4500002.rpt", "Rush order"},
        {"4500003.rpt", "C1"},
        {"4500004.rpt", "100.0000"},
        {"4500005.rpt", "Copper wire"},
        {"4500006.rpt", "PRD-0001"},
        {"4510007.rpt", "Ana"},
        {"4510008.rpt", "-2.0000"},
        {"IN_RevalueStdCost.rpt", "8.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears the report, logon and parameters of the previous file, so each one runs with
        // nothing but what is set below.
        CRYSTALREPORT.Reset();
        ASSERT_TRUE(CRYSTALREPORT.LoadReport(c.file)) << CRYSTALREPORT.LastError();
        ASSERT_TRUE(CRYSTALREPORT.LogOn("", "", ""));
        // The same three parameters are set for each file, although a query takes only the names
        // it mentions; extra ones do no harm.
        CRYSTALREPORT.SetTextParameter("SiteID_", "S1");
        CRYSTALREPORT.SetNumberParameter("Sys_", values::Decimal::FromInt(1));
        CRYSTALREPORT.SetTextParameter("OrderNo_", "CO-1");
        ReportRows rows;
        // This is the check against the schema: a column or table the definition misnames makes
        // the query fail here, and the trace names the file.
        ASSERT_NO_THROW(rows = CRYSTALREPORT.RunQuery());
        ASSERT_FALSE(rows.rows.empty());
        std::string all;
        // Lays the rows out without writing a PDF, which keeps the loop free of the external text
        // extractor. The value is then looked for anywhere in the joined lines.
        for (const ReportLine& l : LayOutReport(CRYSTALREPORT, rows, "t", false))
            all += l.text + "\n";
        EXPECT_TRUE(Contains(all, c.shows)) << all;
    }
    // Its entry in the identifier table has a label and no file name, so no definition of that
    // name may exist among the shipped files.
    EXPECT_FALSE(CRYSTALREPORT.LoadReport("4500001R.rpt"))
        << "a reprint identifier is a label only";

    // One of them end to end, with the value change of the revaluation: 8 x (1.50 - 1.25).
    CRYSTALREPORT.Reset();
    ASSERT_TRUE(CRYSTALREPORT.LoadReport("IN_RevalueStdCost.rpt"));
    ASSERT_TRUE(CRYSTALREPORT.LogOn("", "", ""));
    CRYSTALREPORT.SetTextParameter("OrderNo_", "CO-1");
    ASSERT_TRUE(ZQ_CRPREVIEWPRINT(0, "0", "None", "REVALUE STANDARD COST FORM", 0, 1));
    const std::string text = PdfText(CRYSTALREPORT.LastOutput());
    // The order date prints day first. The value change is 8 x 0.25 = 2.00, with 8 being the
    // counted quantity and not the balance of 10, which would give 2.50.
    for (const char* part : {"REVALUE STANDARD COST FORM", "Revaluation order: CO-1", "01-06-2024",
                             "1.2500", "1.5000", "2.00"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    EXPECT_TRUE(prompter_.Calls().empty());
}

}  // namespace
}  // namespace FENTU
