// The window manager of the component line form, shared by its two source files: the window,
// opening, priming, extra fields and save (fINProdComponent.cpp) and the accepted-field rules
// (fINProdComponentFields.cpp). Not for other windows: they call fINProdComponent().
#pragma once

#include <cstdint>
#include <string>

#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/FILEMANAGER.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VIEWMANAGER.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/itemconversion/LineLists.h"
#include "zembralokut/itemconversion/LineQuantities.h"
#include "zembralokut/itemconversion/fINProdComponent.h"

namespace ZEMBRALOKUT {

class ComponentLineForm final : public GuardedWindow {
  public:
    ComponentLineForm(window::Window& w, std::int32_t headerRequest);
    // A run that ended without closing the window (a stopped script) leaves no primed line.
    ~ComponentLineForm() override;

    // Window values shown by the controls.
    ComponentLineValues v;
    values::String<10> QTY_UNIT;
    values::CString<51> USERDEFINEDLABEL;  // LOC:USERDEFINEDLABEL
    values::CString<501> USERDEFINEDDESC;  // LOC:USERDEFINEDDESC
    values::CString<31> PreviousItemID;
    values::CString<11> PreviousLocationID;
    values::CString<11> PreviousUnitID;
    values::CString<31> LastLotID;
    values::CString<256> ExceptionText;
    std::int16_t LotLine = 0;
    std::int16_t BudgetExceeded = 0;

    int Kill() override;
    int PrimeUpdate() override;
    void PrimeFields() override;
    int Run(int number, int request) override;
    int TakeAccepted() override;
    int TakeCompleted() override;
    int TakeFieldEvent() override;
    int TakeWindowEvent() override;

  protected:
    int InitFiles() override;
    int InitWindow() override;
    int PreviewEvent() override;

  private:
    // --- Opening and priming (fINProdComponent.cpp) ---
    void SetPictures();
    void OpenStoredLine();
    void ApplyFormState();
    bool DocumentReadOnly();
    void PrimeComponentLine();
    int PrimeNewLineRow();
    void ShowLineExtraFields();
    void RefreshCodeDescriptions();
    void ShowUserDefinedDesc();
    void SetupLists();
    void RefillUnitList();
    void DropPrimedLine();
    void HandOverLineKey();
    bool FetchItem();
    void FetchLocation();
    void ApplyEntryMode();
    void ApplyLotLine(bool lotLine);

    // --- Accepted fields (fINProdComponentFields.cpp) ---
    int AcceptOk();
    void AcceptItem();
    void RefuseItem();
    void AcceptBarcode();
    int AcceptLocation();
    void AcceptUnit();
    void AcceptChangeQt();
    int AcceptExtraText(int field);
    void AcceptEditExtra();
    void AcceptQuantity();
    void ApplyQuantityOutcome(const QuantityOutcome& o);
    void SendBudgetOverrunEntry();
    void SelectItemEntry();
    bool LocationQualifies();
    void RemoveLineLots();
    bool IsLotTrackedAt();

    std::int32_t headerRequest_;
    bool quickForm_ = false;
    bool primedLine_ = false;  // a new line's row stored at priming, not yet saved
    // The form's own decisions about controls that rights govern too (ApplyFormState).
    bool chgQtShown_ = false;      // Change QT: budget project, line without lots
    bool editExtraShown_ = false;  // the extra-field editor of an approved document's line
    bool unitLocked_ = false;      // unit list of a lot line or a volume item
    bool readOnly_ = false;        // the document takes no change of the line
    bool remarksLocked_ = false;   // posted, void or period not open: no remark added or deleted
    FENTU::FILEMANAGER lineFile_;  // INTRANSDTL, numbering new lines per document
    NumberedLookups lookups_;
    FENTU::TOOLBARCLASS toolbar_;
    FENTU::VIEWMANAGER unitView_;
    FENTU::FILEDROPCLASS unitDropList_;
    LineFormLink link_;
    FifoLayerList fifoList_;
    LineRemarksList remarksList_;
    LotDetailList lotDetailList_;
    LotList lotList_;
};

}  // namespace ZEMBRALOKUT
