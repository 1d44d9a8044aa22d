// The ds_ calls that the suite's windows and libraries make, over the calling thread's FENTU
// connection, and the process-wide state behind them: the signed-in user and the editor's font.
// The tables are RightsStore's; the editor window is RightsEditor's.
#include <mutex>
#include <stdexcept>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/rights/RightsEditor.h"
#include "suite/rights/RightsTables.h"

namespace rights {
namespace {

// A signed-in session runs in a process of its own, so the user is the process's, as the login
// globals are.
FENTU::Global<std::string> currentUser;

// Guards font, which windows read through DefaultFont while the ds_ calls may be changing it.
std::mutex fontMutex;
Font font;

struct Message {
    std::string_view key;
    std::string_view caption;
    std::string_view text;
};
// A key without an entry here is shown as the message text itself by ds_SecwinMessage.
constexpr Message kMessages[] = {
    {"AccessRestricted", "Access Restricted", "You have no access to this window."},
};

std::string_view TrimmedRight(std::string_view s) { return values::ClipRight(s); }

}  // namespace

// Stored normalised because the queries below compare it directly with the Login column. It checks
// neither password nor existence; that is SignIn's part.
void SetCurrentUser(std::string_view login) { currentUser = NormalLogin(login); }

std::string CurrentUser() { return currentUser.Get(); }

Font DefaultFont() {
    std::lock_guard lock(fontMutex);
    return font;
}

// Location and owner must be blank, and the three numbers are ignored. The test comes first, so a
// refused call does not change the prefix.
void ds_SetPath(std::string_view location, std::string_view owner, std::string_view prefix, int,
                int, int) {
    if (!TrimmedRight(location).empty() || !TrimmedRight(owner).empty())
        throw std::invalid_argument("The rights tables are kept in the suite's own database; \"" +
                                    std::string(location) + "\", \"" + std::string(owner) +
                                    "\" cannot name another place for them.");
    detail::SetPrefix(TrimmedRight(prefix));
}

// Each value is taken only if it is given: a blank face with size 12 and weight 0 changes the size
// alone. The last five numbers are ignored.
void ds_SetDefaultFont(std::string_view face, int size, int weight, int, int, int, int, int) {
    std::lock_guard lock(fontMutex);
    if (!TrimmedRight(face).empty()) font.face = std::string(TrimmedRight(face));
    if (size > 0) font.size = size;
    if (weight > 0) font.weight = weight;
}

// Puts the prefix and the font back to their defaults; the signed-in user stays. SetPrefix has
// released its own mutex before fontMutex is taken, so the two are never held together.
void ds_CloseTables() {
    detail::SetPrefix("SEC");
    std::lock_guard lock(fontMutex);
    font = Font{};
}

// Gives 0 when no one is signed in. The join on Active makes a deactivated user's masks stop
// counting at once, though they remain stored. The user's level plays no part here.
std::uint32_t ds_Allowed(std::string_view rightsName, std::int32_t, int) {
    const std::string user = CurrentUser();
    if (user.empty()) return 0;
    const detail::TableNames t = detail::Tables();
    const sql::Value mask = FENTU::Connection().Scalar(
        "SELECT r.Mask FROM " + t.rights + " r JOIN " + t.users +
            " u ON u.Login = r.Login WHERE r.Login = ? AND r.RightsName = ? AND u.Active = 1",
        {sql::Value(user), sql::Value(std::string(TrimmedRight(rightsName)))});
    return static_cast<std::uint32_t>(sql::AsInt(mask));
}

// Reads the level from the table on each call, so a changed level or a deactivation takes effect
// without a new sign-in.
int ds_CurrentLevel(std::int32_t) {
    const std::string user = CurrentUser();
    if (user.empty()) return 0;
    const std::optional<User> u = FindUser(FENTU::Connection(), user);
    return u && u->active ? u->level : 0;
}

Access CurrentAccess(std::string_view rightsName) {
    const std::string user = CurrentUser();
    if (user.empty()) return {};
    const detail::TableNames t = detail::Tables();
    // One statement fetches level and mask together. The mask is a subquery rather than a join, so
    // an active user with no mask row still yields a row with the level.
    const sql::Result r = FENTU::Connection().Execute(
        "SELECT u.Level, (SELECT r.Mask FROM " + t.rights +
            " r WHERE r.Login = u.Login AND r.RightsName = ?) FROM " + t.users +
            " u WHERE u.Login = ? AND u.Active = 1",
        {sql::Value(std::string(TrimmedRight(rightsName))), sql::Value(user)});
    if (r.Empty()) return {};
    // The mask comes first in Access but second in the SELECT, hence the swapped column numbers.
    return {static_cast<std::uint32_t>(sql::AsInt(r.rows[0][1])),
            static_cast<int>(sql::AsInt(r.rows[0][0]))};
}

void ds_SetAccess(std::string_view rightList, std::string_view rightsName,
                  std::int32_t appNumQueue) {
    // Changing rights is a supervisor's task; anyone else gets the library's refusal.
    if (ds_CurrentLevel(appNumQueue) != kSupervisorLevel) {
        ds_SecwinMessage("AccessRestricted");
        return;
    }
    if (TrimmedRight(rightsName).empty())
        throw std::invalid_argument("The rights editor needs a rights name.");
    sql::Connection& conn = FENTU::Connection();
    std::string list(rightList);
    // An empty list means the stored one is used. A given list is saved before the window opens,
    // so it stays stored even if the editor is cancelled.
    if (list.empty())
        list = RightList(conn, rightsName);
    else
        SaveRightList(conn, rightsName, list);
    RightsEditor editor(conn, list, rightsName);
    editor.Run();
}

// For an unknown key the text shown is the key itself, under the general caption and with the
// information icon.
void ds_SecwinMessage(std::string_view key) {
    std::string_view caption = "Access Rights";
    std::string_view text = key;
    window::Icon icon = window::Icon::Information;
    for (const auto& m : kMessages)
        if (m.key == key) {
            caption = m.caption;
            text = m.text;
            icon = window::Icon::Exclamation;
        }
    // With no window open there is none to own the message, so the current prompter shows it.
    if (window::Window* top = window::TopWindow())
        top->Message(text, caption, icon, window::BUTTON_OK);
    else
        window::CurrentPrompter().Message(text, caption, icon, window::BUTTON_OK, 0);
}

}  // namespace rights
