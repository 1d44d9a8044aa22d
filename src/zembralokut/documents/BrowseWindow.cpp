// DocumentBrowseWindow: the window, list, rights, selection reading, closed-period rule, approval
// and shared buttons of the two INT4 document browses. Each kind's spec, posting and own buttons
// stay with the kind (TProduction.cpp, TProduction_Budgeting.cpp).
#include "zembralokut/documents/BrowseWindow.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "platform/window/Prompts.h"
#include "suite/fentu/CRYSTALRPT.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/CHANGETRNO.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/LedgerTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/Printing.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using window::Kind;
namespace ev = window::ev;
namespace key = window::key;

std::string Upper(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which letters outside ASCII can have.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::vector<RightControl> GovernedControls(const DocumentBrowseSpec& spec) {
    using E = RightEffect;
    const BrowseControlIds& c = spec.ids;
    const BrowseRightPositions& r = spec.rights;
    // Pairs each control with its position in the right list. The four Print2 buttons rely on both
    // ids and right positions being consecutive. Rules that combine several rights, such as those
    // of ?GROUP1 and ?CHANGETRNO, are in ApplyOwnRights instead.
    std::vector<RightControl> out = {
        {c.insert, r.insert, E::Disable},
        {c.change, r.change, E::Disable},
        {c.del, r.del, E::Disable},
        {c.post, r.post, E::Hide},
        {c.voidDoc, r.voidDoc, E::Hide},
        {c.approve, r.approve, E::Hide},
        {c.print2, r.print2, E::Hide},
        {c.print2 + 1, r.print2 + 1, E::Hide},
        {c.print2 + 2, r.print2 + 2, E::Hide},
        {c.print2 + 3, r.print2 + 3, E::Hide},
        {c.preview, r.preview, E::Hide},
    };
    for (const BrowseExtraButton& b : spec.extraButtons) out.push_back({b.id, b.right, E::Hide});
    return out;
}

}  // namespace

std::vector<BrowseSortEntry> DocumentSortEntries(bool netAmount) {
    std::vector<BrowseSortEntry> out = {{"Entity ID", "INT4:EntityID"},
                                        {"Site ID", "INT4:SiteID"},
                                        {"Date", "INT4:TrDate"},
                                        {"No", "INT4:TrNo"},
                                        {"Manual Ref", "INT4:TrManualRef"},
                                        {"Ccy", "INT4:CurrencyID"}};
    // Sort finds the field by its position in the drop list, so an entry added or left out here
    // must reach the shown texts and the fields together, as it does when both come from the same
    // vector.
    if (netAmount) out.push_back({"Net Amount", "INT4:NetAmt"});
    out.push_back({"Project ID", "INT4:ProjectID"});
    return out;
}

std::unique_ptr<window::Window> BuildDocumentBrowseWindow(const DocumentBrowseSpec& spec) {
    const BrowseControlIds& c = spec.ids;
    auto w = std::make_unique<window::Window>(spec.caption, spec.procedure);
    w->SetProp(window::prop::Icon, "quz-gear.ico");
    w->Add(Kind::Prompt, c.searchPrompt, "?SEARCHPROMPT").SetText("&Search:");
    w->Add(Kind::Entry, c.locator, "?LOCATOR")
        .SetPicture("@s25")
        .SetProp(window::prop::Tip, "Enter search data and press tab...");
    w->Add(Kind::Button, c.locatorClear, "?BUTTONLOCATORCLEAR")
        .SetProp(window::prop::Icon, "CLEAR.GIF")
        .SetProp(window::prop::Tip, "Clear Locator");
    w->Add(Kind::Prompt, c.sortPrompt, "?VLBSORTPROMPT").SetText("Sort By:");
    w->Add(Kind::DropList, c.sortList, "?SORTLIST").SetFormat("160L(2)|~Sort Text~@s40@");
    w->Add(Kind::Button, c.sortButton, "?SORTBUTTON")
        .SetProp(window::prop::Icon, "Refresh.gif")
        .SetProp(window::prop::Tip,
                 "Click again for reverse sorting,\nwithout changing the sort by.");
    w->Add(Kind::Sheet, c.sheet, "?SHEET");
    w->Add(Kind::Tab, c.tabGeneral, "?TAB:GENERAL", c.sheet).SetText("General");
    w->Add(Kind::List, c.list, "?LIST", c.tabGeneral)
        .SetFormat(spec.format)
        .SetProp(window::prop::Tip, "Browsing Records");
    w->Add(Kind::Button, c.preview, "?PREVIEW").SetText("Pre&view");
    w->Add(Kind::Button, c.approve, "?APPROVE").SetText("&Approve");
    w->Add(Kind::Group, c.group1, "?GROUP1");
    w->Add(Kind::Button, c.print, "?PRINT", c.group1).SetText("Print");
    w->Add(Kind::Button, c.post, "?POST").SetText("&Post");
    for (const BrowseExtraButton& b : spec.extraButtons)
        w->Add(Kind::Button, b.id, b.name).SetText(b.text);
    w->Add(Kind::Button, c.exit, "?EXIT").SetText("E&xit");
    w->Add(Kind::Group, c.group3, "?GROUP3");
    // The ids run on from c.print2 while the names start at 2: n = 2 gets c.print2 and n = 5 gets
    // c.print2 + 3. TakeAccepted and ReadPrintCaptions count on these four being adjacent.
    for (int n = 2; n <= 5; ++n)
        w->Add(Kind::Button, c.print2 + n - 2, "?PRINT" + std::to_string(n) + spec.print2NameSuffix,
               c.group3)
            .SetText("Print" + std::string(spec.print2TextGap) + std::to_string(n));
    w->Add(Kind::Button, c.voidDoc, "?VOID").SetText("Void");
    // Stays disabled until the selection rules find an open document that is neither void nor in
    // approval.
    w->Add(Kind::Button, c.changeNo, "?CHANGETRNO").SetText("Change No").Disable();
    // Hidden, yet still needed: the Insert key on the list asks whether this button is usable, and
    // a missing right disables it. ?CHANGE and ?DELETE serve the list in the same way.
    w->Add(Kind::Button, c.insert, "?INSERT")
        .SetText("&Insert")
        .SetProp(window::prop::Tip, "Insert new record.")
        .Hide();
    w->Add(Kind::Button, c.change, "?CHANGE")
        .SetText("&Change")
        .SetProp(window::prop::Tip, "Change current record.")
        .Hide();
    w->Add(Kind::Button, c.del, "?DELETE")
        .SetText("&Delete")
        .SetProp(window::prop::Tip, "Delete current record.")
        .Hide();
    w->Add(Kind::Button, c.select, "?SELECT").SetText("&Select").Hide();
    return w;
}

void RunDocumentBrowse(const DocumentBrowseSpec& spec) {
    auto w = BuildDocumentBrowseWindow(spec);
    // The browse works on *w, so the window is declared first and destroyed last.
    DocumentBrowseWindow browse(*w, spec);
    RunWindow(spec.procedure, browse);
}

// --- The list -------------------------------------------------------------------------------

void DocumentBrowseList::UpdateQueue(FENTU::BrowseQueue::Entry& e) {
    // The first queue fields are the icon copies of the status flags.
    const auto& flags = window_.Spec().statusFlags;
    // Field i belongs to flag i because SetupDocumentBrowse queues the flags first and in this
    // order. A flag of 1 becomes its icon name and 0 an empty string; the plain copies queued at
    // the end are not touched.
    for (std::size_t i = 0; i < flags.size(); ++i)
        e.fields[i] =
            sql::AsInt(e.fields[i]) != 0 ? sql::Value(flags[i].second) : sql::Value(std::string());
}

std::uint8_t DocumentBrowseList::CallUpdate(std::uint8_t action) {
    // The request goes to the form and its answer comes back through globals, so the answer is
    // copied as soon as the form returns, before the refresh or the log can run anything else.
    FENTU::GLOBALREQUEST = action;
    window_.Spec().headerForm();
    const std::uint8_t response = FENTU::GLOBALRESPONSE;
    // The row as the table holds it now (a completed change reloads the page).
    if (action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)
        RefillKeepingPosition();
    else
        RefreshRowFromTable();
    // Only a completed deletion is logged. A failed log call shows its own box, and neither the
    // deletion nor the response changes.
    if (window_.Spec().logsDeletion && action == FENTU::DeleteRecord &&
        response == FENTU::RequestCompleted) {
        // The buffer still holds the deleted document.
        if (Execute(NumberCarrier(), NoChecks, "NoResultCall DBA.ZQ_EditDeleteLog(?, ?, ?, ?, ?)",
                    {std::string("IN"), std::int64_t{INT4.TransCode},
                     std::string(INT4.TRType.SqlText()), INT4.TrNo.Str(),
                     std::string(GLO.CURRENTLOGIN.Get().SqlText())}) != FENTU::Level_Benign)
            window::CurrentPrompter().Message(
                "ZQ_EditDeleteLog : " + FENTU::Access(DUM).ErrorText(), "", window::Icon::None,
                window::BUTTON_OK, window::BUTTON_OK);
    }
    // The window answers this event with ApplySelectionRules, so the buttons follow whatever the
    // form did to the document.
    Win().Post(ev::NewSelection, Control());
    return response;
}

int DocumentBrowseList::Delete() {
    if (CurrentRow() == 0) return FENTU::GoOn;
    PutRow(CurrentRow());
    // The login is stamped on the row before the base class deletes it. A row that can no longer
    // be fetched skips the stamp but still goes through Delete.
    if (FENTU::Access(INT4).Fetch("KEY1") == FENTU::Level_Benign) {
        INT4.Changed_by = GLO.CURRENTLOGIN.Get().SqlText();
        FENTU::Access(INT4).Update();
    }
    const int rc = VLBSQL1::Delete();
    window_.RefreshDocumentBrowse();
    return rc;
}

int DocumentBrowseList::TakeAccepted(int field, int event) {
    // Accepting a row outside select mode opens it for change. The event ends here even when
    // ?CHANGE is not usable, so the base class does not act on it; in select mode it gets the
    // event as usual.
    if (event == ev::Accepted && field == Control() && !Selecting()) {
        if (Usable(window_.Spec().ids.change)) Change();
        return FENTU::GoOn;
    }
    return VLBSQL1::TakeAccepted(field, event);
}

int DocumentBrowseList::TakeFieldEvent(int field, int event) {
    if (field == Control() && event == ev::AlertKey) {
        // Both keys are consumed even when their button is not usable. Passing them on would leave
        // it to the base class whether a login without the right can insert or delete.
        if (Win().KeyCode() == key::Insert) {
            if (Usable(window_.Spec().ids.insert)) Insert();
            return FENTU::GoOn;
        }
        if (Win().KeyCode() == key::Delete) {
            if (Usable(window_.Spec().ids.del)) Delete();
            return FENTU::GoOn;
        }
    }
    return VLBSQL1::TakeFieldEvent(field, event);
}

// --- The window -------------------------------------------------------------------------------

DocumentBrowseWindow::DocumentBrowseWindow(window::Window& w, const DocumentBrowseSpec& spec)
    : GuardedWindow(w, spec.rightsName, spec.rightList, GovernedControls(spec)),
      spec_(spec),
      list_(*this) {
    AddItem(toolbar_);
    AddItem(resizer_);
    rights.AddTest([this](RightsGuard& g, window::Window& win) { ApplyOwnRights(g, win); });
}

void DocumentBrowseWindow::RefreshDocumentBrowse() {
    // Re-reads the one row and leaves the buttons to the posted event, so they change only once
    // that event is handled, not when this method returns.
    list_.RefreshRowFromTable();
    Win().Post(ev::NewSelection, spec_.ids.list);
}

int DocumentBrowseWindow::Kill() {
    // A non-zero answer of the base class ends the method before the report object is reset.
    if (int rc = WINDOWMANAGER::Kill()) return rc;
    FENTU::CRYSTALREPORT.Reset();
    return FENTU::GoOn;
}

int DocumentBrowseWindow::InitFiles() {
    // Besides the documents, these serve the helpers: INT6 the approver line, ZQP the period, ZQE
    // and GLC7 the error-account test, and DUM the error text of the deletion log.
    for (FENTU::RELATIONMANAGER* r :
         {&FENTU::Relate(INT4), &FENTU::Relate(INT6), &FENTU::Relate(ZQP), &FENTU::Relate(ZQE),
          &FENTU::Relate(GLC7), &FENTU::Relate(ZQT), &FENTU::Relate(GLT6), &FENTU::Relate(ZQPBP),
          &FENTU::Relate(DUM)})
        UseTable(*r);
    return FENTU::GoOn;
}

int DocumentBrowseWindow::InitWindow() {
    const BrowseControlIds& c = spec_.ids;
    if (spec_.closedPeriodLocks) DisableForClosedPeriod();
    OpeningStarts();
    // Must come before the first selection is handled, since the rules enable ?GROUP3 only when
    // GLO.USEFORMSET is 1.
    ReadFormSet();
    GLO.PICTUREPRICE = static_cast<std::int16_t>(
        FENTU::ConfigNumber(FENTU::GETCONFIG("2", "G", "G", "Glo:PicturePrice")));
    GLO.LOCATIONID_IS_PROJECTID = static_cast<std::int16_t>(
        FENTU::ConfigNumber(FENTU::GETCONFIG("0", "G", "G", "IN_LocationID_Is_ProjectID")));
    const bool otherRef =
        FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", spec_.otherRefConfig)) != 0;
    ReadPrintCaptions();
    ReadOwnSettings();
    rights.EnableRightControls();
    rights.ApplyRights();

    resizer_.Init(2, 1, 0);
    resizer_.SetParentDefaults(Win());
    // Print hands these bindings to PrintDocumentReport, which can then reach the current
    // document's fields by these names.
    Bindings().BindField("INT4:SiteID", INT4.SiteID);
    Bindings().BindField("INT4:Sys", INT4.Sys);
    Bindings().BindField("INT4:EntityID", INT4.EntityID);
    Bindings().BindField("INT4:ProjectID", INT4.ProjectID);

    SetupDocumentBrowse();
    // Column widths are set only after SetupDocumentBrowse has given the list its control and
    // columns; width 0 takes the column out of sight.
    list_.SetColumnWidth(spec_.otherRefColumn, otherRef ? 70 : 0);
    // Repeats the price rule of ApplyOwnRights, which leaves the column alone while the list has
    // no control, as is the case when ApplyRights runs above.
    if (!rights.HasRight(spec_.rights.price)) list_.SetColumnWidth(spec_.netAmountColumn, 0);
    list_.SetUpdateProcedure(spec_.headerForm);
    list_.InitUpdate(c.insert, c.change, c.del);
    list_.InitSelect(c.select);
    list_.InitClose(c.exit);
    toolbar_.AddTarget(list_);
    list_.InitLocator(locatorText_, c.locator, c.locatorClear, c.searchPrompt, 6, "@D10-", 0,
                      locator_);
    list_.ApplyOrder(0);
    list_.SelectBrowse(1);
    return FENTU::GoOn;
}

int DocumentBrowseWindow::TakeWindowEvent() {
    ReportEntryWindowEvent(Event(), spec_.rightsName);
    SetProductionTransCode();
    BeforeWindowEvent();
    const int rc = WINDOWMANAGER::TakeWindowEvent();
    // Filled after the base class has handled the opening. The entries keep the order of
    // spec_.sortEntries, and only their texts are translated, so Sort can map a position back to
    // its field.
    if (Event() == ev::OpenWindow) {
        window::Control& sort = Win().Ctl(spec_.ids.sortList);
        sort.ClearEntries();
        for (const BrowseSortEntry& e : spec_.sortEntries) sort.AddEntry(Translate(e.text));
    }
    // A close that the base class did not let through skips this step, because the window then
    // stays open.
    if (Event() == ev::CloseWindow && rc == FENTU::GoOn) list_.UpdateFormat();
    return rc;
}

int DocumentBrowseWindow::TakeFieldEvent() {
    if (int rc = WINDOWMANAGER::TakeFieldEvent()) return rc;
    // Any event of the list that the base class lets pass runs the rules again, including the
    // NewSelection posted by CallUpdate and RefreshDocumentBrowse.
    if (Field() == spec_.ids.list) ApplySelectionRules();
    return FENTU::GoOn;
}

int DocumentBrowseWindow::PreviewEvent() {
    // Reads the period anew, so one that is closed while the browse is open locks the buttons too.
    // The rule only disables; nothing here enables them again.
    if (spec_.closedPeriodLocks) DisableForClosedPeriod();
    return FENTU::GoOn;
}

bool DocumentBrowseWindow::PeriodCounts() {
    // With closedPeriodLocks, a period with INStatus 1 answers false; without it, the same period
    // counts as open. A period that is not found answers false in both cases.
    return FetchCurrentPeriod() && (!spec_.closedPeriodLocks || ZQP.INStatus == 0);
}

void DocumentBrowseWindow::DisableForClosedPeriod() {
    const bool found = FetchCurrentPeriod();
    // A missing period locks like a closed one. The fetch result is tested first, because INStatus
    // means nothing after a failed fetch.
    if (!found || ZQP.INStatus == 1 || ZQP.INStatus == 2)
        for (int c : {spec_.ids.insert, spec_.ids.del, spec_.ids.post}) Win().Ctl(c).Disable();
}

void DocumentBrowseWindow::ApplySelection(const SelectedDocument& d) {
    ApplyButtons(DecideBrowseButtons(d));
}

bool DocumentBrowseWindow::FetchCurrentPeriod() {
    // Leaves the period in the ZQP buffer, where both callers read INStatus after a true answer.
    ZQP.Clear();
    ZQP.PeriodID = GLO.CURRENTPERIOD.Get();
    return FENTU::Access(ZQP).TryFetch("KEY1") == FENTU::Level_Benign;
}

void DocumentBrowseWindow::ReadFormSet() {
    // GLO.USEFORMSET is both input and result: its present value goes into the choice, and the
    // answer replaces it.
    const std::string choice = FENTU::ReadUseFormSetChoice(
        GLO.USEFORMSET.Get(), GLO.CURRENTLOGIN.Get().SqlText(), std::filesystem::current_path());
    GLO.USEFORMSET = static_cast<std::int16_t>(FENTU::ConfigNumber(choice));
}

void DocumentBrowseWindow::ReadPrintCaptions() {
    const PrintButtonLabels labels = ReadPrintButtonLabels(spec_.printReportId);
    // Both captions are kept because ApplyButtons switches between them as the selection moves
    // from unprinted to printed documents. The button starts with the print caption.
    printCaption_ = labels.label;
    reprintCaption_ = labels.reprintLabel;
    Win().Ctl(spec_.ids.print).SetText(printCaption_);
    for (int n = 0; n < 4; ++n)
        Win().Ctl(spec_.ids.print2 + n).SetText(ReadPrintLabel(spec_.print2ReportIds[n]));
}

bool DocumentBrowseWindow::MayPrint() const {
    return rights.HasRightOrSupervisor(spec_.rights.print);
}
bool DocumentBrowseWindow::MayReprint() const {
    return rights.HasRightOrSupervisor(spec_.rights.reprint);
}

// The rules of the mask that a control list cannot say.
void DocumentBrowseWindow::ApplyOwnRights(RightsGuard& g, window::Window& w) {
    // ApplySelectionRules later reads this hidden state as printGroupShown, and with the group
    // hidden the rules leave ?PRINT itself alone.
    w.Ctl(spec_.ids.group1).Hide(!(MayPrint() || MayReprint()));
    // restrictChangeNo works in reverse: holding it takes the button away. A login in user group
    // "ChangeNo" without that right sees the button, with it does not, and a supervisor sees it
    // regardless of both.
    const bool changeNo =
        g.IsSupervisor() || (!g.HasRight(spec_.rights.restrictChangeNo) &&
                             Upper(GLO.CURRENTUSERGROUP.Get().View()) == "CHANGENO");
    w.Ctl(spec_.ids.changeNo).Hide(!changeNo);
    if (!g.HasRight(spec_.rights.price) && list_.Control() != 0)
        list_.SetColumnWidth(spec_.netAmountColumn, 0);
}

void DocumentBrowseWindow::SetupDocumentBrowse() {
    FENTU::BrowseView view(INTRANSHDR_Record::Desc());
    view.Join(GLCOA_Record::Desc(), "GLC7:KEY1", "INT4:CounterCOAID")
        .Join(ZQTRTYPE_Record::Desc(), "ZQT:KEY1", "INT4:TRType");
    list_.Init(*this, spec_.procedure, "SQL1");
    list_.SetActiveInvisible(true);
    list_.SetSettings(CurrentSettings());
    list_.SaveBrowseFormat(false);
    list_.SetView(view);
    list_.SetQueue(list_.queue);
    list_.SetList(spec_.ids.list);
    list_.SetAlert(true);
    list_.ResetRows();
    std::vector<const char*> selected = {
        "INT4:SiteID",       "INT4:Sys",     "INT4:EntityID",  "INT4:TrNo",     "INT4:TrManualRef",
        "INT4:TrManualRef2", "INT4:TrDate",  "INT4:ProjectID", "INT4:Approved", "INT4:CurrencyID",
        "INT4:Posted",       "INT4:Printed", "INT4:Void_",     "INT4:NetAmt"};
    // The kind's own fields go between the document's fields and those of the joined tables.
    selected.insert(selected.end(), spec_.extraSelectFields.begin(), spec_.extraSelectFields.end());
    selected.insert(selected.end(), {"GLC7:COAID", "ZQT:TrType"});
    for (const char* f : selected) {
        const std::string label = f;
        // Only these four fields name a key; the others pass an empty one.
        const char* key = label == "INT4:SiteID"      ? "INT4:KEY1"
                          : label == "INT4:TrNo"      ? "INT4:TRNO_"
                          : label == "INT4:TrDate"    ? "INT4:TRDATE_"
                          : label == "INT4:ProjectID" ? "INT4:KEY_PROJECTID"
                                                      : "";
        list_.AddSelectField(label, key);
    }
    const data::RecordRef icons = data::Ref(list_.icons);
    // Shown columns count up from 1, flags first. With two flags, INT4:EntityID is column 3 and
    // INT4:ProjectID column 11, so another flag moves all the fields after it, and the column
    // numbers held in the spec have to move along.
    int column = 1;
    for (const auto& [flag, icon] : spec_.statusFlags) list_.AddQueueField(flag, column++, icons);
    for (const char* f :
         {"INT4:EntityID", "INT4:SiteID", "INT4:TrDate", "INT4:TrNo", "INT4:TrManualRef",
          "INT4:TrManualRef2", "INT4:CurrencyID", "INT4:NetAmt", "INT4:ProjectID"})
        list_.AddQueueField(f, column++);
    list_.AddQueueField("INT4:Sys", 0);
    // The flags are queued a second time without a column, because UpdateQueue overwrites the
    // first copies with icon names and their values would be lost.
    for (const auto& [flag, icon] : spec_.statusFlags) list_.AddQueueField(flag, 0);
    // The seven values are bound in the order of the question marks. The text ends in AND, so
    // typeFilter must be a complete condition, and it must hold no question mark of its own, as no
    // value is passed for it.
    list_.SetGlobalFilter(
        std::string(R"(INT4."SiteID" >= ? AND INT4."SiteID" <= ? AND INT4."EntityID" >= ? AND )"
                    R"(INT4."EntityID" <= ? AND INT4."PeriodID" = ? AND INT4."TransCode" = ? AND )"
                    R"(EXISTS (SELECT 1 FROM ZQTRTypeUsers u WHERE u."TrType" = INT4."TRType" AND )"
                    R"(u."LoginID" = ?) AND )") +
            spec_.typeFilter,
        {GLO.SITEID1.Get().Str(), GLO.SITEID2.Get().Str(), GLO.ENTITY1.Get().Str(),
         GLO.ENTITY2.Get().Str(), std::int64_t{GLO.CURRENTPERIOD.Get()},
         std::int64_t{tables::kProduction}, std::string(GLO.CURRENTLOGIN.Get().SqlText())});
    list_.AllowSwapping(1);
    list_.SetJoinType(3);
}

// The selection rules: re-read the header when the period allows, find the login's approver
// line, and let the browse set the buttons for what the document allows now.
void DocumentBrowseWindow::ApplySelectionRules() {
    SelectedDocument d;
    d.listEmpty = list_.NoRows();
    if (!d.listEmpty) {
        d.periodOpen = PeriodCounts();
        // In a closed period the header is not read again, and the flags below come from what the
        // buffer already holds.
        if (d.periodOpen) d.headerFound = FENTU::Access(INT4).Fetch("KEY1") == FENTU::Level_Benign;
        d.approved = INT4.Approved == 1;
        d.posted = INT4.Posted != 0;
        d.printed = INT4.Printed != 0;
        d.isVoid = INT4.Void_ != 0;
        // Comes after the header is re-read, so the kind's own flags are taken from the same
        // buffer contents as the shared ones.
        ReadOwnFlags();
        d.useFormSet = GLO.USEFORMSET.Get() == 1;
        if (d.periodOpen && d.headerFound) {
            try {
                d.approvalBegun = FENTU::GETDETAILAPPROVED("IN", INT4.Sys, INT4.SiteID.View()) == 1;
            } catch (const std::exception& e) {
                Win().Stop(e.what());
                d.approvalBegun = true;  // unknown: nothing that needs an open document
            }
        }
        d.mayPrint = MayPrint();
        d.mayReprint = MayReprint();
        d.printGroupShown = !Win().Ctl(spec_.ids.group1).Hidden();
        // Skipped for a closed period, where the rules disable ?APPROVE anyway; approverNo_ and
        // approverGroup_ then keep their earlier values.
        if (d.periodOpen) FindApproverLine(d);
    }
    ApplySelection(d);
}

void DocumentBrowseWindow::FindApproverLine(SelectedDocument& d) {
    const std::string login(GLO.CURRENTLOGIN.Get().SqlText());
    INT6.Clear();
    INT6.SiteID = INT4.SiteID.View();
    INT6.Sys = INT4.Sys;
    INT6.ApproverID = login;
    d.hasApproverLine = FENTU::Access(INT6).Fetch("KEY2") == FENTU::Level_Benign;
    // Zeroed when the login has no line, so that Approve cannot carry over the number and group of
    // the document selected before.
    approverNo_ = d.hasApproverLine ? INT6.ApproverNo : std::int16_t{0};
    approverGroup_ = d.hasApproverLine ? INT6.GroupNo : std::uint8_t{0};
    d.approverIsLogin = d.hasApproverLine && Upper(INT6.ApproverID.Str()) == Upper(login);
    // Counts only together with hasApproverLine, which the approve rule tests first.
    d.lineApproved = INT6.Approved != 0;
}

void DocumentBrowseWindow::ApplyButtons(
    const BrowseButtons& b, std::initializer_list<std::pair<int, std::optional<bool>>> extra) {
    const BrowseControlIds& c = spec_.ids;
    auto enable = [&](int control, const std::optional<bool>& on) {
        // An empty value leaves the control alone, which differs from false, which disables it.
        if (on) Win().Ctl(control).Disable(!*on);
    };
    enable(c.preview, b.preview);
    enable(c.approve, b.approve);
    enable(c.print, b.print);
    enable(c.post, b.post);
    enable(c.voidDoc, b.voidDoc);
    enable(c.changeNo, b.changeNo);
    enable(c.group3, b.group3);
    // Lets a kind set its own buttons in the same pass, under the same rule for empty values.
    for (const auto& [control, on] : extra) enable(control, on);
    if (b.printHidden) Win().Ctl(c.print).Hide(*b.printHidden);
    if (b.reprintCaption)
        Win().Ctl(c.print).SetText(*b.reprintCaption ? reprintCaption_ : printCaption_);
    if (b.unpostCaption) {
        Win().Ctl(c.post).SetText(*b.unpostCaption ? "&Unpost" : "&Post");
        // Remembers what the caption offered. TakeAccepted passes it to the kind's posting, so the
        // request means what the user read on the button, even if the document has changed since.
        unpostShown_ = *b.unpostCaption;
    }
    Win().Redisplay();
}

// --- The buttons ------------------------------------------------------------------------------

int DocumentBrowseWindow::TakeAccepted() {
    const BrowseControlIds& c = spec_.ids;
    const int field = Field();
    // While all controls are being accepted in one pass the list is left out, since its accepted
    // event would open the change form.
    if (!InAcceptAllPass())
        if (int rc = list_.TakeAccepted(field, Event())) return rc;
    if (field == c.preview) {
        Print(ReportButton::Preview);
    } else if (field == c.approve) {
        if (int rc = Approve()) return rc;
    } else if (field == c.print) {
        // Whether ?PRINT is shown and which caption it has depend on the printed flag, so a
        // successful print refreshes the row; the preview and Print2 to Print5 do not.
        if (Print(ReportButton::Print)) RefreshDocumentBrowse();
    } else if (field == c.post) {
        if (spec_.post(unpostShown_, [this] { Update(); })) RefreshDocumentBrowse();
    } else if (field >= c.print2 && field < c.print2 + 4) {
        // Turns the distance from the first button into a report: c.print2 + 2 gives the value two
        // after ReportButton::Print2. The enumerators must therefore be as consecutive as the ids.
        Print(static_cast<ReportButton>(static_cast<int>(ReportButton::Print2) + field - c.print2));
    } else if (field == c.voidDoc) {
        if (VoidSelectedDocument()) RefreshDocumentBrowse();
    } else if (field == c.sortButton) {
        Sort();
    } else if (field == c.changeNo) {
        ChangeNumber();
    } else {
        TakeOwnButton(field);
    }
    return FENTU::GoOn;
}

int DocumentBrowseWindow::Approve() {
    // The group flag starts at 0 and is filled from the document's approval set, while sequential_
    // brings along the value of the last approval.
    ApproverContext context{approverNo_, approverGroup_, sequential_, 0};
    bool written = false;
    const ApprovalVerdict verdict = ApproveDocumentFromBrowse(*spec_.approval, context, written);
    // Kept for the next call, because a document without approval-set flags goes on with the
    // Sequential it was given.
    sequential_ = context.Sequential;
    // A refusal of what follows the approval leaves it written: the list shows it.
    if (written) RefreshDocumentBrowse();
    // Only RefusedNotify reaches the window manager as a refusal; a plain Refused ends like a
    // handled button.
    if (verdict == ApprovalVerdict::RefusedNotify) return FENTU::Refused;
    if (verdict == ApprovalVerdict::Refused) return FENTU::GoOn;
    // Reached only on Pass. The test avoids a second refresh, and a pass that wrote nothing still
    // gets the row re-read.
    if (!written) RefreshDocumentBrowse();
    return FENTU::GoOn;
}

bool DocumentBrowseWindow::Print(ReportButton button) {
    return PrintDocumentReport(ReportOfButton(spec_.reports, button), &Bindings());
}

void DocumentBrowseWindow::Sort() {
    Update();
    const int entry = Win().Ctl(spec_.ids.sortList).CurrentEntry();
    // Entries count from 1, so entry 3 takes sortEntries[2]; with no entry chosen, the order stays
    // and only the refresh below runs.
    if (entry >= 1 && entry <= static_cast<int>(spec_.sortEntries.size()))
        list_.ForceHeaderClick(spec_.sortEntries[entry - 1].field);
    Update();
    Reset(true);
    Win().Redisplay();
}

void DocumentBrowseWindow::ChangeNumber() {
    // CHANGETRNO takes no arguments, so the window's values have to be brought up to date before
    // it is called.
    Update();
    KORVELANTI::CHANGETRNO();
    Reset(false);
    RefreshDocumentBrowse();
}

}  // namespace ZEMBRALOKUT
