// The rights editor window that ds_SetAccess opens for one rights name: the active users, and for
// the chosen user the 32 positions as check boxes named by the window's right-name list. Who may
// open it is ds_SetAccess's decision; the masks are stored through RightsStore.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"
#include "platform/window/Window.h"
#include "suite/rights/Rights.h"

namespace rights {

class RightsEditor {
  public:
    // Use names in scripts: USERS (the list: Login|Level|Group), RIGHT1 .. RIGHT32, OK, CANCEL.
    enum Controls : int {
        USERS = 1,
        RIGHT1 = 10,  // position n is RIGHT1 + n - 1
        RIGHT32 = RIGHT1 + kPositions - 1,
        OK = 50,
        CANCEL,
    };

    // Reads the users and their masks; the first user is chosen. Throws std::invalid_argument for
    // a list of more than 32 positions.
    RightsEditor(sql::Connection& conn, std::string_view rightList, std::string_view rightsName);

    // Runs the window until it closes. OK stores the changed masks in one transaction and closes;
    // Cancel or closing the window stores nothing. True when OK stored.
    bool Run();

    window::Window& Win() { return w_; }

  private:
    void ShowUser(int row);
    void TakeCheck(int position);
    bool Save();

    sql::Connection& conn_;
    std::string rightsName_;
    RightNames names_;
    window::Window w_;
    std::vector<User> users_;
    std::vector<std::uint32_t> stored_;  // per user row, as read at open
    std::vector<std::uint32_t> edited_;  // per user row, as the check boxes set it
    std::array<bool, kPositions> checks_{};
    int row_ = 0;  // the user shown; 0: none
    bool saved_ = false;
};

}  // namespace rights
