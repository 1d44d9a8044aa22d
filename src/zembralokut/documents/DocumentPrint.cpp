// The document browses' printing: the button table, and the steps that hand one report to the
// suite's report object. Binding rows by kind is the frame's printing; only the last
// cost-simulation button's rule (expressions as text) is kept here.
#include "zembralokut/documents/DocumentPrint.h"

#include "platform/expr/Expression.h"
#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "suite/fentu/CRYSTALRPT.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/ZQ_CRPREVIEWPRINT.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/Printing.h"

namespace ZEMBRALOKUT {
namespace {

// A statement that cannot be set shows "File Error" and goes on with the cleared result.
constexpr Checks kGoOn{OnError::FileErrorBox, OnError::NoCheck};

std::string TrimRight(std::string_view s) { return std::string(values::ClipRight(s)); }

// Expression rows not of type "Date" set again, as texts (a name set again replaces its value).
void SetExpressionsAsText(const std::string& id, const expr::Bindings& names) {
    FENTU::FILEMANAGER& file = FENTU::Access(ZQPBP);
    if (file.Open() != FENTU::Level_Benign) return;
    ZQPBP.Clear();
    ZQPBP.ReportID = id;
    file.Set("FK_ZQ_PRINTBUTTONREPORTFILE");
    while (file.Next() == FENTU::Level_Benign && ZQPBP.ReportID.SqlText() == id) {
        if (TrimRight(ZQPBP.ParameterKind.View()) != "E" ||
            TrimRight(ZQPBP.ParameterType.View()) == "Date")
            continue;
        try {
            FENTU::CRYSTALREPORT.SetTextParameter(
                TrimRight(ZQPBP.ParameterName.View()),
                expr::Evaluate(ZQPBP.ParameterValue.View(), names).AsText());
        } catch (const std::exception&) {
            // Already reported when the rows were first set.
        }
    }
    file.Close();
}

}  // namespace

bool PrintDocumentReport(const DocumentReport& r, const expr::Bindings* names) {
    const ReportIDField id(r.reportID);
    const sql::Value whole = std::string(id.View());
    const values::CString<256> reportFile(Text(kGoOn, "Select DBA.ZQ_CallReportID(?)", {whole}));

    FENTU::CRYSTALRPT& report = FENTU::CRYSTALREPORT;
    report.Reset();
    const bool loaded = report.LoadReport(reportFile.View());
    if (loaded) {
        report.LogOn(FENTU::GLO.DSN.Get().SqlText(), FENTU::GLO.UID.Get().SqlText(),
                     FENTU::GLO.PWD.Get().Reveal());
        const expr::Bindings& seen = names ? *names : expr::ThreadBindings();
        const std::string key(id.SqlText());
        SetReportParameters(key, seen);
        if (r.expressionsAsText) SetExpressionsAsText(key, seen);
        std::int32_t permission = 0;
        if (r.permissionRequest)
            permission = Long(kGoOn, "Select DBA.ZQ_PermissionReportID(?, ?, ?, ?)",
                              {whole, std::string(INT4.TrNo.View()), std::string("IN"),
                               std::int64_t{*r.permissionRequest}});
        if (FENTU::ZQ_CRPREVIEWPRINT(0, r.firstText, r.secondText, r.title, r.number, permission))
            // What the user was handed, for a display that shows no files (headless runs).
            if (window::Display* d = window::CurrentDisplay())
                d->Note("report " + key + " \"" + r.title +
                        "\": " + (permission == 1 ? "printed " : "previewed ") +
                        report.LastOutput().filename().string());
    }
    report.Reset();
    return loaded;
}

DocumentReport ReportOfButton(DocumentBrowse browse, ReportButton button) {
    const bool ic = browse == DocumentBrowse::ItemConversion;
    const std::string kind = ic ? "IN Item Conversion" : "IN Cost Simulation";
    DocumentReport r;
    if (button == ReportButton::Preview || button == ReportButton::Print) {
        r.reportID = ic ? "4500001" : "4500002";
        if (button == ReportButton::Print) r.permissionRequest = 2;
        r.firstText = INT4.SiteID.Str();
        r.secondText = "IN";
        r.title = kind;
        r.number = INT4.Sys;
        return r;
    }
    const int n = static_cast<int>(button) - static_cast<int>(ReportButton::Print2);  // 0..3
    r.reportID = std::to_string((ic ? 4500008 : 4500003) + n);
    r.permissionRequest = 3;
    r.firstText = "0";
    r.secondText = "None";
    r.title = kind + " " + std::to_string(n + 2);
    r.expressionsAsText = !ic && button == ReportButton::Print5;
    return r;
}

}  // namespace ZEMBRALOKUT
