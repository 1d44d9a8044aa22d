// The shared road of a document header form: request captions, the new header's keys, the save
// that draws the number in the transaction that writes the header, the approver list's Approve
// button, the rights given back and applied again, a view's lock and the clean-up of a document
// that was never saved. The kinds' fields and their rules are their own forms'.
#include "zembralokut/documents/HeaderForm.h"

#include <stdexcept>

#include "platform/sql/Connection.h"
#include "platform/values/Picture.h"
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/Numbering.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/documents/ApprovalRoutines.h"
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/ModuleValues.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

// Carries a document header form from priming through saving to clean-up, with the controls,
// rights and SQL that differ between documents taken from a HeaderFormKind. The thread's INT4
// buffer is the document: priming fills it, the lists filter by its SiteID and Sys, and saving
// writes it. Accepted fields, window events and list events each combine GuardedWindow's handling
// with the form's own steps, and their order matters. Where rows must be deleted, site and Sys are
// copied beforehand, since the base handling may change the buffer.
sql::Value Site() { return values::Clip(INT4.SiteID.View()); }
sql::Value Sys() { return std::int64_t{INT4.Sys}; }

// Binds a field to a double owned elsewhere, which must outlive the binding. Typed text is parsed
// as a decimal under the field's picture and turned into a double only at the end.
class RealRate final : public window::Binding {
  public:
    RealRate(double& v, bool typed) : v_(v), typed_(typed) {}
    std::string Text(const values::Picture* p) const override {
        return p ? p->Format(v_) : std::to_string(v_);
    }
    std::optional<std::string> Set(std::string_view typed, const values::Picture* p) override {
        // A returned text is the reason for a refusal; a rate that is not typed refuses every
        // entry and keeps its value.
        if (!typed_) return std::string("The rate is read from the exchange-rate table.");
        values::Decimal d = values::Decimal::FromInt(0);
        auto why = window::binding::ParseDecimal(d, typed, p);
        // Without a reason the text was parsed; otherwise the old rate stays.
        if (!why) v_ = d.ToDouble();
        return why;
    }
    // Zero stands for no rate, the same value ShowStandardRate stores when it finds none.
    bool IsEmpty() const override { return v_ == 0; }

  private:
    double& v_;
    bool typed_;
};

}  // namespace

// Holds the variable by reference and builds a new binding at each call, so the variable must
// outlive the maker as well.
BindingMaker RateBinding(double& v, bool typed) {
    return [&v, typed] { return std::make_unique<RealRate>(v, typed); };
}

HeaderForm::HeaderForm(window::Window& w, const HeaderFormKind& kind)
    : GuardedWindow(w, kind.formName, kind.rightList, {}, true),
      kind_(kind),
      hiddenByRight_{{kind.ids.entity, kind.governedRights.entityId},
                     {kind.governed.entityPrompt, kind.governedRights.entityId},
                     {kind.governed.entityDescription, kind.governedRights.entityId},
                     {kind.governed.immediateApprove, kind.governedRights.immediate},
                     {kind.ids.insertRemark, kind.rights.insertRemarks},
                     {kind.ids.changeRemark, kind.rights.changeRemarks},
                     {kind.ids.deleteRemark, kind.rights.deleteRemarks}},
      remarkList_{rights, kind.rights.insertRemarks, kind.rights.changeRemarks,
                  kind.rights.deleteRemarks} {
    // The kind's own pairs join the shared ones, so ApplySharedRights hides and
    // GiveBackSharedRights shows them in the same loops.
    hiddenByRight_.insert(hiddenByRight_.end(), kind.moreHiddenByRight.begin(),
                          kind.moreHiddenByRight.end());
}

// A run that ends without closing its window (a stopped script, an error that unwinds) must
// not leave the row primed for a new document behind, nor lines entered against it.
HeaderForm::~HeaderForm() {
    // Without a primed row or an update file there is nothing to take back.
    if (!Primed() || !UpdateFile()) return;
    try {
        const std::string site = values::Clip(INT4.SiteID.View());
        const std::int32_t sys = INT4.Sys;
        // The keys are copied above because the buffer may no longer hold them once the primed row
        // is cancelled.
        UpdateFile()->CancelAutoInc();
        sql::InTransaction(FENTU::Connection(), [&] { DeleteDocumentRows(site, sys); });
    } catch (...) {
        // Nothing can be shown while the window goes away; the row stays for the browse.
    }
}

// --- Rights -----------------------------------------------------------------------------------

void HeaderForm::BuildRights() {
    // Ties each control to the position of a right, both taken from the kind. The issued and
    // receipt buttons matter beyond themselves: ApplySharedRights reads whether they are hidden to
    // decide about the line buttons.
    const HeaderFormControls& i = kind_.ids;
    const HeaderFormRights& r = kind_.rights;
    const HeaderGovernedControls& g = kind_.governed;
    const HeaderGovernedRights& p = kind_.governedRights;
    using E = RightEffect;
    // The rules that combine a right with the window's state (the tab's list buttons, price
    // columns, the time entry) are the test.
    const RightControl controls[] = {
        {i.issuedInsert, r.insertIssue, E::Hide},
        {i.issuedUpdate, r.changeIssue, E::Hide},
        {i.issuedDelete, r.deleteIssue, E::Hide},
        {g.amount, r.price, E::Hide},
        {g.amountPrompt, r.price, E::Hide},
        {g.extraFields, p.extraField, E::Disable},
        {g.extra1, p.extra1, E::Hide},
        {g.extra2, p.extra2, E::Hide},
        {g.extra3, p.extra3, E::Hide},
        {g.extra4, p.extra4, E::Hide},
        {g.extra5, p.extra5, E::Hide},
        {g.calculation, p.calculation, E::Disable},
        {i.receiptInsert, r.insertReceipt, E::Hide},
        {i.receiptUpdate, r.changeReceipt, E::Hide},
        {i.receiptDelete, r.deleteReceipt, E::Hide},
        {g.extraField6, p.extraField6, E::Hide},
        {g.remarksTab, p.remarks, E::Hide},
    };
    for (const RightControl& c : controls) rights.AddControl(c);
    rights.AddTest([this](RightsGuard&, window::Window&) { ApplyRightExtras(); });
}

// Picks the right for a line action by the tab shown: inserting on the component tab asks for
// insertIssue, on the other tab for insertReceipt. Whatever is neither insert nor change counts as
// a delete.
int HeaderForm::LineRight(int action) const {
    const HeaderFormRights& r = kind_.rights;
    // The cast only reaches the non-const accessor; nothing is changed through it.
    const bool components = const_cast<HeaderForm*>(this)->WindowValues().ComponentTab != 0;
    switch (action) {
        case FENTU::InsertRecord:
            return components ? r.insertIssue : r.insertReceipt;
        case FENTU::ChangeRecord:
            return components ? r.changeIssue : r.changeReceipt;
        default:
            return components ? r.deleteIssue : r.deleteReceipt;
    }
}

// The order counts: rights are read, the controls given back and only then the denied ones taken
// away. If the controls were not given back, one hidden for a right that has since been granted
// would stay hidden.
void HeaderForm::RefreshRights() {
    rights.ReadRights();
    EnableRightControls();
    rights.ApplyRights();
    Win().Redisplay();
}

void HeaderForm::ApplySharedRights(FENTU::VLBSQL1& lines, bool components) {
    window::Window& w = Win();
    const HeaderFormControls& c = kind_.ids;
    for (const auto& [control, position] : hiddenByRight_)
        if (!Has(position) && !w.Ctl(control).Hidden()) w.Ctl(control).Hide();
    if (!Has(kind_.rights.trTime)) w.Ctl(c.trTime).SetProp(prop::ReadOnly, 1);
    // Columns() counts from 0 and SetColumnWidth from 1: index 5 is column 6, the unit price, and
    // index 7 is column 8, the kind's amount. The size test keeps both reads inside the list.
    // Column 7, the discount, keeps its width.
    if (!Has(kind_.rights.price) && lines.Manager() && w.Ctl(c.lineList).Columns().size() >= 8) {
        if (w.Ctl(c.lineList).Columns()[5].width != 0) lines.SetColumnWidth(6, 0);
        if (w.Ctl(c.lineList).Columns()[7].width != 0) lines.SetColumnWidth(8, 0);
    }
    // The line buttons follow the rights of the tab the sheet shows.
    const int holders[3] = {components ? c.issuedInsert : c.receiptInsert,
                            components ? c.issuedUpdate : c.receiptUpdate,
                            components ? c.issuedDelete : c.receiptDelete};
    const int buttons[3] = {c.insertLine, c.changeLine, c.deleteLine};
    for (int i = 0; i < 3; ++i) {
        // The tab's own buttons carry the result of the rights table, so the table must have been
        // applied before their state is copied here.
        const bool hidden = w.Ctl(holders[i]).Hidden();
        // Works both ways: going from a tab where inserting is denied to one where it is granted
        // shows the button again.
        if (w.Ctl(buttons[i]).Hidden() != hidden) w.Ctl(buttons[i]).Hide(hidden);
    }
}

void HeaderForm::GiveBackSharedRights(FENTU::VLBSQL1& lines) {
    // The guard gives back the controls of its own table; the pairs in hiddenByRight_ are kept
    // outside it and need the loop below.
    rights.EnableRightControls();
    window::Window& w = Win();
    const HeaderFormControls& c = kind_.ids;
    // Shows every pair whether or not its right is held, so ApplySharedRights has to run
    // afterwards to hide the denied ones.
    for (const auto& [control, position] : hiddenByRight_)
        if (w.Ctl(control).Hidden()) w.Ctl(control).Unhide();
    // Unlike the controls above, the price columns return only when the right is held. A width
    // other than 0 is left as it is.
    if (Has(kind_.rights.price) && lines.Manager() && w.Ctl(c.lineList).Columns().size() >= 8) {
        if (w.Ctl(c.lineList).Columns()[5].width == 0)
            lines.SetColumnWidth(6, kind_.priceColumnWidth);
        if (w.Ctl(c.lineList).Columns()[7].width == 0) lines.SetColumnWidth(8, 70);
    }
}

// --- Opening ----------------------------------------------------------------------------------

void HeaderForm::SetupLineList(FENTU::VLBSQL1& l) {
    l.Init(*this, kind_.formName, "SQL6");
    l.SetActiveInvisible(true);
    l.SetSettings(CurrentSettings());
    l.SaveBrowseFormat(false);
    // The line's shown quantity and unit, computed as VINTRANSDTLQTYCALC computes them but
    // from the line and its item in the page itself: joining the view costs a page several
    // times as much on a server. The unit mode is 2 by the item's second unit, 1 by its volume
    // unit, else the entry unit (also for a line whose item is missing).
    static constexpr std::string_view kUnitMode =
        R"(CASE WHEN coalesce(INI26."PriceByUnit2", 0) = 1 AND coalesce(INI26."Unit2", '') <> '' )"
        R"(THEN 2 WHEN coalesce(INI26."VolumeItem", 0) = 1 THEN 1 ELSE 0 END)";
    // Quantity and unit must branch alike, or a number would stand beside the wrong unit. A line
    // entered as 1 BOX and kept as 12 pieces, of an item with neither a second nor a volume unit,
    // has mode 0 and shows QT 1 with BOX; with an empty UnitID it shows QTY 12 with the item's
    // inventory unit. The coalesce calls turn the nulls of a missing item into mode 0.
    l.SetView(
        FENTU::BrowseView(INTRANSDTL_Record::Desc())
            .Join(INITEM_Record::Desc(), "INI26:KEY1", "INT2:ItemID")
            .Compute("vINDQC:QtyCalc",
                     "round(coalesce(CASE " + std::string(kUnitMode) +
                         R"( WHEN 2 THEN INT2."QTY2" WHEN 1 THEN INT2."QTY" ELSE CASE WHEN )"
                         R"(coalesce(INT2."UnitID", '') <> '' THEN INT2."QT" ELSE INT2."QTY" END )"
                         "END, 0), 4)")
            .Compute("vINDQC:UnitCalc",
                     "CASE " + std::string(kUnitMode) +
                         R"( WHEN 2 THEN INI26."Unit2" WHEN 1 THEN INI26."VolumeUnit" ELSE CASE )"
                         R"(WHEN coalesce(INT2."UnitID", '') <> '' THEN INT2."UnitID" ELSE )"
                         R"(INI26."Inventory_Unit" END END)"));
    l.SetQueue(lineQueue_);
    l.SetList(kind_.ids.lineList);
    l.SetAlert(true);
    l.ResetRows();
    l.AddSelectField("INT2:SiteID", "INT2:KEY1");
    for (const char* f : {"INT2:Sys", "INT2:LineNo"}) l.AddSelectField(f);
    l.AddSelectField("INT2:ItemID", "INT2:KEY_ITEMID");
    for (const char* f : {"INT2:LocationID", "INT2:Description", "INT2:UnitPrice", "INT2:DiscPct",
                          kind_.lineAmountField})
        l.AddSelectField(f);
    for (const char* f : kind_.lineOrderFields) l.AddSelectField(f);
    for (const char* f : {"vINDQC:QtyCalc", "vINDQC:UnitCalc"}) l.AddSelectField(f);
    // Other methods rely on these positions: SetQuantityPictures formats columns 4 and 6, and the
    // rights hide 6 and 8. A column put in between would shift them.
    int column = 0;
    for (const char* f :
         {"INT2:ItemID", "INT2:Description", "INT2:LocationID", "vINDQC:QtyCalc", "vINDQC:UnitCalc",
          "INT2:UnitPrice", "INT2:DiscPct", kind_.lineAmountField})
        l.AddQueueField(f, ++column);
    // Column 0 lets the keys and order fields travel with the row without a place among the eight
    // shown columns.
    for (const char* f : {"INT2:SiteID", "INT2:Sys", "INT2:LineNo"}) l.AddQueueField(f, 0);
    for (const char* f : kind_.lineOrderFields) l.AddQueueField(f, 0);
    l.SetFilterScope(2);
    // TransCode divides the document's lines between the tabs: issued components on the component
    // tab, product receipts on the other. The values are taken when this runs, so another tab or
    // another document needs the filter set again.
    l.SetGlobalFilter(R"(INT2."SiteID" = ? AND INT2."Sys" = ? AND INT2."TransCode" = ?)",
                      {Site(), Sys(),
                       std::int64_t{WindowValues().ComponentTab != 0 ? tables::kIssuedComponent
                                                                     : tables::kProductReceipt}});
    l.AllowSwapping(1);
    l.SetJoinType(3);
    l.SetOrder(7);
}

void HeaderForm::SetupApproverList() {
    DocumentApproverList& l = approverList_;
    l.Init(*this, kind_.formName, "SQL16");
    l.SetActiveInvisible(true);
    l.SetSettings(CurrentSettings());
    l.SaveBrowseFormat(false);
    l.SetView(FENTU::BrowseView(INTRANSHDRAPPROVAL_Record::Desc()));
    l.SetQueue(approverQueue_);
    l.SetList(kind_.ids.approverList);
    l.ResetRows();
    l.AddSelectField("INT6:SiteID", "INT6:KEY1");
    for (const char* f : {"INT6:Sys", "INT6:ApproverNo", "INT6:ApproverID", "INT6:Approved",
                          "INT6:GroupNo", "INT6:ApprovedDate"})
        l.AddSelectField(f);
    int column = 0;
    for (const char* f : {"INT6:Approved", "INT6:GroupNo", "INT6:ApproverNo", "INT6:ApproverID",
                          "INT6:ApprovedDate"})
        l.AddQueueField(f, ++column);
    for (const char* f : {"INT6:SiteID", "INT6:Sys"}) l.AddQueueField(f, 0);
    l.SetFilterScope(2);
    // The same two keys as the line list, so the row TakeFieldEvent works on belongs to this
    // document.
    l.SetGlobalFilter(R"(INT6."SiteID" = ? AND INT6."Sys" = ?)", {Site(), Sys()});
    l.AllowSwapping(1);
    l.SetOrder(7);
}

void HeaderForm::SetupRemarkList() {
    DocumentRemarkList& l = remarkList_;
    // Must come before the filter below, which reads it back. DeleteDocumentRows deletes remarks
    // under the same 'IN', so the two have to agree.
    GLO.APP = values::CString<3>("IN");
    l.Init(*this, kind_.formName, "SQL13");
    l.SetActiveInvisible(true);
    l.SetSettings(CurrentSettings());
    l.SaveBrowseFormat(false);
    l.SetView(FENTU::BrowseView(ZQADDITIONALREMARKS_Record::Desc()));
    l.SetQueue(remarkQueue_);
    l.SetList(kind_.ids.remarkList);
    l.SetAlert(true);
    l.ResetRows();
    l.AddSelectField("ZQAR:SiteID", "ZQAR:ZQ_AdditionalRemarks");
    for (const char* f : {"ZQAR:Sys", "ZQAR:App", "ZQAR:Number", "ZQAR:Remarks"})
        l.AddSelectField(f);
    l.AddQueueField("ZQAR:Number", 1);
    l.AddQueueField("ZQAR:Remarks", 2);
    for (const char* f : {"ZQAR:SiteID", "ZQAR:Sys", "ZQAR:App"}) l.AddQueueField(f, 0);
    l.SetFilterScope(2);
    l.SetGlobalFilter(R"(ZQAR."SiteID" = ? AND ZQAR."Sys" = ? AND ZQAR."App" = ?)",
                      {Site(), Sys(), values::Clip(GLO.APP.Get().View())});
    l.AllowSwapping(1);
    l.SetOrder(7);
}

void HeaderForm::SetupTypeAndEntityDrops() {
    const std::string login = values::Clip(GLO.CURRENTLOGIN.Get().View());
    typeView_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQTU));
    typeView_->AddJoin(data::Ref(ZQT), R"(ZQT."TrType" = ZQTU."TrType")");
    typeView_->SetOrder("PK");
    // The login is bound as the first value, so the kind's filter placed ahead of it must bring no
    // placeholder of its own.
    const std::string filter = std::string(kind_.typeFilter) + R"( AND ZQTU."LoginID" = ? )";
    // A stored document is offered its own type alone. A new one gets the current site's types
    // whose entity lies between ENTITY1 and ENTITY2: with A100 to A199, a type for A150 is listed
    // and one for B001 is not. A type without an entity is listed when ClearEntity is 1.
    if (Request() == FENTU::ChangeRecord)
        typeView_->SetCondition(filter + R"(AND ZQT."TrType" = ?)",
                                {login, values::Clip(INT4.TRType.SqlText())});
    else
        typeView_->SetCondition(
            filter +
                R"(AND ZQT."SiteID" = ? AND ((ZQT."EntityID" >= ? AND ZQT."EntityID" <= ?) OR )"
                R"((? = 1 AND coalesce(ZQT."EntityID", '') = '')))",
            {login, values::Clip(GLO.CURRENTSITEID.Get().View()),
             values::Clip(GLO.ENTITY1.Get().View()), values::Clip(GLO.ENTITY2.Get().View()),
             std::int64_t{WindowValues().ClearEntity}});
    typeDrop_.Init(kind_.ids.trType, *typeView_, "ZQT:Description", "ZQT:Description");
    // The list shows descriptions, while the header receives the TrType behind the chosen one.
    typeDrop_.AddTarget("ZQTU:TrType", data::Ref(INT4), "TRType");
    AddItem(typeDrop_);

    entityView_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQE));
    entityView_->SetOrder("KEY1");
    // The same entity range as for the types, so the two lists do not contradict each other.
    entityView_->AddRange("ZQE:EntityID", values::Clip(GLO.ENTITY1.Get().View()),
                          sql::Value(values::Clip(GLO.ENTITY2.Get().View())));
    entityDrop_.Init(kind_.ids.entity, *entityView_, "ZQE:EntityID", "ZQE:EntityID");
    AddItem(entityDrop_);
}

// Finds the rate period for the type's XRType and the document's date. The result tells the caller
// whether there is none, the same one as before or a new one, with PrevXRPeriod as the memory
// between calls. ZQT must already hold the document's type, as ReadType leaves it.
HeaderForm::RateChoice HeaderForm::ChooseRatePeriod() {
    window::Window& w = Win();
    HeaderLocals& LOC = WindowValues();
    w.Ctl(kind_.ids.xrPeriod).Enable();
    w.Ctl(kind_.ids.xrPeriodLookup).Enable();
    const std::int32_t period = Long(FileErrorChecks, kind_.ratePeriodSql,
                                     {values::Clip(ZQT.XRType.View()), INT4.TrDate, INT4.TrDate});
    if (period == 0) {
        // The memory is cleared too, so that the old period counts as new when it is found again:
        // 7, then none, then 7 gives Changed, None, Changed, and the rate is read afresh.
        LOC.PrevXRPeriod = 0;
        INT4.XRPeriod = 0;
        LOC.STDRATECOM = 0;
        // This method only closes the line controls; the other two outcomes do not open them again
        // here.
        SetLineControls(false);
        w.Redisplay();
        w.Message("There is no appropriate Exchange Rate ID for this type.", "Warning",
                  window::Icon::Error);
        return RateChoice::None;
    }
    // Returning here leaves STDRATECOM alone, so a rate already standing there is not overwritten.
    if (period == LOC.PrevXRPeriod) return RateChoice::Unchanged;
    LOC.PrevXRPeriod = period;
    INT4.XRPeriod = period;
    Read(ZQX3, [&](auto& r) { r.XRPeriod = period; });
    ShowStandardRate();
    return RateChoice::Changed;
}

// Looks the rate up by period and currency pair, CCY1 to CCY2. It takes the period from
// INT4.XRPeriod, so ChooseRatePeriod sets that field before it calls this.
void HeaderForm::ShowStandardRate() {
    HeaderLocals& LOC = WindowValues();
    if (Read(ZQX4, [](auto& r) {
            r.XRPeriod = INT4.XRPeriod;
            r.Ccy1 = GLO.CCY1.Get().SqlText();
            r.Ccy2 = GLO.CCY2.Get().SqlText();
        })) {
        LOC.STDRATECOM = ZQX4.Rate;
        Win().Redisplay();
        return;
    }
    // The rate is cleared and redrawn before the message opens, so the box does not appear over
    // the rate of an earlier period.
    LOC.STDRATECOM = 0;
    Win().Redisplay();
    Win().Message(MissingStandardRateText(INT4.XRPeriod), "Warning", window::Icon::Error);
}

// Needs the three lists set up first, since the orders applied here work on their views and
// filters. The approver list gets no update buttons: its rows are acted on through the Approve
// button.
void HeaderForm::StartLists(FENTU::VLBSQL1& lines) {
    const HeaderFormControls& c = kind_.ids;
    lines.InitUpdate(c.insertLine, c.changeLine, c.deleteLine);
    remarkList_.InitUpdate(c.insertRemark, c.changeRemark, c.deleteRemark);
    lines.ApplyOrder(0);
    approverList_.ApplyOrder(0);
    remarkList_.ApplyOrder(0);
}

// A view shows the document and changes nothing: its handlers would otherwise write the header
// (the calculation mode, the line list) from a window that saves nothing.
void HeaderForm::LockForView() {
    window::Window& w = Win();
    for (const auto& c : w.Controls()) {
        switch (c->GetKind()) {
            case Kind::Entry:
            case Kind::Text:
                c->SetProp(prop::ReadOnly, 1);
                break;
            case Kind::DropList:
            case Kind::Check:
                c->Disable();
                break;
            default:
                break;
        }
    }
    const HeaderFormControls& c = kind_.ids;
    // Buttons are not among the kinds the loop above locks, so those that write are disabled by
    // their ids.
    for (int id : {c.insertLine, c.changeLine, c.deleteLine, c.insertRemark, c.changeRemark,
                   c.deleteRemark, c.approve})
        w.Ctl(id).Disable();
    for (int id : kind_.viewDisables) w.Ctl(id).Disable();
    // Has to follow the disabling above, which has just closed the change button along with the
    // others.
    if (kind_.viewOpensLines) {
        // The lines stay open to look at: Change (or Enter on the list) shows the line to view.
        w.Ctl(c.lineList).Enable();
        w.Ctl(c.changeLine).Enable();
    }
}

// Changes only whether the controls are enabled; a button hidden for a missing right stays hidden.
void HeaderForm::SetLineControls(bool enabled) {
    const HeaderFormControls& c = kind_.ids;
    for (int id : {c.lineList, c.insertLine, c.changeLine, c.deleteLine})
        Win().Ctl(id).Disable(!enabled);
}

int HeaderForm::Ask() {
    if (Request() == FENTU::DeleteRecord)
        Win().SetCaption("");
    else
        SetFormCaption(*this, kind_.formName);
    return GuardedWindow::Ask();
}

// After quick entry the window ends on a new document that was never saved, and its response alone
// would say cancelled. savedOne_ makes the caller learn that at least one document was stored.
int HeaderForm::Run() {
    const int rc = GuardedWindow::Run();
    return savedOne_ ? FENTU::RequestCompleted : rc;
}

int HeaderForm::Run(int number, int request) {
    GuardedWindow::Run(number, request);
    return lookups_.Run(*this, number, request);
}

void HeaderForm::PrimeFields() {
    // PrimeHeaderKeys sets the same fields except the entity and the currency, so a new header
    // field may have to be added in both places.
    INT4.SiteID = GLO.CURRENTSITEID.Get().View();
    INT4.PeriodID = GLO.CURRENTPERIOD.Get();
    INT4.EntityID = GLO.CURRENTENTITYID.Get().View();
    INT4.TRType = GLO.INTRTYPE.Get().SqlText();
    INT4.EntryStatus = "N";  // the new-document mark
    INT4.TransCode = tables::kProduction;
    INT4.Created_by = values::Clip(GLO.CURRENTLOGIN.Get().View());
    INT4.CurrencyID = GLO.CCY1.Get().SqlText();
    GuardedWindow::PrimeFields();
}

int HeaderForm::PrimeUpdate() {
    // Only a delete has conditions of its own here; the other requests take the base road
    // unchanged.
    if (Request() != FENTU::DeleteRecord) return GuardedWindow::PrimeUpdate();
    if (int rc = GuardedWindow::PrimeUpdate()) return rc;  // the stored header, as it is now
    // Tested after the base call has read the stored header, so an approval given since the row
    // was listed still stops the delete.
    if (INT4.Approved == 1 || ApprovalBegun()) {
        // Withdraws the delete action alone and leaves insert and change as they were.
        SetActions(InsertAllowed(), ChangeAllowed(), false);
        Win().Message("It cannot be deleted.", "Warning", window::Icon::Error);
        return Refused;
    }
    if (kind_.stampsChangedOnDelete) INT4.Changed_by = values::Clip(GLO.CURRENTLOGIN.Get().View());
    return GoOn;
}

// Leaves ZQT on the document's type for what reads it next: the numbering in TakeCompleted and the
// XRType in ChooseRatePeriod.
bool HeaderForm::ReadType() {
    return Read(ZQT, [](auto& r) { r.TrType = INT4.TRType.SqlText(); });
}

// --- Saving -----------------------------------------------------------------------------------

// The number is drawn, the header written and the row completed in one transaction: a save that
// fails gives its number back and leaves the stored header as it was.
int HeaderForm::TakeCompleted() {
    if (Request() == FENTU::DeleteRecord) {
        // The confirmation is asked outside any transaction: a question on the screen must not
        // hold the database's write lock. The document's own rows follow its header.
        const std::string site = values::Clip(INT4.SiteID.View());
        // Copied while INT4 still holds the header; once that is deleted, these two values are the
        // way to its rows.
        const std::int32_t sys = INT4.Sys;
        const int done = GuardedWindow::TakeCompleted();
        // Both conditions are needed: a question answered with no must leave the document's rows
        // in place.
        if (done == GoOn && Response() == FENTU::RequestCompleted) {
            try {
                sql::InTransaction(FENTU::Connection(), [&] { DeleteDocumentRows(site, sys); });
            } catch (const sql::SqlError& e) {
                Win().Message(e.what(), "File Error", window::Icon::Error);
            }
        }
        return done;
    }
    const bool inserting = Inserting();
    int rc = GoOn;
    try {
        rc = sql::InTransaction(FENTU::Connection(), [&] {
            // A voided new document draws no number, and its typed number is not tested below
            // either.
            if (inserting && INT4.Void_ == 0) {
                // Numbering 1 keeps the number as typed, and so does a type that cannot be read.
                // Any other setting draws the next number for type and period and replaces what
                // stood in TrNo.
                if (ReadType() && FENTU::ConfigNumber(ZQT.Numbering.View()) != 1) {
                    INT4.TrNo = KORVELANTI::INGETNEWTRNO(INT4.TRType.SqlText(), INT4.PeriodID);
                    Win().Redisplay(kind_.ids.trNo);
                }
                // Set before the base handling writes the header, so the mark is stored in the
                // same write.
                if (kind_.marksSavedOnNumber && INT4.Saved_ == 0) INT4.Saved_ = 1;
            }
            // Tested where it is stored: another user may have saved the number since it
            // was typed.
            if (inserting && INT4.Void_ == 0 && !INT4.TrNo.Empty() &&
                DocumentNumberTaken(INT4.TrNo.View(), INT4.SiteID.View(), INT4.Sys))
                throw std::runtime_error("Transaction No already exists");
            const int done = GuardedWindow::TakeCompleted();
            // An ordinary return would let the transaction keep the drawn number although no
            // header was written. The empty text tells the handler below to show no second
            // message.
            if (done != GoOn) throw std::runtime_error("");  // the manager has shown why
            return done;
        });
    } catch (const sql::SqlError& e) {
        Win().Message(e.what(), "File Error", window::Icon::Error);
        return Refused;
    } catch (const std::runtime_error& e) {
        if (*e.what()) Win().Message(e.what(), "Warning", window::Icon::Exclamation);
        return Refused;
    }
    if (rc != GoOn || !inserting) return rc;

    // Runs after the save's transaction has ended, so the document is already stored at this
    // point.
    ApproveOwnLineOnSave();
    if (FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "IN_QuickForm7")) == 1) {
        // The next document in the same window.
        savedOne_ = true;
        // The completed insert has posted a close of the window; this flag makes TakeWindowEvent
        // swallow it.
        stayOpen_ = true;
        // From here on the response speaks for the next document, which is not saved yet; Run
        // reports the earlier save through savedOne_.
        SetResponse(FENTU::RequestCancelled);
        // The new row is primed before PrimeNextDocument adds its values, so that they land on the
        // next document and not on the one just saved.
        GuardedWindow::PrimeUpdate();
        PrimeNextDocument();
        Win().Redisplay();
    }
    return rc;
}

// The rows that belong to a document alone; deleting the header without them would leave lines
// and lots no window can reach.
void HeaderForm::DeleteDocumentRows(const std::string& site, std::int32_t sys) {
    // Opens no transaction itself: the callers wrap it, so the rows of all tables go or none do.
    // The keys come as arguments because INT4 may hold another row by now.
    sql::Connection& c = FENTU::Connection();
    const std::vector<sql::Value> key{site, std::int64_t{sys}};
    // A table name cannot be bound as a parameter, so it is joined into the text and must be a
    // fixed name of the kind; the values are bound.
    for (const char* table : kind_.documentRows)
        c.Execute(std::string("DELETE FROM ") + table + " WHERE SiteID = ? AND Sys = ?", key);
    c.Execute("DELETE FROM ZQAdditionalRemarks WHERE SiteID = ? AND Sys = ? AND App = 'IN'", key);
}

// --- Events -----------------------------------------------------------------------------------

// Lists first, then the handlers that precede the standard handling, the standard handling
// (the OK button's accept-all pass), then the control's own handler.
int HeaderForm::TakeAccepted() {
    const int field = Field();
    if (int rc = GuardedWindow::TakeAccepted()) return rc;
    const HeaderFormControls& c = kind_.ids;
    if (field == c.ok && Request() == FENTU::DeleteRecord) {
        // A delete only confirms and deletes: the checks of a save do not apply to it.
        Win().Post(ev::Completed, c.ok);
        return GoOn;
    }
    // During the accept-all pass the number and entity handlers are skipped, while other fields
    // still run FieldBefore. A refusal there stops the field before its lookup and its later
    // handler.
    const bool pass = InAcceptAllPass();
    int rc = GoOn;
    if (field == c.trNo)
        rc = pass ? GoOn : TrNoAccepted();
    else if (field == c.entity)
        rc = pass ? GoOn : EntityAccepted();
    else if (field == c.ok)
        rc = OkBefore();
    else
        rc = FieldBefore(field);
    if (rc != GoOn) return rc;
    // OkBefore has agreed by now. The pass takes the fields through their checks first, so OkAfter
    // works on accepted values.
    if (field == c.ok) {
        Win().AcceptAll(c.ok);
        return OkAfter();
    }
    // A field with a lookup road ends here; TakeAcceptedAfter is not called for it.
    if (const LookupRoad* road = FindLookupRoad(roads_, field))
        return FollowLookupRoad(*this, *road, field);
    return TakeAcceptedAfter(field);
}

// Copies the keys anew at each call: quick entry puts another document into INT4 while the window
// stays open, and keys set once at opening would then name the old one.
int HeaderForm::PreviewEvent() {
    // The document's key for the remark forms and the extra-field editor.
    GLO.SITEID = INT4.SiteID;
    GLO.SYS = INT4.Sys;
    GLO.APP = values::CString<3>("IN");
    return GoOn;
}

int HeaderForm::TakeWindowEvent() {
    const int event = Event();
    if (event == ev::GainFocus) GainingFocus();
    SetProductionTransCode();
    // The flag is cleared at once, so just this one close is swallowed and the next one ends the
    // window.
    if (event == ev::CloseWindow && stayOpen_) {
        // The close that the completed insert posted: the form goes on with the next document.
        stayOpen_ = false;
        Win().Cycle();
        return GoOn;
    }
    const std::string site = values::Clip(INT4.SiteID.View());
    const std::int32_t sys = INT4.Sys;
    // Recorded before the base handling, which may cancel the new row; the comparison afterwards
    // depends on this earlier state.
    const bool primedInsert = Inserting() && Primed();
    const int rc = GuardedWindow::TakeWindowEvent();
    if (event == ev::GainFocus) GainedFocus();
    // Primed before and no longer primed now means the close gave up the new row. A close that was
    // refused returns another rc, and the document keeps its lines.
    if (event == ev::CloseWindow && rc == GoOn && primedInsert && !Primed()) {
        // A cancelled new document takes the lines entered against it along.
        try {
            sql::InTransaction(FENTU::Connection(), [&] { DeleteDocumentRows(site, sys); });
        } catch (const sql::SqlError& e) {
            Win().Message(e.what(), "File Error", window::Icon::Error);
        }
    }
    return rc;
}

// A row of the approver list chosen: the Approve button says what it would do and opens to the
// approver the row names (or to the supervisor, to unapprove).
int HeaderForm::TakeFieldEvent() {
    if (int rc = GuardedWindow::TakeFieldEvent()) return rc;
    const int field = Field();
    window::Window& w = Win();
    const HeaderFormControls& c = kind_.ids;
    // With no row chosen the button keeps its text and state.
    if (field == c.approverList && approverList_.CurrentRow() > 0) {
        // Brings the chosen row into INT6, which the lines below read.
        approverList_.Update();
        WindowValues().MyApproverNo = INT6.ApproverNo;
        WindowValues().MyGroupNo = INT6.GroupNo;
        const bool approved = INT6.Approved != 0;
        w.Ctl(c.approve).SetText(approved ? "Unapprove" : "Approve");
        const bool mine = values::SameNoCase(values::Clip(INT6.ApproverID.View()),
                                             values::Clip(GLO.CURRENTLOGIN.Get().View()));
        // The approver named in the row may approve and unapprove. A supervisor who is not that
        // approver finds the button closed on an open row and usable on an approved one. In both
        // cases ApproveOpen must agree as well.
        const bool allowed = (mine || (Supervisor() && approved)) && ApproveOpen(approved);
        w.Ctl(c.approve).Disable(!allowed);
    }
    // Reading the rights again at the line list's events lets a right changed while the form is
    // open take hold on the line buttons.
    if (field == c.lineList) RefreshRights();
    return GoOn;
}

// --- Approval characteristics ---------------------------------------------------------------

void HeaderForm::ShowApprovalCharacteristics() {
    window::Window& w = Win();
    HeaderLocals& LOC = WindowValues();
    const ApprovalCharacteristics c = ReadApprovalCharacteristics();
    w.Ctl(kind_.ids.approvalGroup).Hide(!c.shown);
    if (!c.shown) return;
    // The flags and the set's description are optional; where one is absent, the window keeps the
    // value it had.
    if (c.flags) {
        LOC.Sequential = c.flags->Sequential;
        LOC.Group = c.flags->Group;
    }
    LOC.STRING28 = c.sequence;
    LOC.STRING29 = c.partial;
    if (c.setDescription) LOC.STRING30 = *c.setDescription;
    w.Redisplay();
}

// --- Opening and a new document --------------------------------------------------------------

void HeaderForm::OpenHeaderFiles(std::initializer_list<const char*> tables) {
    // Makes INT4 the record that the form saves, cancels and deletes; the destructor does nothing
    // without it.
    AddUpdateFile(FENTU::Access(INT4));
    SetCancelControl(kind_.ids.cancel);
    for (const char* table : tables) UseTable(FENTU::RelationManager(table));
    UseTable(FENTU::RelationManager("VINTRANSDTLQTYCALC"), false);
    // The OK button runs its own checks before it starts the accept-all pass (TakeAccepted).
    SetOkControl(kind_.ids.ok);
    Win().Ctl(kind_.ids.ok).SetProp(prop::AcceptAll, 0);
    // A view changes nothing, so it may close without a question about lost entries.
    if (Request() != FENTU::ViewRecord) SetCancelAction(CancelAction::Confirm);
}

bool HeaderForm::SetQuantityPictures(int quantityEntry) {
    window::Window& w = Win();
    // Compared as text: only "4" gives four decimals, and any other setting gives two. With "4" a
    // quantity of 1.2345 is shown in full.
    const bool fourDecimals = FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7") == "4";
    window::Control& list = w.Ctl(kind_.ids.lineList);
    // Columns 4 and 6 are the shown quantity and the unit price in SetupLineList's order. The
    // price follows its own setting, so the two may differ in decimals.
    list.SetColumnPicture(4, fourDecimals ? "@n-25.4" : "@n-25.2");
    list.SetColumnPicture(6, GLO.PICTUREPRICE.Get() == 4 ? "@n-25.4" : "@n-25.2");
    // The list's pictures leave room for a minus sign; the entry's picture has none.
    w.Ctl(quantityEntry).SetPicture(fourDecimals ? "@n25.4" : "@n25.2");
    return fourDecimals;
}

// Unlike PrimeFields, this leaves the entity and the currency in INT4 as they are and does not
// call the base priming.
void HeaderForm::PrimeHeaderKeys() {
    INT4.SiteID = GLO.CURRENTSITEID.Get().View();
    INT4.PeriodID = GLO.CURRENTPERIOD.Get();
    INT4.TRType = GLO.INTRTYPE.Get().SqlText();
    INT4.EntryStatus = "N";
    INT4.TransCode = tables::kProduction;
    INT4.Created_by = values::Clip(GLO.CURRENTLOGIN.Get().View());
}

void HeaderForm::DateFromServer() {
    // The database's date is used, so workstations with different clocks give the same day.
    // ChooseRatePeriod searches by TrDate, so the date must be set before a rate period is looked
    // up.
    INT4.TrDate = DateOf(FileErrorChecks, "select current date");
    INT4.TrDate2 = INT4.TrDate;
    INT4.TrDate3 = INT4.TrDate;
}

void HeaderForm::TimeFromServer() {
    // Built once and kept for later calls; it reads hours, minutes and seconds, as in 14:05:09.
    static const values::Picture timePicture("@t4");
    // An answer that does not fit the picture gives a default time instead of an error.
    INT4.TrTime =
        timePicture.ParseTime(values::TrimBlanks(Text(FileErrorChecks, "select current time")))
            .value_or(values::Time());
}

}  // namespace ZEMBRALOKUT
