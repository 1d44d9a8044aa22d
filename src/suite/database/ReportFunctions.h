// The database functions behind print buttons, registered on a connection so that statements
// call them by name ("Select DBA.ZQ_CallReportID(?)", "Select ZQ_PermissionReportID(...)"). They
// read the report identifier table ZQ_ReportID; the table's rows are the suite's setup.
//
//   ZQ_ReportID (ReportID CSTRING(11) unique, ReportFile CSTRING(256), Label CSTRING(31),
//                Permission SHORT)
//
// `ReportFile` is the report definition's file name inside the report folder, `Label` the print
// button's text, `Permission` 1 when the report may be printed and 0 when it may only be
// previewed. A reprint label has its own row ("4500001R") with a label and no file.
#pragma once

#include "platform/sql/Connection.h"

namespace database {

// Registers, each comparing the identifier without its trailing blanks (callers pass the whole
// 32-character field):
//   ZQ_CallReportID(id)                 -> the report file name, '' for an unknown identifier
//   ZQ_LabelReportID(id)                -> the button label, '' for an unknown identifier
//   ZQ_PermissionReportID(id, trNo, app, n)
//                                       -> 1 may print, 0 preview only: the identifier's
//      Permission for the main print button (n = 2) and the further print buttons (n = 3); 0 for
//      any other n, for an unknown identifier, and for the main print of an "IN" document whose
//      number trNo belongs to a void document.
void RegisterReportFunctions(sql::Connection& connection);

}  // namespace database
