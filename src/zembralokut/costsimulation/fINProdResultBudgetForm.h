// The cost-simulation receipt line form: what it adds to the shared receipt line form (list
// prices, quotation links), over its split files: controls, the form's state and its operations.
// fINProdResultBudget.cpp holds the control table, opens, primes and saves;
// fINProdResultBudgetFields.cpp the field rules. Not for use outside the form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "suite/fentu/FILEMANAGER.h"
#include "zembralokut/costsimulation/ReceiptQuotationList.h"
#include "zembralokut/documents/LineLists.h"
#include "zembralokut/documents/LineWindow.h"
#include "zembralokut/documents/ReceiptLineForm.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT::budgetreceipt {

// Numbering starts at 1 and runs on without gaps, so inserting a name shifts those after it. The
// shared templates take this enum as a parameter and find controls by enumerator name, so a
// renamed entry can break them.
enum Controls : int {
    CURRENTTAB = 1,
    TAB1,  // "General"
    GROUPITEM,
    PROMPT_ITEMID,
    INT2_ITEMID,
    CALLLOOKUP,
    PROMPT_BARCODE,
    INT2_BARCODE,
    CALLLOOKUP_BARCODE,
    INT2_ITEMID_2,
    PROMPT_LOCATIONID,
    INT2_LOCATIONID,
    CALLLOOKUP_2,
    INL_DESCRIPTION,
    GROUPDESC,
    PROMPT_DESCRIPTION,
    INT2_DESCRIPTION,
    LOC_USERDEFINEDLABEL,
    LOC_USERDEFINEDDESC,
    PROMPT_QT,
    INT2_QT,
    GROUPUNIT,
    PROMPT_UNITID,
    INT2_UNITID,
    PROMPT_QTY,
    INT2_QTY,
    // Inside the form's methods this name means the text member, not this number.
    QTY_UNIT,
    PROMPT_QTY2,
    INT2_QTY2,
    INI26_UNIT2,
    PROMPT_DISCPCT,
    INT2_DISCPCT,
    GROUP1,  // unit cost and gross amount
    PROMPT_UNITPRICE,
    INT2_UNITPRICE,
    INT4_CURRENCYID,
    PROMPT_GROSSAMT,
    INT2_GROSSAMT,
    INT4_CURRENCYID_2,
    CHANGEPRICE,  // "Change Price"
    PROMPT_REMARKS,
    INT2_REMARKS,
    TAB_2,  // "Volume"
    PROMPT_LENGTH,
    INT2_LENGTH_,
    PROMPT_WIDTH,
    INT2_WIDTH_,
    PROMPT_HEIGHT,
    INT2_HEIGHT,
    PROMPT_DIAMETER,
    INT2_DIAMETER,
    TAB_3,   // "Sales Quotation"
    LIST,    // the line's links
    // These three serve the quotation links; the remark lines have INSERT_5, CHANGE_5 and
    // DELETE_5.
    INSERT,  // ?INSERT
    CHANGE,
    DELETE,
    TAB5,  // "Extra Fields"
    GROUP4,
    ZQS_DTL1NAME,
    INT2_STRING1,
    CALLLOOKUP_3,
    ZQD1_DESCRIPTION,
    ZQS_DTL2NAME,
    INT2_NUMERIC1,
    ZQS_DTL3NAME,
    INT2_STRING2,
    CALLLOOKUP_4,
    ZQD3_DESCRIPTION,
    ZQS_DTL4NAME,
    INT2_STRING3,
    CALLLOOKUP_5,
    ZQD4_DESCRIPTION,
    ZQS_DTL5NAME,
    INT2_STRING4,
    CALLLOOKUP_6,
    ZQD5_DESCRIPTION,
    TAB7,  // "Additional Remarks"
    LIST_6,
    INSERT_5,
    CHANGE_5,
    DELETE_5,
    EDITEXTRA,
    OK,
    CANCEL,
};

// Each value is the place of its name in kRightList, counted from 1: Chg_Item stands fourth and
// R_CHG_ITEM is 4. Both must change together.
enum RightPosition : int {
    R_ACCESS = 1,
    R_PRICE,
    R_CHPRICE,
    R_CHG_ITEM,
    R_EXTRAFIELD,
    R_UNITID,
    R_DESCRIPTION,
    R_INSERTREMARKS,
    R_CHANGEREMARKS,
    R_DELETEREMARKS,
    R_ADDITIONALREMARKS,
};

inline constexpr std::string_view kProcName = "fINProdResultBudget";
// The literals join without a break, so the blank after "Change" belongs to the name "Change
// Remarks". New names go after the eleventh to keep the positions.
inline constexpr std::string_view kRightList =
    "Access|Price|ChPrice|Chg_Item|ExtraField|UnitID|Description|Insert Remarks|Change "
    "Remarks|Delete Remarks|Additional Remarks|||||||||||||||||||||";

class BudgetResultForm final : public ReceiptLineFormBase {
  public:
    explicit BudgetResultForm(window::Window& w);

    // Share of the document's other receipt lines, read when a line is opened for insert or
    // change. It is not refreshed while the line is edited.
    values::DecimalOf<4, 4> OtherPercentTotal;
    // 1 when the transaction type links lines to quotations, otherwise 0. The quantity entry is
    // then read-only and the quotation tab may show.
    std::uint8_t QuotationLinkMode = 0;
    // The break quantity that the last list pricing returned.
    std::int32_t BreakQty = 0;
    // The line's price mark from before the price dialog, used to see whether the dialog removed
    // it.
    std::int16_t SavedPriceMark = 0;

  protected:
    int InitFiles() override;
    int InitWindow() override;
    int PrimeUpdate() override;
    int TakeAccepted() override;
    void PrepareNextLine() override;
    bool QuantityFixedByChildren() const override;

  private:
    // Opening and saving (fINProdResultBudget.cpp).
    void PrimeBudgetLine();
    void PrepareChange();
    void PrepareShownLine();
    void SetLineItemState();
    void ApplyLock();
    void SetupLists();
    void ShowQuotationTab();
    values::Decimal OtherReceiptPercent();
    int OkAccepted();

    // Field rules (fINProdResultBudgetFields.cpp).
    int ItemAccepted() override;
    int LocationAccepted() override;
    int QuantityAccepted() override;
    bool PriceFromReceiptList();
    int PercentageAccepted();
    int ChangePricePressed();
    void ReadItem() override;
    void RefuseItem();

    // The entry that gets the focus when the item is missing or refused: the barcode in mode 2,
    // otherwise the item number.
    int ItemEntry() const { return barcodeMode_ == 2 ? INT2_BARCODE : INT2_ITEMID; }

    // Shows the line's quotation links; SetupLists sets it up again for each next line.
    ReceiptQuotationList quotations_;

    // Set from the header in InitWindow, before a line is primed or shown.
    bool manualCalc_ = false;
    // Also from the header. When false, pricing leaves the unit price alone and Change Price stays
    // hidden.
    bool usePriceList_ = false;
};

// Takes the form by reference because the rows use its label, description and unit texts, so the
// form has to exist first.
LineControls WindowControls(BudgetResultForm& f);

}  // namespace ZEMBRALOKUT::budgetreceipt
