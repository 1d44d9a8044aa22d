// Tests of the expression evaluator: operators and their precedence, texts and quotes, the fixed
// functions, comparisons of mixed kinds, names bound to fields, and clear errors for bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/expr/Bindings.h"
#include "platform/expr/Expression.h"
#include "platform/expr/Value.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"

namespace expr {
namespace {

// Drives the evaluator mostly through tables: each row holds an expression and the text, truth or
// error it must give, and a loop evaluates the rows one by one. The fixture binds a fixed set of
// names that its tests share, while the binding tests build scopes of their own to check lookup,
// hiding and late reading of variables. The error tests compare both the message and the position.
// Some tests parse once and evaluate repeatedly, others call Evaluate, which takes the text
// directly.
struct Case {
    std::string expression;
    std::string text;  // the result read as text
};

// Googletest builds a new fixture for each test, so a test may change the bindings without the
// next one seeing it.
class ExpressionTest : public ::testing::Test {
  protected:
    ExpressionTest() {
        // Four decimals are kept in the bound value, so the tests can tell that trailing zeros
        // vanish in a result: 12.5000 * 2 reads as 25.
        names.Bind("Loc:Qty", [] { return Value(values::Decimal::Parse("12.5000")); });
        // The zero lets the tests reach a division by zero at evaluation, and a CHOOSE that must
        // step around it.
        names.Bind("Loc:Zero", [] { return Value(0); });
        names.Bind("Loc:Name", [] { return Value("Bolt  "); });
        names.Bind("Loc:Code", [] { return Value("10"); });
        names.Bind("Loc:Real", [] { return Value(0.1); });
        names.Bind("Loc:Day", [] { return Value(values::Date::FromYmd(2024, 3, 5)); });
        // A fixed day makes TODAY() give 31-12-2024 whenever the tests run.
        names.SetToday(values::Date::FromYmd(2024, 12, 31));
    }
    std::string Text(const std::string& e) { return Evaluate(e, names).AsText(); }
    Bindings names;
};

// Rows are chosen so that a wrong grouping changes the result: 10 - 4 - 3 would be 9 from right to
// left, and NOT 1 = 2 would be 0 if NOT took only the 1. The last row shows that a date enters
// arithmetic as its day number, so adding 1 gives the number of the next day.
TEST_F(ExpressionTest, OperatorsAndPrecedence) {
    const std::vector<Case> cases = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 - 4 - 3", "3"},  // left to right
        {"12 / 4 / 3", "1"},
        {"10 / 4", "2.5"},
        {"-2 * -3", "6"},
        {"- (1 + 2)", "-3"},
        {"+'7' + 1", "8"},
        {"1 / 3", "0.333333333333"},
        {"Loc:Qty * 2", "25"},      // 12.5000 prints plainly
        {"Loc:Real + 0.2", "0.3"},  // a REAL enters at its shortest text: no binary noise
        {"'A' & 1 + 2", "A3"},      // & binds looser than +
        {"1 + 2 & 3", "33"},
        {"'n=' & 2 * 1.50", "n=3"},
        {"1 = 1 AND 2 = 3", "0"},
        {"1 = 1 OR 2 = 3 AND 0 = 1", "1"},  // AND before OR
        {"NOT 1 = 2", "1"},                 // NOT looser than comparison
        {"not (1 = 1) or 1", "1"},          // keywords in any case
        {"'x' & 'y' = 'xy'", "1"},          // & before comparison
        {"Loc:Day + 1", std::to_string(values::Date::FromYmd(2024, 3, 6).Day())},
    };
    // The expression is streamed into the check because every row fails on the same source line.
    for (const Case& c : cases) EXPECT_EQ(Text(c.expression), c.text) << c.expression;
}

// Either quote may enclose a text. Doubling the enclosing quote puts one into the text, while the
// other kind stands as it is.
TEST_F(ExpressionTest, TextsAndQuotes) {
    const std::vector<Case> cases = {
        {"'It''s'", "It's"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"\"it's\" & ' a \"b\"'", "it's a \"b\""},
        {"''", ""},
        {"Loc:Name & '|'", "Bolt  |"},  // a text keeps its blanks until clipped
        {"CLIP(Loc:Name) & '|'", "Bolt|"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.expression), c.text) << c.expression;
}

// Positions count from 1, and a negative start in SUB counts from the end: -2 in 'abcdef' begins
// at e, and the length 5 is cut to the two letters left. INSTRING takes a step and then a start,
// but its answer still counts from the beginning of the text. INT drops the fraction towards zero.
// ROUND goes to the nearest multiple of its step with halves away from zero: 2.345 is 234.5 steps
// of 0.01, so 235 steps, 2.35.
TEST_F(ExpressionTest, Functions) {
    const std::vector<Case> cases = {
        {"TRIM('  a b  ') & '|'", "a b|"},
        {"LEFT('abcdef', 2)", "ab"},
        {"LEFT('ab', 5)", "ab"},
        {"RIGHT('abcdef', 2)", "ef"},
        {"RIGHT('ab', 5)", "ab"},
        {"SUB('abcdef', 2, 3)", "bcd"},
        {"SUB('abcdef', -2, 5)", "ef"},
        {"SUB('abc', 5, 2)", ""},
        {"upper('aB') & Lower('aB')", "ABab"},
        {"LEN('abc ')", "4"},
        {"INSTRING('c', 'abcabc')", "3"},
        {"INSTRING('c', 'abcabc', 1, 4)", "6"},
        {"INSTRING('bc', 'abcabc', 3, 1)", "0"},  // only positions 1, 4 are tried
        {"INSTRING('z', 'abc', 1, 1)", "0"},
        {"FORMAT(1234.5, @n-12.2)", "1,234.50"},
        {"FORMAT(-3, '@n-8.2')", "-3.00"},
        {"FORMAT(Loc:Day, @d6-)", "05-03-2024"},
        {"FORMAT(Loc:Name, @s3)", "Bol"},
        {"DEFORMAT('1,234.50', @n12.2) + 1", "1235.5"},
        {"INT(-7.9) & ' ' & INT(7.9)", "-7 7"},
        {"ROUND(2.345, 0.01)", "2.35"},
        {"ROUND(-2.345, 0.01)", "-2.35"},
        {"ROUND(17, 5)", "15"},
        {"ROUND(2.5, 1)", "3"},
        {"ABS(-4.25)", "4.25"},
        {"CHOOSE(1 > 2, 'yes', 'no')", "no"},
        {"CHOOSE(Loc:Zero = 0, 'zero', 1 / Loc:Zero)", "zero"},  // other branch not evaluated
        {"FORMAT(TODAY(), @d6-)", "31-12-2024"},
        {"FORMAT(DATE(2, 29, 2024), @d10-)", "2024-02-29"},
        {"YEAR(Loc:Day) & '/' & MONTH(Loc:Day) & '/' & DAY(Loc:Day)", "2024/3/5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.expression), c.text) << c.expression;
}

// The kinds of both sides decide the comparison. Loc:Code holds the text 10: against the number 9
// it is greater, but against the text '9' it is smaller, since the character 1 sorts before 9.
TEST_F(ExpressionTest, ComparisonsOfMixedKinds) {
    const std::vector<Case> cases = {
        {"Loc:Code = 10", "1"},  // a text holding a number compares as a number with one
        {"Loc:Code > 9", "1"},
        {"Loc:Code > '9'", "0"},      // two texts compare as texts
        {"Loc:Name = 'Bolt'", "1"},   // trailing blanks do not count
        {"Loc:Name <> 'bolt'", "1"},  // letter case does
        {"'abc' < 'abd'", "1"},
        {"'' = 0", "0"},  // an empty text is not the number 0
        {"Loc:Qty >= 12.5 AND Loc:Qty <= 12.5", "1"},
        {"Loc:Day > DATE(1, 1, 2024)", "1"},
        {"2 <> 2.0", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.expression), c.text) << c.expression;
}

// One result can be read in several ways. 12.5 / 4 is exactly 3.125 as a decimal, and AsInt drops
// the fraction to give 3.
TEST_F(ExpressionTest, ResultReadAsNumberTextAndTruth) {
    const Value v = Evaluate("Loc:Qty / 4", names);
    EXPECT_EQ(v.GetKind(), Value::Kind::Number);
    EXPECT_EQ(v.AsNumber(), values::Decimal::Parse("3.125"));
    EXPECT_DOUBLE_EQ(v.AsDouble(), 3.125);
    EXPECT_EQ(v.AsInt(), 3);
    EXPECT_TRUE(Evaluate("'x'", names).AsBool());
    // A text of blanks alone counts as false, just as trailing blanks do not count in a
    // comparison.
    EXPECT_FALSE(Evaluate("'  '", names).AsBool());
    EXPECT_EQ(Evaluate("Loc:Day", names).AsDate(), values::Date::FromYmd(2024, 3, 5));
    // Reading a text value as a number takes the leading digits and ignores the rest, and gives 0
    // when there are none. This is more lenient than the parser, which rejects 12abc written as a
    // number in an expression.
    EXPECT_EQ(Value("12abc").AsNumber(), values::Decimal::Parse("12"));
    EXPECT_EQ(Value("abc").AsInt(), 0);
    EXPECT_EQ(Value("2024-03-05").AsDate(), values::Date::FromYmd(2024, 3, 5));
    // A blank expression, an unset description key, is the empty text.
    EXPECT_EQ(Evaluate("  ", names).AsText(), "");
}

// The line forms show a configured description over the item's bound record fields.
TEST(ExpressionBindingTest, NameBoundToItemDescriptionReadsTheFieldAtEvaluation) {
    // BindField reads the variable at each evaluation, so these variables must live as long as the
    // bindings are used.
    values::CString<101> description("Hex bolt M8");
    values::String<10> itemId("B-08");
    values::DecimalOf<7, 4> weight = values::Decimal::Parse("0.2500");
    Bindings thread;
    thread.BindField("INI26:Description", description);
    thread.BindField("INI26:ItemID", itemId);
    thread.BindField("INI26:Weight", weight);
    // The inner scope is given the address of the outer one, so the outer is declared first and
    // destroyed last.
    Bindings window(&thread);  // the window's scope sees its thread's names
    window.Bind("LOC:Suffix", [] { return Value(" kg"); });

    // Parsing needs no bindings. Names are matched to a scope without regard to letter case when
    // the expression is evaluated.
    const Expression e = Expression::Parse(
        "CLIP(ini26:itemid) & ' - ' & INI26:DESCRIPTION & ' ' & INI26:Weight & LOC:Suffix");
    EXPECT_EQ(e.Evaluate(window).AsText(), "B-08 - Hex bolt M8 0.25 kg");
    // Only the variables change here. The same parsed expression gives the new texts without
    // another parse or bind.
    description = "Washer";
    itemId = "W-01";
    EXPECT_EQ(e.Evaluate(window).AsText(), "W-01 - Washer 0.25 kg");
    // Names come back in upper case and in alphabetical order, not in the order of use: the item's
    // id stands first in the expression but second here.
    EXPECT_EQ(e.Names(), (std::vector<std::string>{"INI26:DESCRIPTION", "INI26:ITEMID",
                                                   "INI26:WEIGHT", "LOC:SUFFIX"}));

    // The window's own binding hides its thread's; unbinding uncovers it again.
    window.Bind("INI26:Description", [] { return Value("mine"); });
    EXPECT_EQ(Evaluate("INI26:Description", window).AsText(), "mine");
    // Unbinding also ignores letter case and touches the window's scope alone. The thread's
    // binding then answers with the variable's present text, Washer.
    window.Unbind("ini26:description");
    EXPECT_EQ(Evaluate("INI26:Description", window).AsText(), "Washer");
}

// A drop list's filter over its row and the window's globals, as the type drops write them.
TEST(ExpressionBindingTest, DropListFilterOverRowAndGlobals) {
    struct Row {
        int budget;
        int transCode;
        const char* login;
        const char* site;
        const char* entity;
    };
    // The getters capture this one row by reference, and the loop below overwrites it for each
    // case. Its text pointers are null until the first assignment, so nothing may evaluate the
    // filter before then.
    Row row{};
    int clearEntity = 0;
    Bindings b;
    b.Bind("ZQT:Budget_", [&] { return Value(row.budget); });
    b.Bind("ZQT:TransCode", [&] { return Value(row.transCode); });
    b.Bind("ZQTU:LoginID", [&] { return Value(row.login); });
    b.Bind("ZQT:SiteID", [&] { return Value(row.site); });
    b.Bind("ZQT:EntityID", [&] { return Value(row.entity); });
    b.Bind("Glo:CurrentLogin", [] { return Value("ANA"); });
    b.Bind("Glo:CurrentSiteID", [] { return Value("S1"); });
    b.Bind("Glo:Entity1", [] { return Value("E1"); });
    b.Bind("Glo:Entity2", [] { return Value("E3"); });
    b.BindField("Loc:ClearEntity", clearEntity);
    // With an empty entity the range test fails, because the empty text sorts before E1. Such a
    // row can pass only through the second branch, which needs Loc:ClearEntity to be 1.
    const Expression filter = Expression::Parse(
        "ZQT:Budget_ <> 1 and ZQT:TransCode=7 and ZQTU:LoginID = Glo:CurrentLogin and "
        "ZQT:SiteID = Glo:CurrentSiteID and ((ZQT:EntityID>=Glo:Entity1 and "
        "ZQT:EntityID<=Glo:Entity2) or (Loc:ClearEntity=1 and ZQT:EntityID=''))");
    struct FilterCase {
        Row row;
        int clearEntity;
        bool shown;
    };
    // The first row meets every condition. Each of the next five breaks one of them, so a wrong
    // answer points to that condition.
    const std::vector<FilterCase> cases = {
        {{0, 7, "ANA", "S1", "E2"}, 0, true},
        {{1, 7, "ANA", "S1", "E2"}, 0, false},  // a budget type
        {{0, 6, "ANA", "S1", "E2"}, 0, false},  // another transaction code
        {{0, 7, "BOB", "S1", "E2"}, 0, false},  // not the login's
        {{0, 7, "ANA", "S1", "E4"}, 0, false},  // entity out of range
        {{0, 7, "ANA", "S1", ""}, 0, false},    // no entity, clearing off
        {{0, 7, "ANA", "S1", ""}, 1, true},     // no entity, clearing on
    };
    for (const FilterCase& c : cases) {
        row = c.row;
        clearEntity = c.clearEntity;
        EXPECT_EQ(filter.Evaluate(b).AsBool(), c.shown) << row.entity << " " << row.budget;
    }
}

// Positions count characters from 1, and an error at the end of the input lies one past the last
// character: 1 + has three characters, so its position is 4.
struct ErrorCase {
    const char* expression;
    const char* message;  // part of the message
    std::size_t position;
};

// The position depends on the kind of error. A failing operator is reported at its sign, so 10 /
// Loc:Zero gives 4, while a failing function is reported at the start of its name even when an
// argument is at fault. Unknown names are refused also in a CHOOSE branch that would not be taken,
// unlike a division by zero there, which arises only on evaluation.
TEST_F(ExpressionTest, BadInputGivesAnErrorNamingThePosition) {
    const std::vector<ErrorCase> cases = {
        {"Loc:Qty + INI26:Nothing", "Unknown name 'INI26:NOTHING'", 11},
        {"CHOOSE(1, 'a', Loc:Missing)", "Unknown name 'LOC:MISSING'", 16},  // even untaken
        {"SYSTEM('rm')", "Unknown function 'SYSTEM'", 1},
        {"1 +", "Value expected at the end", 4},
        {"(1 + 2", "')' expected at the end", 7},
        {"1 2", "Unexpected '2'", 3},
        {"'abc", "Text not closed", 1},
        {"1 # 2", "Unexpected character '#'", 3},
        {"12abc", "Malformed number", 1},
        {"1.2.3", "Malformed number", 1},
        {"LEFT('a')", "LEFT takes 2 arguments", 1},
        {"TODAY(1)", "TODAY takes 0 arguments", 1},
        {"1 AND", "Value expected at the end", 6},
        {"AND 1", "Value expected before 'AND'", 1},
        {"f(,)", "Unknown function 'f'", 1},
        {"LEN(,)", "Value expected before ','", 5},
        {"10 / Loc:Zero", "Division by zero", 4},
        {"FORMAT(1, 'xyz')", "Unknown picture 'xyz'", 1},
        {"ROUND(1, 0)", "ROUND needs a step above 0", 1},
        {"INSTRING('a', 'b', 0)", "INSTRING needs a step of 1 or more", 1},
        {"DATE(2, 30, 2023)", "is not a date", 1},
        {"99999999999999999999 * 99999999999999999999", "cannot be stored", 22},
        {"12345678901234567890123456789012", "Number too large", 1},
        {"@", "Picture expected", 1},
    };
    for (const ErrorCase& c : cases) {
        try {
            Evaluate(c.expression, names);
            // ADD_FAILURE records the miss and lets the loop go on, where FAIL would leave the
            // test at the first one.
            ADD_FAILURE() << c.expression << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.expression << ": " << e.what();
            EXPECT_EQ(e.Position(), c.position) << c.expression << ": " << e.what();
            // The position must also stand in the message itself, for callers that show only the
            // text.
            EXPECT_NE(std::string(e.what()).find("at position " + std::to_string(c.position)),
                      std::string::npos)
                << e.what();
        }
    }
}

// Ten levels must still work, so the limit on depth may not be set below that. Without a limit, a
// parser that calls itself for each level would run out of stack on these inputs, which no catch
// could handle.
TEST_F(ExpressionTest, DeepNestingIsRefusedNotACrash) {
    EXPECT_EQ(Text("((((((((((1))))))))))"), "1");
    for (const char* prefix : {"(", "NOT ", "-", "ABS("}) {
        std::string deep;
        for (int i = 0; i < 100000; ++i) deep += prefix;
        deep += "1";
        EXPECT_THROW(Evaluate(deep, names), Error) << prefix;
    }
    // No brackets are needed to get deep: each + takes the whole sum before it as its left side,
    // so this chain is 100000 operations deep.
    std::string longSum = "1";
    for (int i = 0; i < 100000; ++i) longSum += "+1";
    EXPECT_THROW(Evaluate(longSum, names), Error);
}

// An exception of another type thrown by a getter reaches the caller as an Error that keeps its
// message and adds the name and its position. The name starts after 'x' & and a blank, at
// character 7.
TEST(ExpressionBindingTest, GetterFailureIsReportedAtTheName) {
    Bindings b;
    // The return type is spelled out because the body only throws, and the lambda would otherwise
    // be deduced to return void.
    b.Bind("Glo:Broken", []() -> Value { throw std::runtime_error("record not open"); });
    try {
        Evaluate("'x' & Glo:Broken", b);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Position(), 7u);
        EXPECT_NE(std::string(e.what()).find("GLO:BROKEN: record not open"), std::string::npos);
    }
}

// Evaluate without a scope looks names up in the thread's bindings. These outlive the test, so the
// name is taken out again, and the last check shows that it is gone.
TEST(ExpressionBindingTest, ThreadBindingsAreTheDefaultScope) {
    ThreadBindings().Bind("INGlo:ItemID", [] { return Value("FG-1"); });
    EXPECT_EQ(Evaluate("'[' & INGlo:ItemID & ']'").AsText(), "[FG-1]");
    ThreadBindings().Unbind("INGlo:ItemID");
    EXPECT_THROW(Evaluate("INGlo:ItemID"), Error);
}

}  // namespace
}  // namespace expr
