// TProcessAdjustment: the dialog "Process Stock Take" with its date, contra account, adjustment
// type lists, document size and references, and its one call of IN_ProcessAdjustment. The
// documents themselves are made (and cancelled) by the database routines.
#include "zembralokut/stockcount/TProcessAdjustment.h"

#include <memory>

#include "platform/values/Picture.h"
#include "platform/values/Strings.h"
#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/GETCONFIG.h"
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
#include "zembralokut/lookups/DocumentLookups.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using window::Kind;
namespace ev = window::ev;

// The ids must start above 0, because MissingValue returns the id of the control to focus and uses
// 0 for "nothing missing".
enum Controls {
    PA_PROMPT_DATE = 1,
    PA_TRDATE,
    PA_PROMPT_CODE,
    PA_LOC_CODE,
    PA_CALLLOOKUP,
    PA_PROMPT_DESC,
    PA_GLC7_LONGDESC,
    PA_PROMPT_DB,
    PA_DBTYPE1,
    PA_PROMPT_CR,
    PA_CRTYPE1,
    PA_PROMPT_MAX,
    PA_MAXLINE,
    PA_PROMPT_DBREF,
    PA_DBMANUALREF,
    PA_PROMPT_CRREF,
    PA_CRMANUALREF,
    PA_OK,
    PA_CANCEL,
};

// Both the starting value and the replacement for an entry below 1.
constexpr std::int32_t kDefaultMaxLines = 500;

class ProcessAdjustmentDialog final : public FENTU::WINDOWMANAGER {
  public:
    ProcessAdjustmentDialog(window::Window& w, std::string orderNo, std::int32_t orderDate)
        : WINDOWMANAGER(w), orderNo_(std::move(orderNo)), orderDate_(orderDate) {}

    // Starts as the order's date but can be edited. The routine receives both dates as separate
    // arguments.
    values::Date TRDATE_;
    // The contra account's code, typed or taken from the lookup. The size is one more than the
    // hundred characters of the entry's picture, as a zero-terminated string needs.
    values::CString<101> LOC_CODE;
    // Set by TakeTypes when OK is pressed, and empty until then.
    values::String<5> DBTYPE, CRTYPE;
    std::int32_t MAXLINE_ = kDefaultMaxLines;
    values::CString<26> DBMANUALREF, CRMANUALREF;
    // With 1, the type lists also offer types that belong to no entity.
    std::int16_t ClearEntity = 0;

  protected:
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(GLC7), &FENTU::Relate(INC3), &FENTU::Relate(INC2),
              &FENTU::Relate(ZQTU)})
            UseTable(*r);
        return GoOn;
    }

    int InitWindow() override {
        // The buffer's order may be stale; a failed fetch keeps what the caller left.
        FENTU::Access(INC3).TryFetch("KEY1");
        // The window shows this buffer field directly, so a description left by earlier work would
        // otherwise stand beside an empty account.
        GLC7.LongDesc = "";
        TRDATE_ = values::Date(orderDate_);
        MAXLINE_ = kDefaultMaxLines;
        // Must be read before the two lists are set up, since their condition takes the value as a
        // parameter.
        ClearEntity = static_cast<std::int16_t>(
            FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "UseClearEntityOnTRType_")));
        Bindings().BindField("Loc:ClearEntity", ClearEntity);
        // As with the fetch of INC3 above, order matters: the condition also takes the site and
        // entity of the order from that buffer. Code 5 is for debit types, 6 for credit types.
        SetupTypeList(debitView_, debitDrop_, PA_DBTYPE1, 5);
        SetupTypeList(creditView_, creditDrop_, PA_CRTYPE1, 6);
        Win().Redisplay();
        return GoOn;
    }

    int TakeAccepted() override {
        window::Window& w = Win();
        switch (Field()) {
            case PA_MAXLINE:
                // An entry of 0 or -3 becomes 500, and the redisplay shows the user the value that
                // will be used.
                if (MAXLINE_ < 1) MAXLINE_ = kDefaultMaxLines;
                w.Redisplay();
                break;
            case PA_TRDATE:
                // This check and the account check run when their own field is accepted, not when
                // all fields are accepted in one pass, as both can move the focus.
                if (!InAcceptAllPass()) CheckDateInPeriod();
                break;
            case PA_LOC_CODE:
                if (!InAcceptAllPass()) CheckAccount();
                break;
            case PA_CALLLOOKUP:
                LookupAccount();
                break;
            case PA_OK:
                // The steps build on each other: Update comes before the values are read,
                // TakeTypes copies the list choices, and MissingValue then tests the copies.
                Update();
                TakeTypes();
                if (int focus = MissingValue()) {
                    w.Select(focus);
                    // Leaves before the routine is called and before a close is posted, so the
                    // dialog stays open on the field that needs a value.
                    return GoOn;
                }
                CallProcessing();
                w.Post(ev::CloseWindow);
                break;
            case PA_CANCEL:
                Update();
                w.Post(ev::CloseWindow);
                break;
            default:
                break;
        }
        return WINDOWMANAGER::TakeAccepted();
    }

    // Number 1 is the account lookup, limited to the order's entity; other numbers go to the base
    // class. LookupAccount is the caller here and depends on this number.
    int Run(int number, int request) override {
        if (number != 1) return WINDOWMANAGER::Run(number, request);
        return RunNumberedLookup(*this, request,
                                 [] { SelectGLCOACode("IN", INC3.EntityID.View()); });
    }

  private:
    void SetupTypeList(std::unique_ptr<FENTU::VIEWMANAGER>& view, FENTU::FILEDROPCLASS& drop,
                       int control, int transCode) {
        view = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQTU));
        view->AddJoin(data::Ref(ZQT), R"(ZQT."TrType" = ZQTU."TrType")");
        view->SetOrder("ZQTU:TrType");
        // A type must match the order's site and entity. For an order of entity "HQ", a type of
        // "HQ" is listed in either case, while one with a null or empty entity is listed only when
        // ClearEntity is 1. A null Numbering is treated as '' and so passes.
        view->SetCondition(
            R"(ZQT."TransCode" = ? AND ZQTU."LoginID" = ? AND coalesce(ZQT."Numbering", '') <> '1' )"
            R"(AND ZQT."SiteID" = ? AND (ZQT."EntityID" = ? OR )"
            R"((? = 1 AND coalesce(ZQT."EntityID", '') = '')))",
            {std::int64_t{transCode}, values::Clip(GLO.CURRENTLOGIN.Get().View()),
             values::Clip(INC3.SiteID.View()), values::Clip(INC3.EntityID.View()),
             std::int64_t{ClearEntity}});
        drop.Init(control, *view, "ZQT:Description", "ZQTU:TrType");
        AddItem(drop);
    }

    // The chosen type of each list: the row behind its current entry.
    void TakeTypes() {
        auto take = [](FENTU::FILEDROPCLASS& drop, values::String<5>& type) {
            const int row = drop.CurrentRow();
            // Without a current row the type is set to empty, which clears a choice from an
            // earlier press of OK and lets MissingValue catch it.
            type =
                row < 0
                    ? std::string()
                    : sql::AsText(drop.View().Value(static_cast<std::size_t>(row), "ZQTU:TrType"));
        };
        take(debitDrop_, DBTYPE);
        take(creditDrop_, CRTYPE);
    }

    // The focus for the first missing value, in the order date, account, debit, credit type.
    int MissingValue() const {
        // The tests follow the order of the fields in the window, so the focus goes to the topmost
        // gap. Clipping makes a value of blanks count as missing.
        if (TRDATE_.IsNull()) return PA_TRDATE;
        if (values::Clip(LOC_CODE.View()).empty()) return PA_LOC_CODE;
        if (values::Clip(DBTYPE.View()).empty()) return PA_DBTYPE1;
        if (values::Clip(CRTYPE.View()).empty()) return PA_CRTYPE1;
        return 0;
    }

    // The login's current period, not the order's, bounds the date; without its row, any date.
    void CheckDateInPeriod() {
        ZQP.Clear();
        ZQP.PeriodID = GLO.CURRENTPERIOD.Get();
        if (FENTU::Access(ZQP).TryFetch("KEY1") != FENTU::Level_Benign) return;
        const values::Date start = ZQP.StartDate, end = ZQP.EndDate;
        // Compared as day numbers with both ends included: in a period from the 1st to the 31st,
        // both of those days pass without a message.
        if (TRDATE_.Day() >= start.Day() && TRDATE_.Day() <= end.Day()) return;
        const values::Picture d6("@d6-");
        Win().Message("Date must be between " + d6.Format(start) + " and " + d6.Format(end) +
                          " for this period",
                      "Warning", window::Icon::Error);
        Win().Select(PA_TRDATE);
    }

    // An account of the order's entity that is neither blocked nor a system account stands;
    // anything else is emptied without a word.
    void CheckAccount() {
        // The record found here stays in the GLC7 buffer, so for a usable account the redisplay at
        // the end also brings up its description.
        GLC7.Clear();
        GLC7.Code = values::Clip(LOC_CODE.View());
        // The fetch stands first in the chain, so the other fields are tested only on a record
        // that was really found. Entities are clipped on both sides to keep trailing blanks out of
        // the comparison.
        const bool usable =
            FENTU::Access(GLC7).TryFetch("CODE_") == FENTU::Level_Benign &&
            values::Clip(GLC7.EntityID.View()) == values::Clip(INC3.EntityID.View()) &&
            GLC7.Blocked == 0 && GLC7.SystemAcc_ == 0;
        if (!usable) {
            // Code and description are emptied together so that the window never shows the name of
            // a rejected account.
            LOC_CODE = "";
            GLC7.LongDesc = "";
            Win().Redisplay();
            Win().Select(PA_LOC_CODE);
        }
        Win().Redisplay();
    }

    void LookupAccount() {
        Update();
        // Hands the text typed so far to the lookup through the buffer, which is also where the
        // chosen code comes back.
        GLC7.Code = values::Clip(LOC_CODE.View());
        if (Run(1, FENTU::SelectRecord) == FENTU::RequestCompleted)
            LOC_CODE = values::Clip(GLC7.Code.View());
        Win().Redisplay();
        // Posted after a cancelled lookup as well. It sends the code through CheckAccount like a
        // typed one, which also reloads the GLC7 buffer the lookup may have moved.
        Win().Post(ev::Accepted, PA_LOC_CODE);
    }

    void CallProcessing() {
        const std::string login = GLO.LOGIN.Get().Str();  // blank-padded to 12
        // The fourteen arguments are matched by position. Site, period and entity are those of the
        // order in the INC3 buffer, not the login's current ones.
        Execute(NumberCarrier(), FileErrorChecks,
                "NoResultCall DBA.IN_ProcessAdjustment(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {values::Clip(INC3.SiteID.View()), std::int64_t{INC3.PeriodID},
                 values::Clip(INC3.EntityID.View()), orderNo_, values::Date(orderDate_),
                 DBTYPE.Str(), CRTYPE.Str(), values::Clip(LOC_CODE.View()), login,
                 GLO.CCY1.Get().Str(), TRDATE_, std::int64_t{MAXLINE_},
                 values::Clip(DBMANUALREF.View()), values::Clip(CRMANUALREF.View())});
        // The documents the processing wrote, by the mark the routine gives them.
        std::string written;
        try {
            // For order SC001 the mark is "*StockTake - SC001". The text must match the routine's
            // character for character, or the query finds nothing and the note below names no
            // document.
            for (const sql::Row& r :
                 FENTU::Connection()
                     .Execute(
                         "select TrNo from DBA.INTransHdr where TrManualRef2 = ? order by TrNo",
                         {"*StockTake - " + orderNo_})
                     .rows)
                written += (written.empty() ? "" : ", ") + values::Clip(sql::AsText(r[0]));
        } catch (const sql::SqlError&) {
            return;  // the processing itself has reported what went wrong
        }
        window::Note(written.empty() ? "Stocktake " + orderNo_ + " processed; no adjustment needed"
                                     : "Stocktake " + orderNo_ + " processed: " + written);
    }

    // Arrives clipped; trailing blanks would end up in the document mark that CallProcessing
    // searches for.
    std::string orderNo_;
    std::int32_t orderDate_;
    // The views stand before the lists so that they are destroyed after them; TakeTypes reads the
    // types through the lists' views.
    std::unique_ptr<FENTU::VIEWMANAGER> debitView_, creditView_;
    FENTU::FILEDROPCLASS debitDrop_, creditDrop_;
};

}  // namespace

void TProcessAdjustment(const std::string& orderNo, std::int32_t orderDate) {
    window::Window w("Process Stock Take", "TProcessAdjustment");
    ProcessAdjustmentDialog d(w, values::Clip(orderNo), orderDate);
    w.Add(Kind::Prompt, PA_PROMPT_DATE).SetText("Transaction Date :");
    w.Add(Kind::Entry, PA_TRDATE, "?TRDATE_").SetPicture("@d6-").Bind(d.TRDATE_);
    w.Add(Kind::Prompt, PA_PROMPT_CODE).SetText("Contra Account :");
    w.Add(Kind::Entry, PA_LOC_CODE, "?LOC:CODE").SetPicture("@s100").Bind(d.LOC_CODE);
    w.Add(Kind::Button, PA_CALLLOOKUP, "?CALLLOOKUP").SetText("...");
    w.Add(Kind::Prompt, PA_PROMPT_DESC).SetText("Contra Account Description :");
    // Bound to the shared buffer, not to a copy: any code that fetches a GLC7 record changes what
    // the next redisplay shows here.
    w.Add(Kind::String, PA_GLC7_LONGDESC, "?GLC7:LONGDESC").SetPicture("@s100").Bind(GLC7.LongDesc);
    w.Add(Kind::Prompt, PA_PROMPT_DB).SetText("Debit Adjustment Transaction.Type :");
    w.Add(Kind::DropList, PA_DBTYPE1, "?DBTYPE1").SetFormat("160L(2)|~Description~@s40@");
    w.Add(Kind::Prompt, PA_PROMPT_CR).SetText("Credit Adjustment Transaction.Type :");
    w.Add(Kind::DropList, PA_CRTYPE1, "?CRTYPE1").SetFormat("160L(2)|~Description~@s40@");
    w.Add(Kind::Prompt, PA_PROMPT_MAX).SetText("Maximum details per transaction :");
    w.Add(Kind::Entry, PA_MAXLINE, "?MAXLINE_").SetPicture("@n-14").Bind(d.MAXLINE_);
    w.Add(Kind::Prompt, PA_PROMPT_DBREF).SetText("Debit Adjustment Manual Ref:");
    w.Add(Kind::Entry, PA_DBMANUALREF, "?DBMANUALREF").SetPicture("@s25").Bind(d.DBMANUALREF);
    w.Add(Kind::Prompt, PA_PROMPT_CRREF).SetText("Credit Adjustment Manual Ref:");
    w.Add(Kind::Entry, PA_CRMANUALREF, "?CRMANUALREF").SetPicture("@s25").Bind(d.CRMANUALREF);
    w.Add(Kind::Button, PA_OK, "?OK").SetText("OK");
    w.Add(Kind::Button, PA_CANCEL, "?CANCEL").SetText("Cancel");
    RunWindow("TProcessAdjustment", d);
}

// Calls the connection directly and catches nothing, so an error raised by the routine reaches the
// caller, who has to show it.
void CancelStockTakeProcess(const std::string& orderNo) {
    // The routine refuses (and changes nothing) when a document is posted.
    FENTU::Connection().Execute("NoResultCall DBA.IN_CancelStockTake(?)", {values::Clip(orderNo)});
}

}  // namespace ZEMBRALOKUT
