// The window call protocol's helpers and the table of form captions by request.
#include "zembralokut/frame/WindowProtocol.h"

#include <cassert>

#include "suite/fentu/FENTU.h"
#include "suite/fentu/FILEMANAGER.h"
#include "suite/fentu/Globals.h"
#include "suite/tables/DocumentTables.h"

namespace ZEMBRALOKUT {
namespace {
using tables::kProduction;

using FENTU::GLOBALREQUEST;
using FENTU::GLOBALRESPONSE;

// One row serves several forms with the same wording. The views point at string literals, so the
// table owns no memory.
struct Captions {
    std::string_view forms;  // the forms sharing the row, separated by blanks
    std::string_view view, insert, change;
};

// Rows are searched from the top and the first one listing the form wins, so a form belongs in one
// row only. Names match with case, which matters here because "FCountResult" and "fINProdResult"
// start differently. The longest caption has 39 characters, so the 40-character cut currently
// shortens none of them.
constexpr Captions kCaptions[] = {
    {"fProduction", "View Record", "Item Conversion - Record Will Be Added",
     "Item Conversion -Record Will Be Changed"},
    {"fProduction_Budgeting", "View Record", "Cost Simulation - Record Will Be Added",
     "Cost Simulation -Record Will Be Changed"},
    {"fINProdComponent fINProdComponentBudget", "View Record", "Update Product Components",
     "Update Product Components"},
    {"fINProdResult fINProdResultBudget", "View Record", "Update Products Receipt",
     "Update Products Receipt"},
    {"FCountResult FStockTake fCountResultValue fRevalueStdCost", "View Record",
     "Record Will Be Added", "Record Will Be Changed"},
    {"fINCountResultLot fINTransSQ", "View Record", "Record will be Added",
     "Record will be Changed"},
};

// The caption is held in a text of 40 characters.
constexpr std::size_t kCaptionWidth = 40;

// Whole names are compared, not parts of them: "fINProdResultBudget" fails against the first word
// "fINProdResult", the list is cut behind the blank, and the second word matches. Names must be
// separated by exactly one blank.
bool Lists(std::string_view forms, std::string_view name) {
    while (!forms.empty()) {
        const auto blank = forms.find(' ');
        if (forms.substr(0, blank) == name) return true;
        forms = blank == std::string_view::npos ? "" : forms.substr(blank + 1);
    }
    return false;
}

}  // namespace

// The result is stored after Run has returned, so it replaces any response that windows called in
// the meantime left in GLOBALRESPONSE.
std::uint8_t RunWindow(std::string_view procName, FENTU::WINDOWMANAGER& manager) {
    manager.SetProcedureName(procName);
    const auto result = static_cast<std::uint8_t>(manager.Run());
    GLOBALRESPONSE = result;
    return result;
}

std::uint8_t CallForm(std::uint8_t action, const std::function<void()>& form,
                      const std::function<void()>& refillSamePosition) {
    GLOBALREQUEST = action;
    form();
    // The response is copied before the refill, because code run by the refill could change the
    // global, and the caller must get the form's own answer.
    const std::uint8_t response = GLOBALRESPONSE;
    if (action == FENTU::ChangeRecord && response == FENTU::RequestCompleted && refillSamePosition)
        refillSamePosition();
    return response;
}

int RunNumberedLookup(const FENTU::WINDOWMANAGER& form, int request,
                      const std::function<void()>& lookup) {
    // The test reads the request the form itself was opened with, not GLOBALREQUEST, which is
    // about to be overwritten for the lookup.
    if (form.Request() == FENTU::ViewRecord) return FENTU::RequestCancelled;
    GLOBALREQUEST = static_cast<std::uint8_t>(request);
    lookup();
    return GLOBALRESPONSE;
}

// Adding a number a second time replaces the earlier lookup.
void NumberedLookups::Add(int number, std::function<void()> lookup) {
    lookups_[number] = std::move(lookup);
}

int NumberedLookups::Run(const FENTU::WINDOWMANAGER& form, int number, int request) const {
    auto it = lookups_.find(number);
    assert(it != lookups_.end() && "a form runs only the lookups of its table");
    // The assert disappears in a build with NDEBUG, so this return keeps an unknown number from
    // dereferencing the end iterator.
    if (it == lookups_.end()) return FENTU::RequestCancelled;
    return RunNumberedLookup(form, request, it->second);
}

// The column positions are resolved once here and the closures reuse them. They hold the file
// manager by pointer, so it must outlive the returned LookupField; the key name is copied into a
// string because the view passed in may not live that long. Each call asks the manager for its
// buffer again.
LookupField KeyField(int control, data::RecordRef form, std::string_view formField,
                     FENTU::FILEMANAGER& lookup, std::string_view lookupField,
                     std::string_view key) {
    const auto from = form.Desc().FieldIndex(formField);
    const auto to = lookup.Desc().FieldIndex(lookupField);
    assert(from && to && "a lookup field names columns of its buffers");
    const int f = from.value_or(0), t = to.value_or(0);
    FENTU::FILEMANAGER* file = &lookup;
    std::string keyName(key);
    return LookupField{
        control,
        [form, f, file, t]() mutable {
            data::RecordRef target = file->Buffer();
            target.Set(t, form.Get(f));
        },
        [form, f, file, t]() mutable { form.Set(f, file->Buffer().Get(t)); },
        [file, keyName] { return file->Fetch(keyName); },
    };
}

int LookupFromButton(FENTU::WINDOWMANAGER& form, int number, const LookupField& field) {
    // Update comes first so that the key handed to the lookup is taken from the form's current
    // entries.
    form.Update();
    if (field.toLookup) field.toLookup();
    const int response = form.Run(number, FENTU::SelectRecord);
    if (response == FENTU::RequestCompleted && field.fromLookup) field.fromLookup();
    form.Reset(true);
    // The event is posted rather than handled here, so the field's check runs later as an ordinary
    // accepted event. During the accept-all pass no such event is added.
    if (!form.InAcceptAllPass()) form.Win().Post(window::ev::Accepted, field.control);
    return response;
}

int LookupOnAccepted(FENTU::WINDOWMANAGER& form, int number, const LookupField& field) {
    const window::Control& c = form.Win().Ctl(field.control);
    // An empty field that is required still goes through the fetch and, if nothing is found, the
    // lookup.
    if (!(c.IsEmpty() && !c.Required())) {
        if (field.toLookup) field.toLookup();
        // The key must be in the lookup's buffer before the fetch. A field without a fetch
        // function counts as not found and goes straight to the lookup.
        if (!field.fetch || field.fetch() != FENTU::Level_Benign) {
            if (form.Run(number, FENTU::SelectRecord) != FENTU::RequestCompleted) {
                form.Win().Select(field.control);
                return FENTU::Refused;
            }
        }
        // This also runs after a plain successful fetch, so the form takes the key as the fetched
        // row holds it. The refusal above returns before both this copy and the reset.
        if (field.fromLookup) field.fromLookup();
    }
    form.Reset(true);
    return FENTU::GoOn;
}

std::optional<std::string> FormCaption(std::string_view formName, std::uint8_t request) {
    for (const Captions& c : kCaptions) {
        if (!Lists(c.forms, formName)) continue;
        std::string_view text;
        switch (request) {
            case FENTU::ViewRecord:
                text = c.view;
                break;
            case FENTU::InsertRecord:
                text = c.insert;
                break;
            case FENTU::ChangeRecord:
                text = c.change;
                break;
            default:
                // A listed form with another request, such as a delete, gets no caption, and the
                // search does not go on to later rows.
                return std::nullopt;
        }
        return std::string(text.substr(0, kCaptionWidth));
    }
    return std::nullopt;
}

void SetFormCaption(FENTU::WINDOWMANAGER& form, std::string_view formName) {
    if (auto caption = FormCaption(formName, form.Request())) form.SetCaption(*caption);
}

void ReportEntryWindowEvent(int event, std::string_view rightsName) {
    // Everything but opening and closing is turned away here, so below this line "not opening" can
    // only mean closing.
    if (event != window::ev::OpenWindow && event != window::ev::CloseWindow) return;
    const bool opening = event == window::ev::OpenWindow;
    FENTU::SETCOUNTWINDOW(opening ? 1 : 0);
    if (!rightsName.empty()) FENTU::MYACCESSECURITY(opening ? 1 : 2, rightsName);
}

// The braces make the compiler reject a code that would not fit the 16-bit field.
void SetProductionTransCode() { FENTU::GLO.TRANSCODE = std::int16_t{kProduction}; }

}  // namespace ZEMBRALOKUT
