// The window class of the item-conversion header form, shared by the files it is split into:
// fProduction.cpp (window, modes, save, events), fProductionFields.cpp (header field handlers,
// Approve and OK), fProductionDefaults.cpp (new-document defaults, extra fields),
// fProductionLists.cpp (line, approver and remark lists, drop lists, totals) and
// fProductionEntries.cpp (detail-entry and conversion-order handlers). Not for other windows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"
#include "zembralokut/documents/DocumentHeaderForm.h"
#include "zembralokut/documents/HeaderForm.h"
#include "zembralokut/documents/HeaderFormLookups.h"
#include "zembralokut/frame/DocumentValue.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/itemconversion/ProductionApproval.h"
#include "zembralokut/itemconversion/ProductionLineGeneration.h"

namespace ZEMBRALOKUT {

// The form's controls, in tab order.
enum ProductionControl : int {
    SHEET1 = 1,
    TAB_ID,
    INT4_TRDATE_PROMPT,
    INT4_TRDATE,
    INT4_TRTIME_PROMPT,
    INT4_TRTIME,
    LOC_TRTYPE_PROMPT,
    LOC_TRTYPE,
    INT4_TRNO_PROMPT,
    INT4_TRNO,
    INT4_PROJECTID_PROMPT,
    INT4_PROJECTID,
    CALLLOOKUP,
    ZQP2_DESCRIPTION,
    INT4_TRMANUALREF_PROMPT,
    INT4_TRMANUALREF,
    INT4_TRMANUALREF2_PROMPT,
    INT4_TRMANUALREF2,
    GROUPCALC,
    INT4_MANUALCALC__PROMPT,
    INT4_MANUALCALC_,
    TAB_XR,
    INT4_XRPERIOD_PROMPT,
    INT4_XRPERIOD,
    CALLLOOKUP_7,
    ZQX3_DATE1,
    ZQX3_DATE2,
    ZQX3_XRTYPE,
    LOC_STDRATECOM_PROMPT,
    LOC_STDRATECOM,
    LOC_CURRRATECOM_PROMPT,
    LOC_CURRRATECOM,
    DETAILENTRIES_TAB,
    GROUPMETHOD,
    AUTOPOPULATE_PROMPT,
    AUTOPOPULATE,
    COPYFROMSIMULATION_GROUP,
    INT4_INVOICENO_PROMPT,
    INT4_INVOICENO,
    COSTSIMULATIONNO_CL,
    USEOTHERLOC4COMP,
    COMPLOC,
    COMPLOC_CL,
    FINISHEDGOOD_PROMPT,
    FINISHEDGOOD,
    FINISHEDGOOD_CL,
    GROUP4,
    CREATEITEM_,
    COMPLOCFLAG_,
    LOC_LOCATIONID2,
    CALLLOOKUP_6,
    STRING13,
    LOC_BOM,
    CALLLOOKUP_8,
    STRING15,
    LOC_LOCATIONID,
    CALLLOOKUP_9,
    STRING14,
    LOC_QUANTITY,
    STRING16,
    UNITID1,
    DETAILENTRIES2_TAB,
    INT4_ORDERNO_PROMPT,
    INT4_ORDERNO,
    CALLLOOKUP_10,
    INT4_COUNTERCOAID_PROMPT,
    INT4_COUNTERCOAID,
    GROUPORDER,
    VSOC_ITEMID,
    VSOC_LOCATIONID,
    VSOC_QTOUTSTANDING,
    VSOC_UNITID,
    VSOC_QTYOUTSTANDING,
    VSOC_INVENTORY_UNIT,
    AUTOPOPULATE2_PROMPT,
    AUTOPOPULATE2,
    GROUPBOM,
    COMPLOCFLAG__2,
    LOC_LOCATIONID2_2,
    CALLLOOKUP_11,
    LOC_LOCATIONID_2,
    CALLLOOKUP_12,
    GROUPQTY,
    LOC_QUANTITY_2,
    LOC_UNITID,
    LOC_QTY,
    VSOC_INVENTORY_UNIT_2,
    PROCESS,
    TAB_HEADERNOTE,
    INT4_HEADERNOTE,
    TAB_FOOTERNOTE,
    INT4_FOOTERNOTE,
    TAB8,
    GROUPEXT,
    GROUPEXTRA1,
    ZQS_HDR1NAME,
    INT4_STRING1,
    CALLLOOKUP_2,
    ZQH_DESCRIPTION,
    GROUPEXTRA2,
    ZQS_HDR2NAME,
    INT4_STRING2,
    CALLLOOKUP_3,
    ZQH2_DESCRIPTION,
    GROUPEXTRA3,
    ZQS_HDR3NAME,
    INT4_STRING3,
    CALLLOOKUP_4,
    ZQH3_DESCRIPTION,
    GROUPEXTRA4,
    ZQS_HDR4NAME,
    INT4_STRING4,
    CALLLOOKUP_5,
    ZQH4_DESCRIPTION,
    GROUPEXTRA5,
    ZQS_HDR5NAME,
    INT4_NUMERIC1,
    EXTFIELD6GROUP,
    ZQS_HDRDATE1,
    INT4_DATE1,
    TAB10,
    LIST_3,
    INSERT_2,
    CHANGE_2,
    DELETE_2,
    TAB9,
    LIST_2,
    GROUP3,
    STRING28,
    STRING29,
    STRING30,
    APPROVE,
    INT4_ENTITYID_PROMPT,
    INT4_ENTITYID,
    ZQE_DESCRIPTION,
    SHEET2,
    TAB6,
    TAB7,
    LIST,
    INSERT,
    CHANGE,
    DELETE,
    LOC_QTYCONTROLTOTAL_PROMPT,
    LOC_QTYCONTROLTOTAL,
    GROSSAMT__PROMPT,
    GROSSAMT_,
    LOC_IMMEDIATEAPPROVE,
    ISSUEDCOMPONENTINSERT,
    ISSUEDCOMPONENTUPDATE,
    ISSUEDCOMPONENTDELETE,
    PRODUCTRECEIPTINSERT,
    PRODUCTRECEIPTUPDATE,
    PRODUCTRECEIPTDELETE,
    OK,
    CANCEL,
};

// The rights of "fProduction", by position in its right list.
namespace production_rights {
enum Right : int {
    Access = 1,
    InsertIssue,
    ChangeIssue,
    DeleteIssue,
    Price,
    ExtraField,
    EntityID,
    Immediate,
    ChangeTrDate,
    ExtraField1,
    ExtraField2,
    ExtraField3,
    ExtraField4,
    ExtraField5,
    Calculation,
    InsertRemarks,
    ChangeRemarks,
    DeleteRemarks,
    TrTime,
    InsertReceipt,
    ChangeReceipt,
    DeleteReceipt,
    RestrictMethod,
    ExtraField6,
    Remarks,
};
}  // namespace production_rights

extern const char* const kProductionRightList;

// The form's lookups, by the number the window runs them by.
namespace production_lookups {
enum : int {
    Project = 1,
    RatePeriod,
    CostSimulation,
    OtherLocation,
    CostSimulationItem,
    OtherLocationSpare,  // registered, run by no control
    ItemToAssemble,
    MainLocation,
    ConversionOrder,
    OtherLocationSpare2,  // registered, run by no control
    MainLocationSpare,    // registered, run by no control
    ExtraField1,
    ExtraField2,
    ExtraField3,
    ExtraField4,
};
}  // namespace production_lookups

// The window values of one opening (LOC:...) beyond those every header form keeps.
struct ProductionLocals : HeaderLocals {
    std::uint8_t DateRestricted = 0;
    double CURRRATECOM = 1.0;
    values::DecimalOf<10, 4> GROSSAMT_;
    values::DecimalOf<10, 4> QTYCONTROLTOTAL;
    std::int16_t ConversionOrderMode = 0;
    values::Date ServerDate;
    std::int64_t Backdated = 0;
    std::int64_t Postdated = 0;
    // Detail entries.
    std::int16_t Method = 0;  // ?AUTOPOPULATE
    std::int16_t USEOTHERLOC4COMP = 0;
    values::CString<11> COMPLOC;
    values::CString<31> FINISHEDGOOD;
    values::CString<11> InventoryUnit;  // of the item to assemble
    // Conversion order.
    std::int16_t Method2 = 0;  // ?AUTOPOPULATE2
    values::DecimalOf<10, 4> QTY;
    // The method remembered for the login ("IN:MethodProduction"), read at open.
    std::int16_t RememberedMethod = 0;
    // The current period's status as last read.
    std::int16_t PeriodStatus = 0;
};

class ProductionForm;

// The line list (SQL6): the document's components or receipts, opened through FDPROD.
class ProductionLineList final : public FENTU::VLBSQL1 {
  public:
    explicit ProductionLineList(ProductionForm& form) : form_(form) {}
    int Insert() override;
    int Change() override;
    int Delete() override;
    std::uint8_t CallUpdate(std::uint8_t action) override;

  private:
    ProductionForm& form_;
};

using ProductionDrop = DocumentDrop;

class ProductionForm final : public HeaderForm {
  public:
    ProductionForm(window::Window& w, std::int16_t voiding);

    ProductionLocals LOC;

    // --- Window operations ----------------------------------------------------------------------
    void PrimeFields() override;
    void Reset(bool force = false) override;
    // After a line was saved: what the lines move (the line list, the approvers, the line sums)
    // is read again; the remarks, the drop lists and the rights are as they were.
    void ResetAfterLineSave();
    int TakeEvent() override;
    int TakeNewSelection() override;
    int TakeSelected() override;

    // --- Shared routines ------------------------------------------------------------------------
    void ReadRights() { rights.ReadRights(); }
    void EnableRightControls() override;
    void ApplyRights() { rights.ApplyRights(); }

    void PrimeNewDocument();
    void ShowHeaderExtraFields();
    void SetupLineBrowse();
    void ComputeLineTotals();
    // The same from the sums a valuation gave, where they are those of the stored lines.
    void ComputeLineTotals(const std::optional<DocumentSums>& sums);
    void FilterLines();  // the line list shows the transaction code of the chosen tab

    // INT4 written back to its row (the primed row of a new document included).
    int WriteHeader();
    // The current period's status, read again.
    std::int16_t ReadPeriodStatus();
    ApproverContext Approver() const;
    LineGenerationInputs GenerationInputs() const;
    void AfterGeneration(const GenerationOutcome& outcome, int kind);  // 0 BOM, 1 copy, 2 order
    // The document's line sums into VSUMDTL2.
    void ReadLineSums();

  private:
    friend class ProductionLineList;

    int InitFiles() override;
    int InitWindow() override;

    // Hooks of the shared header form.
    HeaderLocals& WindowValues() override { return LOC; }
    bool ApprovalBegun() const override;
    void ApproveOwnLineOnSave() override;
    void PrimeNextDocument() override;
    bool ApproveOpen(bool approved) const override;
    void GainingFocus() override { RefreshRights(); }
    void GainedFocus() override;

    void ApplyRightExtras() override;
    void SetupDropLists();
    void ChangeSetUp();
    void ApplyReadOnlyRule();
    void ApplyDateRule();
    void ShowTotals();

    // Field handlers (fProductionFields.cpp).
    int TakeAcceptedAfter(int field) override;
    int FieldBefore(int field) override { return EntriesBefore(field); }
    void CheckHeaderComplete() override;
    void PeriodRead() override;
    std::optional<std::string> DateRefusal() override;
    void TypeTaken(bool lines) override;
    int TrNoAccepted() override;
    int ManualCalcAccepted();
    int RatePeriodRule() override;
    int EntityAccepted() override;
    int ExtraFieldAccepted(int n);
    int ExtraFieldLookup(int n);
    int OkBefore() override;
    int OkAfter() override;
    int ApproveAccepted();
    void LockHeaderControls(bool locked);

    // Detail-entry and conversion-order handlers (fProductionEntries.cpp).
    int EntriesBefore(int field);
    int EntriesAfter(int field);
    bool LocationAtDocument(std::string_view locationId);
    bool LocationFitsRole(bool mainLocation);
    int BomAccepted();
    int LocationAccepted(bool mainLocation);
    int InvoiceNoAccepted();
    int OrderNoAccepted();
    void EnableProcess();
    void RunExplosion();
    void RunCopy();
    void BuildLookupRoads();

    std::int16_t voiding_;
    bool lineSumsRead_ = false;  // a line save has read the sums the reset it ends would read

    ProductionLineList lineList_{*this};

    std::unique_ptr<FENTU::VIEWMANAGER> unitView1_, unitView2_;
    ProductionDrop unitDrop1_, unitDrop2_;
};

}  // namespace ZEMBRALOKUT
