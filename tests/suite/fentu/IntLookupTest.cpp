// The whole-number lookup: expressions over a table's matching rows, the condition-only select,
// values bound (an apostrophe stays data), and the refusals of unknown tables, columns and
// expressions before anything reaches the database.
#include <gtest/gtest.h>

#include "suite/fentu/TestDatabase.h"
#include "suite/fentu/ZQ_INTLOOKUP.h"

namespace FENTU {
namespace {

// Seeds a small price list and its versions before each test, then checks ZQ_INTLOOKUP by the
// whole number it returns. A lookup takes a condition with its bound values, a table name and an
// expression. Each refusal must surface as LookupRefused, while a lookup that matches no row
// simply gives 0. Expected results follow from the seeded rows, so a change to SetUp changes the
// numbers in the tests.
class IntLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        // The quantities all differ, so a max or min tells which row was found.
        for (auto [price, item, qty] :
             std::vector<std::tuple<const char*, const char*, int>>{{"PL1", "A", 1},
                                                                    {"PL1", "A", 10},
                                                                    {"PL1", "A", 50},
                                                                    {"PL1", "B", 5},
                                                                    {"O'NEIL", "A", 7}})
            db_.Conn().Execute(
                "INSERT INTO INPriceList (PriceID, TOP_ID, ItemID, UnitID, Qty, Price, VersionNo) "
                "VALUES (?, 'T30', ?, 'PCS', ?, 2.5, 1)",
                {std::string(price), std::string(item), std::int64_t{qty}});
        // The two versions cover adjoining years without overlap, so a date falls in one at most.
        db_.Conn().Execute(
            "INSERT INTO INPriceMaster (PriceID, Description, VersionNo, FromDate, ToDate, Hold_, "
            "SP) "
            "VALUES ('PL1', '', 3, '2024-01-01', '2024-12-31', 0, ''), "
            "('PL1', '', 4, '2025-01-01', '2025-12-31', 0, '')");
    }
    testing_db::TestDatabase db_{{"INPRICELIST", "INPRICEMASTER"}};
};

TEST_F(IntLookup, ExpressionsOverTheRowsThatMeetTheCondition) {
    // Of item A's quantities 1, 10 and 50 under PL1, the limit of 20 leaves 1 and 10.
    const LookupCondition item{"PriceID = ? and ItemID = ? and Qty <= ?",
                               {std::string("PL1"), std::string("A"), std::int64_t{20}}};
    struct Case {
        const char* expression;
        int expected;
    };
    // An empty expression counts the rows. The average of 1 and 10 is 5.5 and comes back as 5,
    // while the two prices of 2.5 add up to exactly 5.
    for (const Case& c :
         {Case{"max(Qty)", 10}, Case{"MIN( Qty )", 1}, Case{"count(*)", 2}, Case{"", 2},
          Case{"sum(qty)", 11}, Case{"avg(Qty)", 5}, Case{"sum(Price)", 5}})
        EXPECT_EQ(ZQ_INTLOOKUP(item, "DBA.INPriceList ", c.expression), c.expected) << c.expression;

    // The date is bound on the left of between; 1 March 2025 lies only in version 4's range, so
    // "first" has one candidate.
    const LookupCondition version{"PriceID = ? and ? between FromDate and ToDate",
                                  {std::string("PL1"), values::Date::FromYmd(2025, 3, 1)}};
    EXPECT_EQ(ZQ_INTLOOKUP(version, "DBA.INPriceMaster", "first VersionNo"), 4);
    EXPECT_EQ(ZQ_INTLOOKUP({"PriceID = ?", {std::string("NONE")}}, "INPRICELIST", "max(Qty)"), 0)
        << "no row reads as none found";
    EXPECT_EQ(ZQ_INTLOOKUP({}, "INPriceList", "count(*)"), 5) << "no condition: every row";
}

TEST_F(IntLookup, AnApostropheInAValueIsData) {
    const LookupCondition named{"PriceID = ?", {std::string("O'NEIL")}};
    EXPECT_EQ(ZQ_INTLOOKUP(named, "INPriceList", "max(Qty)"), 7);
    // Pasted into the SQL text, this value would close the quote and make the condition true for
    // all five rows. Bound, it is just a PriceID that no row has.
    const LookupCondition injected{"PriceID = ?", {std::string("x' or '1'='1")}};
    EXPECT_EQ(ZQ_INTLOOKUP(injected, "INPriceList", "count(*)"), 0);
}

TEST_F(IntLookup, TheConditionAloneIsItsOwnSelect) {
    // With no table or expression given, the condition text supplies the select list and its own
    // where. The constant 1 comes back if the inner select finds a row, otherwise no row results
    // and the answer is 0.
    auto exists = [](const char* item) {
        return ZQ_INTLOOKUP(
            {"1 where exists (select 1 from DBA.INPriceList where PriceID = ? and "
             "ItemID = ?)",
             {std::string("PL1"), std::string(item)}});
    };
    EXPECT_EQ(exists("B"), 1);
    EXPECT_EQ(exists("Z"), 0);
}

TEST_F(IntLookup, UnknownTablesColumnsAndExpressionsAreRefusedBeforeTheDatabase) {
    const LookupCondition any{"ItemID = ?", {std::string("A")}};
    // The first and last names begin with a real table's name, so matching a prefix would not be
    // enough.
    for (const char* table : {"INPriceListX", "DBA.NoSuchTable", "INPriceList; drop table x"})
        EXPECT_THROW(ZQ_INTLOOKUP(any, table, "count(*)"), LookupRefused) << table;
    // A known column does not make an expression acceptable: arithmetic, other functions, trailing
    // SQL and a bare "first" are refused too, and the star is accepted in count but not in sum.
    for (const char* expression : {"max(NoColumn)", "Qty + 1", "max(Qty) from INPriceMaster",
                                   "sum(*)", "upper(ItemID)", "first", "(select 1)"})
        EXPECT_THROW(ZQ_INTLOOKUP(any, "INPriceList", expression), LookupRefused) << expression;
    EXPECT_THROW(ZQ_INTLOOKUP({"ItemID = 'A'; delete from INPriceList", {}}, "INPriceList"),
                 LookupRefused);
    EXPECT_THROW(ZQ_INTLOOKUP(any, "", "max(Qty)"), LookupRefused)
        << "an expression needs its table";
    try {
        ZQ_INTLOOKUP(any, "NoSuchTable", "count(*)");
    } catch (const LookupRefused& e) {
        EXPECT_STREQ(e.what(), "Unknown table \"NoSuchTable\".");
    }
    // Five is the full seeded count, so neither the drop nor the delete above took effect.
    EXPECT_EQ(ZQ_INTLOOKUP({}, "INPriceList", "count(*)"), 5) << "nothing was changed";
    // A semicolon inside a bound value or a quoted literal is data, not a second statement.
    EXPECT_EQ(ZQ_INTLOOKUP({"ItemID = ? or ItemID = 'x;y'", {std::string("a;b")}}, "INPriceList"),
              0);
}

}  // namespace
}  // namespace FENTU
