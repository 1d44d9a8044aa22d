// The preview and the five print buttons of the two document browses (item conversion and cost
// simulation): one procedure that prints a report by identifier with the values of its button.
// When the buttons are enabled, captioned and whether the list is refreshed are the browses'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/expr/Bindings.h"

namespace ZEMBRALOKUT {

struct DocumentReport {
    std::string reportID;
    // ZQ_PermissionReportID's request (2 the main print button, 3 the others); none for a
    // preview, which prints with permission 0.
    std::optional<std::int32_t> permissionRequest;
    // What ZQ_CRPREVIEWPRINT gets besides the mode and the permission.
    std::string firstText;
    std::string secondText;
    std::string title;
    std::int32_t number = 0;
    // The last cost-simulation button binds every non-date expression parameter as text.
    bool expressionsAsText = false;
};

// Report file from ZQ_CallReportID, reset and load (not loaded: the report object is reset and
// false answered), logon, the ZQ_PRINTBUTTONPARAMETER rows of the identifier (expressions over
// `names`, the thread's names when null), the permission, ZQ_CRPREVIEWPRINT, reset. Answers
// whether the report loaded. Shows only the "File Error" boxes of failed statements.
bool PrintDocumentReport(const DocumentReport& report, const expr::Bindings* names = nullptr);

enum class DocumentBrowse { ItemConversion, CostSimulation };
// The buttons: preview, the main print button and prints 2 to 5.
enum class ReportButton { Preview, Print, Print2, Print3, Print4, Print5 };

// The button's row of the table, with the document values taken from INT4 now.
DocumentReport ReportOfButton(DocumentBrowse browse, ReportButton button);
// Only the main print button refreshes its list after a loaded report.
inline bool RefreshesList(ReportButton button) { return button == ReportButton::Print; }

}  // namespace ZEMBRALOKUT
