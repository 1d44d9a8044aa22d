// TProduction: the window "Item Conversion" with its document list, its opening, rights,
// selection rules and button handlers, and the calls of the header form. The button rules and
// the post/void actions are TProductionActions.cpp's; approval is ProductionApproval's.
#include "zembralokut/itemconversion/TProduction.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/values/Strings.h"
#include "platform/window/Prompts.h"
#include "platform/window/Window.h"
#include "suite/fentu/CRYSTALRPT.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VLBLOCMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"
#include "suite/fentu/tables/CoreTables.h"
#include "suite/fentu/tables/DocumentTables.h"
#include "suite/fentu/tables/LedgerTables.h"
#include "suite/fentu/tables/WorkTables.h"
#include "suite/korvelanti/CHANGETRNO.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/Printing.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/itemconversion/PrintDocumentReport.h"
#include "zembralokut/itemconversion/ProductionApproval.h"
#include "zembralokut/itemconversion/fProduction.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using window::Kind;
namespace ev = window::ev;
namespace key = window::key;

constexpr const char* kRightsName = "TItemConversion";
constexpr const char* kRightList =
    "Access|Insert|Change|Delete|Post/Unpost||Print|Restrict ChangeNo|Void|Price||Approve|"
    "Print2|Print3|Print4|Print5|Reprint|Preview||||||||||||||";

// Positions in the right list.
enum Right {
    R_INSERT = 2,
    R_CHANGE = 3,
    R_DELETE = 4,
    R_POST = 5,
    R_PRINT = 7,
    R_RESTRICT_CHANGENO = 8,
    R_VOID = 9,
    R_PRICE = 10,
    R_APPROVE = 12,
    R_PRINT2 = 13,
    R_REPRINT = 17,
    R_PREVIEW = 18,
};

constexpr int kNetAmountColumn = 12;
constexpr int kOtherRefColumn = 10;

// The status columns show an icon number (1 "~Yes3.ico", 2 "~print.ico", 3 "~wizcncl.ico") from
// a copy of the flag; the flag itself travels hidden into the header buffer.
const char* const kFormat =
    "10C(2)|MI~V~@n-7@10C(2)|MI~P~@n-7@20C(2)|MI~Pr~@n-7@10C(2)|MI~A~@n-7@"
    "35L(2)|M~Entity ID~@s10@30L(2)|M~Site ID~@s10@45L(2)|M~Date~@d6-@70L(2)|M~No~@s15@"
    "70L(2)|M~Manual Ref~@s25@70L(2)|M~Other Ref.~@s25@20L(2)|M~Ccy~@s3@"
    "70D(12)|M~Net Amount~L@n-25.4@45L(2)|M~Project ID~@s10@";

struct SortEntry {
    const char* text;
    const char* field;
};
constexpr SortEntry kSortEntries[] = {
    {"Entity ID", "INT4:EntityID"},
    {"Site ID", "INT4:SiteID"},
    {"Date", "INT4:TrDate"},
    {"No", "INT4:TrNo"},
    {"Manual Ref", "INT4:TrManualRef"},
    {"Ccy", "INT4:CurrencyID"},
    {"Net Amount", "INT4:NetAmt"},
    {"Project ID", "INT4:ProjectID"},
};

thread_local std::function<void()> formOverride;

void CallHeaderForm() {
    if (formOverride)
        formOverride();
    else
        fProduction(0);
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::unique_ptr<window::Window> BuildWindow() {
    auto w = std::make_unique<window::Window>("Item Conversion", "TProduction");
    w->SetProp(window::prop::Icon, "quz-gear.ico");
    w->Add(Kind::Prompt, TPR_SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    w->Add(Kind::Entry, TPR_LOCATOR, "?LOCATOR")
        .SetPicture("@s25")
        .SetProp(window::prop::Tip, "Enter search data and press tab...");
    w->Add(Kind::Button, TPR_BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR")
        .SetProp(window::prop::Icon, "CLEAR.GIF")
        .SetProp(window::prop::Tip, "Clear Locator");
    w->Add(Kind::Prompt, TPR_VLBSORTPROMPT, "?VLBSORTPROMPT").SetText("Sort By:");
    w->Add(Kind::DropList, TPR_SORTLIST, "?SORTLIST").SetFormat("160L(2)|~Sort Text~@s40@");
    w->Add(Kind::Button, TPR_SORTBUTTON, "?SORTBUTTON")
        .SetProp(window::prop::Icon, "Refresh.gif")
        .SetProp(window::prop::Tip,
                 "Click again for reverse sorting,\nwithout changing the sort by.");
    w->Add(Kind::Sheet, TPR_SHEET, "?SHEET");
    w->Add(Kind::Tab, TPR_TAB_GENERAL, "?TAB:GENERAL", TPR_SHEET).SetText("General");
    w->Add(Kind::List, TPR_LIST, "?LIST", TPR_TAB_GENERAL)
        .SetFormat(kFormat)
        .SetProp(window::prop::Tip, "Browsing Records");
    w->Add(Kind::Button, TPR_PREVIEW, "?PREVIEW").SetText("Pre&view");
    w->Add(Kind::Button, TPR_APPROVE, "?APPROVE").SetText("&Approve");
    w->Add(Kind::Group, TPR_GROUP1, "?GROUP1");
    w->Add(Kind::Button, TPR_PRINT, "?PRINT", TPR_GROUP1).SetText("Print");
    w->Add(Kind::Button, TPR_POST, "?POST").SetText("&Post");
    w->Add(Kind::Button, TPR_EXIT, "?EXIT").SetText("E&xit");
    w->Add(Kind::Group, TPR_GROUP3, "?GROUP3");
    for (int n = 2; n <= 5; ++n)
        w->Add(Kind::Button, TPR_PRINT2 + n - 2, "?PRINT" + std::to_string(n), TPR_GROUP3)
            .SetText("Print " + std::to_string(n));
    w->Add(Kind::Button, TPR_VOID, "?VOID").SetText("Void");
    w->Add(Kind::Button, TPR_CHANGETRNO, "?CHANGETRNO").SetText("Change No").Disable();
    w->Add(Kind::Button, TPR_INSERT, "?INSERT")
        .SetText("&Insert")
        .SetProp(window::prop::Tip, "Insert new record.")
        .Hide();
    w->Add(Kind::Button, TPR_CHANGE, "?CHANGE")
        .SetText("&Change")
        .SetProp(window::prop::Tip, "Change current record.")
        .Hide();
    w->Add(Kind::Button, TPR_DELETE, "?DELETE")
        .SetText("&Delete")
        .SetProp(window::prop::Tip, "Delete current record.")
        .Hide();
    w->Add(Kind::Button, TPR_SELECT, "?SELECT").SetText("&Select").Hide();
    return w;
}

std::vector<RightControl> GovernedControls() {
    using E = RightEffect;
    return {
        {TPR_INSERT, R_INSERT, E::Disable},  {TPR_CHANGE, R_CHANGE, E::Disable},
        {TPR_DELETE, R_DELETE, E::Disable},  {TPR_POST, R_POST, E::Hide},
        {TPR_VOID, R_VOID, E::Hide},         {TPR_APPROVE, R_APPROVE, E::Hide},
        {TPR_PRINT2, R_PRINT2, E::Hide},     {TPR_PRINT3, R_PRINT2 + 1, E::Hide},
        {TPR_PRINT4, R_PRINT2 + 2, E::Hide}, {TPR_PRINT5, R_PRINT2 + 3, E::Hide},
        {TPR_PREVIEW, R_PREVIEW, E::Hide},
    };
}

class TProductionWindow;

// The document list: status icons per row, the no-rows flag, the header form as its update
// form, and its delete with the changed-by stamp. The Insert and Delete keys and Enter on the
// list work while their hidden buttons are enabled (the rights disable them).
class DocumentList final : public FENTU::VLBSQL1 {
  public:
    explicit DocumentList(TProductionWindow& w) : window_(w) {}

    bool NoRows() const { return noRows_; }
    FENTU::BrowseQueue queue;

    void UpdateQueue(FENTU::BrowseQueue::Entry& e) override;
    void BrowseRecordsFound() override { noRows_ = false; }
    void BrowseNoRecordsFound() override { noRows_ = true; }
    std::uint8_t CallUpdate(std::uint8_t action) override;
    int Delete() override;
    int TakeAccepted(int field, int event) override;
    int TakeFieldEvent(int field, int event) override;

    INTRANSHDR_Record icons;  // the icon copies of the status flags

  private:
    bool Usable(int button) const { return !Win().Ctl(button).Disabled(); }
    TProductionWindow& window_;
    bool noRows_ = true;
};

class TProductionWindow final : public GuardedWindow {
  public:
    explicit TProductionWindow(window::Window& w)
        : GuardedWindow(w, kRightsName, kRightList, GovernedControls()), list_(*this) {
        AddItem(toolbar_);
        AddItem(resizer_);
        rights.AddTest([this](RightsGuard& g, window::Window& win) { ApplyOwnRights(g, win); });
    }

    void RefreshDocumentBrowse() {
        list_.RefreshRowFromTable();
        Win().Post(ev::NewSelection, TPR_LIST);
    }

    int Kill() override {
        if (int rc = WINDOWMANAGER::Kill()) return rc;
        FENTU::CRYSTALREPORT.Reset();
        return FENTU::GoOn;
    }

  protected:
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(INT4), &FENTU::Relate(INT6), &FENTU::Relate(ZQP), &FENTU::Relate(ZQE),
              &FENTU::Relate(GLC7), &FENTU::Relate(ZQT), &FENTU::Relate(GLT6),
              &FENTU::Relate(ZQPBP), &FENTU::Relate(DUM)})
            UseTable(*r);
        return FENTU::GoOn;
    }

    int InitWindow() override {
        DisableForClosedPeriod();
        ReadFormSet();
        GLO.PICTUREPRICE = static_cast<std::int16_t>(
            FENTU::ConfigNumber(FENTU::GETCONFIG("2", "G", "G", "Glo:PicturePrice")));
        GLO.LOCATIONID_IS_PROJECTID = static_cast<std::int16_t>(
            FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "IN_LocationID_Is_ProjectID")));
        const bool otherRef =
            FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "OtherRef_IN_ItemConversion")) != 0;
        ReadPrintCaptions();
        rights.EnableRightControls();
        rights.ApplyRights();

        resizer_.Init(2, 1, 0);
        resizer_.SetParentDefaults(Win());
        Bindings().BindField("INT4:SiteID", INT4.SiteID);
        Bindings().BindField("INT4:Sys", INT4.Sys);
        Bindings().BindField("INT4:EntityID", INT4.EntityID);
        Bindings().BindField("INT4:ProjectID", INT4.ProjectID);

        SetupDocumentBrowse();
        list_.SetColumnWidth(kOtherRefColumn, otherRef ? 70 : 0);
        if (!rights.HasRight(R_PRICE)) list_.SetColumnWidth(kNetAmountColumn, 0);
        list_.SetUpdateProcedure(CallHeaderForm);
        list_.InitUpdate(TPR_INSERT, TPR_CHANGE, TPR_DELETE);
        list_.InitSelect(TPR_SELECT);
        list_.InitClose(TPR_EXIT);
        toolbar_.AddTarget(list_);
        list_.InitLocator(locatorText_, TPR_LOCATOR, TPR_BUTTONLOCATORCLEAR, TPR_SEARCHPROMPT, 6,
                          "@D10-", 0, locator_);
        list_.ApplyOrder(0);
        list_.SelectBrowse(1);
        return FENTU::GoOn;
    }

    int PreviewEvent() override {
        DisableForClosedPeriod();
        return FENTU::GoOn;
    }

    int TakeWindowEvent() override {
        ReportEntryWindowEvent(Event(), kRightsName);
        SetProductionTransCode();
        const int rc = WINDOWMANAGER::TakeWindowEvent();
        if (Event() == ev::OpenWindow) {
            window::Control& sort = Win().Ctl(TPR_SORTLIST);
            sort.ClearEntries();
            for (const SortEntry& e : kSortEntries) sort.AddEntry(Translate(e.text));
        }
        if (Event() == ev::CloseWindow && rc == FENTU::GoOn) list_.UpdateFormat();
        return rc;
    }

    int TakeFieldEvent() override {
        if (int rc = WINDOWMANAGER::TakeFieldEvent()) return rc;
        if (Field() == TPR_LIST) ApplySelectionRules();
        return FENTU::GoOn;
    }

    int TakeAccepted() override;

  private:
    friend class DocumentList;

    // A closed (or missing) current period takes no new documents, deletions or postings.
    bool PeriodOpen() {
        ZQP.Clear();
        ZQP.PeriodID = GLO.CURRENTPERIOD.Get();
        return FENTU::Access(ZQP).TryFetch("KEY1") == FENTU::Level_Benign && ZQP.INStatus == 0;
    }
    void DisableForClosedPeriod() {
        ZQP.Clear();
        ZQP.PeriodID = GLO.CURRENTPERIOD.Get();
        const bool found = FENTU::Access(ZQP).TryFetch("KEY1") == FENTU::Level_Benign;
        if (!found || ZQP.INStatus == 1 || ZQP.INStatus == 2)
            for (int c : {TPR_INSERT, TPR_DELETE, TPR_POST}) Win().Ctl(c).Disable();
    }

    void ReadFormSet() {
        const std::string choice =
            FENTU::ReadUseFormSetChoice(GLO.USEFORMSET.Get(), GLO.CURRENTLOGIN.Get().SqlText(),
                                        std::filesystem::current_path());
        GLO.USEFORMSET = static_cast<std::int16_t>(FENTU::ConfigNumber(choice));
    }

    void ReadPrintCaptions() {
        const PrintButtonLabels labels = ReadPrintButtonLabels("4500001");
        printCaption_ = labels.label;
        reprintCaption_ = labels.reprintLabel;
        Win().Ctl(TPR_PRINT).SetText(printCaption_);
        const char* ids[] = {"4500008", "4500009", "4500010", "4500011"};
        for (int n = 0; n < 4; ++n) Win().Ctl(TPR_PRINT2 + n).SetText(ReadPrintLabel(ids[n]));
    }

    bool MayPrint() const { return rights.HasRightOrSupervisor(R_PRINT); }
    bool MayReprint() const { return rights.HasRightOrSupervisor(R_REPRINT); }

    // The rules of the mask that a control list cannot say.
    void ApplyOwnRights(RightsGuard& g, window::Window& w) {
        w.Ctl(TPR_GROUP1).Hide(!(MayPrint() || MayReprint()));
        const bool changeNo =
            g.IsSupervisor() || (!g.HasRight(R_RESTRICT_CHANGENO) &&
                                 Upper(GLO.CURRENTUSERGROUP.Get().View()) == "CHANGENO");
        w.Ctl(TPR_CHANGETRNO).Hide(!changeNo);
        if (!g.HasRight(R_PRICE) && list_.Control() != 0) list_.SetColumnWidth(kNetAmountColumn, 0);
    }

    void SetupDocumentBrowse() {
        FENTU::BrowseView view(INTRANSHDR_Record::Desc());
        view.Join(GLCOA_Record::Desc(), "GLC7:KEY1", "INT4:CounterCOAID")
            .Join(ZQTRTYPE_Record::Desc(), "ZQT:KEY1", "INT4:TRType");
        list_.Init(*this, "TProduction", "SQL1");
        list_.SetActiveInvisible(true);
        list_.SetSettings(CurrentSettings());
        list_.SaveBrowseFormat(false);
        list_.SetView(view);
        list_.SetQueue(list_.queue);
        list_.SetList(TPR_LIST);
        list_.SetAlert(true);
        list_.ResetRows();
        for (const char* f :
             {"INT4:SiteID", "INT4:Sys", "INT4:EntityID", "INT4:TrNo", "INT4:TrManualRef",
              "INT4:TrManualRef2", "INT4:TrDate", "INT4:ProjectID", "INT4:Approved",
              "INT4:CurrencyID", "INT4:Posted", "INT4:Printed", "INT4:Void_", "INT4:NetAmt",
              "GLC7:COAID", "ZQT:TrType"}) {
            const std::string label = f;
            const char* key = label == "INT4:SiteID"      ? "INT4:KEY1"
                              : label == "INT4:TrNo"      ? "INT4:TRNO_"
                              : label == "INT4:TrDate"    ? "INT4:TRDATE_"
                              : label == "INT4:ProjectID" ? "INT4:KEY_PROJECTID"
                                                          : "";
            list_.AddSelectField(label, key);
        }
        const data::RecordRef icons = data::Ref(list_.icons);
        list_.AddQueueField("INT4:Void_", 1, icons);
        list_.AddQueueField("INT4:Posted", 2, icons);
        list_.AddQueueField("INT4:Printed", 3, icons);
        list_.AddQueueField("INT4:Approved", 4, icons);
        int column = 5;
        for (const char* f :
             {"INT4:EntityID", "INT4:SiteID", "INT4:TrDate", "INT4:TrNo", "INT4:TrManualRef",
              "INT4:TrManualRef2", "INT4:CurrencyID", "INT4:NetAmt", "INT4:ProjectID"})
            list_.AddQueueField(f, column++);
        for (const char* f :
             {"INT4:Sys", "INT4:Void_", "INT4:Posted", "INT4:Printed", "INT4:Approved"})
            list_.AddQueueField(f, 0);
        list_.SetGlobalFilter(
            R"(INT4."SiteID" >= ? AND INT4."SiteID" <= ? AND INT4."EntityID" >= ? AND )"
            R"(INT4."EntityID" <= ? AND INT4."PeriodID" = ? AND INT4."TransCode" = 7 AND )"
            R"(EXISTS (SELECT 1 FROM ZQTRTypeUsers u WHERE u."TrType" = INT4."TRType" AND )"
            R"(u."LoginID" = ?) AND coalesce(ZQT."Budget_", 0) <> 1)",
            {GLO.SITEID1.Get().Str(), GLO.SITEID2.Get().Str(), GLO.ENTITY1.Get().Str(),
             GLO.ENTITY2.Get().Str(), std::int64_t{GLO.CURRENTPERIOD.Get()},
             std::string(GLO.CURRENTLOGIN.Get().SqlText())});
        list_.AllowSwapping(1);
        list_.SetJoinType(3);
    }

    // The selection rules: re-read the header in an open period, find the login's approver
    // line, and set the buttons for what the document allows now.
    void ApplySelectionRules() {
        SelectedDocument d;
        d.listEmpty = list_.NoRows();
        if (!d.listEmpty) {
            d.periodOpen = PeriodOpen();
            if (d.periodOpen)
                d.headerFound = FENTU::Access(INT4).Fetch("KEY1") == FENTU::Level_Benign;
            d.approved = INT4.Approved == 1;
            d.posted = INT4.Posted != 0;
            d.printed = INT4.Printed != 0;
            d.isVoid = INT4.Void_ != 0;
            d.useFormSet = GLO.USEFORMSET.Get() == 1;
            if (d.periodOpen && d.headerFound) {
                try {
                    d.approvalBegun =
                        FENTU::GETDETAILAPPROVED("IN", INT4.Sys, INT4.SiteID.View()) == 1;
                } catch (const std::exception& e) {
                    Win().Stop(e.what());
                    d.approvalBegun = true;  // unknown: nothing that needs an open document
                }
            }
            d.mayPrint = MayPrint();
            d.mayReprint = MayReprint();
            d.printGroupShown = !Win().Ctl(TPR_GROUP1).Hidden();
            if (d.periodOpen) FindApproverLine(d);
        }
        Apply(DecideBrowseButtons(d));
    }

    void FindApproverLine(SelectedDocument& d) {
        const std::string login(GLO.CURRENTLOGIN.Get().SqlText());
        INT6.Clear();
        INT6.SiteID = INT4.SiteID.View();
        INT6.Sys = INT4.Sys;
        INT6.ApproverID = login;
        d.hasApproverLine = FENTU::Access(INT6).Fetch("KEY2") == FENTU::Level_Benign;
        approverNo_ = d.hasApproverLine ? INT6.ApproverNo : std::int16_t{0};
        approverGroup_ = d.hasApproverLine ? INT6.GroupNo : std::uint8_t{0};
        d.approverIsLogin = d.hasApproverLine && Upper(INT6.ApproverID.Str()) == Upper(login);
        d.lineApproved = INT6.Approved != 0;
    }

    void Apply(const BrowseButtons& b) {
        auto enable = [&](int control, const std::optional<bool>& on) {
            if (on) Win().Ctl(control).Disable(!*on);
        };
        enable(TPR_PREVIEW, b.preview);
        enable(TPR_APPROVE, b.approve);
        enable(TPR_PRINT, b.print);
        enable(TPR_POST, b.post);
        enable(TPR_VOID, b.voidDoc);
        enable(TPR_CHANGETRNO, b.changeNo);
        enable(TPR_GROUP3, b.group3);
        if (b.printHidden) Win().Ctl(TPR_PRINT).Hide(*b.printHidden);
        if (b.reprintCaption)
            Win().Ctl(TPR_PRINT).SetText(*b.reprintCaption ? reprintCaption_ : printCaption_);
        if (b.unpostCaption) Win().Ctl(TPR_POST).SetText(*b.unpostCaption ? "&Unpost" : "&Post");
        Win().Redisplay();
    }

    int Approve();
    bool Print(ReportButton button);
    void Sort();
    void ChangeNumber();

    DocumentList list_;
    FENTU::TOOLBARCLASS toolbar_;
    FENTU::WINDOWRESIZECLASS resizer_;
    FENTU::VLBLOCMANAGER locator_;
    values::String<200> locatorText_;
    std::string printCaption_;
    std::string reprintCaption_;
    std::int16_t approverNo_ = 0;
    std::uint8_t approverGroup_ = 0;
    std::int16_t sequential_ = 0;  // kept from the previous Approve for a document without a set
};

// --- The list -------------------------------------------------------------------------------

void DocumentList::UpdateQueue(FENTU::BrowseQueue::Entry& e) {
    // The first four queue fields are the icon copies of Void_, Posted, Printed, Approved.
    const std::int64_t icon[] = {3, 1, 2, 1};
    for (std::size_t i = 0; i < 4; ++i)
        e.fields[i] =
            sql::AsInt(e.fields[i]) != 0 ? sql::Value(icon[i]) : sql::Value(std::string());
}

std::uint8_t DocumentList::CallUpdate(std::uint8_t action) {
    FENTU::GLOBALREQUEST = action;
    CallHeaderForm();
    const std::uint8_t response = FENTU::GLOBALRESPONSE;
    // The row as the table holds it now (a completed change reloads the page).
    if (action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)
        RefillKeepingPosition();
    else
        RefreshRowFromTable();
    if (action == FENTU::DeleteRecord && response == FENTU::RequestCompleted) {
        // The buffer still holds the deleted document.
        if (Execute(NumberCarrier(), NoChecks, "NoResultCall DBA.ZQ_EditDeleteLog(?, ?, ?, ?, ?)",
                    {std::string("IN"), std::int64_t{INT4.TransCode},
                     std::string(INT4.TRType.SqlText()), INT4.TrNo.Str(),
                     std::string(GLO.CURRENTLOGIN.Get().SqlText())}) != FENTU::Level_Benign)
            window::CurrentPrompter().Message(
                "ZQ_EditDeleteLog : " + FENTU::Access(DUM).ErrorText(), "", window::Icon::None,
                window::BUTTON_OK, window::BUTTON_OK);
    }
    Win().Post(ev::NewSelection, Control());
    return response;
}

int DocumentList::Delete() {
    if (CurrentRow() == 0) return FENTU::GoOn;
    PutRow(CurrentRow());
    if (FENTU::Access(INT4).Fetch("KEY1") == FENTU::Level_Benign) {
        INT4.Changed_by = GLO.CURRENTLOGIN.Get().SqlText();
        FENTU::Access(INT4).Update();
    }
    const int rc = VLBSQL1::Delete();
    window_.RefreshDocumentBrowse();
    return rc;
}

int DocumentList::TakeAccepted(int field, int event) {
    if (event == ev::Accepted && field == Control() && !Selecting()) {
        if (Usable(TPR_CHANGE)) Change();
        return FENTU::GoOn;
    }
    return VLBSQL1::TakeAccepted(field, event);
}

int DocumentList::TakeFieldEvent(int field, int event) {
    if (field == Control() && event == ev::AlertKey) {
        if (Win().KeyCode() == key::Insert) {
            if (Usable(TPR_INSERT)) Insert();
            return FENTU::GoOn;
        }
        if (Win().KeyCode() == key::Delete) {
            if (Usable(TPR_DELETE)) Delete();
            return FENTU::GoOn;
        }
    }
    return VLBSQL1::TakeFieldEvent(field, event);
}

// --- The buttons ------------------------------------------------------------------------------

int TProductionWindow::TakeAccepted() {
    const int field = Field();
    if (!InAcceptAllPass())
        if (int rc = list_.TakeAccepted(field, Event())) return rc;
    switch (field) {
        case TPR_PREVIEW:
            Print(ReportButton::Preview);
            break;
        case TPR_APPROVE:
            if (int rc = Approve()) return rc;
            break;
        case TPR_PRINT:
            if (Print(ReportButton::Print)) RefreshDocumentBrowse();
            break;
        case TPR_POST:
            if (!PostOrUnpostDocument([this] { Update(); })) return FENTU::GoOn;
            RefreshDocumentBrowse();
            break;
        case TPR_PRINT2:
        case TPR_PRINT3:
        case TPR_PRINT4:
        case TPR_PRINT5:
            Print(static_cast<ReportButton>(static_cast<int>(ReportButton::Print2) + field -
                                            TPR_PRINT2));
            break;
        case TPR_VOID:
            if (!VoidSelectedDocument()) return FENTU::GoOn;
            RefreshDocumentBrowse();
            break;
        default:
            break;
    }
    if (field == TPR_SORTBUTTON) Sort();
    if (field == TPR_CHANGETRNO) ChangeNumber();
    return FENTU::GoOn;
}

int TProductionWindow::Approve() {
    ApproverContext context{approverNo_, approverGroup_, sequential_, 0};
    const ApprovalVerdict verdict = ApproveFromBrowse(context);
    sequential_ = context.Sequential;
    if (verdict == ApprovalVerdict::RefusedNotify) return FENTU::Refused;
    if (verdict == ApprovalVerdict::Refused) return FENTU::GoOn;
    RefreshDocumentBrowse();
    return FENTU::GoOn;
}

bool TProductionWindow::Print(ReportButton button) {
    return PrintDocumentReport(ReportOfButton(DocumentBrowse::ItemConversion, button), &Bindings());
}

void TProductionWindow::Sort() {
    Update();
    const int entry = Win().Ctl(TPR_SORTLIST).CurrentEntry();
    if (entry >= 1 && entry <= static_cast<int>(std::size(kSortEntries)))
        list_.ForceHeaderClick(kSortEntries[entry - 1].field);
    Update();
    Reset(true);
    Win().Redisplay();
}

void TProductionWindow::ChangeNumber() {
    Update();
    KORVELANTI::CHANGETRNO();
    Reset(false);
    RefreshDocumentBrowse();
}

}  // namespace

void SetTProductionForm(std::function<void()> form) { formOverride = std::move(form); }

void TProduction() {
    auto w = BuildWindow();
    TProductionWindow wm(*w);
    RunWindow("TProduction", wm);
}

}  // namespace ZEMBRALOKUT
