// The rights editor's window code: choosing a user shows that user's positions, a check box sets
// or clears its bit, OK stores what changed. Bits of empty positions are kept as they are.
#include "suite/rights/RightsEditor.h"

#include "platform/values/Text.h"
#include "platform/window/Events.h"

namespace rights {
namespace {

std::string_view TrimmedRight(std::string_view s) { return values::ClipRight(s); }

// A right's name is shown as a check box text, where '&' would mark a hot key.
std::string CheckText(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

}  // namespace

RightsEditor::RightsEditor(sql::Connection& conn, std::string_view rightList,
                           std::string_view rightsName)
    : conn_(conn),
      rightsName_(TrimmedRight(rightsName)),
      names_(SplitRightList(rightList)),
      w_("Access Rights: " + rightsName_, "RightsEditor") {
    using namespace window;
    const Font font = DefaultFont();
    w_.SetProp(prop::FontName, font.face);
    w_.SetProp(prop::FontSize, font.size);
    w_.SetProp(prop::FontStyle, font.weight);

    Control& list = w_.Add(Kind::List, USERS, "?USERS");
    list.SetFormat("60L(2)|M~Login~@s12@24L(2)|M~Level~@s1@80L(2)|M~Group~@s20@");
    users_ = ActiveUsers(conn_);
    for (const User& u : users_) {
        list.AddRow(ListRow{{u.login, std::to_string(u.level), u.group}, {}});
        stored_.push_back(StoredMask(conn_, u.login, rightsName_));
    }
    edited_ = stored_;

    for (int n = 1; n <= kPositions; ++n) {
        const std::string& name = names_[static_cast<std::size_t>(n - 1)];
        Control& check = w_.Add(Kind::Check, RIGHT1 + n - 1, "?RIGHT" + std::to_string(n));
        check.SetText(CheckText(name)).Bind(checks_[static_cast<std::size_t>(n - 1)]);
    }
    w_.Add(Kind::Button, OK, "?OK").SetText("&OK").SetProp(prop::Default, 1);
    w_.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");

    if (!users_.empty()) list.SetCurrentRow(1);
    ShowUser(list.CurrentRow());
}

void RightsEditor::ShowUser(int row) {
    row_ = row;
    const std::uint32_t mask = row ? edited_[static_cast<std::size_t>(row - 1)] : 0;
    for (int n = 1; n <= kPositions; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        checks_[i] = (mask & Bit(n)) != 0;
        // An empty position has no right to grant; its bit stays as stored.
        w_.Ctl(RIGHT1 + n - 1).Disable(row == 0 || names_[i].empty());
    }
    w_.Redisplay();
}

void RightsEditor::TakeCheck(int position) {
    if (row_ == 0) return;
    std::uint32_t& mask = edited_[static_cast<std::size_t>(row_ - 1)];
    if (checks_[static_cast<std::size_t>(position - 1)])
        mask |= Bit(position);
    else
        mask &= ~Bit(position);
}

bool RightsEditor::Save() {
    // Only the bits the supervisor changed are written, so a change made elsewhere to the other
    // bits while the editor was open is kept.
    try {
        sql::InTransaction(conn_, [&] {
            for (std::size_t i = 0; i < users_.size(); ++i) {
                const std::uint32_t granted = edited_[i] & ~stored_[i];
                const std::uint32_t revoked = stored_[i] & ~edited_[i];
                if (granted) Grant(conn_, users_[i].login, rightsName_, granted);
                if (revoked) Revoke(conn_, users_[i].login, rightsName_, revoked);
            }
        });
    } catch (const std::exception& e) {
        w_.Message(e.what(), "File Error", window::Icon::Error);
        return false;
    }
    return true;
}

bool RightsEditor::Run() {
    using namespace window;
    w_.Open();
    for (Event e = w_.Accept(); e.number != ev::None; e = w_.Accept()) {
        if (e.number == ev::NewSelection && e.control == USERS) {
            ShowUser(w_.Ctl(USERS).CurrentRow());
        } else if (e.number == ev::Accepted) {
            if (e.control >= RIGHT1 && e.control <= RIGHT32) {
                TakeCheck(e.control - RIGHT1 + 1);
            } else if (e.control == OK) {
                if (Save()) {
                    saved_ = true;
                    w_.Close();
                }
            } else if (e.control == CANCEL) {
                w_.Close();
            }
        }
    }
    return saved_;
}

}  // namespace rights
