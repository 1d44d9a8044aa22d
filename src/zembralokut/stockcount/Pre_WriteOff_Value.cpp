// Pre_WriteOff_Value: the entry dialog "Write Off Inventory Value": the two value limits, date and
// time, entity, adjustment types and contra account with its lookup, the checks of "OK" and the
// one call of IN_WriteOff_Value. The documents are the database routine's.
#include <memory>
#include <string>

#include "platform/values/Strings.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/LedgerTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/lookups/DocumentLookups.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;
namespace ev = window::ev;

// Collects the inputs of a write-off in the dialog's own members, to which most controls are
// bound, and hands them to one database call. InitWindow sets the defaults and fits the window to
// the configuration and the currencies; TakeAccepted then reacts to each control. A change of
// entity refills both type lists, which read the entity by reference. OK runs Refusal and only
// then WriteOff, which relies on the account id that Refusal has just set. The account and period
// rows are read into the shared buffers GLC7 and ZQP.
constexpr const char* kRightsName = "Pre_WriteOff_Value";
constexpr const char* kRightList = "Access|||||||||||||||||||||||||||||||";

// Numbering starts at 1 because Refusal returns one of these values for a failed check and 0 for
// none.
enum Controls {
    MAXVALUE1 = 1,
    MAXVALUE2,
    OR_PROMPT,
    CCY1,
    CCY2,
    TRDATE,
    TRTIME,
    ENTITY,
    DBTYPE1,
    CRTYPE1,
    CODE,
    CALLLOOKUP,
    LONGDESC,
    OK,
    CANCEL,
    P1,
    P2,
    P3,
    P4,
    P5,
    P6,
    P7,
};

// A drop list of the transaction types with one TransCode. It holds references to the dialog's
// entity and its flag, so each refill sees their present values; both must outlive the list.
class TypeDrop final : public FENTU::FILEDROPCLASS {
  public:
    TypeDrop(int transCode, const values::CString<11>& entity, const std::int16_t& clearEntity)
        : view(data::Ref(ZQTU)), transCode_(transCode), entity_(entity), clear_(clearEntity) {
        // The join lets the condition filter on the type's own columns in ZQT while the rows come
        // from ZQTU, which ties types to logins.
        view.AddJoin(data::Ref(ZQT), R"(ZQT."TrType" = ZQTU."TrType")");
        view.SetOrder("ZQTU:TrType");
    }
    // The condition is set anew before the base class fills the list, since the entity may have
    // changed. The five values follow the order of the question marks. A type without an entity is
    // listed only when the flag is 1: for entity E1, flag 0 gives the types of E1, and flag 1 adds
    // those whose EntityID is empty or null.
    void ResetQueue(bool force) override {
        view.SetCondition(
            R"(ZQT."SiteID" = ? AND ZQT."TransCode" = ? AND coalesce(ZQT."Numbering", '') <> '1' )"
            R"(AND ZQTU."LoginID" = ? AND (ZQT."EntityID" = ? OR (? = 1 AND )"
            R"(coalesce(ZQT."EntityID", '') = '')))",
            {values::Clip(GLO.CURRENTSITEID.Get().View()), std::int64_t{transCode_},
             values::Clip(GLO.CURRENTLOGIN.Get().View()), values::Clip(entity_.View()),
             std::int64_t{clear_}});
        FILEDROPCLASS::ResetQueue(force);
    }
    // The list shows descriptions, so the type code is read from the view's current row. With no
    // row chosen the result is empty, which Refusal takes as a missing type.
    std::string Type() {
        const int row = CurrentRow();
        return row < 0 ? std::string()
                       : values::Clip(sql::AsText(
                             View().Value(static_cast<std::size_t>(row), "ZQTU:TrType")));
    }
    FENTU::VIEWMANAGER view;

  private:
    int transCode_;
    const values::CString<11>& entity_;
    const std::int16_t& clear_;
};

class WriteOffDialog final : public GuardedWindow {
  public:
    // The lists bind to Entity_ and ClearEntity, which are declared before them and so are
    // destroyed after them. 5 selects the debit types, 6 the credit types.
    explicit WriteOffDialog(window::Window& w)
        : GuardedWindow(w, kRightsName, kRightList),
          entityView_(data::Ref(LGE)),
          debit_(5, Entity_, ClearEntity),
          credit_(6, Entity_, ClearEntity) {}

    values::DecimalOf<10, 4> MAXVALUE1_, MAXVALUE2_;
    values::Date TRDATE_;
    values::Time TRTIME_;
    values::CString<11> Entity_;
    std::int16_t ClearEntity = 0;
    values::CString<101> LOC_CODE;
    // The COAID of the accepted contra account, 0 while there is none. CheckAccount and Refusal
    // set it from the row that AccountUsable has read.
    std::int32_t contraAccount = 0;
    values::CString<4> ccy1, ccy2;

  protected:
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(GLC7), &FENTU::Relate(LGE), &FENTU::Relate(ZQP),
              &FENTU::Relate(ZQTU)})
            UseTable(*r);
        return GoOn;
    }
    int InitWindow() override {
        ClearEntity = static_cast<std::int16_t>(
            FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "UseClearEntityOnTRType_")));
        Entity_ = values::Clip(GLO.CURRENTENTITYID.Get().View());
        // LookupEntityID must follow Entity_, here and on each change of the entity, because
        // CheckAccount compares the account's entity with it.
        LookupEntityID = Entity_;
        // The description control is bound to the shared GLC7 buffer; without this it would open
        // with the text of whatever account was read last.
        GLC7.LongDesc = "";
        ZQP.Clear();
        ZQP.PeriodID = GLO.CURRENTPERIOD.Get();
        // The default is the last moment of the current period. Without the period's row both
        // fields are left unset, and Refusal asks for them.
        if (FENTU::Access(ZQP).TryFetch("KEY1") == FENTU::Level_Benign) {
            TRDATE_ = ZQP.EndDate;
            TRTIME_ = values::Time::FromHms(23, 59, 59, 99);
        }
        ccy1 = values::Clip(GLO.CCY1.Get().View());
        ccy2 = values::Clip(GLO.CCY2.Get().View());
        // The entity can be changed only when the flag is 1; otherwise the login's current entity
        // stands.
        Win().Ctl(ENTITY).Disable(ClearEntity != 1);
        // With one and the same currency the second limit is hidden, and the MAXVALUE1 case fills
        // it from the first.
        const bool second = values::Clip(ccy1.View()) != values::Clip(ccy2.View());
        for (int c : {OR_PROMPT, CCY2, MAXVALUE2}) Win().Ctl(c).Hide(!second);
        entityView_.SetOrder("LGE:LoginID,LGE:EntityID");
        entityView_.SetCondition(R"(LGE."LoginID" = ?)",
                                 {values::Clip(GLO.CURRENTLOGIN.Get().View())});
        entityDrop_.Init(ENTITY, entityView_, "LGE:EntityID", "LGE:EntityID");
        AddItem(entityDrop_);
        debit_.Init(DBTYPE1, debit_.view, "ZQT:Description", "ZQTU:TrType");
        AddItem(debit_);
        credit_.Init(CRTYPE1, credit_.view, "ZQT:Description", "ZQTU:TrType");
        AddItem(credit_);
        Win().Redisplay();
        return GoOn;
    }
    int TakeWindowEvent() override {
        ReportEntryWindowEvent(Event());
        return WINDOWMANAGER::TakeWindowEvent();
    }
    int TakeAccepted() override {
        // During the pass over all fields the checks and refills of single fields are skipped;
        // Refusal makes the final checks for OK.
        const bool pass = InAcceptAllPass();
        switch (Field()) {
            case MAXVALUE1:
                // Refusal also tests the hidden second limit, so it needs a value: with equal
                // currencies, 0.5 typed in the first limit makes both 0.5.
                if (!pass && values::Clip(ccy1.View()) == values::Clip(ccy2.View()))
                    MAXVALUE2_ = static_cast<const values::Decimal&>(MAXVALUE1_);
                Win().Redisplay();
                break;
            case ENTITY:
                if (!pass) {
                    // The contra account is not checked again here. One that belongs to the former
                    // entity is stopped by Refusal, which tests it against Entity_.
                    LookupEntityID = Entity_;
                    debit_.Reset(true);
                    credit_.Reset(true);
                }
                break;
            case TRDATE:
                if (!pass)
                    if (auto warning = PeriodDateWarning(TRDATE_)) {
                        Win().Message(*warning, "Warning", window::Icon::Error);
                        // Emptying the date keeps it from slipping through on a later OK, since
                        // Refusal stops at a null date.
                        TRDATE_ = values::Date();
                        Win().Redisplay();
                        Win().Select(TRDATE);
                        return Refused;
                    }
                break;
            case CODE:
                if (!pass) CheckAccount();
                break;
            case CALLLOOKUP:
                // The typed code is taken from the screen first and put in GLC7, so the lookup
                // opens with it in the buffer. The request must be set before the call and the
                // response read straight after it.
                Update();
                GLC7.Code = values::Clip(LOC_CODE.View());
                FENTU::GLOBALREQUEST = FENTU::SelectRecord;
                SelectGLCOACodeEnt();
                if (FENTU::GLOBALRESPONSE == FENTU::RequestCompleted)
                    LOC_CODE = values::Clip(GLC7.Code.View());
                Win().Redisplay();
                // A chosen code goes through the same CheckAccount as a typed one. This is posted
                // after a cancelled lookup too, so GLC7 and the description are read again for the
                // code that stayed.
                Win().Post(ev::Accepted, CODE);
                break;
            case OK:
                Update();
                if (int focus = Refusal()) {
                    Win().Select(focus);
                    return Refused;
                }
                WriteOff();
                break;
            case CANCEL:
                Update();
                Win().Post(ev::CloseWindow);
                break;
            default:
                break;
        }
        return WINDOWMANAGER::TakeAccepted();
    }

  private:
    // Leaves the account's row in GLC7, where the callers pick up COAID. The fields are compared
    // only after a successful fetch, and both entities are clipped, so trailing blanks make no
    // difference.
    bool AccountUsable(std::string_view entity) {
        GLC7.Clear();
        GLC7.Code = values::Clip(LOC_CODE.View());
        return FENTU::Access(GLC7).TryFetch("CODE_") == FENTU::Level_Benign &&
               values::Clip(GLC7.EntityID.View()) == values::Clip(entity) && GLC7.Blocked == 0 &&
               GLC7.SystemAcc_ == 0;
    }
    void CheckAccount() {
        if (AccountUsable(LookupEntityID.Get().View())) {
            contraAccount = GLC7.COAID;
        } else {
            // Code, id and description are emptied together, so that no id remains behind an empty
            // code.
            LOC_CODE = "";
            contraAccount = 0;
            GLC7.LongDesc = "";
            Win().Select(CODE);
        }
        Win().Redisplay();
    }
    // The control to put the focus on for the first check that fails; 0 when all pass. A limit
    // must be above 0: a negative one would write off every stock value.
    int Refusal() {
        if (static_cast<const values::Decimal&>(MAXVALUE1_).Sign() <= 0) return MAXVALUE1;
        if (static_cast<const values::Decimal&>(MAXVALUE2_).Sign() <= 0) return MAXVALUE2;
        if (TRDATE_.IsNull()) return TRDATE;
        if (TRTIME_.IsNull()) return TRTIME;
        if (debit_.Type().empty()) return DBTYPE1;
        if (credit_.Type().empty()) return CRTYPE1;
        // While the flag is not 1 the entity control is disabled and cannot take the focus, so it
        // goes to the credit type instead.
        if (values::Clip(Entity_.View()).empty()) return ClearEntity == 1 ? ENTITY : CRTYPE1;
        if (values::Clip(LOC_CODE.View()).empty()) return CODE;
        // The account is read again because the entity may have changed since it was entered. This
        // also puts the right row in GLC7 for the next line.
        if (!AccountUsable(Entity_.View())) return CODE;
        contraAccount = GLC7.COAID;
        return 0;
    }
    // Call only after Refusal has returned 0: nothing is checked here, and contraAccount is taken
    // as it stands.
    void WriteOff() {
        values::String<5> db, cr;
        db = debit_.Type();
        cr = credit_.Type();
        // The eleven values are matched to the routine's parameters by position alone. The time is
        // rebuilt to whole seconds, so the default 23:59:59.99 is sent as 23:59:59.
        if (Execute(NumberCarrier(), FileErrorChecks,
                    "select DBA.IN_WriteOff_Value(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {values::Clip(GLO.CURRENTSITEID.Get().View()),
                     std::int64_t{GLO.CURRENTPERIOD.Get()}, values::Clip(Entity_.View()), db.Str(),
                     cr.Str(), TRDATE_,
                     values::Time::FromHms(TRTIME_.Hours(), TRTIME_.Minutes(), TRTIME_.Seconds()),
                     std::int64_t{contraAccount}, GLO.LOGIN.Get().Str(),
                     static_cast<const values::Decimal&>(MAXVALUE1_),
                     static_cast<const values::Decimal&>(MAXVALUE2_)}) != 0)
            return;  // refused: the box said why; the dialog stays for a correction
        // The number of adjustments is the result of the call, read from the DUM buffer.
        Win().Message(std::to_string(DUM.LongResult) + " adjustment(s) created succesfully.",
                      "Write Off Inventory Value", window::Icon::Information);
        Win().Post(ev::CloseWindow);
    }

    FENTU::VIEWMANAGER entityView_;
    FENTU::FILEDROPCLASS entityDrop_;
    TypeDrop debit_, credit_;
};

}  // namespace

void Pre_WriteOff_Value() {
    window::Window w("Write Off Inventory Value", "Pre_WriteOff_Value");
    // The dialog must exist before the controls are added, because they are bound to its members;
    // the values themselves arrive later, in InitWindow.
    WriteOffDialog d(w);
    w.Add(Kind::Prompt, P1).SetText("Overwrite value smaller than:");
    w.Add(Kind::String, CCY1, "?GLO:CCY1").Bind(d.ccy1);
    w.Add(Kind::Entry, MAXVALUE1, "?MAXVALUE1_").SetPicture("@n25.4").Bind(d.MAXVALUE1_);
    w.Add(Kind::Prompt, OR_PROMPT, "?ORPROMPT").SetText("or");
    w.Add(Kind::String, CCY2, "?GLO:CCY2").Bind(d.ccy2);
    w.Add(Kind::Entry, MAXVALUE2, "?MAXVALUE2_").SetPicture("@n25.4").Bind(d.MAXVALUE2_);
    w.Add(Kind::Prompt, P2).SetText("Date / Time:");
    w.Add(Kind::Entry, TRDATE, "?TRDATE_").SetPicture("@d6-").Bind(d.TRDATE_);
    w.Add(Kind::Entry, TRTIME, "?TRTIME_").SetPicture("@T4").Bind(d.TRTIME_);
    w.Add(Kind::Prompt, P3).SetText("Entity ID:");
    w.Add(Kind::DropList, ENTITY, "?ENTITY_").Bind(d.Entity_);
    w.Add(Kind::Prompt, P4).SetText("Debit Adjustment Transaction Type:");
    // Neither type list is bound to a variable: the choice is read through Type() when OK is
    // pressed.
    w.Add(Kind::DropList, DBTYPE1, "?DBTYPE1").SetFormat("160L(2)|~Description~@s40@");
    w.Add(Kind::Prompt, P5).SetText("Credit Adjustment Transaction Type:");
    w.Add(Kind::DropList, CRTYPE1, "?CRTYPE1").SetFormat("160L(2)|~Description~@s40@");
    w.Add(Kind::Prompt, P6).SetText("Contra Account:");
    w.Add(Kind::Entry, CODE, "?LOC:CODE").SetPicture("@s100").Bind(d.LOC_CODE);
    w.Add(Kind::Button, CALLLOOKUP, "?CALLLOOKUP").SetText("...");
    w.Add(Kind::Prompt, P7).SetText("Contra Account Description:");
    // Bound to the buffer, so a fetch of the account followed by Redisplay is enough to show its
    // description.
    w.Add(Kind::String, LONGDESC, "?GLC7:LONGDESC").SetPicture("@s100").Bind(GLC7.LongDesc);
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
    RunWindow("Pre_WriteOff_Value", d);
}

}  // namespace ZEMBRALOKUT
