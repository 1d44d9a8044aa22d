// TProduction_Budgeting: the window "Cost Simulation" with its document list, opening, rights,
// selection rules and button handlers. The void action and the error-account test are the
// item-conversion browse's; approval is CostSimulationApproval's; posting is IN_PostCS's.
#include "zembralokut/costsimulation/TProduction_Budgeting.h"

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
#include "zembralokut/costsimulation/Copy_CostSimulation.h"
#include "zembralokut/costsimulation/CostSimulationApproval.h"
#include "zembralokut/costsimulation/IN_PostCS.h"
#include "zembralokut/costsimulation/fProduction_Budgeting.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/Printing.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/itemconversion/PrintDocumentReport.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using window::Kind;
namespace ev = window::ev;
namespace key = window::key;

constexpr const char* kRightsName = "TCostSimulation";
constexpr const char* kRightList =
    "Access|Insert|Change|Delete|Print|Restrict ChangeNo|Void|Price||Approve|Print2|Print3|"
    "Print4|Print5|Reprint|Post/Unpost|Copy CS|Preview|Close|||||||||||||";

// Positions in the right list.
enum Right {
    R_INSERT = 2,
    R_CHANGE = 3,
    R_DELETE = 4,
    R_PRINT = 5,
    R_RESTRICT_CHANGENO = 6,
    R_VOID = 7,
    R_PRICE = 8,
    R_APPROVE = 10,
    R_PRINT2 = 11,
    R_REPRINT = 15,
    R_POST = 16,
    R_COPY = 17,
    R_PREVIEW = 18,
    R_CLOSE = 19,
};

constexpr int kNetAmountColumn = 13;
constexpr int kOtherRefColumn = 11;

enum Controls {
    TPB_SEARCHPROMPT = 1,
    TPB_LOCATOR,
    TPB_BUTTONLOCATORCLEAR,
    TPB_VLBSORTPROMPT,
    TPB_SORTLIST,
    TPB_SORTBUTTON,
    TPB_SHEET,
    TPB_TAB_GENERAL,
    TPB_LIST,
    TPB_PREVIEW,
    TPB_APPROVE,
    TPB_GROUP1,
    TPB_PRINT,
    TPB_POST,
    TPB_COPY,
    TPB_CLOSE,
    TPB_EXIT,
    TPB_GROUP3,
    TPB_PRINT2,
    TPB_PRINT3,
    TPB_PRINT4,
    TPB_PRINT5,
    TPB_VOID,
    TPB_CHANGETRNO,
    TPB_INSERT,
    TPB_CHANGE,
    TPB_DELETE,
    TPB_SELECT,
};

// The status columns show an icon number (1 "~Yes3.ico", 2 "~print.ico", 3 "~wizcncl.ico") from
// a copy of the flag; the flag itself travels hidden into the header buffer.
const char* const kFormat =
    "10C(2)|MI~C~@n-7@10C(2)|MI~V~@n-7@10C(2)|MI~P~@n-7@20C(2)|MI~Pr~@n-7@10C(2)|MI~A~@n-7@"
    "35L(2)|M~Entity ID~@s10@30L(2)|M~Site ID~@s10@45L(2)|M~Date~@d6-@70L(2)|M~No~@s15@"
    "70L(2)|M~Manual Ref~@s25@70L(2)|M~Other Ref.~@s25@20L(2)|M~Ccy~@s3@"
    "70D(12)|M~Net Amount~L@n-21.2@45L(2)|M~Project ID~@s10@";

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
    {"Project ID", "INT4:ProjectID"},
};

thread_local std::function<void()> formOverride;

void CallHeaderForm() {
    if (formOverride)
        formOverride();
    else
        fProduction_Budgeting();
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::unique_ptr<window::Window> BuildWindow() {
    auto w = std::make_unique<window::Window>("Cost Simulation", "TProduction_Budgeting");
    w->SetProp(window::prop::Icon, "quz-gear.ico");
    w->Add(Kind::Prompt, TPB_SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    w->Add(Kind::Entry, TPB_LOCATOR, "?LOCATOR")
        .SetPicture("@s25")
        .SetProp(window::prop::Tip, "Enter search data and press tab...");
    w->Add(Kind::Button, TPB_BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR")
        .SetProp(window::prop::Icon, "CLEAR.GIF")
        .SetProp(window::prop::Tip, "Clear Locator");
    w->Add(Kind::Prompt, TPB_VLBSORTPROMPT, "?VLBSORTPROMPT").SetText("Sort By:");
    w->Add(Kind::DropList, TPB_SORTLIST, "?SORTLIST").SetFormat("160L(2)|~Sort Text~@s40@");
    w->Add(Kind::Button, TPB_SORTBUTTON, "?SORTBUTTON")
        .SetProp(window::prop::Icon, "Refresh.gif")
        .SetProp(window::prop::Tip,
                 "Click again for reverse sorting,\nwithout changing the sort by.");
    w->Add(Kind::Sheet, TPB_SHEET, "?SHEET");
    w->Add(Kind::Tab, TPB_TAB_GENERAL, "?TAB:GENERAL", TPB_SHEET).SetText("General");
    w->Add(Kind::List, TPB_LIST, "?LIST", TPB_TAB_GENERAL)
        .SetFormat(kFormat)
        .SetProp(window::prop::Tip, "Browsing Records");
    w->Add(Kind::Button, TPB_PREVIEW, "?PREVIEW").SetText("Pre&view");
    w->Add(Kind::Button, TPB_APPROVE, "?APPROVE").SetText("&Approve");
    w->Add(Kind::Group, TPB_GROUP1, "?GROUP1");
    w->Add(Kind::Button, TPB_PRINT, "?PRINT", TPB_GROUP1).SetText("Print");
    w->Add(Kind::Button, TPB_POST, "?POST").SetText("&Post");
    w->Add(Kind::Button, TPB_COPY, "?COPY").SetText("Copy CS");
    w->Add(Kind::Button, TPB_CLOSE, "?CLOSE").SetText("Close");
    w->Add(Kind::Button, TPB_EXIT, "?EXIT").SetText("E&xit");
    w->Add(Kind::Group, TPB_GROUP3, "?GROUP3");
    for (int n = 2; n <= 5; ++n)
        w->Add(Kind::Button, TPB_PRINT2 + n - 2, "?PRINT" + std::to_string(n) + "_", TPB_GROUP3)
            .SetText("Print" + std::to_string(n));
    w->Add(Kind::Button, TPB_VOID, "?VOID").SetText("Void");
    w->Add(Kind::Button, TPB_CHANGETRNO, "?CHANGETRNO").SetText("Change No").Disable();
    w->Add(Kind::Button, TPB_INSERT, "?INSERT")
        .SetText("&Insert")
        .SetProp(window::prop::Tip, "Insert new record.")
        .Hide();
    w->Add(Kind::Button, TPB_CHANGE, "?CHANGE")
        .SetText("&Change")
        .SetProp(window::prop::Tip, "Change current record.")
        .Hide();
    w->Add(Kind::Button, TPB_DELETE, "?DELETE")
        .SetText("&Delete")
        .SetProp(window::prop::Tip, "Delete current record.")
        .Hide();
    w->Add(Kind::Button, TPB_SELECT, "?SELECT").SetText("&Select").Hide();
    return w;
}

std::vector<RightControl> GovernedControls() {
    using E = RightEffect;
    return {
        {TPB_INSERT, R_INSERT, E::Disable},  {TPB_CHANGE, R_CHANGE, E::Disable},
        {TPB_DELETE, R_DELETE, E::Disable},  {TPB_POST, R_POST, E::Hide},
        {TPB_VOID, R_VOID, E::Hide},         {TPB_APPROVE, R_APPROVE, E::Hide},
        {TPB_PRINT2, R_PRINT2, E::Hide},     {TPB_PRINT3, R_PRINT2 + 1, E::Hide},
        {TPB_PRINT4, R_PRINT2 + 2, E::Hide}, {TPB_PRINT5, R_PRINT2 + 3, E::Hide},
        {TPB_PREVIEW, R_PREVIEW, E::Hide},   {TPB_COPY, R_COPY, E::Hide},
        {TPB_CLOSE, R_CLOSE, E::Hide},
    };
}

class BudgetingWindow;

// The document list: status icons per row, the no-rows flag, the header form as its update
// form, and its delete with the changed-by stamp. The Insert and Delete keys and Enter on the
// list work while their hidden buttons are enabled (the rights disable them).
class DocumentList final : public FENTU::VLBSQL1 {
  public:
    explicit DocumentList(BudgetingWindow& w) : window_(w) {}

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
    BudgetingWindow& window_;
    bool noRows_ = true;
};

class BudgetingWindow final : public GuardedWindow {
  public:
    explicit BudgetingWindow(window::Window& w)
        : GuardedWindow(w, kRightsName, kRightList, GovernedControls()), list_(*this) {
        AddItem(toolbar_);
        AddItem(resizer_);
        rights.AddTest([this](RightsGuard& g, window::Window& win) { ApplyOwnRights(g, win); });
    }

    void RefreshDocumentBrowse() {
        list_.RefreshRowFromTable();
        Win().Post(ev::NewSelection, TPB_LIST);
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
        ReadFormSet();
        GLO.PICTUREPRICE = static_cast<std::int16_t>(
            FENTU::ConfigNumber(FENTU::GETCONFIG("2", "G", "G", "Glo:PicturePrice")));
        GLO.LOCATIONID_IS_PROJECTID = static_cast<std::int16_t>(
            FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "IN_LocationID_Is_ProjectID")));
        const bool otherRef =
            FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "OtherRef_IN_CostSimulation")) != 0;
        ReadPrintCaptions();
        ReadDefaultType();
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
        list_.InitUpdate(TPB_INSERT, TPB_CHANGE, TPB_DELETE);
        list_.InitSelect(TPB_SELECT);
        list_.InitClose(TPB_EXIT);
        toolbar_.AddTarget(list_);
        list_.InitLocator(locatorText_, TPB_LOCATOR, TPB_BUTTONLOCATORCLEAR, TPB_SEARCHPROMPT, 6,
                          "@D10-", 0, locator_);
        list_.ApplyOrder(0);
        list_.SelectBrowse(1);
        return FENTU::GoOn;
    }

    int TakeWindowEvent() override {
        ReportEntryWindowEvent(Event(), kRightsName);
        SetProductionTransCode();
        GLO.INTRTYPE = defaultType_;
        const int rc = WINDOWMANAGER::TakeWindowEvent();
        if (Event() == ev::OpenWindow) {
            window::Control& sort = Win().Ctl(TPB_SORTLIST);
            sort.ClearEntries();
            for (const SortEntry& e : kSortEntries) sort.AddEntry(Translate(e.text));
        }
        if (Event() == ev::CloseWindow && rc == FENTU::GoOn) list_.UpdateFormat();
        return rc;
    }

    int TakeFieldEvent() override {
        if (int rc = WINDOWMANAGER::TakeFieldEvent()) return rc;
        if (Field() == TPB_LIST) ApplySelectionRules();
        return FENTU::GoOn;
    }

    int TakeAccepted() override;

  private:
    friend class DocumentList;

    // Only the period's existence counts here: budgets are kept for closed periods too.
    bool PeriodFound() {
        ZQP.Clear();
        ZQP.PeriodID = GLO.CURRENTPERIOD.Get();
        return FENTU::Access(ZQP).TryFetch("KEY1") == FENTU::Level_Benign;
    }

    // The first budget type of transaction code 7 is the default of a new cost simulation.
    void ReadDefaultType() {
        static const Carrier kText = Carrier::Of({"TextResult"});
        if (Execute(kText, NoChecks,
                    "select first TrType from DBA.ZQTRType where TransCode = 7 and Budget_ = 1 "
                    "order by TrType") != FENTU::Level_Benign) {
            window::CurrentPrompter().Message("Take Year : " + FENTU::Access(DUM).ErrorText(), "",
                                              window::Icon::None, window::BUTTON_OK,
                                              window::BUTTON_OK);
            defaultType_.clear();
            return;
        }
        defaultType_ = DUM.TextResult.Str().substr(0, 5);
    }

    void ReadFormSet() {
        const std::string choice =
            FENTU::ReadUseFormSetChoice(GLO.USEFORMSET.Get(), GLO.CURRENTLOGIN.Get().SqlText(),
                                        std::filesystem::current_path());
        GLO.USEFORMSET = static_cast<std::int16_t>(FENTU::ConfigNumber(choice));
    }

    void ReadPrintCaptions() {
        const PrintButtonLabels labels = ReadPrintButtonLabels("4500002");
        printCaption_ = labels.label;
        reprintCaption_ = labels.reprintLabel;
        Win().Ctl(TPB_PRINT).SetText(printCaption_);
        const char* ids[] = {"4500003", "4500004", "4500005", "4500006"};
        for (int n = 0; n < 4; ++n) Win().Ctl(TPB_PRINT2 + n).SetText(ReadPrintLabel(ids[n]));
    }

    bool MayPrint() const { return rights.HasRightOrSupervisor(R_PRINT); }
    bool MayReprint() const { return rights.HasRightOrSupervisor(R_REPRINT); }

    // The rules of the mask that a control list cannot say.
    void ApplyOwnRights(RightsGuard& g, window::Window& w) {
        w.Ctl(TPB_GROUP1).Hide(!(MayPrint() || MayReprint()));
        const bool changeNo =
            g.IsSupervisor() || (!g.HasRight(R_RESTRICT_CHANGENO) &&
                                 Upper(GLO.CURRENTUSERGROUP.Get().View()) == "CHANGENO");
        w.Ctl(TPB_CHANGETRNO).Hide(!changeNo);
        if (!g.HasRight(R_PRICE) && list_.Control() != 0) list_.SetColumnWidth(kNetAmountColumn, 0);
    }

    void SetupDocumentBrowse() {
        FENTU::BrowseView view(INTRANSHDR_Record::Desc());
        view.Join(GLCOA_Record::Desc(), "GLC7:KEY1", "INT4:CounterCOAID")
            .Join(ZQTRTYPE_Record::Desc(), "ZQT:KEY1", "INT4:TRType");
        list_.Init(*this, "TProduction_Budgeting", "SQL1");
        list_.SetActiveInvisible(true);
        list_.SetSettings(CurrentSettings());
        list_.SaveBrowseFormat(false);
        list_.SetView(view);
        list_.SetQueue(list_.queue);
        list_.SetList(TPB_LIST);
        list_.SetAlert(true);
        list_.ResetRows();
        for (const char* f :
             {"INT4:SiteID", "INT4:Sys", "INT4:EntityID", "INT4:TrNo", "INT4:TrManualRef",
              "INT4:TrManualRef2", "INT4:TrDate", "INT4:ProjectID", "INT4:Approved",
              "INT4:CurrencyID", "INT4:Posted", "INT4:Printed", "INT4:Void_", "INT4:NetAmt",
              "INT4:RO_", "GLC7:COAID", "ZQT:TrType"}) {
            const std::string label = f;
            const char* key = label == "INT4:SiteID"      ? "INT4:KEY1"
                              : label == "INT4:TrNo"      ? "INT4:TRNO_"
                              : label == "INT4:TrDate"    ? "INT4:TRDATE_"
                              : label == "INT4:ProjectID" ? "INT4:KEY_PROJECTID"
                                                          : "";
            list_.AddSelectField(label, key);
        }
        const data::RecordRef icons = data::Ref(list_.icons);
        list_.AddQueueField("INT4:RO_", 1, icons);
        list_.AddQueueField("INT4:Void_", 2, icons);
        list_.AddQueueField("INT4:Posted", 3, icons);
        list_.AddQueueField("INT4:Printed", 4, icons);
        list_.AddQueueField("INT4:Approved", 5, icons);
        int column = 6;
        for (const char* f :
             {"INT4:EntityID", "INT4:SiteID", "INT4:TrDate", "INT4:TrNo", "INT4:TrManualRef",
              "INT4:TrManualRef2", "INT4:CurrencyID", "INT4:NetAmt", "INT4:ProjectID"})
            list_.AddQueueField(f, column++);
        for (const char* f :
             {"INT4:Sys", "INT4:RO_", "INT4:Void_", "INT4:Posted", "INT4:Printed", "INT4:Approved"})
            list_.AddQueueField(f, 0);
        list_.SetGlobalFilter(
            R"(INT4."SiteID" >= ? AND INT4."SiteID" <= ? AND INT4."EntityID" >= ? AND )"
            R"(INT4."EntityID" <= ? AND INT4."PeriodID" = ? AND INT4."TransCode" = 7 AND )"
            R"(EXISTS (SELECT 1 FROM ZQTRTypeUsers u WHERE u."TrType" = INT4."TRType" AND )"
            R"(u."LoginID" = ?) AND ZQT."Budget_" = 1)",
            {GLO.SITEID1.Get().Str(), GLO.SITEID2.Get().Str(), GLO.ENTITY1.Get().Str(),
             GLO.ENTITY2.Get().Str(), std::int64_t{GLO.CURRENTPERIOD.Get()},
             std::string(GLO.CURRENTLOGIN.Get().SqlText())});
        list_.AllowSwapping(1);
        list_.SetJoinType(3);
    }

    // The selection rules: re-read the header in an open period, find the login's approver
    // line, and set the buttons for what the document allows now.
    void ApplySelectionRules() {
        SelectedCostSimulation s;
        SelectedDocument& d = s.document;
        d.listEmpty = list_.NoRows();
        if (!d.listEmpty) {
            d.periodOpen = PeriodFound();
            if (d.periodOpen)
                d.headerFound = FENTU::Access(INT4).Fetch("KEY1") == FENTU::Level_Benign;
            d.approved = INT4.Approved == 1;
            d.posted = INT4.Posted != 0;
            d.printed = INT4.Printed != 0;
            d.isVoid = INT4.Void_ != 0;
            s.closed = INT4.RO_ == 1;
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
            d.printGroupShown = !Win().Ctl(TPB_GROUP1).Hidden();
            if (d.periodOpen) FindApproverLine(d);
        }
        Apply(DecideCostSimulationButtons(s));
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

    void Apply(const CostSimulationButtons& cs) {
        const BrowseButtons& b = cs.common;
        auto enable = [&](int control, const std::optional<bool>& on) {
            if (on) Win().Ctl(control).Disable(!*on);
        };
        enable(TPB_PREVIEW, b.preview);
        enable(TPB_APPROVE, b.approve);
        enable(TPB_PRINT, b.print);
        enable(TPB_POST, b.post);
        enable(TPB_VOID, b.voidDoc);
        enable(TPB_CHANGETRNO, b.changeNo);
        enable(TPB_GROUP3, b.group3);
        enable(TPB_COPY, cs.copy);
        enable(TPB_CLOSE, cs.close);
        if (b.printHidden) Win().Ctl(TPB_PRINT).Hide(*b.printHidden);
        if (b.reprintCaption)
            Win().Ctl(TPB_PRINT).SetText(*b.reprintCaption ? reprintCaption_ : printCaption_);
        if (b.unpostCaption) Win().Ctl(TPB_POST).SetText(*b.unpostCaption ? "&Unpost" : "&Post");
        Win().Redisplay();
    }

    int Approve();
    void PostOrUnpost();
    void Close();
    void Copy();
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
    std::string defaultType_;      // the default cost-simulation type, at most 5 characters
};

// --- The list -------------------------------------------------------------------------------

void DocumentList::UpdateQueue(FENTU::BrowseQueue::Entry& e) {
    // The first five queue fields are the icon copies of RO_, Void_, Posted, Printed, Approved.
    const std::int64_t icon[] = {3, 3, 1, 2, 1};
    for (std::size_t i = 0; i < 5; ++i)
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
        if (Usable(TPB_CHANGE)) Change();
        return FENTU::GoOn;
    }
    return VLBSQL1::TakeAccepted(field, event);
}

int DocumentList::TakeFieldEvent(int field, int event) {
    if (field == Control() && event == ev::AlertKey) {
        if (Win().KeyCode() == key::Insert) {
            if (Usable(TPB_INSERT)) Insert();
            return FENTU::GoOn;
        }
        if (Win().KeyCode() == key::Delete) {
            if (Usable(TPB_DELETE)) Delete();
            return FENTU::GoOn;
        }
    }
    return VLBSQL1::TakeFieldEvent(field, event);
}

// --- The buttons ------------------------------------------------------------------------------

int BudgetingWindow::TakeAccepted() {
    const int field = Field();
    if (!InAcceptAllPass())
        if (int rc = list_.TakeAccepted(field, Event())) return rc;
    switch (field) {
        case TPB_PREVIEW:
            Print(ReportButton::Preview);
            break;
        case TPB_APPROVE:
            if (int rc = Approve()) return rc;
            break;
        case TPB_PRINT:
            if (Print(ReportButton::Print)) RefreshDocumentBrowse();
            break;
        case TPB_POST:
            PostOrUnpost();
            break;
        case TPB_CLOSE:
            Close();
            break;
        case TPB_PRINT2:
        case TPB_PRINT3:
        case TPB_PRINT4:
        case TPB_PRINT5:
            Print(static_cast<ReportButton>(static_cast<int>(ReportButton::Print2) + field -
                                            TPB_PRINT2));
            break;
        case TPB_VOID:
            if (!VoidSelectedDocument()) return FENTU::GoOn;
            RefreshDocumentBrowse();
            break;
        default:
            break;
    }
    if (field == TPB_COPY) Copy();
    if (field == TPB_SORTBUTTON) Sort();
    if (field == TPB_CHANGETRNO) ChangeNumber();
    return FENTU::GoOn;
}

int BudgetingWindow::Approve() {
    ApproverContext context{approverNo_, approverGroup_, sequential_, 0};
    bool written = false;
    const ApprovalVerdict verdict = ApproveCostSimulationFromBrowse(context, written);
    sequential_ = context.Sequential;
    // A refused automatic posting leaves the approval written: the list shows it.
    if (written) RefreshDocumentBrowse();
    if (verdict == ApprovalVerdict::RefusedNotify) return FENTU::Refused;
    if (verdict == ApprovalVerdict::Refused) return FENTU::GoOn;
    if (!written) RefreshDocumentBrowse();
    return FENTU::GoOn;
}

void BudgetingWindow::PostOrUnpost() {
    FENTU::Access(INT4).Fetch("KEY1");
    if (INT4.Approved == 1 && INT4.Posted == 1) {
        Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_UnPostingCS(?, ?, ?)",
                {INT4.SiteID.Str(), std::int64_t{INT4.Sys},
                 std::string(GLO.CURRENTLOGIN.Get().SqlText())});
    } else {
        if (!SystemErrorAccountPasses()) return;
        Update();
        IN_PostCS(INT4.SiteID.View(), INT4.Sys);
    }
    RefreshDocumentBrowse();
}

void BudgetingWindow::Close() {
    if (INT4.Approved != 1) return;
    if (window::CurrentPrompter().Message(
            "Are you sure you want to close this record ?|Closed records can not be reopened.",
            "Close", window::Icon::Question, window::BUTTON_YES | window::BUTTON_NO,
            window::BUTTON_NO) != window::BUTTON_YES)
        return;
    // Approved is tested again in the statement: the row may have changed since the selection.
    Execute(
        NumberCarrier(), FileErrorChecks,
        "update DBA.INTransHdr set RO_ = 1, Changed_by = ? where SiteID = ? and Sys = ? and "
        "coalesce(RO_, 0) = 0 and Approved = 1",
        {std::string(GLO.CURRENTLOGIN.Get().SqlText()), INT4.SiteID.Str(), std::int64_t{INT4.Sys}});
    RefreshDocumentBrowse();
}

void BudgetingWindow::Copy() {
    Update();
    Copy_CostSimulation();
    Reset(false);
}

bool BudgetingWindow::Print(ReportButton button) {
    return PrintDocumentReport(ReportOfButton(DocumentBrowse::CostSimulation, button), &Bindings());
}

void BudgetingWindow::Sort() {
    Update();
    const int entry = Win().Ctl(TPB_SORTLIST).CurrentEntry();
    if (entry >= 1 && entry <= static_cast<int>(std::size(kSortEntries)))
        list_.ForceHeaderClick(kSortEntries[entry - 1].field);
    Update();
    Reset(true);
    Win().Redisplay();
}

void BudgetingWindow::ChangeNumber() {
    Update();
    KORVELANTI::CHANGETRNO();
    Reset(false);
    RefreshDocumentBrowse();
}

}  // namespace

void SetTProduction_BudgetingForm(std::function<void()> form) { formOverride = std::move(form); }

CostSimulationButtons DecideCostSimulationButtons(const SelectedCostSimulation& s) {
    const SelectedDocument& d = s.document;
    CostSimulationButtons out;
    out.common = DecideBrowseButtons(d);
    if (d.listEmpty) {
        out.copy = out.close = false;
        return out;
    }
    out.copy = true;
    if (!d.periodOpen) {
        out.close = d.approved && !s.closed;
        return out;
    }
    if (!d.headerFound) {
        // A row that cannot be re-read offers neither posting nor closing.
        out.common.post = false;
        out.close = false;
        return out;
    }
    out.close = d.approved && !s.closed;
    return out;
}

void TProduction_Budgeting() {
    auto w = BuildWindow();
    BudgetingWindow wm(*w);
    RunWindow("TProduction_Budgeting", wm);
}

}  // namespace ZEMBRALOKUT
