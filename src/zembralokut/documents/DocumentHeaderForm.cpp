// What the document header forms share: the Remarks and Approval tabs with the controls under
// the sheet, the approved-line icon and the rights-checked remark requests. The forms' own
// controls and lists are theirs.
#include "zembralokut/documents/DocumentHeaderForm.h"

#include "platform/sql/Value.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/korvelanti/RemarkForms.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"

namespace ZEMBRALOKUT {

// Builds the rows as nested controls: each names its parent by an id from `c`, so forms with
// different numbering get the same layout. The two tabs hang on `c.sheet`, the lists and buttons
// on their tab, and the three strings on the characteristics group; a parent of 0 marks a row
// outside both sheets. The strings are bound to the caller's own fields, but the entity rows to
// the shared INT4 and ZQE buffers. Approve starts disabled, and nothing here enables it.
std::vector<ControlRow> HeaderTabRows(const HeaderTabControls& c, values::CString<61>& string28,
                                      values::CString<61>& string29,
                                      values::CString<61>& string30) {
    using window::Kind;
    return {
        // --- Remarks ---
        {Kind::Tab, c.remarksTab, "?TAB10", c.sheet, "Remarks"},
        {Kind::List,
         c.remarksList,
         "?LIST:3",
         c.remarksTab,
         nullptr,
         nullptr,
         nullptr,
         Start::Shown,
         {},
         "20R(2)|M~No~L@n-14@1020L(2)|M~Remarks~@s255@"},
        {Kind::Button, c.insertRemark, "?INSERT:2", c.remarksTab, "ADD"},
        {Kind::Button, c.changeRemark, "?CHANGE:2", c.remarksTab, "Edit"},
        {Kind::Button, c.deleteRemark, "?DELETE:2", c.remarksTab, "Delete"},

        // --- &Approval ---
        {Kind::Tab, c.approvalTab, "?TAB9", c.sheet, "&Approval"},
        {Kind::List,
         c.approverList,
         "?LIST:2",
         c.approvalTab,
         nullptr,
         nullptr,
         nullptr,
         Start::Shown,
         {},
         "10L(2)|MI~A~@n-7@37L(2)|M~Group No~@n3@48L(2)|M~Approver No~@n-7@60L(2)|M~Approver "
         "ID~@s12@40L(2)|M~Approved Date~@d6-@"},
        {Kind::Group, c.characteristics, "?GROUP3", c.approvalTab, "Approval Characteristics"},
        {Kind::String, c.string28, "?STRING28", c.characteristics, nullptr, "@s60",
         Bound(string28)},
        {Kind::String, c.string29, "?STRING29", c.characteristics, nullptr, "@s60",
         Bound(string29)},
        {Kind::String, c.string30, "?STRING30", c.characteristics, nullptr, "@s60",
         Bound(string30)},
        {Kind::Button, c.approve, "?APPROVE", c.approvalTab, "Approve", nullptr, nullptr,
         Start::Disabled},

        // --- Under the sheet ---
        {Kind::Prompt, c.entityPrompt, "?INT4:ENTITYID:PROMPT", 0, "Entity ID:"},
        {Kind::DropList, c.entity, "?INT4:ENTITYID", 0, nullptr, "@s10", Bound(INT4.EntityID)},
        {Kind::String, c.entityDescription, "?ZQE:DESCRIPTION", 0, nullptr, "@s50",
         Bound(ZQE.Description)},
        {Kind::Sheet, c.lineSheet, "?SHEET2"},
        {Kind::Tab, c.componentsTab, "?TAB6", c.lineSheet, "Issued &Components"},
        {Kind::Tab, c.productsTab, "?TAB7", c.lineSheet, "Products &Receipt"},
    };
}

// Reports the refusal twice: in the global response, which would otherwise still hold the result
// of an earlier request, and in the return value.
int RefuseListRequestWithoutRight() {
    FENTU::GLOBALRESPONSE = FENTU::RequestCancelled;
    return FENTU::Refused;
}

// Rewrites only the queue entry passed in; the INT6 record is not touched.
void DocumentApproverList::UpdateQueue(FENTU::BrowseQueue::Entry& entry) {
    // Column 1 holds the icon: 1 (the check mark) on an approved line, none otherwise.
    const int field = Queue().Field("INT6:Approved");
    // A negative index means the queue has no such column; cast to an unsigned size it would point
    // far outside the entry's fields.
    if (field >= 0) {
        sql::Value& v = entry.fields[static_cast<std::size_t>(field)];
        // Any nonzero value becomes 1, so a stored 5 still selects icon 1, while 0 stays 0.
        v = std::int64_t{sql::AsInt(v) != 0 ? 1 : 0};
    }
}

// The right is tested before the base class starts the request, because CallUpdate tests none
// itself. Change and Delete follow the same order, each with its own right.
int DocumentRemarkList::Insert() {
    if (!rights_.HasRight(insertRight_)) return RefuseListRequestWithoutRight();
    return VLBSQL1::Insert();
}

int DocumentRemarkList::Change() {
    if (!rights_.HasRight(changeRight_)) return RefuseListRequestWithoutRight();
    return VLBSQL1::Change();
}

int DocumentRemarkList::Delete() {
    if (!rights_.HasRight(deleteRight_)) return RefuseListRequestWithoutRight();
    return VLBSQL1::Delete();
}

// The remark form takes no arguments, so the action must be in GLOBALREQUEST before the call, and
// the outcome comes back through GLOBALRESPONSE.
std::uint8_t DocumentRemarkList::CallUpdate(std::uint8_t action) {
    FENTU::GLOBALREQUEST = action;
    KORVELANTI::FINADDREMARKS();
    // Copied at once, so that the value returned stays the form's answer whatever the refill does
    // to the global.
    const std::uint8_t response = FENTU::GLOBALRESPONSE;
    // Only a completed change refills here; a cancelled one leaves the rows as they are, and for
    // an insert or delete just the response is handed back.
    if (action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)
        RefillKeepingPosition();
    return response;
}

}  // namespace ZEMBRALOKUT
