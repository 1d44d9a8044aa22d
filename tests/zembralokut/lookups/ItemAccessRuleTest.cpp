// The item-access rule and the supplier/customer column rule without windows: the rule's
// condition run in a plain SELECT over items and their G/L groups for each switch value and
// login, and the column widths for each configuration value and pair of transaction codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/values/Strings.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/BrowseQuery.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "zembralokut/lookups/ItemLookups.h"
#include "zembralokut/lookups/UserLimitedItemClause.h"

namespace ZEMBRALOKUT {
namespace {

// Items of groups tied to E1 (GL1), E2 (GL2), no entity (GL3), a missing group (GL9) and none.
class ItemAccessRule : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.Insert("INGLGROUP", {{"ID", "GL1"}})
            .Insert("INGLGROUP", {{"ID", "GL2"}})
            .Insert("INGLGROUP", {{"ID", "GL3"}})
            .Insert("INGLGROUPDTL", {{"ID", "GL1"}, {"EntityID", "E1"}})
            .Insert("INGLGROUPDTL", {{"ID", "GL2"}, {"EntityID", "E2"}})
            .Insert("LOGINENTITIES", {{"LoginID", "USER1"}, {"EntityID", "E1"}})
            .Insert("LOGINENTITIES", {{"LoginID", "O'NEIL"}, {"EntityID", "E2"}})
            .Insert("LOGINENTITIES", {{"LoginID", "BOTH"}, {"EntityID", "E1"}})
            .Insert("LOGINENTITIES", {{"LoginID", "BOTH"}, {"EntityID", "E2"}})
            .Item("A1", {{"GL_GroupID", "GL1"}})
            .Item("B2", {{"GL_GroupID", "GL2"}})
            .Item("C3", {{"GL_GroupID", "GL3"}})
            .Item("D9", {{"GL_GroupID", "GL9"}})
            .Item("E-", {{"GL_GroupID", ""}})
            .Item("O'NEIL", {{"GL_GroupID", "GL2"}});
    }

    // The items the condition admits, as an item lookup's list would join them.
    std::string Admitted(const FENTU::BrowseCondition& c) {
        EXPECT_EQ(FENTU::CountParams(c.text), c.params.size()) << c.text;
        const sql::Result r = conn->Execute(
            "SELECT INI26.ItemID FROM DBA.INItem INI26 LEFT JOIN DBA.INGLGroup ING "
            "ON ING.ID = INI26.GL_GroupID WHERE " +
                c.text + " ORDER BY INI26.ItemID",
            c.params);
        std::string out;
        for (const sql::Row& row : r.rows) out += (out.empty() ? "" : " ") + sql::AsText(row[0]);
        return out;
    }

    database::Fixture fx;
    sql::Connection* conn = &fx.Conn();
};

TEST_F(ItemAccessRule, ZeroAdmitsEveryItemOneOnlyTheLoginsEntitiesAnyOtherValueNothing) {
    // GLO:CURRENTLOGIN is a blank-padded STRING(12); its trailing blanks never reach the
    // comparison.
    const values::String<12> user1("USER1");
    ASSERT_EQ(user1.View().size(), 12u);
    struct Case {
        const char* config;
        std::string login;
        const char* admitted;
    };
    for (const Case& c : std::vector<Case>{
             {"0", std::string(user1.View()), "A1 B2 C3 D9 E- O'NEIL"},
             {" 0 ", "NOBODY", "A1 B2 C3 D9 E- O'NEIL"},
             {"1", std::string(user1.View()), "A1"},
             {"1", "USER1", "A1"},
             {"1.00", "USER1", "A1"},  // compared as a number
             {"1", "BOTH", "A1 B2 O'NEIL"},
             {"1", "NOBODY", ""},
             {"1", "", ""},
             {"1", "user1", "A1"},  // the same login: letter case does not count
             {"2", "USER1", ""},
             {"-1", "USER1", ""},
             {"0.5", "USER1", ""},
             {"x", "USER1", ""},
             {"", "USER1", ""},
             {"1x", "USER1", ""},
         }) {
        EXPECT_EQ(Admitted(UserLimitedItemClause(c.config, c.login)), c.admitted)
            << "EOP_Item_UserLimited \"" << c.config << "\", login \"" << c.login << "\"";
    }
}

TEST_F(ItemAccessRule, ALoginWithAQuoteMatchesItsOwnRowsAndIsNeverPartOfTheText) {
    const FENTU::BrowseCondition c = UserLimitedItemClause("1", "O'NEIL   ");
    EXPECT_EQ(c.text.find("NEIL"), std::string::npos) << c.text;
    EXPECT_EQ(Admitted(c), "B2 O'NEIL");
    // A quote that would end a pasted literal early admits nothing more.
    EXPECT_EQ(Admitted(UserLimitedItemClause("1", "O' OR '1'='1")), "");
}

TEST_F(ItemAccessRule, TheLookupsFormReadsTheSwitchAndTheLoginWhenCalled) {
    FENTU::UseConnection(fx.Release());
    conn = &FENTU::Connection();
    const values::String<12> saved = FENTU::GLO.CURRENTLOGIN;
    FENTU::GLO.CURRENTLOGIN = values::String<12>("USER1");
    EXPECT_EQ(Admitted(UserLimitedItemClause()), "A1 B2 C3 D9 E- O'NEIL") << "default 0";
    conn->Execute(
        "INSERT INTO DBA.ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) "
        "VALUES ('G', 'G', 'EOP_Item_UserLimited', '1')");
    const FENTU::BrowseCondition taken = UserLimitedItemClause();
    EXPECT_EQ(Admitted(taken), "A1");
    // Taken once: a later change of the login or the switch does not move a built condition.
    FENTU::GLO.CURRENTLOGIN = values::String<12>("BOTH");
    conn->Execute("UPDATE DBA.ZQConfig SET ConfigValue = '0'");
    EXPECT_EQ(Admitted(taken), "A1");
    FENTU::GLO.CURRENTLOGIN = saved;
    FENTU::CloseConnection();
}

TEST(ItemAccessRuleValue, ReadsTheConfigurationTextAsTheDatabaseComparesIt) {
    struct Case {
        const char* text;
        std::optional<sql::Value> value;
    };
    for (const Case& c : std::vector<Case>{
             {"0", sql::Value(std::int64_t{0})},
             {"1", sql::Value(std::int64_t{1})},
             {" 1 ", sql::Value(std::int64_t{1})},
             {"+1", sql::Value(std::int64_t{1})},
             {"01", sql::Value(std::int64_t{1})},
             {"1.0", sql::Value(std::int64_t{1})},
             {"-0", sql::Value(std::int64_t{0})},
             {"2", sql::Value(std::int64_t{2})},
             {"1.5", sql::Value(1.5)},
             {"", std::nullopt},
             {"x", std::nullopt},
             {"1 1", std::nullopt},
             {".", std::nullopt},
             {"-", std::nullopt},
             {"1e0", std::nullopt},
         })
        EXPECT_EQ(UserLimitedValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(ItemCustSuppColumns, WidthsByConfigurationAndTransactionCodes) {
    using W = std::optional<std::array<int, 4>>;
    const W hidden = std::array<int, 4>{0, 0, 0, 0};
    const W supplier = std::array<int, 4>{80, 100, 0, 0};
    const W customer = std::array<int, 4>{0, 0, 80, 100};
    const W kept = std::nullopt;
    struct Case {
        const char* show;
        int document, salesLine;
        W barcodeItem, projectItem;
    };
    for (const Case& c : std::vector<Case>{
             {"0", 5, 0, hidden, hidden},
             {"", 3, 0, hidden, hidden},
             {"2", 7, 51, hidden, hidden},
             {"1", 5, 0, supplier, supplier},
             {"1", 6, 0, supplier, supplier},
             {"1", 20, 0, supplier, kept},
             {"1", 3, 0, customer, customer},
             {"1", 4, 7, customer, customer},  // both sides apply: the customer side wins
             {"1", 7, 0, kept, supplier},
             {"1", 9, 7, supplier, kept},
             {"1", 1, 0, kept, supplier},
             {"1", 9, 51, kept, supplier},
             {"1", 9, 52, kept, customer},
             {"1", 5, 53, supplier, customer},
             {"1", 9, 0, kept, kept},
         }) {
        EXPECT_EQ(CustSuppWidths(c.show, c.document, c.salesLine, BarcodeItemCodes()),
                  c.barcodeItem)
            << "barcode item lookup, \"" << c.show << "\", " << c.document << "/" << c.salesLine;
        EXPECT_EQ(CustSuppWidths(c.show, c.document, c.salesLine, ProjectItemCodes()),
                  c.projectItem)
            << "project item lookup, \"" << c.show << "\", " << c.document << "/" << c.salesLine;
    }
}

}  // namespace
}  // namespace ZEMBRALOKUT
