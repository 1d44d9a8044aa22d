// The steps the production line forms share (item conversion and cost simulation): the opening
// of a component line's OK, and the delete of a line with the rows that belong to it. Which rows
// those are, the forms' own checks and their state around a save or delete stay with each form.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/sql/Connection.h"
#include "platform/window/Window.h"
#include "suite/fentu/WINDOWMANAGER.h"

namespace ZEMBRALOKUT {

// The opening of a component line's OK: the window's fields into the buffers, a line only viewed
// closes its window, the approval guard refuses a change the document does not take, and an
// inserted or changed line records who changed it. Returns the code that ends the OK, or nothing
// when the form's own checks follow.
std::optional<int> BeginLineOk(FENTU::WINDOWMANAGER& form);

// Deletes the rows that belong to one line (not the INTransDtl row itself).
using LineChildrenEraser = std::function<void(sql::Connection&, std::string_view site,
                                              std::int32_t sys, std::int32_t lineNo)>;

// The rows that belong to a line without lots: its remark lines.
void DeleteRemarkLineChildren(sql::Connection& db, std::string_view site, std::int32_t sys,
                              std::int32_t lineNo);

// The rows that belong to a line with lots: its lots with their details and its remark lines.
void DeleteLotLineChildren(sql::Connection& db, std::string_view site, std::int32_t sys,
                           std::int32_t lineNo);

// After the user confirms, deletes the INT2 line and its children in one transaction, then
// completes the form's request and closes its window. A refusal or a failed delete (shown in a
// "File Error" box) returns Refused and leaves the database as it was.
int DeleteStoredLine(FENTU::WINDOWMANAGER& form, const LineChildrenEraser& eraseChildren);

// Removes what a cancelled new INT2 line left behind (its children); a failure shows in a
// "File Error" box.
void DropPrimedLineChildren(FENTU::WINDOWMANAGER& form, const LineChildrenEraser& eraseChildren);

}  // namespace ZEMBRALOKUT
