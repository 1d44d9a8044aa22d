// The window both INT4 document browses (item conversion, cost simulation) are made of: its
// controls, the document list, rights, selection reading, print captions, approval, sort and
// refresh. What differs is told by a DocumentBrowseSpec and by the hooks a browse overrides.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/values/Strings.h"
#include "platform/window/Window.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VLBLOCMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/documents/ApprovalRoutines.h"
#include "zembralokut/documents/BrowseActions.h"
#include "zembralokut/documents/DocumentPrint.h"
#include "zembralokut/frame/RightsGuard.h"

namespace ZEMBRALOKUT {

// The ids of the controls every document browse has.
struct BrowseControlIds {
    int searchPrompt, locator, locatorClear, sortPrompt, sortList, sortButton, sheet, tabGeneral,
        list, preview, approve, group1, print, post, exit, group3, print2, voidDoc, changeNo,
        insert, change, del, select;
};

// Positions of the shared rights in a browse's right list.
struct BrowseRightPositions {
    int insert, change, del, post, print, restrictChangeNo, voidDoc, price, approve, print2,
        reprint, preview;
};

struct BrowseSortEntry {
    const char* text;
    const char* field;
};

// The sort choices of a document browse, in the list's column order; the net amount only where
// the browse offers it.
std::vector<BrowseSortEntry> DocumentSortEntries(bool netAmount);

// A browse's own button, placed after ?POST and hidden without its right.
struct BrowseExtraButton {
    int id;
    const char* name;
    const char* text;
    int right;
};

struct DocumentBrowseSpec {
    const char* caption;
    const char* procedure;  // the window's and the list's name
    const char* rightsName;
    const char* rightList;
    BrowseControlIds ids;
    BrowseRightPositions rights;
    std::vector<BrowseExtraButton> extraButtons;
    const char* print2NameSuffix;  // after "?PRINT2".."?PRINT5"
    const char* print2TextGap;     // between "Print" and the number in the caption
    const char* format;
    std::vector<BrowseSortEntry> sortEntries;
    const char* otherRefConfig;
    int otherRefColumn;
    int netAmountColumn;
    const char* printReportId;
    std::array<const char*, 4> print2ReportIds;
    DocumentBrowse reports;
    // The status columns, first in the queue: each flag and the icon it shows when set.
    std::vector<std::pair<const char*, std::int64_t>> statusFlags;
    std::vector<const char*> extraSelectFields;  // read with the header, before the joins' fields
    const char* typeFilter;                      // the last condition of the list's filter, on ZQT
    bool logsDeletion;                           // a completed delete writes ZQ_EditDeleteLog
    void (*headerForm)();
    const ApprovalKind* approval;  // what ?APPROVE runs
    // A closed or missing current period takes no new documents, deletions or postings, and
    // the selection rules re-read a document only in an open one; otherwise the period only has
    // to exist.
    bool closedPeriodLocks;
    // ?POST as its caption offered it (`unpost`: "&Unpost"), after `takeFieldValues` where the
    // posting needs the window's values; answers whether the list is to be refreshed.
    bool (*post)(bool unpost, const std::function<void()>& takeFieldValues);
};

// The header form a browse calls (`Form`), which a test may replace on its thread; an empty
// replacement restores the form.
template <void (*Form)()>
struct HeaderFormSeam {
    static inline thread_local std::function<void()> replacement;
    static void Call() {
        if (replacement)
            replacement();
        else
            Form();
    }
};

std::unique_ptr<window::Window> BuildDocumentBrowseWindow(const DocumentBrowseSpec& spec);

// Builds the browse of `spec` and runs it as it is, without hooks of its own, until closed.
void RunDocumentBrowse(const DocumentBrowseSpec& spec);

class DocumentBrowseWindow;

// The document list: status icons per row, the no-rows flag, the header form as its update
// form, and its delete with the changed-by stamp. The Insert and Delete keys and Enter on the
// list work while their hidden buttons are enabled (the rights disable them).
class DocumentBrowseList final : public FENTU::VLBSQL1 {
  public:
    explicit DocumentBrowseList(DocumentBrowseWindow& w) : window_(w) {}

    bool NoRows() const { return noRows_; }
    FENTU::BrowseQueue queue;

    void UpdateQueue(FENTU::BrowseQueue::Entry& e) override;
    void BrowseRecordsFound() override { noRows_ = false; }
    void BrowseNoRecordsFound() override { noRows_ = true; }
    std::uint8_t CallUpdate(std::uint8_t action) override;
    int Delete() override;
    int TakeAccepted(int field, int event) override;
    int TakeFieldEvent(int field, int event) override;

    INTRANSHDR_Record icons;  // the icon copies of the status flags

  private:
    bool Usable(int button) const { return !Win().Ctl(button).Disabled(); }
    DocumentBrowseWindow& window_;
    bool noRows_ = true;
};

class DocumentBrowseWindow : public GuardedWindow {
  public:
    DocumentBrowseWindow(window::Window& w, const DocumentBrowseSpec& spec);

    void RefreshDocumentBrowse();
    int Kill() override;
    const DocumentBrowseSpec& Spec() const { return spec_; }

  protected:
    int InitFiles() override;
    int InitWindow() override;
    int TakeWindowEvent() override;
    int TakeFieldEvent() override;
    int TakeAccepted() override;
    int PreviewEvent() override;

    // Hooks: before anything else of the opening; after the print captions are read; before
    // each window event is handled.
    virtual void OpeningStarts() {}
    virtual void ReadOwnSettings() {}
    virtual void BeforeWindowEvent() {}
    // Reads what the browse's own rule needs of the selected row, just after the shared flags.
    virtual void ReadOwnFlags() {}
    // Sets the buttons for the selected row: the shared rule unless the browse has its own.
    virtual void ApplySelection(const SelectedDocument& d);
    // A button the shared rules do not know.
    virtual void TakeOwnButton(int /*field*/) {}

    // Sets the shared buttons, then the `extra` ones (id, enabled), then captions; redisplays.
    void ApplyButtons(const BrowseButtons& b,
                      std::initializer_list<std::pair<int, std::optional<bool>>> extra = {});

    // Reads the current period into ZQP; answers whether it has a row.
    bool FetchCurrentPeriod();

    std::int16_t approverNo_ = 0;
    std::uint8_t approverGroup_ = 0;
    std::int16_t sequential_ = 0;  // kept from the previous Approve for a document without a set

  private:
    friend class DocumentBrowseList;

    void ReadFormSet();
    void ReadPrintCaptions();
    bool MayPrint() const;
    bool MayReprint() const;
    void ApplyOwnRights(RightsGuard& g, window::Window& w);
    void SetupDocumentBrowse();
    void ApplySelectionRules();
    void FindApproverLine(SelectedDocument& d);
    // Whether the current period lets the selection rules re-read the document.
    bool PeriodCounts();
    void DisableForClosedPeriod();
    int Approve();
    bool Print(ReportButton button);
    void Sort();
    void ChangeNumber();

    const DocumentBrowseSpec& spec_;
    DocumentBrowseList list_;
    FENTU::TOOLBARCLASS toolbar_;
    FENTU::WINDOWRESIZECLASS resizer_;
    FENTU::VLBLOCMANAGER locator_;
    values::String<200> locatorText_;
    std::string printCaption_;
    std::string reprintCaption_;
    bool unpostShown_ = false;  // ?POST last read "&Unpost": what a press of it asks for
};

}  // namespace ZEMBRALOKUT
