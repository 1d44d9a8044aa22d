// The item-conversion component line form: what it adds to the shared component line form (stock
// and budget limits, lots, FIFO layers, extra texts), over its two source files: window table,
// opening and priming (fINProdComponent.cpp) and the accepted-field rules
// (fINProdComponentFields.cpp). Not for other windows: they call fINProdComponent().
#pragma once

#include <cstdint>
#include <string>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "zembralokut/documents/ComponentLineForm.h"
#include "zembralokut/documents/LineLists.h"
#include "zembralokut/documents/LineQuantities.h"
#include "zembralokut/itemconversion/fINProdComponent.h"

namespace ZEMBRALOKUT {

class ComponentLineForm final : public ComponentLineFormBase {
  public:
    ComponentLineForm(window::Window& w, std::int32_t headerRequest);

    // Window values shown by the controls.
    values::CString<51> USERDEFINEDLABEL;  // LOC:USERDEFINEDLABEL
    values::CString<501> USERDEFINEDDESC;  // LOC:USERDEFINEDDESC
    values::CString<31> LastLotID;
    values::CString<256> ExceptionText;
    std::int16_t LotLine = 0;
    std::int16_t BudgetExceeded = 0;

    int TakeFieldEvent() override;

  protected:
    int InitWindow() override;
    void ApplyFormState() override;
    void PrepareNextLine() override;
    int BarcodeMode() const override;

  private:
    // --- Opening and priming (fINProdComponent.cpp) ---
    void SetPictures();
    void OpenStoredLine();
    bool DocumentReadOnly();
    void PrimeComponentLine();
    void ShowLineExtraFields();
    void RefreshCodeDescriptions();
    void ShowUserDefinedDesc();
    void SetupLists();
    void ApplyEntryMode();
    void ApplyLotLine(bool lotLine);

    // --- Accepted fields (fINProdComponentFields.cpp) ---
    void AcceptItem() override;
    void RefuseItem();
    int AcceptLocation() override;
    void AcceptUnitChange();
    void AcceptChangeQt();
    int AcceptExtraText(int field);
    void AcceptEditExtra();
    int AcceptQuantity() override;
    void BeforeOkChecks() override;
    int TakeOwnField(int field) override;
    void ApplyQuantityOutcome(const QuantityOutcome& o);
    void SendBudgetOverrunEntry();
    void RemoveLineLots();
    bool IsLotTrackedAt();

    std::int32_t headerRequest_;
    // The form's own decisions about controls that rights govern too (ApplyFormState).
    bool chgQtShown_ = false;      // Change QT: budget project, line without lots
    bool editExtraShown_ = false;  // the extra-field editor of an approved document's line
    bool readOnly_ = false;        // the document takes no change of the line
    FifoLayerList fifoList_;
    LotDetailList lotDetailList_;
    LotList lotList_;
};

}  // namespace ZEMBRALOKUT
