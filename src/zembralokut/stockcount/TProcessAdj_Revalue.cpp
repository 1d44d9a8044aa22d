// TProcessAdj_Revalue: the dialog "Process Revalue with Standard Cost": the two adjustment types,
// their exchange-rate periods at the order's date, the count of changed lines and the one call of
// IN_ProcessRevalueStdCost. The documents are the database routine's.
#include <memory>
#include <string>

#include "platform/values/Picture.h"
#include "platform/values/Strings.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/LedgerTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using window::Kind;
namespace ev = window::ev;

enum Controls { SITE = 1, TRDATE, DBTYPE1, CRTYPE1, OK, CANCEL, P1, P2, P3, P4 };

class ProcessRevalueDialog final : public FENTU::WINDOWMANAGER {
  public:
    ProcessRevalueDialog(window::Window& w, std::string orderNo, std::int32_t orderDate)
        : WINDOWMANAGER(w), orderNo_(std::move(orderNo)), orderDate_(orderDate) {}

    // For display only: the list conditions and the routine's call read GLO.CURRENTSITEID
    // themselves.
    values::CString<11> SITEID;
    values::Date TRDATE_;
    // Not bound to the lists. Ok fills both from the chosen rows just before it calls the routine.
    values::String<20> DBTYPE, CRTYPE;

  protected:
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(GLC7), &FENTU::Relate(INC3), &FENTU::Relate(INC2),
              &FENTU::Relate(ZQTU)})
            UseTable(*r);
        return GoOn;
    }
    int InitWindow() override {
        SITEID = values::Clip(GLO.CURRENTSITEID.Get().View());
        // Taken from the INC3 buffer, so the caller must have the order loaded there before it
        // opens the dialog.
        TRDATE_ = INC3.OrderDate;
        // Transaction code 5 selects the debit types and 6 the credit types; the same helper
        // serves both lists.
        SetupTypeList(debitView_, debitDrop_, DBTYPE1, 5);
        SetupTypeList(creditView_, creditDrop_, CRTYPE1, 6);
        Win().Redisplay();
        return GoOn;
    }
    int TakeAccepted() override {
        switch (Field()) {
            case TRDATE:
                // The date is checked when its own field is accepted, not while all fields are
                // being accepted in one pass. The warning moves the focus back to the date and
                // nothing more.
                if (!InAcceptAllPass())
                    if (auto warning = PeriodDateWarning(TRDATE_)) {
                        Win().Message(*warning, "Warning", window::Icon::Error);
                        Win().Select(TRDATE);
                    }
                break;
            case OK:
                Update();
                // When Ok returns false the dialog stays open, so the user can correct the entry
                // and press OK again.
                if (Ok()) Win().Post(ev::CloseWindow);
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
    // Lists the transaction types given to the current login at the current site. The view is
    // created here but owned by the dialog, because the list keeps reading its rows through it.
    void SetupTypeList(std::unique_ptr<FENTU::VIEWMANAGER>& view, FENTU::FILEDROPCLASS& drop,
                       int control, int transCode) {
        view = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQTU));
        view->AddJoin(data::Ref(ZQT), R"(ZQT."TrType" = ZQTU."TrType")");
        view->SetOrder("ZQTU:TrType");
        // The coalesce keeps types whose Numbering is null: a null becomes '' and passes the test
        // against '1', while a bare comparison with null would drop the row.
        view->SetCondition(
            R"(ZQT."TransCode" = ? AND ZQTU."LoginID" = ? AND coalesce(ZQT."Numbering", '') <> '1' )"
            R"(AND ZQT."SiteID" = ?)",
            {std::int64_t{transCode}, values::Clip(GLO.CURRENTLOGIN.Get().View()),
             values::Clip(GLO.CURRENTSITEID.Get().View())});
        drop.Init(control, *view, "ZQT:Description", "ZQTU:TrType");
        AddItem(drop);
    }
    static std::string TypeOf(FENTU::FILEDROPCLASS& drop) {
        // A negative row means that nothing is chosen and gives an empty string. Clipping the code
        // lets a type of blanks count as empty too, which is what Ok tests for.
        const int row = drop.CurrentRow();
        return row < 0 ? std::string()
                       : values::Clip(sql::AsText(
                             drop.View().Value(static_cast<std::size_t>(row), "ZQTU:TrType")));
    }

    // The exchange-rate period of a type's rate type that covers the order's date; a missing one
    // is said in a "Warning" box.
    bool HasRatePeriod(const std::string& type, const char* side) {
        const values::Date date(orderDate_);
        // Both ends of a period count, so a period from the 1st to the 31st covers the 31st. The
        // query takes the first match without an order because only its existence matters: 0 means
        // that no period was found.
        const std::int32_t period =
            Long(StopChecks,
                 "select first XRPeriod from DBA.ZQXRPeriod where Date1 <= ? and Date2 >= ? and "
                 "XRType = (select XRType from DBA.ZQTRType where TrType = ?)",
                 {date, date, type});
        if (period != 0) return true;
        // The rest is only for the message. XRType is emptied before the fetch, so a type that
        // can't be read shows a blank rate type, not one left over from an earlier record. The
        // shared ZQT buffer is overwritten on the way.
        ZQT.Clear();
        ZQT.TrType = type;
        ZQT.XRType = "";
        FENTU::Access(ZQT).TryFetch("KEY1");
        Win().Message("Rate ID for Exchange Rate Type = '" + values::Clip(ZQT.XRType.View()) +
                          "' and Date = " + values::Picture("@d6-").Format(date) + " (" + side +
                          " Adjustment) must be set first.",
                      "Warning", window::Icon::Error);
        return false;
    }

    // Runs the checks from cheap to costly, then the routine, and returns true only when the
    // routine has succeeded. Each false return leaves the dialog open.
    bool Ok() {
        const std::string debit = TypeOf(debitDrop_), credit = TypeOf(creditDrop_);
        // The comma operator first moves the focus to the list without a choice and then returns
        // false; no box is shown.
        if (debit.empty()) return Win().Select(DBTYPE1), false;
        if (credit.empty()) return Win().Select(CRTYPE1), false;
        // The credit side is looked at only when the debit side has its period, so at most one
        // warning box appears for each press of OK.
        if (!HasRatePeriod(debit, "Debit") || !HasRatePeriod(credit, "Credit")) return false;
        // Counted before the routine runs, so its work can't alter the figure. A null cost counts
        // as 0: null against 0 is no change, null against 2.50 is one.
        const std::int32_t changed =
            Long(StopChecks,
                 "select count(*) from DBA.INCountResult where OrderNo = ? and "
                 "isnull(oldStdCost, 0) <> isnull(newStdCost, 0)",
                 {orderNo_});
        DBTYPE = debit;
        CRTYPE = credit;
        // A result other than 0 means failure. On success the number the routine returns is read
        // from DUM.LongResult for the message below.
        if (Execute(NumberCarrier(), FileErrorChecks,
                    "select DBA.IN_ProcessRevalueStdCost(?, ?, ?, ?, ?, ?, ?)",
                    {values::Clip(GLO.CURRENTSITEID.Get().View()),
                     std::int64_t{GLO.CURRENTPERIOD.Get()}, orderNo_, values::Date(orderDate_),
                     DBTYPE.Str(), CRTYPE.Str(), GLO.LOGIN.Get().Str()}) != 0)
            return false;  // refused: the box showed why, nothing was made
        Win().Message(std::to_string(DUM.LongResult) + " adjustment(s) created successfully.|" +
                          std::to_string(changed) + " standard cost item(s) updated successfully.",
                      "Revalue Standard Cost", window::Icon::Information);
        return true;
    }

    std::string orderNo_;
    // A day number. The rate check and the routine's call both take this date.
    std::int32_t orderDate_;
    // Declared before the lists that read through them: members are destroyed in reverse order, so
    // the lists go first and never refer to a view that is gone.
    std::unique_ptr<FENTU::VIEWMANAGER> debitView_, creditView_;
    FENTU::FILEDROPCLASS debitDrop_, creditDrop_;
};

}  // namespace

// The order number is clipped because it is compared with the OrderNo column and passed to the
// routine without trailing blanks.
void TProcessAdj_Revalue(std::string_view OrderNo, std::int32_t OrderDate) {
    window::Window w("Process Revalue with Standard Cost", "TProcessAdj_Revalue");
    ProcessRevalueDialog d(w, values::Clip(OrderNo), OrderDate);
    w.Add(Kind::Prompt, P1).SetText("Transaction Site ID :");
    w.Add(Kind::String, SITE, "?GLO:CURRENTSITEID").SetPicture("@s10").Bind(d.SITEID);
    w.Add(Kind::Prompt, P2).SetText("Revalue Date :");
    w.Add(Kind::Entry, TRDATE, "?TRDATE_").SetPicture("@d6-").Bind(d.TRDATE_);
    w.Add(Kind::Prompt, P3).SetText("Debit Adjustment Transaction.Type :");
    // Neither type list is bound to a variable; TypeOf finds the choice from the list's current
    // row.
    w.Add(Kind::DropList, DBTYPE1, "?DBTYPE1").SetFormat("160L(2)|~Description~@s40@");
    w.Add(Kind::Prompt, P4).SetText("Credit Adjustment Transaction.Type :");
    w.Add(Kind::DropList, CRTYPE1, "?CRTYPE1").SetFormat("160L(2)|~Description~@s40@");
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
    RunWindow("TProcessAdj_Revalue", d);
}

}  // namespace ZEMBRALOKUT
