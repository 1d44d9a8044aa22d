// Printing by report identifier: the parameter rows of each kind, the keywords that set nothing,
// the period row that may be missing, labels of the print buttons, the permission of the main
// and further print buttons and the printed mark, refused file names, the revaluation form, and
// the password that must not reach any output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/window/Prompts.h"
#include "suite/database/Fixture.h"
#include "suite/database/ReportFunctions.h"
#include "suite/database/Rows.h"
#include "suite/fentu/CRYSTALRPT.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "zembralokut/frame/Printing.h"

namespace ZEMBRALOKUT {
namespace {

namespace fs = std::filesystem;
using FENTU::CRYSTALREPORT;
using FENTU::ReportParameter;

// Bytes are read unconverted so that the password test can search the file as stored. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text of a PDF as pdftotext (poppler-utils) extracts it.
std::string PdfText(const fs::path& pdf) {
    // The tool's error messages are sent into the same stream as the text, so a failed extraction
    // shows up in the output of the assertions that print the text.
    std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>&1";
    // The deleter closes the pipe on each way out of the function. It is not called for a null
    // pointer, so the early return below closes nothing.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    if (!pipe) return "<pdftotext did not start>";
    std::string text;
    std::array<char, 4096> buf;
    // A read of 0 bytes ends the loop, at the end of the stream or on an error. The last block is
    // usually short, so just the n bytes read are appended.
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe.get()))
        text.append(buf.data(), n);
    return text;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Each test runs against its own temporary folder, a fresh database and fixed global values. Tests
// add parameter rows with Parameter or DocumentParameters, describe a print with Job, and then
// look at three places: the shared CRYSTALREPORT object, the files under "out" and the messages
// recorded by the prompter. The globals and the report object outlive a test, so SetUp and
// TearDown must stay in step.
class PrintingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int serial = 0;
        // The process id separates test programs running at the same time, and the serial number
        // separates the tests within one. Removing the folder first clears what an earlier process
        // with the same id may have left.
        root_ = fs::temp_directory_path() /
                ("zk_printing_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "reports");
        fs::create_directories(root_ / "out");
        // The query binds SiteID_ and Sys_, the two names that DocumentParameters supplies. A
        // document number in the printed text therefore shows that both values reached the query.
        Write("reports/doc.rpt",
              "title: Document\n"
              "query: select TrNo, Printed from DBA.INTransHdr where SiteID = :SiteID_ and Sys = "
              ":Sys_\n"
              "column: Number | TrNo | 16\n"
              "column: Printed | Printed | 8\n");
        // This file lies one level above the report folder, where '../secret.rpt' would find it. A
        // refusal of that name therefore cannot be explained by a missing file.
        Write("secret.rpt", "query: select 'leaked' as X\ncolumn: X | X | 8\n");

        database::Fixture f;
        // One period and two documents: Sys 5 is an ordinary document and Sys 6 is void. The
        // permission test needs both.
        f.Period(202405, 0,
                 {{"StartDate", values::Date::FromYmd(2024, 5, 1)},
                  {"EndDate", values::Date::FromYmd(2024, 5, 31)}})
            .Header("S1", 5, {{"TrNo", std::string("PRD-5")}})
            .Header("S1", 6, {{"TrNo", std::string("PRD-6")}, {"Void_", std::int64_t{1}}});
        // The label of 4500001 is longer than twelve characters to test the cut, and 4500001R
        // carries no file, just the reprint label. 4599009 names a file outside the report folder
        // and 4599010 a file that does not exist.
        f.Conn().Execute(
            "insert into ZQ_ReportID values ('4500001', 'doc.rpt', 'Print Document Long', 1), "
            "('4500001R', '', 'Reprint', 0), ('4500008', 'doc.rpt', 'Print 2', 1), "
            "('4599001', 'doc.rpt', 'Params', 1), ('4599002', 'doc.rpt', 'None', 1), "
            "('4599009', '../secret.rpt', 'Escape', 1), ('4599010', 'missing.rpt', 'Gone', 1)");
        // The functions are registered while the fixture still holds the connection; Release then
        // hands it over to the program's own access.
        database::RegisterReportFunctions(f.Conn());
        FENTU::UseConnection(f.Release());
        FENTU::SetReportFolder(root_ / "reports");
        FENTU::SetReportOutputFolder(root_ / "out");

        // These globals are process-wide, so their values are kept here and put back by TearDown
        // for the tests that follow.
        saved_ = {FENTU::GLO.CURRENTSITEID.Get().Str(), FENTU::GLO.CURRENTLOGIN.Get().Str(),
                  FENTU::GLO.CURRENTENTITYID.Get().Str(), FENTU::GLO.CURRENTPERIOD.Get()};
        FENTU::GLO.CURRENTSITEID = values::CString<11>("S1");
        FENTU::GLO.CURRENTLOGIN = values::String<12>("ANA");
        FENTU::GLO.CURRENTENTITYID = values::CString<11>("E1");
        FENTU::GLO.CURRENTPERIOD = std::int32_t{202405};

        // Parameter rows of kind E are evaluated against these names. The fixed day makes the
        // "Today" keyword give the same result whenever the test runs.
        names_.Bind("INT4:SiteID", [] { return expr::Value("S1"); });
        names_.Bind("INT4:Sys", [] { return expr::Value(5); });
        names_.Bind("INT4:TrDate", [] { return expr::Value(values::Date::FromYmd(2024, 5, 17)); });
        names_.SetToday(values::Date::FromYmd(2024, 5, 20));
        CRYSTALREPORT.Reset();
    }
    // The error code overload keeps a folder that cannot be removed from throwing out of the
    // teardown.
    void TearDown() override {
        CRYSTALREPORT.Reset();
        FENTU::SetReportFolder({});
        FENTU::SetReportOutputFolder({});
        FENTU::CloseConnection();
        FENTU::GLO.CURRENTSITEID = values::CString<11>(saved_.site);
        FENTU::GLO.CURRENTLOGIN = values::String<12>(saved_.login);
        FENTU::GLO.CURRENTENTITYID = values::CString<11>(saved_.entity);
        FENTU::GLO.CURRENTPERIOD = saved_.period;
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // report is loaded from it.
    void Write(const fs::path& name, std::string_view text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    // One ZQ_PRINTBUTTONPARAMETER row.
    void Parameter(std::string_view id, std::string_view name, std::string_view type,
                   std::string_view kind, std::string_view value) {
        // Values are bound instead of written into the statement, so texts with quotes such as
        // O'Neil & Co or 'No. ' & INT4:Sys are stored exactly as given.
        FENTU::Connection().Execute(
            "insert into DBA.ZQ_PrintButtonParameter (ReportID, ParameterName, ParameterType, "
            "ParameterKind, ParameterValue) values (?, ?, ?, ?, ?)",
            {std::string(id), std::string(name), std::string(type), std::string(kind),
             std::string(value)});
    }
    // The document's parameters of every print button.
    void DocumentParameters(std::string_view id) {
        Parameter(id, "SiteID_", "String", "E", "INT4:SiteID");
        Parameter(id, "Sys_", "Number", "E", "INT4:Sys");
    }
    // Without the last two arguments the job is for document PRD-5 with Sys 5; callers that want
    // the void one must pass both "PRD-6" and 6. The job keeps a pointer to names_, so it must not
    // outlive the test.
    PrintJob Job(std::string_view id, PrintUse use, std::string_view trNo = "PRD-5",
                 std::int32_t sys = 5) {
        PrintJob job;
        job.reportID = id;
        job.title = "IN Item Conversion";
        job.use = use;
        job.siteID = "S1";
        job.sys = sys;
        job.trNo = trNo;
        job.names = &names_;
        return job;
    }
    // Reads the mark from the table itself, so a test sees what was stored and not what the print
    // job reports.
    std::int64_t Printed(std::int32_t sys) {
        return sql::AsInt(FENTU::Connection().Scalar(
            "select Printed from DBA.INTransHdr where SiteID = 'S1' and Sys = ?",
            {std::int64_t{sys}}));
    }
    // Counts the entries of the output folder; a default-constructed iterator is the end position.
    std::size_t Outputs() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(root_ / "out"), fs::directory_iterator()));
    }

    struct Saved {
        std::string site, login, entity;
        std::int32_t period = 0;
    } saved_;
    fs::path root_;
    expr::Bindings names_;
    window::RecordingPrompter prompter_;
    // Must stay declared after prompter_, which it refers to: members are destroyed in reverse
    // order, so the scope ends while the prompter still exists.
    window::ScopedPrompter scoped_{prompter_};
};

TEST_F(PrintingTest, EachKindOfParameterRowSetsItsValue) {
    const std::string id = "4599001";
    Parameter(id, "Site", "String", "S", "CurrentSite");
    Parameter(id, "Login", "String", "S", "CurrentLogin");
    Parameter(id, "Period", "Number", "S", "CurrentPeriod");
    Parameter(id, "Entity", "String", "S", "CurrentEntity");
    Parameter(id, "From", "Date", "S", "StartDate");
    Parameter(id, "To", "Date", "S", "EndDate");
    Parameter(id, "Now", "Date", "S", "Today");
    // CurrentWarehouse is not a known keyword, and the next row differs from a known one just in
    // its letter case. Both must leave their parameter unset, without a message.
    Parameter(id, "Odd", "String", "S", "CurrentWarehouse");
    Parameter(id, "Lower", "String", "S", "currentsite");
    Parameter(id, "TrDate", "Date", "E", "INT4:TrDate");
    // INT4:Sys is bound to 5, so the result is 5 * 2.5 = 12.5.
    Parameter(id, "Double", "Number", "E", "INT4:Sys * 2.5");
    Parameter(id, "Long", "Number", "E", "123456789012345.6789 + INT4:Sys");
    Parameter(id, "Label", "String", "E", "'No. ' & INT4:Sys");
    // A typed date is stored as its day number in text form, not as a written date. The leap day
    // must come back as 29-02-2024.
    Parameter(id, "Typed", "Date", "U", std::to_string(values::Date::FromYmd(2024, 2, 29).Day()));
    Parameter(id, "NotDay", "Date", "U", "abc");
    Parameter(id, "Note", "Text", "U", "  as typed ");
    Parameter(id, "Other", "String", "X", "ignored");
    // Rows of the identifiers just before and just after 4599001 catch a read that starts too
    // early or runs on past its own identifier.
    Parameter("4599000", "Before", "String", "U", "other identifier");
    Parameter("4599003", "After", "String", "U", "other identifier");

    // The identifier is passed padded with 25 blanks, as a fixed-length field would hold it; the
    // rows stored without padding must still be found.
    SetReportParameters(id + std::string(25, ' '), names_);
    using Type = ReportParameter::Type;
    struct Case {
        const char* name;
        Type type;
        std::string shown;
    };
    const Case cases[] = {
        {"Site", Type::Text, "S1"},
        {"Login", Type::Text, "ANA"},
        {"Period", Type::Text, "202405"},  // the period as text, whatever the row's type
        {"Entity", Type::Text, "E1"},
        {"From", Type::Date, "01-05-2024"},
        {"To", Type::Date, "31-05-2024"},
        {"Now", Type::Date, "20-05-2024"},
        {"TrDate", Type::Date, "17-05-2024"},
        {"Double", Type::Number, "12.5"},
        {"Long", Type::Number, "123456789012350.6789"},  // more digits than a REAL holds
        {"Label", Type::Text, "No. 5"},
        {"Typed", Type::Date, "29-02-2024"},
        {"Note", Type::Text, "  as typed "},
    };
    for (const Case& c : cases) {
        const ReportParameter* p = CRYSTALREPORT.Parameter(c.name);
        // Stops the test here when the parameter is missing, since the next lines dereference the
        // pointer.
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->type, c.type) << c.name;
        EXPECT_EQ(p->DisplayText(), c.shown) << c.name;
    }
    const ReportParameter* notDay = CRYSTALREPORT.Parameter("NotDay");
    ASSERT_NE(notDay, nullptr);
    EXPECT_EQ(notDay->type, Type::Date);
    EXPECT_EQ(notDay->date.Day(), 0) << "a typed date that is not a number is day 0";
    for (const char* unset : {"Odd", "Lower", "Other", "Before", "After"})
        EXPECT_EQ(CRYSTALREPORT.Parameter(unset), nullptr) << unset;
    // The 13 cases and NotDay make 14 parameters out of 17 rows for this identifier; Odd, Lower
    // and Other are the three left out. The count also catches a value set under an unexpected
    // name.
    EXPECT_EQ(CRYSTALREPORT.Parameters().size(), std::size(cases) + 1);
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(PrintingTest, ThePrintedReportShowsTheParameterValues) {
    const std::string id = "4599001";
    DocumentParameters(id);
    Parameter(id, "PrintedBy", "String", "S", "CurrentLogin");
    Parameter(id, "From", "Date", "S", "StartDate");
    Parameter(id, "Typed", "String", "U", "O'Neil & Co");
    ASSERT_TRUE(PrintReport(Job(id, PrintUse::Form)));
    // The path of the last output is still available although printing has already reset the
    // report object, as the last check of this test shows.
    const std::string text = PdfText(CRYSTALREPORT.LastOutput());
    for (const char* part : {"IN Item Conversion", "SiteID_: S1", "Sys_: 5", "PrintedBy: ANA",
                             "From: 01-05-2024", "Typed: O'Neil & Co", "PRD-5"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    EXPECT_FALSE(CRYSTALREPORT.Loaded()) << "the report object is reset after printing";
}

TEST_F(PrintingTest, PeriodDatesAreSkippedWhenThePeriodRowIsMissing) {
    const std::string id = "4599001";
    Parameter(id, "From", "Date", "S", "StartDate");
    Parameter(id, "Site", "String", "S", "CurrentSite");
    Parameter(id, "To", "Date", "S", "EndDate");
    // The fixture holds just period 202405, so this one has no row to take dates from. The Site
    // row stands between the two date rows to show that a skipped one does not end the work.
    FENTU::GLO.CURRENTPERIOD = std::int32_t{202499};
    SetReportParameters(id, names_);
    EXPECT_EQ(CRYSTALREPORT.Parameter("From"), nullptr);
    EXPECT_EQ(CRYSTALREPORT.Parameter("To"), nullptr);
    ASSERT_NE(CRYSTALREPORT.Parameter("Site"), nullptr) << "the other parameters are set";
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(PrintingTest, AnExpressionThatFailsIsNotSetAndSaysSo) {
    const std::string id = "4599001";
    // No such name is bound in names_, so the evaluation fails. The message must name the
    // parameter, and the row after it must still be set.
    Parameter(id, "Bad", "String", "E", "INT4:NoSuchField");
    Parameter(id, "Good", "String", "E", "INT4:SiteID");
    SetReportParameters(id, names_);
    EXPECT_EQ(CRYSTALREPORT.Parameter("Bad"), nullptr);
    EXPECT_NE(CRYSTALREPORT.Parameter("Good"), nullptr);
    ASSERT_EQ(prompter_.Messages().size(), 1u);
    EXPECT_TRUE(Contains(prompter_.Messages()[0].text, "Bad")) << prompter_.Messages()[0].text;
}

TEST_F(PrintingTest, AnIdentifierWithoutParameterRowsPrintsWithNone) {
    // The neighbours on both sides of 4599002 have parameters and it has none itself, so SiteID_
    // in the text would mean that rows of another identifier were used.
    DocumentParameters("4599001");
    DocumentParameters("4599003");
    ASSERT_TRUE(PrintReport(Job("4599002", PrintUse::Form)));
    const std::string text = PdfText(CRYSTALREPORT.LastOutput());
    EXPECT_FALSE(Contains(text, "SiteID_")) << text;
    EXPECT_FALSE(Contains(text, "PRD-5")) << "unbound parameters select no document";
    EXPECT_TRUE(Contains(text, "No rows.")) << text;
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(PrintingTest, ButtonLabelsKeepTwelveCharactersAndTheReprintLabel) {
    EXPECT_EQ(ReadPrintLabel("4500008"), "Print 2");
    // The reprint label comes from the row whose identifier has an R added, here 4500001R. The
    // trailing blanks must not get between the number and the R.
    PrintButtonLabels labels = ReadPrintButtonLabels("4500001" + std::string(25, ' '));
    EXPECT_EQ(labels.label, "Print Docume");
    EXPECT_EQ(labels.reprintLabel, "Reprint");
    EXPECT_EQ(MainPrintLabel(labels, false), "Print Docume");
    EXPECT_EQ(MainPrintLabel(labels, true), "Reprint");
    // An unknown identifier is an ordinary case and gives an empty label silently. A read that
    // fails, as after the table is dropped below, gives the same empty label but also shows a
    // message.
    EXPECT_EQ(ReadPrintLabel("4599999"), "");
    EXPECT_TRUE(prompter_.Calls().empty());

    FENTU::Connection().Execute("drop table ZQ_ReportID");
    EXPECT_EQ(ReadPrintLabel("4500008"), "");
    ASSERT_EQ(prompter_.Messages().size(), 1u);
    EXPECT_EQ(prompter_.Messages()[0].caption, "File Error");
}

TEST_F(PrintingTest, MainPrintTakesItsPermissionMarksTheDocumentAndRefreshes) {
    DocumentParameters("4500001");
    DocumentParameters("4500008");
    int refreshed = 0;

    // The same identifier and document are used first as a preview and then as a print, so the
    // differences in mark, PREVIEW text and refresh come from the use alone.
    PrintJob preview = Job("4500001", PrintUse::Preview);
    preview.afterPrint = [&] { ++refreshed; };
    ASSERT_TRUE(PrintReport(preview));
    EXPECT_EQ(Printed(5), 0) << "a preview has no permission";
    EXPECT_TRUE(Contains(PdfText(CRYSTALREPORT.LastOutput()), "PREVIEW"));
    EXPECT_EQ(refreshed, 0);

    PrintJob print = Job("4500001", PrintUse::Print);
    // The check inside the callback tests the order: the mark must be stored before the refresh
    // runs, or the browse would show the old value.
    print.afterPrint = [&] {
        ++refreshed;
        EXPECT_EQ(Printed(5), 1) << "the browse re-reads a row already marked";
    };
    ASSERT_TRUE(PrintReport(print));
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(Contains(PdfText(CRYSTALREPORT.LastOutput()), "PREVIEW"));

    // A void document: the main button asks with 2 and gets no permission, a further button asks
    // with 3 and prints a form that marks nothing.
    DocumentParameters("4500001");
    // The print still succeeds for a void document, but it comes out as a preview and the mark
    // stays 0. A true result therefore does not mean that permission was given.
    PrintJob voided = Job("4500001", PrintUse::Print, "PRD-6", 6);
    ASSERT_TRUE(PrintReport(voided));
    EXPECT_EQ(Printed(6), 0);
    EXPECT_TRUE(Contains(PdfText(CRYSTALREPORT.LastOutput()), "PREVIEW"));
    ASSERT_TRUE(PrintReport(Job("4500008", PrintUse::FurtherPrint, "PRD-6", 6)));
    EXPECT_FALSE(Contains(PdfText(CRYSTALREPORT.LastOutput()), "PREVIEW"));
    EXPECT_EQ(Printed(6), 0) << "a further form belongs to no document";
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(PrintingTest, AReportThatDoesNotLoadPrintsNothingAndSaysNothing) {
    // A name leading out of the report folder, a missing file, an unknown identifier.
    for (const char* id : {"4599009", "4599010", "4599999"})
        EXPECT_FALSE(PrintReport(Job(id, PrintUse::Form))) << id;
    EXPECT_EQ(Outputs(), 0u) << "nothing outside the report folder was printed";
    EXPECT_TRUE(prompter_.Calls().empty());

    // A failed ZQ_CallReportID shows the "File Error" box and goes on with no file.
    FENTU::Connection().Execute("drop table ZQ_ReportID");
    EXPECT_FALSE(PrintReport(Job("4500001", PrintUse::Print)));
    ASSERT_EQ(prompter_.Messages().size(), 1u);
    EXPECT_EQ(prompter_.Messages()[0].caption, "File Error");
    EXPECT_EQ(Outputs(), 0u);
}

TEST_F(PrintingTest, RevaluationFormPrintsTheOrderWithoutAFinalReset) {
    // This test prints with the report files of the source tree, while the output still goes to
    // the temporary folder.
    FENTU::SetReportFolder(fs::path(ZK_SOURCE_DIR) / "reports");
    database::detail::InsertRow(FENTU::Connection(), "INCOUNTORDER",
                                {{"OrderNo", std::string("RV-1")},
                                 {"OrderDate", values::Date::FromYmd(2024, 5, 2)},
                                 {"Supervisor", std::string("Ana")},
                                 {"SiteID", std::string("S1")},
                                 {"Revalue_", std::int64_t{1}}});
    // One count line with numbers that can be followed into the form: 4 pieces times the cost
    // difference 3.25 - 2.50 gives the 3.00 expected below, and the two costs are shown with four
    // decimals.
    database::detail::InsertRow(FENTU::Connection(), "INCOUNTRESULT",
                                {{"OrderNo", std::string("RV-1")},
                                 {"ItemID", std::string("C1")},
                                 {"LocationID", std::string("L1")},
                                 {"CountQty", 4.0},
                                 {"oldStdCost", 2.5},
                                 {"newStdCost", 3.25}});
    ASSERT_TRUE(PrintRevalueStdCost("RV-1"));
    // Unlike PrintReport, this road leaves the report loaded, which is why its parameter can still
    // be read here. TearDown does the reset.
    EXPECT_TRUE(CRYSTALREPORT.Loaded());
    ASSERT_NE(CRYSTALREPORT.Parameter("OrderNo_"), nullptr);
    const std::string text = PdfText(CRYSTALREPORT.LastOutput());
    for (const char* part :
         {"REVALUE STANDARD COST FORM", "OrderNo_: RV-1", "2.5000", "3.2500", "3.00"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(PrintingTest, ThePasswordReachesNoOutput) {
    const std::string password = "Hush-Pw-4412";
    // The three connection values are distinctive texts, so that a match in an output cannot be a
    // coincidence.
    FENTU::GLO.PWD = FENTU::Secret<20>(password);
    FENTU::GLO.DSN = values::String<40>("ZK-DSN-NAME");
    FENTU::GLO.UID = values::String<20>("ZK-UID-NAME");
    const std::string id = "4599001";
    DocumentParameters(id);
    Parameter(id, "Login", "String", "S", "CurrentLogin");
    ASSERT_TRUE(PrintReport(Job(id, PrintUse::Form)));
    for (const auto& entry : fs::directory_iterator(root_ / "out")) {
        // Both forms are searched because a PDF may hold its text compressed: the raw bytes would
        // then not show a value that a reader sees on the page.
        const std::string bytes = ReadBytes(entry.path());
        const std::string text = PdfText(entry.path());
        for (const std::string& secret :
             {password, std::string("ZK-DSN-NAME"), std::string("ZK-UID-NAME")}) {
            EXPECT_FALSE(Contains(bytes, secret)) << entry.path();
            EXPECT_FALSE(Contains(text, secret)) << entry.path();
        }
    }
    EXPECT_FALSE(Contains(FENTU::DumpGlobals(), password));
    for (const auto& call : prompter_.Calls()) EXPECT_FALSE(Contains(call.text, password));
    // TearDown does not restore these three globals, so the test empties them itself.
    FENTU::GLO.PWD = FENTU::Secret<20>();
    FENTU::GLO.DSN = values::String<40>();
    FENTU::GLO.UID = values::String<20>();
}

}  // namespace
}  // namespace ZEMBRALOKUT
