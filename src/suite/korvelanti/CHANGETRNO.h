// KORVELANTI's renumbering of a stored document: the dialog for the document in the INT4 buffer
// and the rule a new number must meet. Who may renumber is decided by the caller's button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KORVELANTI {

// The refusal of a typed number before anything is written, or nullopt: it may not be empty
// nor begin with ":" (the mark of a malformed number). Blanks around it do not count.
std::optional<std::string> RefuseTrNoForm(std::string_view newTrNo);

enum class RenumberResult {
    Stored,
    Taken,  // another document, of any site, has the number ("Transaction No already exists")
    Gone,   // the document is no longer there
};

// Gives the document (`site`, `sys`) the number `newTrNo` (its form already checked) with one
// update whose test that no other document has it (letter case ignored) is part of the same
// statement, so two users cannot both take one number.
RenumberResult RenumberDocument(std::string_view site, std::int32_t sys, std::string_view newTrNo);

// The dialog: shows INT4:TrNo, takes the new number; OK stores it (and leaves it in INT4:TrNo).
// A refused number shows its message and the dialog stays, a number that is taken is also
// cleared. GLOBALRESPONSE 1 renumbered (or the number unchanged), 2 cancelled.
void CHANGETRNO();

// Use names: INT4:TRNO (the present number, shown), NEWTRNO, OK, CANCEL.
enum ChangeTrNoControls { CTN_INT4_TRNO = 1, CTN_NEWTRNO, CTN_OK, CTN_CANCEL, CTN_PROMPTS };

}  // namespace KORVELANTI
