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

void ProductionForm::ComputeLineTotals(const std::optional<DocumentSums>& sums) {
    const bool components = LOC.ComponentTab == 1;
    if (!sums || (!components && sums->receiptsShared)) return ComputeLineTotals();
    // Read as the carrier reads a statement's row (a null sum shows 0), then taken from it.
    auto carried = [](const sql::Value& v) {
        decltype(DUM.DecimalResult) d;
        d.AssignStored(sql::AsDecimal(v, 16, d.Scale()));
        return d;
    };
    LOC.GROSSAMT_ = carried(components ? sums->issuedValue : sums->receiptValue);
    LOC.QTYCONTROLTOTAL = carried(components ? sums->issuedQty : sums->receiptQty);
    Win().Redisplay(GROSSAMT_);
    Win().Redisplay(LOC_QTYCONTROLTOTAL);
}

// --- Set-up -----------------------------------------------------------------------------------

void ProductionForm::FilterLines() {
    lineList_.ForceGlobalFilter(
        R"(INT2."SiteID" = ? AND INT2."Sys" = ? AND INT2."TransCode" = ?)",
        {Site(), Sys(),
         std::int64_t{LOC.ComponentTab == 1 ? tables::kIssuedComponent : tables::kProductReceipt}});
}

void ProductionForm::SetupLineBrowse() { SetupLineList(lineList_); }

void ProductionForm::SetupDropLists() {
    SetupTypeAndEntityDrops();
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

int ProductionLineList::Insert() {
    ProductionForm& f = form_;
    window::Window& w = f.Win();
    if (!f.Has(f.LineRight(FENTU::InsertRecord))) return RefuseListRequestWithoutRight();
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
    if (!f.Has(f.LineRight(FENTU::ChangeRecord))) return RefuseListRequestWithoutRight();
    if (INT4.Void_ == 0) f.WriteHeader();
    f.Win().Redisplay();
    return VLBSQL1::Change();
}

int ProductionLineList::Delete() {
    ProductionForm& f = form_;
    window::Window& w = f.Win();
    if (!f.Has(f.LineRight(FENTU::DeleteRecord))) return RefuseListRequestWithoutRight();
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
    const std::optional<DocumentSums> sums = FollowDocumentValue();
    // The list is read again by the reset below: its page from the same first row, once.
    // The line sums as their view gives them, from the valuation's pass over the lines.
    if (sums && sums->lines > 0 && !sums->receiptsShared) {
        VSUMDTL2.SiteID = INT4.SiteID.View();
        VSUMDTL2.Sys = INT4.Sys;
        VSUMDTL2.TotalValue.AssignStored(
            sql::AsDecimal(sums->totalValue, 16, VSUMDTL2.TotalValue.Scale()));
        f.lineSumsRead_ = true;
    }
    // While a stored document is changed and no approval has begun, its approvers follow its
    // value; a new document gets them at OK.
    // The period's status and the approval's start come with the sums when the valuation gave
    // them (read after its commit, as they would be apart).
    bool open = INT4.Approved != 1;
    if (open) {
        if (sums) f.LOC.PeriodStatus = sums->periodStatus;
        open = (sums ? sums->periodStatus : f.ReadPeriodStatus()) == 0 && INT4.Void_ == 0 &&
               !(sums ? sums->approvalBegun : DetailApproved());
    }
    if (open) {
        if (!f.lineSumsRead_) f.ReadLineSums();
        f.lineSumsRead_ = true;
        if (f.LOC.FormRequest == FENTU::ChangeRecord) RebuildApproverLines(VSUMDTL2.TotalValue);
        f.approverList_.ResetRows();  // read from its first row by the reset below
        f.ShowApprovalCharacteristics();
    }
    f.ComputeLineTotals(sums);
    if (f.LOC.ComponentTab != 1)
        FENTU::Access(vSOC).TryFetch("FK_ORDERDTL");  // its outstanding quantities, current
    f.ResetAfterLineSave();  // the line sums read above serve it: no line has changed since
    f.lineSumsRead_ = false;
    f.Win().Redisplay();
    return response;
}

}  // namespace ZEMBRALOKUT
