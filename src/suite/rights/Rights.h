// The access-rights library: users with salted slow password hashes, per user and rights name a
// 32-bit mask of granted positions, and the seven ds_ calls the windows make. The editor window is
// RightsEditor.h's; how the host signs a user in (prompts, globals) is the host's.
//
// Storage. The tables live in the suite's database (the calling thread's FENTU connection for the
// ds_ calls; the functions below take the connection explicitly) under the name prefix that
// ds_SetPath gives ("SEC" unless set): <P>_Users (Login, PasswordHash, Level, UserGroup, Language,
// Active), <P>_Rights (Login, RightsName, Mask) and <P>_RightLists (RightsName, RightList: the last
// 32-position right-name list a window handed in, so the editor can name the positions).
//
// Names. Logins are kept upper-case; every login given is upper-cased and loses its trailing
// blanks first, so a padded lower-case STRING login finds its user. Rights names lose trailing
// blanks and otherwise compare exactly. Position n of a right-name list is bit n-1 of the mask.
//
// The ds_ calls live in namespace `rights` under their own names (rights::ds_Allowed, ...).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Connection.h"

namespace rights {

inline constexpr int kPositions = 32;
inline constexpr int kSupervisorLevel = 3;
inline constexpr std::size_t kMaxLogin = 12;  // GLO.CURRENTLOGIN's width
inline constexpr std::size_t kMaxGroup = 20;  // GLO.CURRENTUSERGROUP's capacity
inline constexpr std::size_t kMaxRightsName = 40;

enum class Language { English, Indonesian };

// The bit of position n (1..32).
constexpr std::uint32_t Bit(int position) { return std::uint32_t{1} << (position - 1); }

// The 32 names of a "|"-separated right-name list, blanks around each name dropped; missing
// positions are empty. Throws std::invalid_argument for more than 32 positions.
using RightNames = std::array<std::string, kPositions>;
RightNames SplitRightList(std::string_view rightList);
std::string JoinRightList(const RightNames& names);  // always 32 positions, 31 separators

// Upper-cased, trailing blanks dropped; what every lookup compares.
std::string NormalLogin(std::string_view login);

// ---- Storage ---------------------------------------------------------------------------------

// Creates the rights tables under the current prefix when they are missing; running it again
// changes nothing and writes nothing (so it does not wait for another user's save).
void CreateSchema(sql::Connection& conn);
// The rights tables exist under the current prefix. Reads only.
bool HasSchema(sql::Connection& conn);

struct User {
    std::string login;
    int level = 1;
    std::string group;
    Language language = Language::English;
    bool active = true;
};

// Bad input (empty or too long login, level outside 1..3, empty password, a login that exists)
// throws std::invalid_argument with the user's message and stores nothing. The clear password is
// hashed (crypto_pwhash_str) and never stored, logged or kept.
void CreateUser(sql::Connection& conn, std::string_view login, std::string_view password, int level,
                std::string_view group, Language language = Language::English);
void SetPassword(sql::Connection& conn, std::string_view login, std::string_view password);
void SetActive(sql::Connection& conn, std::string_view login, bool active);
std::optional<User> FindUser(sql::Connection& conn, std::string_view login);
std::vector<User> ActiveUsers(sql::Connection& conn);  // by login

// True only for an active user whose password matches. An unknown login is checked against a
// stand-in hash, so it costs as much as a wrong password and gives the same answer. It does not
// make the user current: the caller does that with SetCurrentUser.
bool SignIn(sql::Connection& conn, std::string_view login, std::string_view password);

// Masks. Grant adds bits, Revoke clears them, SetMask replaces the mask; each throws
// std::invalid_argument for an unknown login or an empty rights name.
void Grant(sql::Connection& conn, std::string_view login, std::string_view rightsName,
           std::uint32_t mask);
void Revoke(sql::Connection& conn, std::string_view login, std::string_view rightsName,
            std::uint32_t mask);
void SetMask(sql::Connection& conn, std::string_view login, std::string_view rightsName,
             std::uint32_t mask);
// The stored mask, whether or not the user is active (0 without a row).
std::uint32_t StoredMask(sql::Connection& conn, std::string_view login,
                         std::string_view rightsName);

// The last right-name list handed in for a rights name; empty when none was.
std::string RightList(sql::Connection& conn, std::string_view rightsName);
void SaveRightList(sql::Connection& conn, std::string_view rightsName, std::string_view rightList);

// Demo users from a settings file: one section per login with Password=, Level= (1..3),
// Group=, and optionally Language= (English or Indonesian), Active= (1 or 0) and Rights=
// (granted masks: "Name:mask, ..." with a whole number or "all"). Users that exist
// are left as they are. All or nothing: a missing file or a bad entry throws, naming the section,
// and creates no user. Answers how many users it created.
int CreateUsersFromSettings(sql::Connection& conn, const std::filesystem::path& iniPath);

// ---- Process-wide state ----------------------------------------------------------------------

// The signed-in user of this process ("" for none); stored normalised.
void SetCurrentUser(std::string_view login);
std::string CurrentUser();

// Cost of new password hashes. Interactive is the product's; Minimum keeps tests fast and must
// not be used for real users. Existing hashes verify whatever the setting.
enum class HashStrength { Interactive, Minimum };
void SetHashStrength(HashStrength strength);

// The table prefix in use ("SEC" unless ds_SetPath set another).
std::string TablePrefix();

struct Font {
    std::string face = "Ms Sans Serif";
    int size = 8;
    int weight = 400;
};
Font DefaultFont();  // the editor window's font

// ---- The calls of the suite's windows and libraries ------------------------------------------

// Points the library at its tables. `location` and `owner` name where the tables are: "" for both
// is the suite's own database, the only place this library keeps them, so anything else is
// refused (std::invalid_argument). `prefix` starts every table name ("SEC": SEC_Users, ...): a
// letter, then up to 19 letters, digits or '_'. The three numbers are accepted for the callers
// that pass them and change nothing.
void ds_SetPath(std::string_view location, std::string_view owner, std::string_view prefix,
                int option1, int option2, int option3);
// The font of the editor window; an empty face or a size or weight of 0 keeps the current one.
// The five further numbers are accepted and change nothing.
void ds_SetDefaultFont(std::string_view face, int size, int weight, int n4, int n5, int n6, int n7,
                       int n8);
// Forgets the path and the font (back to "SEC" and the default font). The tables belong to the
// threads' connections, which stay open; nothing else is held.
void ds_CloseTables();

// The current user's mask for the rights name: 0 without a signed-in user, for an inactive or
// unknown user, and without a row. A supervisor gets only what was granted: windows test the
// level themselves. `appNumQueue` identifies the application; one rights set serves the suite,
// so it does not select anything. The last number is accepted and changes nothing.
std::uint32_t ds_Allowed(std::string_view rightsName, std::int32_t appNumQueue, int n);
// The rights editor for `rightsName`, its positions named by `rightList` (32 positions; an empty
// list uses the one stored last). Only a supervisor may change rights: anyone else gets the
// "AccessRestricted" message instead. Runs until the editor closes.
void ds_SetAccess(std::string_view rightList, std::string_view rightsName,
                  std::int32_t appNumQueue);
// The current user's level (3 is the supervisor); 0 without a signed-in, active user.
int ds_CurrentLevel(std::int32_t appNumQueue);
// ds_Allowed and ds_CurrentLevel together, read in one statement: what a window reads each time
// it takes its rights.
struct Access {
    std::uint32_t mask = 0;
    int level = 0;
};
Access CurrentAccess(std::string_view rightsName);
// Shows the library's message for `key` ("AccessRestricted") over the top window; an unknown key
// shows the key itself.
void ds_SecwinMessage(std::string_view key);

}  // namespace rights
