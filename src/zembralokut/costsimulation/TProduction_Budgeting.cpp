// TProduction_Budgeting: the window "Cost Simulation": what its browse adds to the shared
// document browse (the default type, Close and Copy CS, its posting) and its button rule. The
// void action and the error-account test are both browses' (BrowseActions); the approval kind is
// CostSimulationApproval's; posting is IN_PostCS's.
#include "zembralokut/costsimulation/TProduction_Budgeting.h"

#include <string>

#include "platform/window/Prompts.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/costsimulation/Copy_CostSimulation.h"
#include "zembralokut/costsimulation/CostSimulationApproval.h"
#include "zembralokut/costsimulation/IN_PostCS.h"
#include "zembralokut/costsimulation/fProduction_Budgeting.h"
#include "zembralokut/documents/BrowseWindow.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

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

// Budgets are posted into budget journals by IN_PostCS and unposted by IN_UnPostingCS; the
// routines decide the state again in their own transactions.
bool PostOrUnpost(bool unpost, const std::function<void()>& takeFieldValues) {
    if (PostingRequestRefused(unpost)) return true;
    if (unpost) {
        Execute(NumberCarrier(), FileErrorChecks, "NoResultCall DBA.IN_UnPostingCS(?, ?, ?)",
                {INT4.SiteID.Str(), std::int64_t{INT4.Sys},
                 std::string(GLO.CURRENTLOGIN.Get().SqlText())});
    } else {
        if (!SystemErrorAccountPasses()) return false;
        if (takeFieldValues) takeFieldValues();
        IN_PostCS(INT4.SiteID.View(), INT4.Sys);
    }
    return true;
}

using HeaderForm = HeaderFormSeam<fProduction_Budgeting>;

// The status columns show an icon number (1 "~Yes3.ico", 2 "~print.ico", 3 "~wizcncl.ico") from
// a copy of the flag; the flag itself travels hidden into the header buffer.
const DocumentBrowseSpec kSpec{
    "Cost Simulation",
    "TProduction_Budgeting",
    "TCostSimulation",
    "Access|Insert|Change|Delete|Print|Restrict ChangeNo|Void|Price||Approve|Print2|Print3|"
    "Print4|Print5|Reprint|Post/Unpost|Copy CS|Preview|Close|||||||||||||",
    {TPB_SEARCHPROMPT,  TPB_LOCATOR,     TPB_BUTTONLOCATORCLEAR,
     TPB_VLBSORTPROMPT, TPB_SORTLIST,    TPB_SORTBUTTON,
     TPB_SHEET,         TPB_TAB_GENERAL, TPB_LIST,
     TPB_PREVIEW,       TPB_APPROVE,     TPB_GROUP1,
     TPB_PRINT,         TPB_POST,        TPB_EXIT,
     TPB_GROUP3,        TPB_PRINT2,      TPB_VOID,
     TPB_CHANGETRNO,    TPB_INSERT,      TPB_CHANGE,
     TPB_DELETE,        TPB_SELECT},
    {R_INSERT, R_CHANGE, R_DELETE, R_POST, R_PRINT, R_RESTRICT_CHANGENO, R_VOID, R_PRICE, R_APPROVE,
     R_PRINT2, R_REPRINT, R_PREVIEW},
    {{TPB_COPY, "?COPY", "Copy CS", R_COPY}, {TPB_CLOSE, "?CLOSE", "Close", R_CLOSE}},
    "_",
    "",
    "10C(2)|MI~C~@n-7@10C(2)|MI~V~@n-7@10C(2)|MI~P~@n-7@20C(2)|MI~Pr~@n-7@10C(2)|MI~A~@n-7@"
    "35L(2)|M~Entity ID~@s10@30L(2)|M~Site ID~@s10@45L(2)|M~Date~@d6-@70L(2)|M~No~@s15@"
    "70L(2)|M~Manual Ref~@s25@70L(2)|M~Other Ref.~@s25@20L(2)|M~Ccy~@s3@"
    "70D(12)|M~Net Amount~L@n-21.2@45L(2)|M~Project ID~@s10@",
    DocumentSortEntries(false),
    "OtherRef_IN_CostSimulation",
    11,
    13,
    "4500002",
    {"4500003", "4500004", "4500005", "4500006"},
    DocumentBrowse::CostSimulation,
    {{"INT4:RO_", 3},
     {"INT4:Void_", 3},
     {"INT4:Posted", 1},
     {"INT4:Printed", 2},
     {"INT4:Approved", 1}},
    {"INT4:RO_"},
    R"(ZQT."Budget_" = 1)",
    false,
    HeaderForm::Call,
    &kCostSimulationApproval,
    false,
    PostOrUnpost,
};

class BudgetingWindow final : public DocumentBrowseWindow {
  public:
    explicit BudgetingWindow(window::Window& w) : DocumentBrowseWindow(w, kSpec) {}

  protected:
    void ReadOwnSettings() override { ReadDefaultType(); }
    void BeforeWindowEvent() override { GLO.INTRTYPE = defaultType_; }

    void ReadOwnFlags() override { closed_ = INT4.RO_ == 1; }

    void ApplySelection(const SelectedDocument& d) override {
        SelectedCostSimulation s;
        s.document = d;
        s.closed = !d.listEmpty && closed_;
        const CostSimulationButtons cs = DecideCostSimulationButtons(s);
        ApplyButtons(cs.common, {{TPB_COPY, cs.copy}, {TPB_CLOSE, cs.close}});
    }

    void TakeOwnButton(int field) override {
        if (field == TPB_CLOSE) Close();
        if (field == TPB_COPY) Copy();
    }

  private:
    // The first budget type of transaction code 7 is the default of a new cost simulation.
    void ReadDefaultType() {
        static const Carrier kText = Carrier::Of({"TextResult"});
        if (Execute(kText, NoChecks,
                    "select first TrType from DBA.ZQTRType where TransCode = ? and Budget_ = 1 "
                    "order by TrType",
                    {std::int64_t{tables::kProduction}}) != FENTU::Level_Benign) {
            window::CurrentPrompter().Message("Take Year : " + FENTU::Access(DUM).ErrorText(), "",
                                              window::Icon::None, window::BUTTON_OK,
                                              window::BUTTON_OK);
            defaultType_.clear();
            return;
        }
        defaultType_ = DUM.TextResult.Str().substr(0, 5);
    }

    void Close();
    void Copy();

    std::string defaultType_;  // the default cost-simulation type, at most 5 characters
    bool closed_ = false;      // the selected row's RO_ is 1
};

void BudgetingWindow::Close() {
    if (INT4.Approved != 1) return;
    if (window::CurrentPrompter().Message(
            "Are you sure you want to close this record ?|Closed records can not be reopened.",
            "Close", window::Icon::Question, window::BUTTON_YES | window::BUTTON_NO,
            window::BUTTON_NO) != window::BUTTON_YES)
        return;
    // Approved is tested again in the statement: the row may have changed since the selection.
    const bool done =
        Execute(
            NumberCarrier(), FileErrorChecks,
            "update DBA.INTransHdr set RO_ = 1, Changed_by = ? where SiteID = ? and Sys = ? and "
            "coalesce(RO_, 0) = 0 and Approved = 1 and coalesce(Void_, 0) = 0",
            {std::string(GLO.CURRENTLOGIN.Get().SqlText()), INT4.SiteID.Str(),
             std::int64_t{INT4.Sys}}) == 0;
    if (done && FENTU::Connection().Changes() != 1)
        window::CurrentPrompter().Message(
            ChangedByAnotherUser("It is closed already or no longer approved."), "Warning",
            window::Icon::Error, window::BUTTON_OK, window::BUTTON_OK);
    RefreshDocumentBrowse();
}

void BudgetingWindow::Copy() {
    Update();
    Copy_CostSimulation();
    Reset(false);
}

}  // namespace

void SetTProduction_BudgetingForm(std::function<void()> form) {
    HeaderForm::replacement = std::move(form);
}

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
    auto w = BuildDocumentBrowseWindow(kSpec);
    BudgetingWindow wm(*w);
    RunWindow("TProduction_Budgeting", wm);
}

}  // namespace ZEMBRALOKUT
