// The item-conversion product-receipt line form: what it adds to the shared receipt line form
// (lots, result percentages, the calculator), over its split files: controls, the form's state
// and its operations. fINProdResult.cpp opens, primes and saves; fINProdResultWindow.cpp holds
// the control table; fINProdResultFields.cpp the field rules. Not for use outside the form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/FILEMANAGER.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "zembralokut/documents/LineLists.h"
#include "zembralokut/documents/LineWindow.h"
#include "zembralokut/documents/ReceiptLineForm.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT::receipt {

// The window's controls, in tab order; use names as the window's structure spells them.
enum Controls : int {
    CURRENTTAB = 1,  // ?CURRENTTAB, the sheet
    TAB1,            // "General"
    PROMPT_ITEMID,
    INT2_ITEMID,  // ?INT2:ITEMID
    CALLLOOKUP,   // ?CALLLOOKUP, the item lookup
    PROMPT_BARCODE,
    INT2_BARCODE,        // ?INT2:BARCODE (barcode mode 2)
    CALLLOOKUP_BARCODE,  // ?CALLLOOKUP:BARCODE
    INT2_ITEMID_2,       // ?INT2:ITEMID:2, the item shown beside the barcode
    INT2_NEWLOT_,        // ?INT2:NEWLOT_ "New Lot"
    PROMPT_LOCATIONID,
    INT2_LOCATIONID,  // ?INT2:LOCATIONID
    CALLLOOKUP_2,     // ?CALLLOOKUP:2, the location lookup
    INL_DESCRIPTION,  // ?INL:DESCRIPTION
    GROUPDESC,        // ?GROUPDESC
    PROMPT_DESCRIPTION,
    INT2_DESCRIPTION,      // ?INT2:DESCRIPTION
    LOC_USERDEFINEDLABEL,  // ?LOC:USERDEFINEDLABEL
    LOC_USERDEFINEDDESC,   // ?LOC:USERDEFINEDDESC
    PROMPT_QT,
    INT2_QT,    // ?INT2:QT "Quantity:"
    GROUPUNIT,  // ?GROUPUNIT
    PROMPT_UNITID,
    INT2_UNITID,  // ?INT2:UNITID, drop list
    PROMPT_QTY,
    INT2_QTY,  // ?INT2:QTY "Inv Qty:"
    QTY_UNIT,  // ?QTY_UNIT
    PROMPT_QTY2,
    INT2_QTY2,    // ?INT2:QTY2 "Secondary Qty:"
    INI26_UNIT2,  // ?INI26:UNIT2
    PROMPT_DISCPCT,
    INT2_DISCPCT,  // ?INT2:DISCPCT "Percentage:"
    CALCULATOR,    // ?CALCULATOR "C&alculator"
    GROUP1,        // ?GROUP1: unit cost and gross amount
    PROMPT_UNITPRICE,
    INT4_CURRENCYID,  // ?INT4:CURRENCYID
    INT2_UNITPRICE,   // ?INT2:UNITPRICE
    PROMPT_GROSSAMT,
    INT4_CURRENCYID_2,  // ?INT4:CURRENCYID:2
    INT2_GROSSAMT,      // ?INT2:GROSSAMT
    PROMPT_REMARKS,
    INT2_REMARKS,  // ?INT2:REMARKS
    TAB_2,         // ?TAB:2 "Volume"
    PROMPT_LENGTH,
    INT2_LENGTH_,  // ?INT2:LENGTH_
    PROMPT_WIDTH,
    INT2_WIDTH_,  // ?INT2:WIDTH_
    PROMPT_HEIGHT,
    INT2_HEIGHT,  // ?INT2:HEIGHT
    PROMPT_DIAMETER,
    INT2_DIAMETER,  // ?INT2:DIAMETER, kept hidden
    TAB_3,          // ?TAB:3 "Lot/Serialization", existing lots
    LIST,           // ?LIST, the existing lots
    GROUPINSLOT,
    INSERT,  // ?INSERT
    GROUPCHGLOT,
    CHANGE,  // ?CHANGE
    GROUPDELLOT,
    DELETE,        // ?DELETE
    GROUPLOTDTL,   // ?GROUPLOTDTL
    LIST_4,        // ?LIST:4, the existing lot's details
    INSERT_2,      // ?INSERT:2
    CHANGE_2,      // ?CHANGE:2
    DELETE_2,      // ?DELETE:2
    TAB_4,         // ?TAB:4 "Lot/Serialization", new lots
    LIST_2,        // ?LIST:2, the new lots
    GROUPINSLOT1,  // ?GROUPINSLOT1
    INSERT_3,      // ?INSERT:3
    GROUPCHGLOT1,
    CHANGE_3,  // ?CHANGE:3
    GROUPDELLOT1,
    DELETE_3,      // ?DELETE:3
    GROUPLOTDTL2,  // ?GROUPLOTDTL2
    LIST_5,        // ?LIST:5, the new lot's details
    INSERT_4,      // ?INSERT:4
    CHANGE_4,      // ?CHANGE:4
    DELETE_4,      // ?DELETE:4
    TAB5,          // ?TAB5 "Extra Fields"
    GROUP4,        // ?GROUP4
    ZQS_DTL1NAME,
    INT2_STRING1,  // ?INT2:STRING1
    CALLLOOKUP_3,
    ZQD1_DESCRIPTION,
    ZQS_DTL2NAME,
    INT2_NUMERIC1,  // ?INT2:NUMERIC1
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
    TAB6,       // ?TAB6 "FIFO/LIFO Details"
    LIST_3,     // ?LIST:3
    TAB7,       // ?TAB7 "Additional Remarks"
    LIST_6,     // ?LIST:6, the line's remarks
    INSERT_5,   // ?INSERT:5
    CHANGE_5,   // ?CHANGE:5
    DELETE_5,   // ?DELETE:5
    EDITEXTRA,  // ?EDITEXTRA "&Edit Extra Fields"
    OK,         // ?OK
    CANCEL,     // ?CANCEL
};

// Rights of "fINProdResult", by position in its right list.
enum RightPosition : int {
    R_ACCESS = 1,
    R_PRICE,
    R_EXTRAFIELD,
    R_UNITID,
    R_INSERTLOT,
    R_CHANGELOT,
    R_DELETELOT,
    R_DESCRIPTION,
    R_INSERTREMARKS,
    R_CHANGEREMARKS,
    R_DELETEREMARKS,
    R_CALCULATOR,
    R_ADDITIONALREMARKS,
};

inline constexpr std::string_view kProcName = "fINProdResult";
inline constexpr std::string_view kRightList =
    "Access|Price|ExtraField|UnitID|Insert Lot|Change Lot|Delete Lot|Description|Insert "
    "Remarks|Change Remarks|Delete Remarks|Calculator|Additional Remarks|||||||||||||||||||";

enum class StockChange { Item, Location };

class ResultForm final : public ReceiptLineFormBase {
  public:
    explicit ResultForm(window::Window& w);

    // --- Form state (one set per open window) -------------------------------------------------
    std::int16_t LotMode = 0;
    std::int16_t ServiceItem = 0;
    std::int16_t BudgetProject = 0;
    values::DecimalOf<4, 4> OtherResultPct;
    std::int16_t OrderLinked = 0;
    values::DecimalOf<10, 4> OutstandingOrderQty;
    values::CString<31> CurrentLotID;   // lot whose details the existing-lot tab shows
    values::CString<31> CurrentLotID2;  // the same for the new-lot tab

  protected:
    int InitFiles() override;
    int InitWindow() override;
    int PrimeUpdate() override;
    int TakeAccepted() override;
    int TakeFieldEvent() override;
    void PrepareNextLine() override;
    bool QuantityFixedByChildren() const override;

  private:
    // Opening (fINProdResult.cpp).
    void SetPictures();
    void ApplyCalculationMode();
    void PrimeResultLine();
    void PrepareChange();
    void PrepareShownLine();
    void SetLineItemState();
    void ApplyLock();
    void SetupLists();
    void BindExpressionNames();
    void ApplyFormState();
    void ApplyListRights();
    bool ReadDocumentLock();
    int OkAccepted();
    int CheckSave();
    bool OverReceiptRefused();

    // Field rules (fINProdResultFields.cpp).
    int ItemAccepted() override;
    void ItemFocusAndReset();
    void ShowItemBarcode();
    void RestoreItem();
    void RefuseItem();
    int LocationAccepted() override;
    void LocationFocus();
    void UnqualifiedLocation(std::string_view location);
    void DecideLotMode();
    void DeleteLotsOfLine();
    int QuantityAccepted() override;
    void ReadItem() override;
    int PercentageAccepted();
    int CalculatorPressed();
    void NewLotSwitched();
    void ShowLotTabs(bool newLots);
    bool NegativeStockRefused(StockChange change);
    void SetCancelByDocument();
    bool ItemIsLotTracked() const;
    void HideLotControls();

    int ItemEntry() const { return barcodeMode_ == 2 ? INT2_BARCODE : INT2_ITEMID; }

    FifoLayerList fifo_;
    LotDetailList details_;     // of the existing lots
    LotDetailList newDetails_;  // of the new lots
    LotList lots_;              // existing lot numbers
    LotList newLots_;           // new lot numbers

    std::int16_t periodStatus_ = 0;  // of the login's current period
    std::string qtyColumnPicture_ = "@n-25.2";
    bool manualCalc_ = false;
    bool newLotArmed_ = false;
};

// The window's controls (fINProdResultWindow.cpp).
LineControls WindowControls(ResultForm& f);

}  // namespace ZEMBRALOKUT::receipt
