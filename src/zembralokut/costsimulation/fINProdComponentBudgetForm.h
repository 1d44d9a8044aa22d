// The window manager of the cost-simulation component line form, shared by its two source
// files: window, opening, priming and save (fINProdComponentBudget.cpp) and the accepted-field
// rules with the pricing (fINProdComponentBudgetFields.cpp). Other windows call the procedure.
#pragma once

#include <array>
#include <cstdint>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/FILEMANAGER.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "zembralokut/costsimulation/fINProdComponentBudget.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/itemconversion/LineLists.h"
#include "zembralokut/itemconversion/LineQuantities.h"

namespace ZEMBRALOKUT {

class ComponentBudgetForm final : public GuardedWindow {
  public:
    explicit ComponentBudgetForm(window::Window& w);
    ~ComponentBudgetForm() override;

    ComponentLineValues v;  // unit set, secondary-unit mode, typed QTY2, service item
    values::String<10> QTY_UNIT;
    values::CString<31> PrevItemID;
    values::CString<11> PrevLocationID;
    values::CString<11> PrevUnitID;
    values::DecimalOf<10, 4> PriceQty;
    std::int32_t BreakQty = 0;
    std::array<values::DecimalOf<4, 4>, 5> LastDiscPct;
    std::int32_t SavedPriceMark = 0;

    int Kill() override;
    int PrimeUpdate() override;
    void PrimeFields() override;
    int Run(int number, int request) override;
    int TakeAccepted() override;
    int TakeCompleted() override;
    int TakeWindowEvent() override;

  protected:
    int InitFiles() override;
    int InitWindow() override;
    int PreviewEvent() override;

  private:
    // --- Opening and priming (fINProdComponentBudget.cpp) ---
    void SetPictures();
    void PrimeBudgetLine();
    void OpenStoredLine();
    bool FetchItem();
    void FetchLocation();
    void ApplyFormState();
    void ApplyPriceEditability(bool open);
    void ApplyDiscountGroups();
    void RefillUnitList();
    void SetupRemarks();
    void HandOverLineKey();
    void DropPrimedLine();

    // --- Accepted fields (fINProdComponentBudgetFields.cpp) ---
    int AcceptOk();
    void AcceptItem();
    void AcceptBarcode();
    void AcceptLocation();
    void AcceptUnit();
    int AcceptQuantity();
    int RefuseUnpriced(bool warn);
    void AcceptDiscountPct(std::size_t i);
    void AcceptDiscountSwitch();
    void AcceptChangePrice();
    void SelectItemEntry();

    bool primedLine_ = false;
    bool quickForm_ = false;
    bool locked_ = false;          // approved, void or approval begun: the line is only shown
    bool discountLocked_ = false;  // the same, for every request: no discount is changed
    bool remarksLocked_ = false;   // posted or void: no remark added or deleted
    bool locationFixed_ = false;   // the header's project is the location
    bool unitLocked_ = false;      // a volume item's unit
    FENTU::FILEMANAGER lineFile_;
    NumberedLookups lookups_;
    FENTU::TOOLBARCLASS toolbar_;
    FENTU::VIEWMANAGER unitView_;
    FENTU::FILEDROPCLASS unitDropList_;
    LineFormLink link_;
    LineRemarksList remarksList_;
};

}  // namespace ZEMBRALOKUT
