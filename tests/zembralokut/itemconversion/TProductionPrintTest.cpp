// The browses' print buttons: their table, a preview that marks nothing beside a print that marks
// the document printed, a report that does not load, and the last cost-simulation button that
// hands its expression parameters over as texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TProductionTest.h"
#include "platform/expr/Bindings.h"
#include "suite/fentu/CRYSTALRPT.h"
#include "suite/fentu/ZQ_CRPREVIEWPRINT.h"
#include "zembralokut/documents/DocumentPrint.h"

namespace ZEMBRALOKUT {
namespace {

namespace fs = std::filesystem;
using itemconversion_test::ProductionDb;

// Prints through PrintDocumentReport with the descriptions that ReportOfButton returns, then
// checks the Printed value of document 1 and the parameter the report held at output time. SetUp
// registers two reports with their button parameters, binds the field names those parameters use
// to the INT4 buffer, and installs an output handler that appends to `seen`. ProductionDb::SetUp
// has to run first, because it opens the connection and loads document 1 into INT4. TearDown
// removes the handler and folders before the database closes.
class TProductionPrint : public ProductionDb {
  protected:
    void SetUp() override {
        ProductionDb::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's output folder.
        out_ = fs::temp_directory_path() / ("zk-browse-print-" + std::to_string(::getpid()));
        fs::create_directories(out_);
        FENTU::SetReportFolder(fs::path(ZK_SOURCE_DIR) / "reports");
        FENTU::SetReportOutputFolder(out_);
        for (const char* id : {"4500001", "4500006"}) {
            Conn().Execute(
                "INSERT INTO ZQ_ReportID (ReportID, ReportFile, Label, Permission) VALUES (?, ?, "
                "'Print', 1)",
                {std::string(id), std::string(id) + ".rpt"});
            // The parameter values are names, not data: 'INT4:Sys' is looked up in the bindings
            // passed with the print, so it has to be spelled exactly as it is bound below.
            Conn().Execute(
                "INSERT INTO ZQ_PrintButtonParameter (ReportID, ParameterName, ParameterType, "
                "ParameterKind, ParameterValue) VALUES (?, 'SiteID_', 'String', 'E', "
                "'INT4:SiteID'), (?, 'Sys_', 'Number', 'E', 'INT4:Sys')",
                {std::string(id), std::string(id)});
        }
        names.BindField("INT4:SiteID", INT4.SiteID);
        names.BindField("INT4:Sys", INT4.Sys);
        // What the report holds when its output is written.
        FENTU::SetReportOutputHandler([this](const fs::path&, std::string_view title, bool) {
            // The parameter is read here, while the output is written, because the report is reset
            // once the print ends. A missing parameter gives "number -" without a null being
            // dereferenced.
            const FENTU::ReportParameter* sys = FENTU::CRYSTALREPORT.Parameter("Sys_");
            seen.push_back(
                std::string(title) + " Sys_=" +
                (sys && sys->type == FENTU::ReportParameter::Type::Text ? "text " : "number ") +
                (sys ? sys->DisplayText() : "-"));
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        FENTU::SetReportOutputHandler({});
        FENTU::SetReportFolder({});
        FENTU::SetReportOutputFolder({});
        fs::remove_all(out_);
        ProductionDb::TearDown();
    }
    std::int64_t Printed() { return Int("SELECT Printed FROM INTransHdr WHERE Sys = 1"); }

    expr::Bindings names;
    std::vector<std::string> seen;
    fs::path out_;
};

TEST_F(TProductionPrint, TheButtonTableOfBothBrowses) {
    // Flattens a description into one comparable text: report, permission or "-", both texts,
    // title and number, with " as text" added where the expressions go over as texts.
    auto row = [](DocumentBrowse b, ReportButton k) {
        const DocumentReport r = ReportOfButton(b, k);
        return r.reportID + " " +
               (r.permissionRequest ? std::to_string(*r.permissionRequest) : "-") + " " +
               r.firstText + "/" + r.secondText + "/" + r.title + "/" + std::to_string(r.number) +
               (r.expressionsAsText ? " as text" : "");
    };
    using B = DocumentBrowse;
    using K = ReportButton;
    // Preview and Print share one report and differ only in the permission request: none for the
    // preview, 2 for the print. The further print buttons checked below ask for 3.
    EXPECT_EQ(row(B::ItemConversion, K::Preview), "4500001 - S1/IN/IN Item Conversion/1");
    EXPECT_EQ(row(B::ItemConversion, K::Print), "4500001 2 S1/IN/IN Item Conversion/1");
    EXPECT_EQ(row(B::ItemConversion, K::Print2), "4500008 3 0/None/IN Item Conversion 2/0");
    EXPECT_EQ(row(B::ItemConversion, K::Print5), "4500011 3 0/None/IN Item Conversion 5/0");
    EXPECT_EQ(row(B::CostSimulation, K::Print), "4500002 2 S1/IN/IN Cost Simulation/1");
    EXPECT_EQ(row(B::CostSimulation, K::Print4), "4500005 3 0/None/IN Cost Simulation 4/0");
    EXPECT_EQ(row(B::CostSimulation, K::Print5), "4500006 3 0/None/IN Cost Simulation 5/0 as text");
}

// The preview runs first, so the step from 0 to 1 can only come from the print. Both calls still
// write output, which gives two equal entries in `seen`.
TEST_F(TProductionPrint, APreviewMarksNothingAPrintMarksTheDocument) {
    EXPECT_TRUE(PrintDocumentReport(
        ReportOfButton(DocumentBrowse::ItemConversion, ReportButton::Preview), &names));
    EXPECT_EQ(Printed(), 0);
    EXPECT_TRUE(PrintDocumentReport(
        ReportOfButton(DocumentBrowse::ItemConversion, ReportButton::Print), &names));
    EXPECT_EQ(Printed(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"IN Item Conversion Sys_=number 1",
                                              "IN Item Conversion Sys_=number 1"}));
    EXPECT_FALSE(FENTU::CRYSTALREPORT.Loaded()) << "reset after the print";
}

TEST_F(TProductionPrint, AReportThatDoesNotLoadPrintsNothing) {
    DocumentReport r = ReportOfButton(DocumentBrowse::ItemConversion, ReportButton::Print);
    // SetUp registers no such report. The rest of the description is that of the marking Print
    // button, so Printed staying 0 shows that a failed load stops before the mark.
    r.reportID = "4599999";
    EXPECT_FALSE(PrintDocumentReport(r, &names));
    EXPECT_EQ(Printed(), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

TEST_F(TProductionPrint, TheLastCostSimulationButtonHandsExpressionsAsText) {
    EXPECT_TRUE(PrintDocumentReport(
        ReportOfButton(DocumentBrowse::CostSimulation, ReportButton::Print5), &names));
    // The parameter is stored with the type 'Number', as for the other report, yet it arrives as
    // text: the button's own setting decides here. The value is still 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"IN Cost Simulation 5 Sys_=text 1"}));
}

}  // namespace
}  // namespace ZEMBRALOKUT
