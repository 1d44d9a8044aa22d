// The module's window call protocol: running a window procedure's manager into GLOBALRESPONSE, a
// browse calling its form, a form running its numbered lookups and taking their result (from a
// lookup button or from a typed field), form captions by request, and the glue the entry windows
// carry. The window manager itself is FENTU's; what each window does is its own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/RowBinding.h"
#include "suite/fentu/WINDOWMANAGER.h"

namespace FENTU {
class FILEMANAGER;
}

namespace ZEMBRALOKUT {

// Runs the manager (initialise, take events until the window closes, kill) under the window's
// procedure name, stores the result (1 completed, 2 cancelled) in GLOBALRESPONSE and answers it.
std::uint8_t RunWindow(std::string_view procName, FENTU::WINDOWMANAGER& manager);

// A browse's call of its update form with an action (1 insert, 2 change, 3 delete): the form
// takes GLOBALREQUEST; after a completed change, `refillSamePosition` (the list's refill that
// selects the row at the same position again) runs. Answers the form's response, read right
// after the form returned.
std::uint8_t CallForm(std::uint8_t action, const std::function<void()>& form,
                      const std::function<void()>& refillSamePosition = {});

// A form's numbered lookup: a form opened to view answers cancelled at once and leaves
// GLOBALREQUEST alone; otherwise GLOBALREQUEST := request, the lookup runs, its response answers.
int RunNumberedLookup(const FENTU::WINDOWMANAGER& form, int request,
                      const std::function<void()>& lookup);

// A form's table of numbered lookups, for its Run(number, request) override:
//   int Run(int n, int r) override { return lookups.Run(*this, n, r); }
class NumberedLookups {
  public:
    void Add(int number, std::function<void()> lookup);
    bool Has(int number) const { return lookups_.count(number) != 0; }
    // An unknown number is a programmer error; it answers cancelled.
    int Run(const FENTU::WINDOWMANAGER& form, int number, int request) const;

  private:
    std::map<int, std::function<void()>> lookups_;
};

// A form field filled by a lookup: how its value reaches the lookup table's key and back, and how
// the lookup table's row is fetched by that key (0 when found).
struct LookupField {
    int control = 0;  // the form's entry
    std::function<void()> toLookup;
    std::function<void()> fromLookup;
    std::function<int()> fetch;
};
// The common case: a field of a record buffer and the key field of the lookup's table, fetched
// by `key` of its file manager.
LookupField KeyField(int control, data::RecordRef form, std::string_view formField,
                     FENTU::FILEMANAGER& lookup, std::string_view lookupField,
                     std::string_view key = "KEY1");

// The lookup button: Update, the field into the lookup's key, run the lookup; on a completed
// choice the key back into the field; reset with force; outside the accept-all pass the field's
// accepted event is posted either way, so its own checks run on what it holds now. Answers the
// lookup's response.
int LookupFromButton(FENTU::WINDOWMANAGER& form, int number, const LookupField& field);

// The field's accepted event: an empty field that is not required passes without a fetch; a key
// that is found passes; otherwise the lookup runs and a completed choice fills the field, while
// anything else selects the field again and answers Refused. A passed or filled field resets the
// window with force and answers GoOn.
int LookupOnAccepted(FENTU::WINDOWMANAGER& form, int number, const LookupField& field);

// The caption of an update form for a request (1, 2 or 6), at most 40 characters; none for other
// forms and requests, which keep the caption of their window.
std::optional<std::string> FormCaption(std::string_view formName, std::uint8_t request);
// Sets the caption for the form's request, where the table has one (the forms' Ask).
void SetFormCaption(FENTU::WINDOWMANAGER& form, std::string_view formName);

// Entry windows, before the class's TakeWindowEvent: on 515 SETCOUNTWINDOW(1) and, for a secured
// entry window (a rights name given), MYACCESSECURITY(1, name); on 513 SETCOUNTWINDOW(0) and
// MYACCESSECURITY(2, name). Other events do nothing.
void ReportEntryWindowEvent(int event, std::string_view rightsName = {});
// The document browses and header forms of item conversion and cost simulation, on every window
// event: GLO:TRANSCODE := 7.
void SetProductionTransCode();

}  // namespace ZEMBRALOKUT
