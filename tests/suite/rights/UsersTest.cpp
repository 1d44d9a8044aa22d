// Users and passwords: sign-in answers, what is stored for a password, the refusals of bad input,
// and the demo users read from a settings file.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RightsFixture.h"
#include "platform/values/Strings.h"

namespace rights::testing {
namespace {

// Each test starts from a freshly opened scratch database, creates users through CreateUser or
// through a settings file, and then checks the outcome from two sides: by signing in or finding
// the user, and by reading SEC_Users directly. Tests on this class begin with ANA and BOSS already
// stored, while the settings tests further down begin with an empty table so that they can count
// exactly what a file creates. Refusals are tested together with the state they leave behind, so a
// call that throws must also leave the stored users unchanged.
class UsersTest : public RightsTest {
  protected:
    // The base SetUp has to run first, because it opens the connection and creates the tables that
    // CreateUser writes to. "ana" is given in lower case on purpose: later tests expect it stored
    // as "ANA", and with English as the language when none is passed.
    void SetUp() override {
        RightsTest::SetUp();
        CreateUser(Conn(), "ana", "s3cret pass", 1, "CLERKS");
        CreateUser(Conn(), "BOSS", "s3cret pass", 3, "SUPERVISORS", Language::Indonesian);
    }
    // Reads the column with plain SQL instead of the user functions, so callers pass the login in
    // its stored upper-case form.
    std::string HashOf(const std::string& login) {
        return sql::AsText(
            Conn().Scalar("SELECT PasswordHash FROM SEC_Users WHERE Login = ?", {login}));
    }
};

// The login is matched without regard to case or trailing blanks, but the password must match
// exactly: a changed capital or one extra trailing blank is refused. "ANA ANA" shows that a login
// is not cut at its first blank.
TEST_F(UsersTest, SignInAnswersTrueOnlyForTheRightLoginAndPassword) {
    const values::String<12> padded("ana");  // a login global, blank-padded to its width
    struct Case {
        std::string login, password;
        bool expected;
    } cases[] = {
        {"ANA", "s3cret pass", true},
        {"ana", "s3cret pass", true},
        {std::string(padded.View()), "s3cret pass", true},
        {"ANA", "S3cret pass", false},
        {"ANA", "s3cret pass ", false},
        {"ANA", "", false},
        {"NOBODY", "s3cret pass", false},
        {"", "s3cret pass", false},
        {"ANA ANA", "s3cret pass", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignIn(Conn(), c.login, c.password), c.expected)
            << "'" << c.login << "' / '" << c.password << "'";
}

TEST_F(UsersTest, OnlyASaltedSlowHashIsStored) {
    const std::string ana = HashOf("ANA"), boss = HashOf("BOSS");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(ana.rfind("$argon2id$", 0), 0u) << ana;
    EXPECT_EQ(ana.find("s3cret"), std::string::npos);
    EXPECT_NE(ana, boss);  // same password, different salt
    EXPECT_EQ(Conn()
                  .Execute("SELECT * FROM SEC_Users WHERE PasswordHash LIKE ?", {"%s3cret%"})
                  .rows.size(),
              0u);
}

TEST_F(UsersTest, ProductHashesUseTheInteractiveCost) {
    // The strength goes back to Minimum before the sign-in, so the check at the end runs under a
    // different setting from the one that made the hash. It still succeeds because an Argon2 hash
    // string carries its own memory and pass counts, here 65536 KiB and 2 passes.
    SetHashStrength(HashStrength::Interactive);
    CreateUser(Conn(), "REAL", "pw", 1, "");
    SetHashStrength(HashStrength::Minimum);
    const std::string hash = HashOf("REAL");
    EXPECT_NE(hash.find("m=65536,t=2"), std::string::npos) << hash;
    EXPECT_TRUE(SignIn(Conn(), "real", "pw"));  // verifies whatever the current setting
}

TEST_F(UsersTest, SetPasswordReplacesTheOldOne) {
    const std::string before = HashOf("ANA");
    // The mixed case and trailing blanks must still reach the row stored as "ANA".
    SetPassword(Conn(), "Ana  ", "new one");
    EXPECT_FALSE(SignIn(Conn(), "ANA", "s3cret pass"));
    EXPECT_TRUE(SignIn(Conn(), "ANA", "new one"));
    EXPECT_NE(HashOf("ANA"), before);
    EXPECT_THROW(SetPassword(Conn(), "NOBODY", "x"), std::invalid_argument);
    EXPECT_THROW(SetPassword(Conn(), "ANA", ""), std::invalid_argument);
    // Both refused calls above must leave the last good password working.
    EXPECT_TRUE(SignIn(Conn(), "ANA", "new one"));
}

TEST_F(UsersTest, AnInactiveUserCannotSignInAndHasNoLevel) {
    SetActive(Conn(), "boss", false);
    EXPECT_FALSE(SignIn(Conn(), "BOSS", "s3cret pass"));
    // Being the current user is not enough to have a level: while BOSS is inactive the answer is
    // 0. After reactivation it is 3 without another SetCurrentUser, so the level must follow the
    // stored state.
    SetCurrentUser("BOSS");
    EXPECT_EQ(ds_CurrentLevel(0), 0);
    SetActive(Conn(), "boss", true);
    EXPECT_TRUE(SignIn(Conn(), "BOSS", "s3cret pass"));
    EXPECT_EQ(ds_CurrentLevel(0), 3);
}

TEST_F(UsersTest, UsersAreKeptWithTheirLevelGroupAndLanguage) {
    const auto boss = FindUser(Conn(), "boss    ");
    // Stops the test here if there is no user, since the lines below dereference the result.
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->login, "BOSS");
    EXPECT_EQ(boss->level, 3);
    EXPECT_EQ(boss->group, "SUPERVISORS");
    EXPECT_EQ(boss->language, Language::Indonesian);
    EXPECT_EQ(FindUser(Conn(), "ana")->language, Language::English);
    EXPECT_FALSE(FindUser(Conn(), "NOBODY"));
    ASSERT_EQ(ActiveUsers(Conn()).size(), 2u);
    EXPECT_EQ(ActiveUsers(Conn())[0].login, "ANA");
}

// The cases sit just outside the limits: 13 characters for a login, 21 for a group, and levels 0
// and 4 around the accepted 1 to 3. Each must throw std::invalid_argument.
TEST_F(UsersTest, BadUsersAreRefusedAndNothingIsStored) {
    struct Case {
        std::string login, password;
        int level;
        std::string group;
    } cases[] = {
        {"", "pw", 1, ""},
        {"    ", "pw", 1, ""},
        {"THIRTEENCHARS", "pw", 1, ""},
        {"TAB\tUSER", "pw", 1, ""},
        {"ana", "pw", 1, ""},  // exists
        {"NEW", "", 1, ""},
        {"NEW", "pw", 0, ""},
        {"NEW", "pw", 4, ""},
        {"NEW", "pw", 1, std::string(21, 'G')},
    };
    for (const auto& c : cases)
        EXPECT_THROW(CreateUser(Conn(), c.login, c.password, c.level, c.group),
                     std::invalid_argument)
            << "'" << c.login << "' level " << c.level;
    // The two are the users from SetUp.
    EXPECT_EQ(Count("SEC_Users"), 2);
    EXPECT_TRUE(SignIn(Conn(), "ANA", "s3cret pass"));  // the duplicate left the user alone
}

class SettingsUsersTest : public RightsTest {
  protected:
    // The file goes first, then the database. For a test that never wrote a file path_ is empty,
    // and removing a path that does not exist just returns false.
    void TearDown() override {
        std::filesystem::remove(path_);
        RightsTest::TearDown();
    }
    // The process id keeps test programs running side by side apart. A second call in the same
    // test overwrites the file, and the temporary stream closes at the end of its statement, so
    // the text is on disk before the path is returned.
    std::filesystem::path Write(const std::string& text) {
        path_ = std::filesystem::temp_directory_path() /
                ("zk_rights_users_" + std::to_string(::getpid()) + ".ini");
        std::ofstream(path_) << text;
        return path_;
    }
    std::filesystem::path path_;
};

TEST_F(SettingsUsersTest, CreatesEachSectionsUserOnceAndLeavesExistingUsersAlone) {
    const auto path = Write(R"(; demo users
[boss]
Password=boss pw
Level=3
Group=SUPERVISORS
Rights=TItemConversion:all, fProduction:7

[Ana]
Password = ana pw
Level = 1
Group = CLERKS
Language = indonesian

[RETIRED]
Password=old
Level=2
Active=0
)");
    // The answer counts created users, including the inactive one.
    EXPECT_EQ(CreateUsersFromSettings(Conn(), path), 3);
    EXPECT_TRUE(SignIn(Conn(), "BOSS", "boss pw"));
    EXPECT_TRUE(SignIn(Conn(), "ana", "ana pw"));
    EXPECT_FALSE(SignIn(Conn(), "RETIRED", "old"));
    EXPECT_EQ(FindUser(Conn(), "BOSS")->level, 3);
    EXPECT_EQ(FindUser(Conn(), "ANA")->group, "CLERKS");
    EXPECT_EQ(FindUser(Conn(), "ANA")->language, Language::Indonesian);
    EXPECT_FALSE(FindUser(Conn(), "RETIRED")->active);
    // "all" becomes a mask with all 32 bits set, a number is stored as given, and a user without
    // an entry reads as 0.
    EXPECT_EQ(StoredMask(Conn(), "BOSS", "TItemConversion"), 0xFFFFFFFFu);
    EXPECT_EQ(StoredMask(Conn(), "BOSS", "fProduction"), 7u);
    EXPECT_EQ(StoredMask(Conn(), "ANA", "TItemConversion"), 0u);

    // The changed password shows that a second run over the same file skips existing logins
    // instead of resetting them.
    SetPassword(Conn(), "ANA", "changed");
    EXPECT_EQ(CreateUsersFromSettings(Conn(), path), 0);
    EXPECT_TRUE(SignIn(Conn(), "ANA", "changed"));
}

// A valid [GOOD] section comes before each bad one, so a count of 0 proves that the whole file is
// refused, not just the section at fault. The message must also name the section or key that
// caused the refusal.
TEST_F(SettingsUsersTest, ABadSectionCreatesNoUserAtAll) {
    struct Case {
        std::string second, mentions;
    } cases[] = {
        {"[BAD]\nPassword=x\nLevel=5\n", "[BAD]"},
        {"[BAD]\nLevel=1\n", "Password"},
        {"[BAD]\nPassword=x\nLevel=one\n", "Level"},
        {"[BAD]\nPassword=x\nLevel=1\nLanguage=Klingon\n", "Language"},
        {"[TOOLONGLOGIN1]\nPassword=x\nLevel=1\n", "TOOLONGLOGIN1"},
        {"[BAD]\nPassword=x\nLevel=1\nRights=TItemConversion\n", "Rights"},
        {"[BAD]\nPassword=x\nLevel=1\nRights=TItemConversion:some\n", "Rights"},
    };
    for (const auto& c : cases) {
        const auto path = Write("[GOOD]\nPassword=g\nLevel=1\n" + c.second);
        try {
            CreateUsersFromSettings(Conn(), path);
            // Reached only when nothing was thrown; the loop then goes on to the next case.
            ADD_FAILURE() << "accepted: " << c.second;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        EXPECT_EQ(Count("SEC_Users"), 0) << c.second;
    }
}

// A missing file gives std::runtime_error, while bad content gives std::invalid_argument. Neither
// type derives from the other, so callers can tell them apart.
TEST_F(SettingsUsersTest, AMissingFileIsAnError) {
    EXPECT_THROW(CreateUsersFromSettings(Conn(), "/nonexistent/zk_users.ini"), std::runtime_error);
}

}  // namespace
}  // namespace rights::testing
