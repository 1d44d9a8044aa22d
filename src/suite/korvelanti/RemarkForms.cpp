// The two remark forms as one update form over either remark table: the hand-over key taken
// when the form opens, the next number drawn again inside the save's transaction so that two
// users adding a remark at once both get one.
#include "suite/korvelanti/RemarkForms.h"

#include <string>

#include "platform/sql/Connection.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/DocumentTables.h"

namespace KORVELANTI {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::RefuseOpen;
using FENTU::WINDOWMANAGER;
using window::Kind;
namespace prop = window::prop;

std::int32_t Next(std::string_view statement, std::initializer_list<sql::Value> params) {
    return static_cast<std::int32_t>(sql::AsInt(FENTU::Connection().Scalar(statement, params))) + 1;
}

// The remark row of one of the two tables, as the form sees it.
struct RemarkKey {
    std::string site;
    std::int32_t sys = 0;
    std::int32_t lineNo = 0;
    std::string app;
};

class RemarkForm final : public WINDOWMANAGER {
  public:
    RemarkForm(window::Window& w, bool line) : WINDOWMANAGER(w), line_(line) {}

  protected:
    int InitFiles() override {
        const std::uint8_t request = Request();
        if (request < FENTU::InsertRecord ||
            (request > FENTU::DeleteRecord && request != FENTU::ViewRecord))
            return Refuse("The remark form was called without an action.");
        key_ = {values::Clip(GLO.SITEID.Get().View()), GLO.SYS.Get(), line_ ? GLO.LINENO.Get() : 0,
                values::Clip(GLO.APP.Get().View())};
        if (key_.site.empty() || key_.sys == 0 || key_.app.empty() || (line_ && key_.lineNo == 0))
            return Refuse("No transaction is chosen for the remarks.");
        // A change or delete works on the row the caller's list left in the buffer; it must be
        // one of the handed-over document's, or the form would write another document's remark.
        if (request != FENTU::InsertRecord && !OfTheKey())
            return Refuse("This remark does not belong to the transaction.");
        if (line_)
            AddUpdateFile(FENTU::Access(ZQAD));
        else
            AddUpdateFile(FENTU::Access(ZQAR));
        SetOkControl(REM_OK);
        SetCancelControl(REM_CANCEL);
        return GoOn;
    }

    void PrimeFields() override {
        if (line_) {
            ZQAD.SiteID = key_.site;
            ZQAD.Sys = key_.sys;
            ZQAD.LineNo = key_.lineNo;
            ZQAD.App = key_.app;
        } else {
            ZQAR.SiteID = key_.site;
            ZQAR.Sys = key_.sys;
            ZQAR.App = key_.app;
        }
        Number() = NextNumber();
    }

    int InitWindow() override {
        if (Request() == FENTU::ViewRecord || Request() == FENTU::DeleteRecord)
            Win().Ctl(REM_REMARKS).SetProp(prop::ReadOnly, 1);
        return GoOn;
    }

    int TakeCompleted() override {
        if (Request() != FENTU::InsertRecord) return WINDOWMANAGER::TakeCompleted();
        // The number shown was the next one when the form opened; another remark may have
        // taken it since, so it is drawn again where the row is written.
        try {
            return sql::InTransaction(FENTU::Connection(), [&] {
                Number() = NextNumber();
                Win().Redisplay(REM_NUMBER);
                return WINDOWMANAGER::TakeCompleted();
            });
        } catch (const sql::SqlError& e) {
            Win().Message(e.what(), "File Error", window::Icon::Error);
            return FENTU::Refused;
        }
    }

  private:
    int Refuse(const std::string& text) {
        Win().Message(text, "Warning", window::Icon::Exclamation);
        return RefuseOpen;
    }

    std::int32_t& Number() { return line_ ? ZQAD.Number : ZQAR.Number; }

    std::int32_t NextNumber() const {
        return line_ ? NextLineRemarkNumber(key_.site, key_.sys, key_.lineNo, key_.app)
                     : NextRemarkNumber(key_.site, key_.sys, key_.app);
    }

    bool OfTheKey() const {
        if (line_)
            return values::Clip(ZQAD.SiteID.View()) == key_.site && ZQAD.Sys == key_.sys &&
                   ZQAD.LineNo == key_.lineNo && values::Clip(ZQAD.App.View()) == key_.app;
        return values::Clip(ZQAR.SiteID.View()) == key_.site && ZQAR.Sys == key_.sys &&
               values::Clip(ZQAR.App.View()) == key_.app;
    }

    bool line_;
    RemarkKey key_;
};

template <class Rec>
void RunRemarkForm(bool line, Rec& buffer, std::string_view prefix) {
    const std::string p(prefix);
    window::Window w("Additional Remarks", line ? "FINADDREMARKSDTL" : "FINADDREMARKS");
    RemarkForm form(w, line);
    w.Add(Kind::Prompt, REM_PROMPTS).SetText("No:");
    w.Add(Kind::String, REM_NUMBER, "?" + p + ":NUMBER").SetPicture("@n-14").Bind(buffer.Number);
    w.Add(Kind::Prompt, REM_PROMPTS + 1).SetText("&Remarks:");
    // No picture: a text picture is at most 255 wide, a remark holds 1000 characters.
    w.Add(Kind::Text, REM_REMARKS, "?" + p + ":REMARKS")
        .Bind(buffer.Remarks)
        .SetProp(prop::Required, 1);
    w.Add(Kind::Button, REM_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, REM_CANCEL, "?CANCEL").SetText("Cancel");
    FENTU::GLOBALRESPONSE = static_cast<std::uint8_t>(form.Run());
}

}  // namespace

std::int32_t NextRemarkNumber(std::string_view site, std::int32_t sys, std::string_view app) {
    return Next(
        "select max(Number) from DBA.ZQAdditionalRemarks where SiteID = ? and Sys = ? and "
        "App = ?",
        {values::Clip(site), std::int64_t{sys}, values::Clip(app)});
}

std::int32_t NextLineRemarkNumber(std::string_view site, std::int32_t sys, std::int32_t lineNo,
                                  std::string_view app) {
    return Next(
        "select max(Number) from DBA.ZQAdditionalRemarksDetail where SiteID = ? and Sys = ? and "
        "LineNo = ? and App = ?",
        {values::Clip(site), std::int64_t{sys}, std::int64_t{lineNo}, values::Clip(app)});
}

void FINADDREMARKS() { RunRemarkForm(false, ZQAR, "ZQAR"); }

void FINADDREMARKSDTL() { RunRemarkForm(true, ZQAD, "ZQAD"); }

}  // namespace KORVELANTI
