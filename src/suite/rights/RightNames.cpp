// The texts the rights library compares and shows: normalised logins and the 32 positions of a
// right-name list. Storage and windows are elsewhere.
#include <cctype>
#include <stdexcept>

#include "suite/rights/Rights.h"

namespace rights {
namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

// Drops only trailing spaces; leading blanks and tabs stay part of the login, so " anna " becomes
// " ANNA".
std::string NormalLogin(std::string_view login) {
    while (!login.empty() && login.back() == ' ') login.remove_suffix(1);
    std::string out(login);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

RightNames SplitRightList(std::string_view rightList) {
    RightNames names;
    const std::string_view whole = rightList;
    std::size_t position = 0;
    for (;;) {
        const std::size_t bar = rightList.find('|');
        // Tested before the write, so a 33rd part never reaches the array. A bar after the 32nd
        // name already starts such a part, even an empty one.
        if (position == kPositions)
            throw std::invalid_argument("The right-name list \"" + std::string(whole) +
                                        "\" has more than 32 positions");
        // Without a further bar, substr takes the whole rest. An empty list thus yields one empty
        // name.
        names[position++] = std::string(Trimmed(rightList.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        rightList.remove_prefix(bar + 1);
    }
    return names;
}

std::string JoinRightList(const RightNames& names) {
    std::string out;
    for (int i = 0; i < kPositions; ++i) {
        // Empty names still get their bar, so each name keeps its position when the list is split
        // again.
        if (i) out += '|';
        out += names[static_cast<std::size_t>(i)];
    }
    return out;
}

}  // namespace rights
