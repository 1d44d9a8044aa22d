// The window class of the cost-simulation header form, shared by the files it is split into:
// fProduction_Budgeting.cpp (window, requests, rights, save, events) and
// fProduction_BudgetingFields.cpp (field handlers, the header-complete gate, currency and rates,
// lists and buttons). Not for other windows.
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
#include "zembralokut/documents/ApprovalRoutines.h"
#include "zembralokut/documents/DocumentHeaderForm.h"
#include "zembralokut/documents/HeaderForm.h"
#include "zembralokut/documents/HeaderFormLookups.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace budgeting {

// The form's controls, in tab order.
enum Control : int {
    // Only this control has a written number; the others count on from it, so TAB_ID is 2 and
    // CANCEL, the last, is 112. A control added in the middle renumbers every one after it, and
    // any code that keeps such a number as a plain int has to follow.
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
    INT4_MANUALCALC_,
    AUTOPOPULATE,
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
    LOC_UNITID,
    INT4_USEPLCOMP,
    INT4_USEPLRECEIPT,
    GROUPPLCOMP,
    INT4_PRICEID,
    CALLLOOKUP_10,
    INT4_TOP_ID,
    GROUPPLRECEIPT,
    INT4_PRICEIDRECEIPT,
    CALLLOOKUP_11,
    INT4_TOP_ID2,
    INT4_CURRENCYID_PROMPT,
    INT4_CURRENCYID,
    TAB_XR,
    INT4_XRPERIOD,
    CALLLOOKUP_7,
    ZQX3_DATE1,
    ZQX3_DATE2,
    ZQX3_XRTYPE,
    LOC_STDRATECOM,
    LOC_CURRRATECOM,
    TAB_HEADERNOTE,
    INT4_HEADERNOTE,
    TAB_FOOTERNOTE,
    INT4_FOOTERNOTE,
    TAB8,
    GROUPEXT,
    GROUPEXTRA1,
    INT4_STRING1,
    // The suffix of a CALLLOOKUP button is not the number its lookup runs by: this one follows
    // INT4_STRING1, while lookups::ExtraField1 is 8.
    CALLLOOKUP_2,
    GROUPEXTRA2,
    INT4_STRING2,
    CALLLOOKUP_3,
    GROUPEXTRA3,
    INT4_STRING3,
    CALLLOOKUP_4,
    GROUPEXTRA4,
    INT4_STRING4,
    CALLLOOKUP_5,
    GROUPEXTRA5,
    INT4_NUMERIC1,
    EXTFIELDGROUP6,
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
    COPYCOMP,
    NETAMT__PROMPT,
    NETAMT_,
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

// The rights of "fProduction_Budgeting", by position in its right list.
namespace rights {
// The order must match the right list, because the position is the value: Access is 1 and Remarks
// is 27. A new right therefore belongs at the end of both.
enum Right : int {
    Access = 1,
    InsertIssue,
    ChangeIssue,
    DeleteIssue,
    Price,
    ExtraField,
    EntityID,
    Immediate,
    TrDate,
    // The first five extra-field rights are consecutive, 10 to 14, so ExtraField1 + n - 1 holds
    // for n from 1 to 5. For n = 6 it would give 15, which is Calculation; ExtraField6 is 26.
    ExtraField1,
    ExtraField2,
    ExtraField3,
    ExtraField4,
    ExtraField5,
    Calculation,
    InsertRemarks,
    ChangeRemarks,
    DeleteRemarks,
    CopyComponent,
    InsertReceipt,
    ChangeReceipt,
    DeleteReceipt,
    UsePLComp,
    UsePLReceipt,
    TrTime,
    ExtraField6,
    Remarks,
};
}  // namespace rights

// The form's lookups, by the number the window runs them by.
namespace lookups {
// The namespace keeps these names apart from the rights of the same name: lookups::ExtraField1 is
// 8, rights::ExtraField1 is 10.
enum : int {
    Project = 1,
    OtherLocation,
    ItemToAssemble,
    MainLocation,
    ComponentPriceList,
    ReceiptPriceList,
    RatePeriod,
    ExtraField1,
    ExtraField2,
    ExtraField3,
    ExtraField4,
};
}  // namespace lookups

// The window values of one opening (LOC:...) beyond those every header form keeps.
struct Locals : HeaderLocals {
    double CURRRATECOM = 0;
    values::DecimalOf<10, 4> NETAMT_;
    values::String<3> PrevCurrencyID;
    std::int16_t AUTOPOPULATE = 0;  // the bill of materials fills the lines ("Use BOM")
};

// Declared ahead because LineList keeps a Form&, while Form holds a LineList by value and so needs
// that class complete first.
class Form;

// The line list (SQL6): the document's components or products, opened through FDPRODBUDGET.
class LineList final : public FENTU::VLBSQL1 {
  public:
    // Runs while the Form is still being constructed, so it may only bind the reference; the views
    // and drop lists declared after lineList_ do not exist yet.
    explicit LineList(Form& form) : form_(form) {}
    int Insert() override;
    int Change() override;
    int Delete() override;
    std::uint8_t CallUpdate(std::uint8_t action) override;

  private:
    Form& form_;
};

using Drop = DocumentDrop;

class Form final : public HeaderForm {
  public:
    explicit Form(window::Window& w);

    // WindowValues() hands this same object to the shared header form by reference, so both sides
    // read and write one set of values.
    Locals LOC;

    void PrimeFields() override;
    void Reset(bool force = false) override;
    int TakeNewSelection() override;

    bool ApprovalBegun() const override;
    int WriteHeader();
    // The total follows the line kind of the open tab, as LineCodeOfTab picks it: a componentTab
    // other than 0 gives kIssuedComponent, 0 gives kProductReceipt. The list follows the same
    // choice, so the two have to stay in step.
    void ComputeTotal();
    void RefreshApprovers();

  private:
    // Lets the list's overrides reach the form's private members through form_.
    friend class LineList;

    int InitFiles() override;
    int InitWindow() override;

    // Hooks of the shared header form.
    HeaderLocals& WindowValues() override { return LOC; }
    void EnableRightControls() override;
    void ApproveOwnLineOnSave() override;
    void PrimeNextDocument() override;
    bool ApproveOpen(bool approved) const override;

    void ApplyRightExtras() override;
    void SetupLists();
    void SetupDropLists();
    void FilterLines();
    void PrimeNewDocument();
    void ChangeSetUp();
    void LockHeader(bool locked);
    void ShowHeaderExtraFields();
    bool LockedDocument() const;
    bool TypeUsable();

    // Field handlers (fProduction_BudgetingFields.cpp).
    int TakeAcceptedAfter(int field) override;
    // The gate's condition is BudgetHeaderComplete. With useBom 1, bomInputsSet true and
    // compLocFlag 1 but no other location, the inner test fails and the header stays incomplete;
    // with useBom 0 neither the inputs nor compLocFlag count.
    void CheckHeaderComplete() override;
    // A standard rate of 0 counts as no rate in BudgetHeaderComplete, so a header without one
    // stays incomplete whatever else is filled in.
    void CheckCurrencyRate();
    void RuleLineDependentControls();
    void CustomerPriceList(bool clearWithoutBudget);
    int TrNoAccepted() override;
    bool AnyLine() const override;
    std::optional<std::string> DateRefusal() override;
    void DateTaken() override;
    bool RatePeriodToChoose() override;
    void TypeTaken(bool lines) override;
    void ProjectTaken() override;
    void RatePeriodTaken() override;
    int EntityAccepted() override;
    int ManualCalcAccepted();
    int UsePLCompAccepted();
    int UsePLReceiptAccepted();
    int PriceListAccepted(bool receipt);
    int CurrencyAccepted();
    int ExtraFieldAccepted(int n);
    int UseBomAccepted();
    int DirectionAccepted();
    int OtherLocationFlagAccepted();
    int LocationAccepted(bool other);
    int BomAccepted();
    int OkBefore() override;
    int OkAfter() override;
    // ApproveDocumentFromForm reports more than its verdict: resetWindow asks for a fresh window,
    // and selectExtraField names the empty coded field, 1 to 4, or 0 for none. It also returns
    // Pass when WriteApproval wrote nothing, so Pass alone does not mean approved. A successful
    // approval writes the INT4 header buffer together with the approver line.
    int ApproveAccepted();
    int CopyCompAccepted();
    void ExplodeBOMToLines();
    void BuildLookupRoads();

    LineList lineList_{*this};

    std::unique_ptr<FENTU::VIEWMANAGER> unitView_, currencyView_, topView_, topView2_;
    // Members are destroyed in reverse order, so the drop lists go before the views declared above
    // them; swapping the two declarations would reverse that.
    Drop unitDrop_, currencyDrop_, topDrop_, topDrop2_;
};

}  // namespace budgeting
}  // namespace ZEMBRALOKUT
