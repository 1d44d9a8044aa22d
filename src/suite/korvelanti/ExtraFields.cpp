// The line extra-field editor: which fields the setup shows for a kind, the code check of the
// texts with a code list, and the one update that stores the shown fields.
#include "suite/korvelanti/ExtraFields.h"

#include <array>
#include <optional>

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
using FENTU::Refused;
using FENTU::RefuseOpen;
using FENTU::WINDOWMANAGER;
using window::Kind;
namespace prop = window::prop;

// The fixed shape of the line extra fields: their column, setup label, switch and code list.
struct FieldShape {
    int control;
    // This text and codeTable are pasted into SQL statements, so both must stay fixed literals of
    // kShapes and never carry user input.
    std::string_view column;
    std::string_view switchId;   // ZQDetailTransaction ID
    int labelColumn;             // in the setup select below
    // Counts on in the same select after the five names. The number has no code list and no lookup
    // column there, so String1 is 5 and String2 is 6.
    int lookupColumn;            // -1: none
    std::string_view codeTable;  // in SQL
    std::string_view use;
};

// The order is shared: ReadLineExtraFields returns its fields in it, and both FIN_EDITEXTRAFIELDS
// and InitWindow number the prompts by position. Traced for String3: position 3, label from select
// column 3 (Dtl4Name), lookup from column 7 (DtlLookup4), codes from ZQDetail3.
constexpr std::array<FieldShape, 5> kShapes{{
    {XF_INT2_STRING1, "String1", "DT1", 0, 5, "ZQDetail1", "STRING1"},
    {XF_INT2_NUMERIC1, "Numeric1", "NDT", 1, -1, "", "NUMERIC1"},
    {XF_INT2_STRING2, "String2", "DT3", 2, 6, "ZQDetail2", "STRING2"},
    {XF_INT2_STRING3, "String3", "DT4", 3, 7, "ZQDetail3", "STRING3"},
    {XF_INT2_STRING4, "String4", "DT5", 4, 8, "ZQDetail4", "STRING4"},
}};

// The default branch answers String4, so the number's control must not be passed here. ValueOf
// diverts it first, and CheckCodes skips it because its lookup flag stays false.
std::string TextOf(int control) {
    switch (control) {
        case XF_INT2_STRING1:
            return values::Clip(INT2.String1.View());
        case XF_INT2_STRING2:
            return values::Clip(INT2.String2.View());
        case XF_INT2_STRING3:
            return values::Clip(INT2.String3.View());
        default:
            return values::Clip(INT2.String4.View());
    }
}

sql::Value ValueOf(int control) {
    if (control == XF_INT2_NUMERIC1) return values::Decimal(INT2.Numeric1);
    return TextOf(control);
}

// InitFiles fixes the line and its fields, InitWindow shows them, and TakeCompleted checks and
// writes. The entries are bound to the global INT2 buffer, so Store reads the typed values from
// there. No update file is registered: the class writes with its own statement, which leaves the
// columns of hidden fields untouched.
class ExtraFieldEditor final : public WINDOWMANAGER {
  public:
    ExtraFieldEditor(window::Window& w, std::string kind)
        : WINDOWMANAGER(w), kind_(std::move(kind)) {}

  protected:
    int InitFiles() override {
        if (Request() != FENTU::ChangeRecord && Request() != FENTU::ViewRecord)
            return Refuse("The extra fields of a line are edited with a change request.");
        // The key is copied once at opening. Store uses these copies, so the update still names
        // the chosen line if the GLO values change while the window is open.
        site_ = values::Clip(GLO.SITEID.Get().View());
        sys_ = GLO.SYS.Get();
        lineNo_ = GLO.LINENO.Get();
        if (site_.empty() || sys_ == 0 || lineNo_ == 0)
            return Refuse("No transaction line is chosen.");
        // A buffer that already holds this line is kept as it is, including values the caller has
        // changed but not stored. Otherwise the line is read anew.
        if (values::Clip(INT2.SiteID.View()) != site_ || INT2.Sys != sys_ ||
            INT2.LineNo != lineNo_) {
            // The key goes into the buffer before the fetch, because TryFetch looks the row up by
            // the key fields found there.
            INT2.SiteID = site_;
            INT2.Sys = sys_;
            INT2.LineNo = lineNo_;
            if (FENTU::Access(INT2).TryFetch("KEY1") != FENTU::Level_Benign)
                return Refuse("This record is no longer available.");
        }
        fields_ = ReadLineExtraFields(kind_);
        bool any = false;
        for (const auto& f : fields_) any = any || f.shown;
        if (!any) return Refuse("No extra fields are set up for " + kind_ + ".");
        SetOkControl(XF_OK);
        SetCancelControl(XF_CANCEL);
        return GoOn;
    }

    int InitWindow() override {
        window::Window& w = Win();
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const LineExtraField& f = fields_[i];
            // The position in fields_ must equal the position in kShapes, since the prompts were
            // added as XF_PROMPTS plus that index.
            window::Control& prompt = w.Ctl(XF_PROMPTS + static_cast<int>(i));
            prompt.SetText(f.label + ":");
            prompt.Hide(!f.shown);
            w.Ctl(f.control).Hide(!f.shown);
            if (Request() == FENTU::ViewRecord) w.Ctl(f.control).SetProp(prop::ReadOnly, 1);
        }
        if (Request() == FENTU::ViewRecord) w.Ctl(XF_OK).Hide();
        return GoOn;
    }

    int TakeCompleted() override {
        // A view request may not write, even if completion is reached without the hidden OK
        // button.
        if (Request() != FENTU::ChangeRecord) return Refused;
        bool stored = false;
        try {
            if (auto refusal = CheckCodes()) {
                Win().Message(refusal->first, "Warning", window::Icon::Exclamation);
                Win().Select(refusal->second);
                return Refused;
            }
            stored = Store();
        } catch (const sql::SqlError& e) {
            Win().Message(e.what(), "File Error", window::Icon::Error);
            return Refused;
        }
        if (!stored) {
            Win().Message("This record is no longer available.", "Warning",
                          window::Icon::Exclamation);
            return Refused;
        }
        // The base class completes the request after the row is written, so a failed save cannot
        // end as a success.
        return WINDOWMANAGER::TakeCompleted();
    }

  private:
    int Refuse(const std::string& text) {
        Win().Message(text, "Warning", window::Icon::Exclamation);
        return RefuseOpen;
    }

    // A text with a code list must be one of its codes that may still be chosen.
    std::optional<std::pair<std::string, int>> CheckCodes() const {
        for (const LineExtraField& f : fields_) {
            // A hidden field is neither checked nor stored, so an outdated code in it does not
            // block the save.
            if (!f.shown || !f.lookup) continue;
            const std::string code = TextOf(f.control);
            // An empty text is allowed and clears the column.
            if (code.empty()) continue;
            const sql::Result r = FENTU::Connection().Execute(
                "select Blocked from DBA." + std::string(f.codeTable) + " where ID = ?", {code});
            if (r.Empty())
                return std::pair{"\"" + code + "\" is not a code of " + f.label + ".", f.control};
            if (sql::AsInt(r.rows[0][0]) != 0)
                return std::pair{"Code \"" + code + "\" of " + f.label + " is blocked.", f.control};
        }
        return std::nullopt;
    }

    // One update of the shown fields; false when the line is gone.
    bool Store() {
        std::string statement = "update DBA.INTransDtl set ";
        std::vector<sql::Value> params;
        for (const LineExtraField& f : fields_) {
            if (!f.shown) continue;
            // Each shown field ends in a comma, which the Changed_by assignment after the loop
            // completes. With String1 and Numeric1 shown the text reads set String1 = ?, Numeric1
            // = ?, Changed_by = ? and the parameters follow as text, number, login, site, sys,
            // line.
            statement += std::string(f.column) + " = ?, ";
            params.push_back(ValueOf(f.control));
        }
        const std::string login = values::Clip(GLO.CURRENTLOGIN.Get().SqlText());
        statement += "Changed_by = ? where SiteID = ? and Sys = ? and LineNo = ?";
        params.insert(params.end(), {login, site_, std::int64_t{sys_}, std::int64_t{lineNo_}});
        auto& db = FENTU::Connection();
        db.Execute(statement, params);
        // Zero changed rows means that no row has this key any more. The buffer's Changed_by is
        // set after this test, so it follows the table.
        if (db.Changes() == 0) return false;
        INT2.Changed_by = login;
        return true;
    }

    std::string kind_;
    std::vector<LineExtraField> fields_;
    std::string site_;
    std::int32_t sys_ = 0;
    std::int32_t lineNo_ = 0;
};

}  // namespace

// Returns five entries in every case. Without a setup row the labels stay empty, and an empty
// label keeps shown false.
std::vector<LineExtraField> ReadLineExtraFields(std::string_view kind) {
    auto& db = FENTU::Connection();
    const sql::Result setup = db.Execute(
        "select Dtl1Name, Dtl2Name, Dtl3Name, Dtl4Name, Dtl5Name, DtlLookup1, DtlLookup3, "
        "DtlLookup4, DtlLookup5 from DBA.ZQSetup where ID = 1");
    std::vector<LineExtraField> fields;
    for (const FieldShape& s : kShapes) {
        LineExtraField f{s.control, s.column, {}, false, false, s.codeTable};
        if (!setup.Empty()) {
            const sql::Row& row = setup.rows[0];
            f.label = values::Clip(sql::AsText(row[static_cast<std::size_t>(s.labelColumn)]));
            // The sign test comes first, because -1 cast to size_t would index far past the row.
            f.lookup = s.lookupColumn >= 0 &&
                       sql::AsInt(row[static_cast<std::size_t>(s.lookupColumn)]) == 1;
        }
        f.shown = !f.label.empty() &&
                  sql::AsInt(db.Scalar("select 1 where exists (select 1 from "
                                       "DBA.ZQDetailTransaction where ID = ? and Transcode = ?)",
                                       {std::string(s.switchId), values::Clip(kind)})) == 1;
        fields.push_back(std::move(f));
    }
    return fields;
}

void FIN_EDITEXTRAFIELDS(std::string_view kind) {
    window::Window w("Edit Extra Fields", "FIN_EDITEXTRAFIELDS");
    ExtraFieldEditor editor(w, values::Clip(kind));
    for (std::size_t i = 0; i < kShapes.size(); ++i) {
        const FieldShape& s = kShapes[i];
        w.Add(Kind::Prompt, XF_PROMPTS + static_cast<int>(i), std::string(s.use) + ":PROMPT");
        window::Control& entry = w.Add(Kind::Entry, s.control, "?INT2:" + std::string(s.use));
        switch (s.control) {
            case XF_INT2_STRING1:
                entry.SetPicture("@s80").Bind(INT2.String1);
                break;
            case XF_INT2_NUMERIC1:
                entry.SetPicture("@n-25.4").Bind(INT2.Numeric1);
                break;
            case XF_INT2_STRING2:
                entry.SetPicture("@s80").Bind(INT2.String2);
                break;
            case XF_INT2_STRING3:
                entry.SetPicture("@s80").Bind(INT2.String3);
                break;
            default:
                entry.SetPicture("@s80").Bind(INT2.String4);
                break;
        }
    }
    w.Add(Kind::Button, XF_OK, "?OK").SetText("&OK");
    w.Add(Kind::Button, XF_CANCEL, "?CANCEL").SetText("Cancel");
    FENTU::GLOBALRESPONSE = static_cast<std::uint8_t>(editor.Run());
}

}  // namespace KORVELANTI
