// The header form's lists: the line list (through FDPROD, guarded against approved and void
// documents, with its totals and the approver-line rebuild), the approver list, the remarks
// list (through KORVELANTI's remark form), the four drop lists, and the approval
// characteristics shown beside the approvers.
#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/BrowseQuery.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/GETDETAILAPPROVED.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/Views.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/DocumentApproval.h"
#include "zembralokut/frame/DocumentState.h"
#include "zembralokut/frame/DocumentValue.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/itemconversion/FDPROD.h"
#include "zembralokut/itemconversion/fProductionForm.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using FENTU::GoOn;
using FENTU::Refused;
namespace pr = production_rights;

sql::Value Site() { return values::Clip(INT4.SiteID.View()); }
sql::Value Sys() { return std::int64_t{INT4.Sys}; }

template <class Rec, class SetKey>
bool Read(Rec& rec, SetKey setKey, std::string_view key = "KEY1") {
    rec.Clear();
    setKey(rec);
    return FENTU::Access(rec).TryFetch(key) == FENTU::Level_Benign;
}

bool DetailApproved() { return HeaderApprovalBegun().value_or(true); }

// The value and quantity of one kind of the document's lines, in one pass over them: services
// count their taxable amount and rounding, stock items their quantity at cost (receipts with
// their rounding); a line whose item is missing counts in the quantity only.
const char* const kComponentTotals =
    "select sum(case when i.ItemID is null then null when i.ItemType = 3 then "
    "coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) else coalesce(d.Qty, 0) * "
    "coalesce(d.COGSUnit, 0) end), sum(coalesce(d.QT, 0)) from DBA.INTransDtl d left join "
    "DBA.INItem i on i.ItemID = d.ItemID where d.SiteID = ? and d.Sys = ? and d.TransCode = 8";
const char* const kReceiptTotals =
    "select sum(case when i.ItemID is null then null when i.ItemType = 3 then "
    "coalesce(d.Taxable, 0) + coalesce(d.Rounding, 0) else coalesce(d.Qty, 0) * "
    "coalesce(d.COGSUnit, 0) + coalesce(d.Rounding, 0) end), sum(coalesce(d.QT, 0)) from "
    "DBA.INTransDtl d left join DBA.INItem i on i.ItemID = d.ItemID where d.SiteID = ? and "
    "d.Sys = ? and d.TransCode = 7";

}  // namespace

// --- Totals and characteristics ---------------------------------------------------------------

void ProductionForm::ComputeLineTotals() {
    const bool components = LOC.ComponentTab == 1;
    Execute(Decimal2Carrier(), StopChecks, components ? kComponentTotals : kReceiptTotals,
            {Site(), Sys()});
    LOC.GROSSAMT_ = DUM.DecimalResult;
    LOC.QTYCONTROLTOTAL = DUM.DecimalResult2;
    Win().Redisplay(GROSSAMT_);
    Win().Redisplay(LOC_QTYCONTROLTOTAL);
}

void ProductionForm::ShowApprovalCharacteristics() {
    window::Window& w = Win();
    const ApprovalCharacteristics c = ReadApprovalCharacteristics();
    w.Ctl(GROUP3).Hide(!c.shown);
    if (!c.shown) return;
    if (c.flags) {
        LOC.Sequential = c.flags->Sequential;
        LOC.Group = c.flags->Group;
    }
    LOC.STRING28 = c.sequence;
    LOC.STRING29 = c.partial;
    if (c.setDescription) LOC.STRING30 = *c.setDescription;
    w.Redisplay();
}

// --- Set-up -----------------------------------------------------------------------------------

void ProductionForm::FilterLines() {
    lineList_.ForceGlobalFilter(
        R"(INT2."SiteID" = ? AND INT2."Sys" = ? AND INT2."TransCode" = ?)",
        {Site(), Sys(),
         std::int64_t{LOC.ComponentTab == 1 ? tables::kIssuedComponent : tables::kProductReceipt}});
}

void ProductionForm::SetupLineBrowse() {
    ProductionLineList& l = lineList_;
    l.Init(*this, "fProduction", "SQL6");
    l.SetActiveInvisible(true);
    l.SetSettings(CurrentSettings());
    l.SaveBrowseFormat(false);
    l.SetView(FENTU::BrowseView(INTRANSDTL_Record::Desc())
                  .Join(VINTRANSDTLQTYCALC_Record::Desc(), "vINDQC:PK",
                        "INT2:SiteID,INT2:Sys,INT2:LineNo"));
    l.SetQueue(lineQueue_);
    l.SetList(LIST);
    l.SetAlert(true);
    l.ResetRows();
    l.AddSelectField("INT2:SiteID", "INT2:KEY1");
    for (const char* f : {"INT2:Sys", "INT2:LineNo"}) l.AddSelectField(f);
    l.AddSelectField("INT2:ItemID", "INT2:KEY_ITEMID");
    for (const char* f :
         {"INT2:LocationID", "INT2:Description", "INT2:UnitPrice", "INT2:DiscPct", "INT2:GrossAmt",
          "INT2:OrderNo", "INT2:OrderLineNo", "vINDQC:QtyCalc", "vINDQC:UnitCalc"})
        l.AddSelectField(f);
    int column = 0;
    for (const char* f : {"INT2:ItemID", "INT2:Description", "INT2:LocationID", "vINDQC:QtyCalc",
                          "vINDQC:UnitCalc", "INT2:UnitPrice", "INT2:DiscPct", "INT2:GrossAmt"})
        l.AddQueueField(f, ++column);
    for (const char* f :
         {"INT2:SiteID", "INT2:Sys", "INT2:LineNo", "INT2:OrderNo", "INT2:OrderLineNo"})
        l.AddQueueField(f, 0);
    l.SetFilterScope(2);
    l.SetGlobalFilter(
        R"(INT2."SiteID" = ? AND INT2."Sys" = ? AND INT2."TransCode" = ?)",
        {Site(), Sys(),
         std::int64_t{LOC.ComponentTab == 1 ? tables::kIssuedComponent : tables::kProductReceipt}});
    l.AllowSwapping(1);
    l.SetJoinType(3);
    l.SetOrder(7);
}

void ProductionForm::SetupApprovalBrowse() {
    DocumentApproverList& l = approverList_;
    l.Init(*this, "fProduction", "SQL16");
    l.SetActiveInvisible(true);
    l.SetSettings(CurrentSettings());
    l.SaveBrowseFormat(false);
    l.SetView(FENTU::BrowseView(INTRANSHDRAPPROVAL_Record::Desc()));
    l.SetQueue(approverQueue_);
    l.SetList(LIST_2);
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
    l.SetGlobalFilter(R"(INT6."SiteID" = ? AND INT6."Sys" = ?)", {Site(), Sys()});
    l.AllowSwapping(1);
    l.SetOrder(7);
}

void ProductionForm::SetupRemarksBrowse() {
    DocumentRemarkList& l = remarkList_;
    GLO.APP = values::CString<3>("IN");
    l.Init(*this, "fProduction", "SQL13");
    l.SetActiveInvisible(true);
    l.SetSettings(CurrentSettings());
    l.SaveBrowseFormat(false);
    l.SetView(FENTU::BrowseView(ZQADDITIONALREMARKS_Record::Desc()));
    l.SetQueue(remarkQueue_);
    l.SetList(LIST_3);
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

void ProductionForm::SetupDropLists() {
    const std::string login = values::Clip(GLO.CURRENTLOGIN.Get().View());

    typeView_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQTU));
    typeView_->AddJoin(data::Ref(ZQT), R"(ZQT."TrType" = ZQTU."TrType")");
    typeView_->SetOrder("PK");
    if (Request() == FENTU::ChangeRecord)
        typeView_->SetCondition(
            R"(coalesce(ZQT."Budget_", 0) <> 1 AND ZQT."TransCode" = 7 AND ZQTU."LoginID" = ? )"
            R"(AND ZQT."TrType" = ?)",
            {login, values::Clip(INT4.TRType.SqlText())});
    else
        typeView_->SetCondition(
            R"(coalesce(ZQT."Budget_", 0) <> 1 AND ZQT."TransCode" = 7 AND ZQTU."LoginID" = ? )"
            R"(AND ZQT."SiteID" = ? AND ((ZQT."EntityID" >= ? AND ZQT."EntityID" <= ?) OR )"
            R"((? = 1 AND coalesce(ZQT."EntityID", '') = '')))",
            {login, values::Clip(GLO.CURRENTSITEID.Get().View()),
             values::Clip(GLO.ENTITY1.Get().View()), values::Clip(GLO.ENTITY2.Get().View()),
             std::int64_t{LOC.ClearEntity}});
    typeDrop_.Init(LOC_TRTYPE, *typeView_, "ZQT:Description", "ZQT:Description");
    typeDrop_.AddTarget("ZQTU:TrType", data::Ref(INT4), "TRType");
    AddItem(typeDrop_);

    entityView_ = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(ZQE));
    entityView_->SetOrder("KEY1");
    entityView_->AddRange("ZQE:EntityID", values::Clip(GLO.ENTITY1.Get().View()),
                          sql::Value(values::Clip(GLO.ENTITY2.Get().View())));
    entityDrop_.Init(INT4_ENTITYID, *entityView_, "ZQE:EntityID", "ZQE:EntityID");
    AddItem(entityDrop_);

    auto units = [this](std::unique_ptr<FENTU::VIEWMANAGER>& view, ProductionDrop& drop,
                        int control) {
        view = std::make_unique<FENTU::VIEWMANAGER>(data::Ref(INU3));
        view->AddJoin(data::Ref(INU2), R"(INU2."UnitSetID" = INU3."UnitSetID")");
        view->SetOrder("KEY1");
        FENTU::VIEWMANAGER* v = view.get();
        drop.before = [this, v] {
            v->ClearRanges();
            v->AddRange("INU3:UnitSetID", values::Clip(LOC.UnitSetID.View()));
        };
        drop.Init(control, *view, "INU3:UnitID", "INU3:UnitID");
        AddItem(drop);
    };
    units(unitView1_, unitDrop1_, UNITID1);
    units(unitView2_, unitDrop2_, LOC_UNITID);
}

// --- Line list --------------------------------------------------------------------------------

namespace {

// The rights of the line tab the sheet shows.
int LineRight(const ProductionForm& form, int action) {
    const bool components = form.LOC.ComponentTab == 1;
    switch (action) {
        case FENTU::InsertRecord:
            return components ? pr::InsertIssue : pr::InsertReceipt;
        case FENTU::ChangeRecord:
            return components ? pr::ChangeIssue : pr::ChangeReceipt;
        default:
            return components ? pr::DeleteIssue : pr::DeleteReceipt;
    }
}

}  // namespace

int ProductionLineList::Insert() {
    ProductionForm& f = form_;
    window::Window& w = f.Win();
    if (!f.Has(LineRight(f, FENTU::InsertRecord))) return RefuseListRequestWithoutRight();
    if (f.LOC.FormRequest == FENTU::InsertRecord && f.LOC.EnforceServerDate == 1 &&
        !f.Has(pr::ChangeTrDate) && !f.Supervisor()) {
        const std::int64_t back =
            FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "ItemBackdated"));
        const std::int64_t post =
            FENTU::ConfigNumber(FENTU::GETCONFIG(0, "G", "G", "ItemPostdated"));
        if (auto why = DateWindowRefusal(INT4.TrDate, f.LOC.ServerDate, back, post)) {
            w.Message(*why, "Warning", window::Icon::Exclamation);
            INT4.TrDate = f.LOC.PrevTrDate;
            w.Redisplay(INT4_TRDATE);
            w.Select(INT4_TRDATE);
            return Refused;
        }
    }
    if (auto why = RefuseDetailChange(DetailChange::InsertLineFromHeader,
                                      values::Clip(INT4.SiteID.View()), INT4.Sys)) {
        w.Message(*why);
        return Refused;
    }
    if (INT4.Void_ == 0) f.WriteHeader();
    f.ComputeLineTotals();
    w.Redisplay();
    return VLBSQL1::Insert();
}

int ProductionLineList::Change() {
    ProductionForm& f = form_;
    if (!f.Has(LineRight(f, FENTU::ChangeRecord))) return RefuseListRequestWithoutRight();
    if (INT4.Void_ == 0) f.WriteHeader();
    f.Win().Redisplay();
    return VLBSQL1::Change();
}

int ProductionLineList::Delete() {
    ProductionForm& f = form_;
    window::Window& w = f.Win();
    if (!f.Has(LineRight(f, FENTU::DeleteRecord))) return RefuseListRequestWithoutRight();
    if (auto why = RefuseDetailChange(DetailChange::DeleteLine, values::Clip(INT4.SiteID.View()),
                                      INT4.Sys)) {
        w.Message(*why);
        return Refused;
    }
    Execute(NumberCarrier(), FileErrorChecks,
            "update DBA.INTransDtl set Changed_by = ? where SiteID = ? and Sys = ?",
            {values::Clip(GLO.CURRENTLOGIN.Get().View()), Site(), Sys()});
    w.Redisplay();
    const int rc = VLBSQL1::Delete();
    if (INT4.Void_ == 0) f.WriteHeader();
    f.ComputeLineTotals();
    f.Reset(true);
    w.Redisplay();
    return rc;
}

std::uint8_t ProductionLineList::CallUpdate(std::uint8_t action) {
    ProductionForm& f = form_;
    FENTU::GLOBALREQUEST = action;
    FDPROD(f.LOC.ComponentTab, f.LOC.FormRequest);
    const std::uint8_t response = FENTU::GLOBALRESPONSE;
    FollowDocumentValue();
    if (action == FENTU::ChangeRecord && response == FENTU::RequestCompleted)
        RefillKeepingPosition();
    // While a stored document is changed and no approval has begun, its approvers follow its
    // value; a new document gets them at OK.
    if (INT4.Approved != 1 && f.ReadPeriodStatus() == 0 && INT4.Void_ == 0 && !DetailApproved()) {
        f.ReadLineSums();
        f.lineSumsRead_ = true;
        if (f.LOC.FormRequest == FENTU::ChangeRecord) RebuildApproverLines(VSUMDTL2.TotalValue);
        f.approverList_.ResetRows();
        f.approverList_.SelectBrowse(1);
        f.ShowApprovalCharacteristics();
    }
    f.ComputeLineTotals();
    if (f.LOC.ComponentTab != 1)
        FENTU::Access(vSOC).TryFetch("FK_ORDERDTL");  // its outstanding quantities, current
    f.Reset(true);  // the line sums read above serve it: no line has changed since
    f.lineSumsRead_ = false;
    f.Win().Redisplay();
    return response;
}

}  // namespace ZEMBRALOKUT
