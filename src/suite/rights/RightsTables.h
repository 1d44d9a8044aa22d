// Inside the rights library: the names of its tables under the current prefix, the prefix
// itself, and the password hashing that the user functions share. Not for callers outside.
#pragma once

#include <string>
#include <string_view>

namespace rights::detail {

struct TableNames {
    std::string users;   // <P>_Users
    std::string rights;  // <P>_Rights
    std::string lists;   // <P>_RightLists
};
TableNames Tables();

// Throws std::invalid_argument for a prefix that cannot start a table name.
void SetPrefix(std::string_view prefix);

// crypto_pwhash_str at the current strength; throws std::runtime_error when it cannot.
std::string HashPassword(std::string_view password);
// Constant-time check of a password against a stored hash; false for a malformed hash.
bool VerifyPassword(std::string_view hash, std::string_view password);
// A hash of no one's password, for sign-ins of unknown logins to verify against.
const std::string& StandInHash();

}  // namespace rights::detail
