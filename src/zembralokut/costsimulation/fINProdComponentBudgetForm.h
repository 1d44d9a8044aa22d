// The cost-simulation component line form: what it adds to the shared component line form (list
// prices, discounts, the approval lock), over its two source files: window table, opening and
// priming (fINProdComponentBudget.cpp) and the accepted-field rules with the pricing
// (fINProdComponentBudgetFields.cpp). Other windows call the procedure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "zembralokut/costsimulation/fINProdComponentBudget.h"
#include "zembralokut/documents/ComponentLineForm.h"

namespace ZEMBRALOKUT {

class ComponentBudgetForm final : public ComponentLineFormBase {
  public:
    explicit ComponentBudgetForm(window::Window& w);

    values::DecimalOf<10, 4> PriceQty;
    std::int32_t BreakQty = 0;
    std::array<values::DecimalOf<4, 4>, 5> LastDiscPct;
    std::int32_t SavedPriceMark = 0;

  protected:
    int InitWindow() override;
    void ApplyFormState() override;
    void PrepareNextLine() override;
    int BarcodeMode() const override;

  private:
    // --- Opening and priming (fINProdComponentBudget.cpp) ---
    void SetPictures();
    void PrimeBudgetLine();
    void OpenStoredLine();
    void ApplyPriceEditability(bool open);
    void ApplyDiscountGroups();

    // --- Accepted fields (fINProdComponentBudgetFields.cpp) ---
    void AcceptItem() override;
    int AcceptLocation() override;
    int AcceptQuantity() override;
    std::optional<int> TakeFieldInPass(int field) override;
    int TakeOwnField(int field) override;
    int RefuseUnpriced(bool warn);
    void AcceptDiscountPct(std::size_t i);
    void AcceptDiscountSwitch();
    void AcceptChangePrice();

    bool locked_ = false;          // approved, void or approval begun: the line is only shown
    bool discountLocked_ = false;  // the same, for every request: no discount is changed
    bool locationFixed_ = false;   // the header's project is the location
};

}  // namespace ZEMBRALOKUT
