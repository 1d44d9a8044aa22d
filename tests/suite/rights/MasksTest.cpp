// Masks per user and rights name as the windows read them (ds_Allowed, ds_CurrentLevel), the
// grant and revoke operations, right-name lists, and where the tables are (ds_SetPath).
#include "RightsFixture.h"

namespace rights::testing {
namespace {

// Positions 1 to 18 with 6 and 11 empty, as a document browse declares them.
const std::string kBrowseList =
    "Access|Insert|Change|Delete|View||Print|Reprint|Void|Approve||Renumber|Export|Import|Filter|"
    "Sort|Restrict ChangeNo|Post||||||||||||||";

// Both users start without masks, so what a test reads back is what it granted itself. Their
// levels, 1 and 3, show that level and mask are independent.
class MasksTest : public RightsTest {
  protected:
    void SetUp() override {
        RightsTest::SetUp();
        CreateUser(Conn(), "ANA", "pw", 1, "CLERKS");
        CreateUser(Conn(), "BOSS", "pw", 3, "SUPERVISORS");
    }
};

TEST(RightNames, ListsHaveThirtyTwoPositions) {
    // Thirteen names take 12 bars and another 19 follow. That makes 31 bars, which is what 32
    // positions need.
    const std::string component =
        "Access|Price|ChangeQT|ExtraField|UnitID|Insert Lot|Change Lot|Delete Lot|Description|"
        "Insert Remarks|Change Remarks|Delete Remarks|Additional Remarks|||||||||||||||||||";
    const RightNames names = SplitRightList(component);
    EXPECT_EQ(names[0], "Access");
    EXPECT_EQ(names[12], "Additional Remarks");
    EXPECT_EQ(names[13], "");
    EXPECT_EQ(names[31], "");
    // The round trip gives back the same text because the list already has its 32 positions; a
    // shorter one would come back padded.
    EXPECT_EQ(JoinRightList(names), component);

    // Indexes count from 0, so index 5 is the empty position 6 and index 6 is position 7.
    const RightNames browse = SplitRightList(kBrowseList);
    EXPECT_EQ(browse[5], "");
    EXPECT_EQ(browse[6], "Print");
    // Bit(n) is 1 shifted left by n - 1, so position 7 gives 64. Position 32 takes the top bit,
    // which is why masks have to be unsigned.
    EXPECT_EQ(Bit(7), 64u);
    EXPECT_EQ(Bit(32), 0x80000000u);

    // Blanks around a name are dropped.
    EXPECT_EQ(SplitRightList(" Access | Print")[1], "Print");  // short lists are padded
    EXPECT_EQ(SplitRightList("")[0], "");
    // A list that is too long is refused rather than cut, as cutting would silently lose a
    // position.
    EXPECT_THROW(SplitRightList(std::string(32, '|')), std::invalid_argument);  // 33 positions
    EXPECT_NO_THROW(SplitRightList(std::string(31, '|')));
}

TEST_F(MasksTest, AllowedIsTheCurrentUsersMaskForTheRightsName) {
    // Granted to "ana" and read back as ANA: logins are matched without letter case.
    Grant(Conn(), "ana", "TItemConversion", Bit(1) | Bit(7));  // Access and Print, not position 6
    Grant(Conn(), "BOSS", "TItemConversion", Bit(2));
    EXPECT_EQ(ds_Allowed("TItemConversion", 0, 0), 0u) << "no user is signed in";

    SetCurrentUser("ana         ");  // as the padded login global holds it
    EXPECT_EQ(CurrentUser(), "ANA");
    // 65 is 1 + 64, the bits of positions 1 and 7.
    EXPECT_EQ(ds_Allowed("TItemConversion", 7, 0), 65u);
    // Trailing blanks in the rights name are ignored, just as they are in the login.
    EXPECT_EQ(ds_Allowed("TItemConversion   ", 7, 0), 65u);
    EXPECT_EQ(ds_Allowed("TCostSimulation", 7, 0), 0u);
    EXPECT_EQ(ds_CurrentLevel(7), 1);

    SetCurrentUser("BOSS");
    EXPECT_EQ(ds_Allowed("TItemConversion", 7, 0), 2u);
    EXPECT_EQ(ds_CurrentLevel(7), 3);
    EXPECT_EQ(ds_Allowed("TCostSimulation", 7, 0), 0u) << "a supervisor gets only what is granted";

    SetCurrentUser("NOBODY");
    EXPECT_EQ(ds_Allowed("TItemConversion", 7, 0), 0u);
    // Level 0 stands for an unknown user, below the 1 and 3 of the users created here.
    EXPECT_EQ(ds_CurrentLevel(7), 0);
}

// What a window reads when it takes its rights: the mask and the level of one statement agree
// with ds_Allowed and ds_CurrentLevel, whoever is signed in.
TEST_F(MasksTest, AccessIsTheMaskAndTheLevelTogether) {
    Grant(Conn(), "ANA", "TItemConversion", Bit(1) | Bit(7));
    Grant(Conn(), "BOSS", "TCostSimulation", Bit(3));
    // GONE has a supervisor's level and a grant, so the zeros expected for both can come from
    // nothing but being inactive.
    CreateUser(Conn(), "GONE", "pw", 3, "SUPERVISORS");
    Grant(Conn(), "GONE", "TItemConversion", Bit(1));
    SetActive(Conn(), "GONE", false);
    struct Case {
        const char* user;
        const char* rightsName;
        std::uint32_t mask;
        int level;
    };
    // Mask 0 with a level means a known user without a grant, while 0 for both means no active
    // user. A query that started from the rights rows would lose the level in the first case.
    for (const Case& c :
         {Case{"", "TItemConversion", 0, 0}, Case{"ana  ", "TItemConversion  ", 65, 1},
          Case{"ANA", "TCostSimulation", 0, 1},  // no row: no rights, a level
          Case{"BOSS", "TItemConversion", 0, 3}, Case{"BOSS", "TCostSimulation", 4, 3},
          Case{"GONE", "TItemConversion", 0, 0},  // inactive
          Case{"NOBODY", "TItemConversion", 0, 0}}) {
        SetCurrentUser(c.user);
        const Access a = CurrentAccess(c.rightsName);
        EXPECT_EQ(a.mask, c.mask) << c.user << " " << c.rightsName;
        EXPECT_EQ(a.level, c.level) << c.user;
        // The combined read is held against the two single ones so that they cannot drift apart.
        EXPECT_EQ(a.mask, ds_Allowed(c.rightsName, 0, 0)) << c.user;
        EXPECT_EQ(a.level, ds_CurrentLevel(0)) << c.user;
    }
}

TEST_F(MasksTest, TwoWindowsSharingARightsNameShareTheirRights) {
    // TCountResult and TCountResult_Lot both ask for "TCountResult".
    Grant(Conn(), "ANA", "TCountResult", Bit(1) | Bit(3));
    SetCurrentUser("ANA");
    // Positions 1 and 3 give 1 + 4 = 5.
    const std::uint32_t fromBrowse = ds_Allowed("TCountResult", 0, 0);
    const std::uint32_t fromLotBrowse = ds_Allowed("TCountResult", 0, 0);
    EXPECT_EQ(fromBrowse, 5u);
    EXPECT_EQ(fromLotBrowse, fromBrowse);
    EXPECT_EQ(ds_Allowed("TCountResult_Lot", 0, 0), 0u) << "names are not prefixes of each other";
    EXPECT_EQ(ds_Allowed("tcountresult", 0, 0), 5u)
        << "rights names compare without letter case, as the database's texts do";
}

TEST_F(MasksTest, GrantAddsRevokeClearsSetMaskReplaces) {
    Grant(Conn(), "ANA", "TStockTake", Bit(1) | Bit(2));
    // Adds to the stored mask: 0x03 with 0x80 becomes 0x83.
    Grant(Conn(), "ANA", "TStockTake", Bit(8));
    EXPECT_EQ(StoredMask(Conn(), "ANA", "TStockTake"), 0x83u);
    // Position 3 was not granted and must stay clear. Toggling the bits instead of clearing them
    // would turn 0x83 into 0x85, not 0x81.
    Revoke(Conn(), "ANA", "TStockTake", Bit(2) | Bit(3));
    EXPECT_EQ(StoredMask(Conn(), "ANA", "TStockTake"), 0x81u);
    SetMask(Conn(), "ana", "TStockTake", 0xFFFFFFFFu);  // bit 31 survives the column
    SetCurrentUser("ANA");
    EXPECT_EQ(ds_Allowed("TStockTake", 0, 0), 0xFFFFFFFFu);
    SetMask(Conn(), "ANA", "TStockTake", 0);
    EXPECT_EQ(ds_Allowed("TStockTake", 0, 0), 0u);
    // Readers get 0 for a missing row too, so removing it changes nothing for them.
    EXPECT_EQ(Count("SEC_Rights"), 0) << "a mask of 0 keeps no row";
}

TEST_F(MasksTest, GrantsNeedAKnownUserAndARightsName) {
    // An unknown login, a blank rights name and an empty login are each refused before anything is
    // written, as the count of 0 confirms.
    EXPECT_THROW(Grant(Conn(), "NOBODY", "TStockTake", 1), std::invalid_argument);
    EXPECT_THROW(Grant(Conn(), "ANA", "   ", 1), std::invalid_argument);
    EXPECT_THROW(SetMask(Conn(), "", "TStockTake", 1), std::invalid_argument);
    EXPECT_EQ(Count("SEC_Rights"), 0);
}

TEST_F(MasksTest, AnInactiveUserHasNoRights) {
    Grant(Conn(), "ANA", "TStockTake", 1);
    SetActive(Conn(), "ANA", false);
    SetCurrentUser("ANA");
    // ds_Allowed takes the user's state into account, while StoredMask below reads the row as it
    // is. Deactivating a user therefore needs no change to the grants.
    EXPECT_EQ(ds_Allowed("TStockTake", 0, 0), 0u);
    EXPECT_EQ(StoredMask(Conn(), "ANA", "TStockTake"), 1u) << "kept for when the user returns";
}

TEST_F(MasksTest, RightListsAreStoredWithThirtyTwoPositions) {
    EXPECT_EQ(RightList(Conn(), "TItemConversion"), "");
    SaveRightList(Conn(), "TItemConversion", "Access|Insert");
    // The two names bring one bar, and 30 more make the 31 of a full list.
    EXPECT_EQ(RightList(Conn(), "TItemConversion"), "Access|Insert" + std::string(30, '|'));
    SaveRightList(Conn(), "TItemConversion", kBrowseList);
    EXPECT_EQ(RightList(Conn(), "TItemConversion"), kBrowseList);
    // 40 bars would be 41 positions. The check comes before the write, so the earlier list is
    // still there afterwards.
    EXPECT_THROW(SaveRightList(Conn(), "TItemConversion", std::string(40, '|')),
                 std::invalid_argument);
    EXPECT_EQ(RightList(Conn(), "TItemConversion"), kBrowseList);
}

TEST_F(MasksTest, SetPathNamesTheTablesAndRefusesOtherPlaces) {
    ds_SetPath("", "", "SEC", 1, 1, 0);
    EXPECT_EQ(TablePrefix(), "SEC");

    // Another prefix means another set of tables in the same database, so they have to be created
    // before use.
    ds_SetPath("", "", "ZK2", 1, 1, 0);
    CreateSchema(Conn());
    CreateSchema(Conn());  // again: nothing changes
    CreateUser(Conn(), "CARL", "pw", 2, "");
    EXPECT_EQ(Count("ZK2_Users"), 1);
    EXPECT_FALSE(FindUser(Conn(), "ANA")) << "the SEC tables are not read under ZK2";

    // The prefix becomes part of table names such as ZK2_Users, so it has to be a plain
    // identifier. Refused are an empty one, a leading digit, a semicolon, a blank, a quote and a
    // name of 21 letters.
    for (auto bad : {"", "1SEC", "SEC;DROP", "SEC X", "SEC_\"", "ABCDEFGHIJKLMNOPQRSTU"})
        EXPECT_THROW(ds_SetPath("", "", bad, 1, 1, 0), std::invalid_argument) << bad;
    // A value in the first or second argument is refused even with a valid prefix. As both calls
    // pass SEC, finding ZK2 still in force shows that the prefix is not taken over before the
    // other arguments are checked.
    EXPECT_THROW(ds_SetPath("C:\\DATA", "", "SEC", 1, 1, 0), std::invalid_argument);
    EXPECT_THROW(ds_SetPath("", "DBA", "SEC", 1, 1, 0), std::invalid_argument);
    EXPECT_EQ(TablePrefix(), "ZK2") << "a refused path changes nothing";

    // Closing returns to the prefix SEC and leaves the rows alone: ANA is found again.
    ds_CloseTables();
    EXPECT_EQ(TablePrefix(), "SEC");
    EXPECT_TRUE(FindUser(Conn(), "ANA"));
}

TEST_F(MasksTest, DefaultFontKeepsWhatIsSetUntilTheTablesClose) {
    ds_SetDefaultFont("Ms Sans Serif", 8, 400, 0, 0, 0, 0, 0);
    EXPECT_EQ(DefaultFont().face, "Ms Sans Serif");
    ds_SetDefaultFont("Tahoma", 10, 700, 0, 0, 0, 0, 0);
    EXPECT_EQ(DefaultFont().face, "Tahoma");
    EXPECT_EQ(DefaultFont().size, 10);
    EXPECT_EQ(DefaultFont().weight, 700);
    // An empty face or a zero means "leave as it is", so a caller can change one value without
    // knowing the others.
    ds_SetDefaultFont("", 0, 0, 0, 0, 0, 0, 0);  // zeros keep the current values
    EXPECT_EQ(DefaultFont().face, "Tahoma");
    EXPECT_EQ(DefaultFont().size, 10);
    // The font is shared state that lasts beyond a single window; closing the tables puts back the
    // default face and size.
    ds_CloseTables();
    EXPECT_EQ(DefaultFont().face, "Ms Sans Serif");
    EXPECT_EQ(DefaultFont().size, 8);
}

}  // namespace
}  // namespace rights::testing
