// The module's printing by report identifier: the database names the report file, the label
// and the permission of a print button, ZQ_PRINTBUTTONPARAMETER names the report's parameters,
// and the suite's report object prints. Which buttons a browse has, when they are enabled and
// how it refreshes its list afterwards are the browse's (the hooks below).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/expr/Bindings.h"
#include "platform/values/Strings.h"

namespace ZEMBRALOKUT {

// The field a report identifier travels in: passed whole, blank-padded, to the database.
using ReportIDField = values::String<32>;

// A print button keeps this many characters of its label.
inline constexpr std::size_t kPrintLabelWidth = 12;

// The label of a report identifier from ZQ_LabelReportID, cut to the button's width; a failed
// statement shows the "File Error" box and reads as an empty label.
std::string ReadPrintLabel(std::string_view reportID);

// The main print button's two labels: its identifier's, and the identifier + "R" one that it
// shows while the selected document has been printed.
struct PrintButtonLabels {
    std::string label;
    std::string reprintLabel;
};
PrintButtonLabels ReadPrintButtonLabels(std::string_view reportID);
inline const std::string& MainPrintLabel(const PrintButtonLabels& labels, bool printed) {
    return printed ? labels.reprintLabel : labels.label;
}

// Which button prints, as the arguments of ZQ_CRPREVIEWPRINT and the permission depend on it.
enum class PrintUse {
    Preview,       // a document's preview: its site and Sys, no permission
    Print,         // the main print button: permission of ZQ_PermissionReportID(..., 2)
    FurtherPrint,  // Print2 to Print5: ("0", "None", 0) with permission of (..., 3)
    Form,          // the stocktake forms: ("0", "None", 0) with permission 1
};

struct PrintJob {
    std::string_view reportID;
    std::string_view title;  // the heading passed to the preview
    PrintUse use = PrintUse::Preview;
    // The selected document (Preview, Print, FurtherPrint); trNo goes to the permission.
    std::string_view siteID;
    std::int32_t sys = 0;
    std::string_view trNo;
    // The names "E" parameters may read: the window's; the thread's when null.
    const expr::Bindings* names = nullptr;
    // After the main Print button: the browse re-reads its selected row and posts a new
    // selection, so the printed mark and the buttons that depend on it are current.
    std::function<void()> afterPrint;
};

// Prints one report by identifier: file name from ZQ_CallReportID (a failure shows the "File
// Error" box and goes on with no file), reset and load (not loaded: nothing is printed), log on,
// the parameters, the permission where the button has one, ZQ_CRPREVIEWPRINT, and a final
// reset. Answers whether an output was written.
bool PrintReport(const PrintJob& job);

// The parameter rows of one identifier set on the thread's report object, in key order:
//   "S" a keyword: CurrentSite, CurrentLogin, CurrentPeriod (as text), CurrentEntity (texts);
//       StartDate, EndDate of the current period's ZQPERIOD row (skipped when it cannot be
//       fetched); Today. Any other keyword sets nothing.
//   "E" an expression over `names`: type "Date" a date from its value as a day number, "String"
//       a text, any other type a number. One that cannot be evaluated is not set, with an
//       "Error" box naming it.
//   "U" the value as typed: type "Date" a date from the text read as a day number (0 when the
//       text is not a number), any other type the text unchanged.
// Any other kind sets nothing.
void SetReportParameters(std::string_view reportID, const expr::Bindings& names);

// The revaluation order's form: "IN_RevalueStdCost.rpt" with the one text parameter "OrderNo_".
// Answers whether an output was written.
bool PrintRevalueStdCost(std::string_view orderNo);

}  // namespace ZEMBRALOKUT
