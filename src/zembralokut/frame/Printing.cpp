// The printing sequence of the document and count browses over the suite's report object: the
// report file, label and permission by identifier through direct SQL, and the report's
// parameters from ZQ_PRINTBUTTONPARAMETER by kind. Rendering is the report object's.
#include "zembralokut/frame/Printing.h"

#include <limits>

#include "platform/expr/Expression.h"
#include "platform/values/Text.h"
#include "platform/window/Prompts.h"
#include "suite/fentu/CRYSTALRPT.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/ZQ_CRPREVIEWPRINT.h"
#include "suite/tables/CoreTables.h"
#include "zembralokut/frame/DirectSql.h"

namespace ZEMBRALOKUT {
namespace {

// The report file and permission statements show a failure and go on; a failed fetch reads as
// an empty result without a word.
constexpr Checks kGoOn{OnError::FileErrorBox, OnError::NoCheck};

std::string TrimRight(std::string_view s) { return std::string(values::ClipRight(s)); }

// The first `chars` characters, never ending inside a UTF-8 sequence.
std::string Head(std::string text, std::size_t chars) {
    // The limit counts bytes, so a text of exactly `chars` bytes comes back uncut.
    if (text.size() <= chars) return text;
    // Bytes of the form 10xxxxxx continue a character, so the cut steps back until it stands on a
    // first byte. With a limit of 12 and a two-byte character at bytes 11 and 12, text[12] is a
    // continuation; the cut moves to 11 and the whole character is dropped.
    std::size_t end = chars;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// The statements take the full blank-padded view. SqlText() of the same field is used where the
// bare identifier is wanted.
sql::Value Whole(const ReportIDField& id) { return std::string(id.View()); }

// The keyword must arrive without trailing blanks, because it is compared exactly, case included.
void SetKeyword(std::string_view name, std::string_view keyword, const expr::Bindings& names) {
    FENTU::CRYSTALRPT& report = FENTU::CRYSTALREPORT;
    if (keyword == "CurrentSite") {
        report.SetTextParameter(name, FENTU::GLO.CURRENTSITEID.Get().View());
    } else if (keyword == "CurrentLogin") {
        report.SetTextParameter(name, FENTU::GLO.CURRENTLOGIN.Get().SqlText());
    } else if (keyword == "CurrentPeriod") {
        report.SetTextParameter(name, std::to_string(FENTU::GLO.CURRENTPERIOD.Get()));
    } else if (keyword == "CurrentEntity") {
        report.SetTextParameter(name, FENTU::GLO.CURRENTENTITYID.Get().View());
    } else if (keyword == "StartDate" || keyword == "EndDate") {
        // The current period's row is fetched into the shared ZQP buffer, so whatever row it held
        // before is gone afterwards. Clearing first leaves PeriodID as the only key value set. A
        // failed fetch returns before any date is set.
        ZQP.Clear();
        ZQP.PeriodID = FENTU::GLO.CURRENTPERIOD.Get();
        if (FENTU::Access(ZQP).TryFetch("KEY1") != FENTU::Level_Benign) return;
        report.SetDateParameter(name, (keyword == "StartDate" ? ZQP.StartDate : ZQP.EndDate).Day());
    } else if (keyword == "Today") {
        report.SetDateParameter(name, names.Today().Day());
    }
}

// The type only selects which conversion and which setter take the result. The conversions sit
// inside the try together with the evaluation, so a value that cannot become a date or a number
// ends in the same message box, and the remaining parameters are still processed.
void SetExpression(std::string_view name, std::string_view type, std::string_view text,
                   const expr::Bindings& names) {
    FENTU::CRYSTALRPT& report = FENTU::CRYSTALREPORT;
    try {
        expr::Value v = expr::Evaluate(text, names);
        if (type == "Date")
            report.SetDateParameter(name, v.AsDate().Day());
        else if (type == "String")
            report.SetTextParameter(name, v.AsText());
        else
            report.SetNumberParameter(name, v.AsNumber());
    } catch (const std::exception& e) {
        // A parameter row that does not evaluate would print the report with a wrong value.
        window::CurrentPrompter().Message(
            "The report parameter " + std::string(name) + " could not be evaluated: " + e.what(),
            "Error", window::Icon::Error, window::BUTTON_OK, window::BUTTON_OK);
    }
}

// A typed day number; a text that is not a number, or not a day, is no date.
std::int32_t DayNumber(std::string_view text) {
    // The text is tested as a number first, and the range is checked while the value is still 64
    // bits wide. So "abc", "-5" and "2147483648" all give 0, while "2147483647" passes; narrowing
    // before the check could turn a large number into a different valid-looking day.
    expr::Value v{text};
    if (!v.TextIsNumber()) return 0;
    std::int64_t day = v.AsInt();
    if (day < 0 || day > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(day);
}

void LogOn() {
    // The password leaves its Secret only for the logon call.
    FENTU::CRYSTALREPORT.LogOn(FENTU::GLO.DSN.Get().SqlText(), FENTU::GLO.UID.Get().SqlText(),
                               FENTU::GLO.PWD.Get().Reveal());
}

}  // namespace

std::string ReadPrintLabel(std::string_view reportID) {
    // Going through ReportIDField gives the database the same padded form for a trimmed identifier
    // as for a padded one. A label such as "Print Document" comes back as its first 12 characters,
    // "Print Docume".
    ReportIDField id(reportID);
    return Head(Text(FileErrorChecks, "Select DBA.ZQ_LabelReportID(?)", {Whole(id)}),
                kPrintLabelWidth);
}

PrintButtonLabels ReadPrintButtonLabels(std::string_view reportID) {
    // The blanks must go before the "R" is appended: "IN01" followed by padding has to become
    // "IN01R", not an "R" standing behind the blanks.
    std::string id = TrimRight(reportID);
    return {ReadPrintLabel(id), ReadPrintLabel(id + "R")};
}

void SetReportParameters(std::string_view reportID, const expr::Bindings& names) {
    const std::string id = TrimRight(reportID);
    FENTU::FILEMANAGER& file = FENTU::Access(ZQPBP);
    // If the file does not open, no parameter is set and the caller goes on. The return stands
    // before the Closer, so only a successful open is paired with a Close, on whichever path the
    // loop is left.
    if (file.Open() != FENTU::Level_Benign) return;
    struct Closer {
        FENTU::FILEMANAGER& f;
        ~Closer() { f.Close(); }
    } closer{file};

    // With the rest of the buffer cleared, ReportID alone positions the key, and Next then walks
    // this identifier's rows from the first one.
    ZQPBP.Clear();
    ZQPBP.ReportID = id;
    file.Set("FK_ZQ_PRINTBUTTONREPORTFILE");
    while (file.Next() == FENTU::Level_Benign) {
        // Next does not stop at the end of one identifier's rows, so the first row of another
        // identifier ends the loop. Both sides are compared without padding.
        if (ZQPBP.ReportID.SqlText() != id) break;
        const std::string name = TrimRight(ZQPBP.ParameterName.View());
        const std::string type = TrimRight(ZQPBP.ParameterType.View());
        const std::string kind = TrimRight(ZQPBP.ParameterKind.View());
        // The value keeps its trailing blanks for the "E" and "U" kinds; only the keyword of an
        // "S" row is trimmed, since it has to match a fixed word.
        const std::string value = ZQPBP.ParameterValue.Str();
        if (kind == "S") {
            SetKeyword(name, TrimRight(value), names);
        } else if (kind == "E") {
            SetExpression(name, type, value, names);
        } else if (kind == "U") {
            if (type == "Date")
                FENTU::CRYSTALREPORT.SetDateParameter(name, DayNumber(value));
            else
                FENTU::CRYSTALREPORT.SetTextParameter(name, value);
        }
    }
}

bool PrintReport(const PrintJob& job) {
    const ReportIDField id(job.reportID);
    // The name is copied into a fixed text of 256 characters before the load. A failed statement
    // has shown its box by now, and the load that follows decides whether anything is printed.
    const values::CString<256> reportFile(Text(kGoOn, "Select ZQ_CallReportID(?)", {Whole(id)}));

    FENTU::CRYSTALRPT& report = FENTU::CRYSTALREPORT;
    report.Reset();
    bool written = false;
    if (report.LoadReport(reportFile.View())) {
        LogOn();
        // Parameters are set after the load and logon and before the output call, since they
        // belong to the report just loaded.
        SetReportParameters(id.SqlText(), job.names ? *job.names : expr::ThreadBindings());

        const bool document = job.use == PrintUse::Preview || job.use == PrintUse::Print;
        // A preview keeps permission 0, because neither branch below applies to it.
        std::int32_t permission = 0;
        if (job.use == PrintUse::Print || job.use == PrintUse::FurtherPrint) {
            const std::int64_t button = job.use == PrintUse::Print ? 2 : 3;
            permission = Long(kGoOn, "Select ZQ_PermissionReportID(?, ?, ?, ?)",
                              {Whole(id), std::string(job.trNo), std::string("IN"), button});
        } else if (job.use == PrintUse::Form) {
            permission = 1;
        }
        // Preview and Print pass the document's own site and Sys; FurtherPrint and Form pass fixed
        // arguments, so job.siteID and job.sys have no effect for them.
        if (document)
            written = FENTU::ZQ_CRPREVIEWPRINT(0, job.siteID, "IN", job.title, job.sys, permission);
        else
            written = FENTU::ZQ_CRPREVIEWPRINT(0, "0", "None", job.title, 0, permission);
        // The hook depends on the report having loaded, not on `written`, and it runs before the
        // final reset.
        if (job.use == PrintUse::Print && job.afterPrint) job.afterPrint();
    }
    report.Reset();
    return written;
}

// This form has a fixed file name, so neither the report file statement nor the parameter table is
// consulted. A report that does not load answers false before any logon. The order number is
// trimmed before it becomes the parameter, and the last argument is the same permission 1 that
// PrintReport gives a Form.
bool PrintRevalueStdCost(std::string_view orderNo) {
    FENTU::CRYSTALRPT& report = FENTU::CRYSTALREPORT;
    report.Reset();
    if (!report.LoadReport("IN_RevalueStdCost.rpt")) return false;
    LogOn();
    report.SetTextParameter("OrderNo_", TrimRight(orderNo));
    return FENTU::ZQ_CRPREVIEWPRINT(0, "0", "None", "REVALUE STANDARD COST FORM", 0, 1);
}

}  // namespace ZEMBRALOKUT
