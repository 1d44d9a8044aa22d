// The steps the production line forms share: the opening of a component line's OK, the confirmed
// delete of a line with its children in one transaction, and the clean-up of a cancelled new line.
#include "zembralokut/documents/LineForm.h"

#include <string>

#include "platform/values/Text.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Dependents.h"
#include "suite/fentu/Globals.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/documents/LineLists.h"

namespace ZEMBRALOKUT {

namespace ev = window::ev;

namespace {

// Carries a line form through OK, delete and cancel, working on whatever line the shared INT2
// buffer holds. BeginLineOk returns a value when the OK must end there and nullopt when the form
// should go on to its own checks. The delete and the clean-up both run an eraser chosen by the
// caller inside a transaction, so each kind of line names its own children. An SqlError becomes a
// message here instead of travelling on to the form.
int FileError(window::Window& w, const std::exception& e) {
    w.Message(e.what(), "File Error", window::Icon::Error);
    return FENTU::Refused;
}

}  // namespace

// Opens no transaction of its own, so the caller must supply one if the three deletes are to stand
// or fall together.
void DeleteLotLineChildren(sql::Connection& db, std::string_view site, std::int32_t sys,
                           std::int32_t lineNo) {
    const std::initializer_list<sql::Value> key{std::string(site), std::int64_t{sys},
                                                std::int64_t{lineNo}};
    db.Execute("delete from DBA.INTransLotDtl where SiteID = ? and Sys = ? and LineNo = ?", key);
    db.Execute("delete from DBA.INTransLot where SiteID = ? and Sys = ? and LineNo = ?", key);
    DeleteRemarkLineChildren(db, site, sys, lineNo);
}

void DeleteRemarkLineChildren(sql::Connection& db, std::string_view site, std::int32_t sys,
                              std::int32_t lineNo) {
    // The App test spares rows with the same SiteID, Sys and LineNo but another App value.
    db.Execute(
        "delete from DBA.ZQAdditionalRemarksDetail where SiteID = ? and Sys = ? and LineNo = ? "
        "and App = 'IN'",
        {std::string(site), std::int64_t{sys}, std::int64_t{lineNo}});
}

std::optional<int> BeginLineOk(FENTU::WINDOWMANAGER& form) {
    window::Window& w = form.Win();
    form.Update();
    // Viewing is settled before the refusal test, so OK closes a viewed line even where changes
    // are refused.
    if (form.Request() == FENTU::ViewRecord) {
        w.Post(ev::CloseWindow);
        return FENTU::GoOn;
    }
    if (auto refusal = RefuseLineChange(DetailChange::InsertOrChangeLine)) {
        w.Message(*refusal);
        return FENTU::Refused;
    }
    if (form.Request() == FENTU::InsertRecord || form.Request() == FENTU::ChangeRecord)
        INT2.Changed_by = values::Clip(FENTU::GLO.CURRENTLOGIN.Get().View());
    return std::nullopt;
}

int DeleteStoredLine(FENTU::WINDOWMANAGER& form, const LineChildrenEraser& eraseChildren) {
    window::Window& w = form.Win();
    if (w.Message("Are you sure you want to delete this record?", "Confirm Delete",
                  window::Icon::Question, window::BUTTON_YES | window::BUTTON_NO,
                  window::BUTTON_NO) != window::BUTTON_YES)
        return FENTU::Refused;
    const std::string site = values::Clip(INT2.SiteID.View());
    try {
        sql::Connection& db = FENTU::Connection();
        // Children go first, then the line, then its other dependents, all on one connection; an
        // SqlError from a late step passes out through the transaction to the catch below.
        sql::InTransaction(db, [&] {
            eraseChildren(db, site, INT2.Sys, INT2.LineNo);
            db.Execute("delete from DBA.INTransDtl where SiteID = ? and Sys = ? and LineNo = ?",
                       {site, std::int64_t{INT2.Sys}, std::int64_t{INT2.LineNo}});
            // And whatever else hangs on the line (quotation links, remarks), as every delete.
            FENTU::DeleteDependents(db, "INTRANSDTL",
                                    {{"SiteID", site},
                                     {"Sys", std::int64_t{INT2.Sys}},
                                     {"LineNo", std::int64_t{INT2.LineNo}}});
        });
    } catch (const sql::SqlError& e) {
        // Returning here skips the response and the close, so after the message the form stays
        // open with its line.
        return FileError(w, e);
    }
    form.SetResponse(FENTU::RequestCompleted);
    w.Post(ev::CloseWindow);
    return FENTU::GoOn;
}

void DropPrimedLineChildren(FENTU::WINDOWMANAGER& form, const LineChildrenEraser& eraseChildren) {
    try {
        sql::Connection& db = FENTU::Connection();
        sql::InTransaction(db, [&] {
            eraseChildren(db, values::Clip(INT2.SiteID.View()), INT2.Sys, INT2.LineNo);
        });
    } catch (const sql::SqlError& e) {
        // The Refused that FileError returns is dropped: a failed clean-up is shown to the user,
        // but the caller gets no sign of it.
        FileError(form.Win(), e);
    }
}

}  // namespace ZEMBRALOKUT
