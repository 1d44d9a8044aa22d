// Descriptions generated from field lists, and row binding of every field kind through RecordRef.
#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "SampleRecord.h"
#include "platform/data/RowBinding.h"

// Follows a record from its field list to SQL values and back: the macros generate the record
// types, Desc() describes them, and data::Ref moves values between a buffer and sql::Value by
// column index. The tests use bare indexes, so they depend on the order of SAMPLE_FIELDS: Code 0,
// Flag 1, Count 2, Small 3, Tiny 4, Ratio 5, Day 6, At 7, Amount 8, Pct 9, Group 10. Inserting a
// field anywhere but at the end shifts them.
ZK_TABLE(SAMPLE, "Sample", SMP, SAMPLE_FIELDS, SAMPLE_KEYS)
ZK_ALIAS(SAMPLE2, SAMPLE, SMP2, SAMPLE_FIELDS, SAMPLE_KEYS)
ZK_TABLE(NOKEY, "NoKey", NK, NOKEY_FIELDS, NOKEY_KEYS)

namespace {

using data::Kind;

// A wrong type is reported as a test failure and yields a static empty value, so the remaining
// checks still run instead of std::get throwing. Otherwise the reference points into `v`: use the
// result of As on a temporary within the same expression.
template <class T>
const T& As(const sql::Value& v) {
    EXPECT_TRUE(std::holds_alternative<T>(v)) << "value holds index " << v.index();
    static const T empty{};
    return std::holds_alternative<T>(v) ? std::get<T>(v) : empty;
}

TEST(Description, FieldsKeysAndLookups) {
    const auto& d = SAMPLE_Record::Desc();
    EXPECT_EQ(d.name, "SAMPLE");
    EXPECT_EQ(d.sqlName, "Sample");
    EXPECT_EQ(d.prefix, "SMP");
    ASSERT_EQ(d.fields.size(), 11u);
    EXPECT_EQ(d.fields[0].kind, Kind::CSTRING);
    // The size counts the terminator too: 6 leaves room for 5 characters.
    EXPECT_EQ(d.fields[0].size, 6);
    // Size 10 stands for 2 * 10 - 1 = 19 digits, 4 of them after the point, the NUMERIC(19,4) of
    // the generated table.
    EXPECT_EQ(d.fields[8].size, 10);
    EXPECT_EQ(d.fields[8].scale, 4);
    // Fields and keys are looked up without regard to letter case.
    EXPECT_EQ(d.FieldIndex("amount"), 8);
    EXPECT_FALSE(d.FieldIndex("Missing"));
    ASSERT_NE(d.Key("by_day"), nullptr);
    EXPECT_EQ(d.Key("BY_DAY")->Columns(), (std::vector<std::string_view>{"Day", "Count"}));
    EXPECT_EQ(d.PrimaryKey()->name, "KEY1");
    EXPECT_TRUE(data::Problems(d).empty());

    const auto& nokey = NOKEY_Record::Desc();
    EXPECT_TRUE(nokey.keys.empty());
    EXPECT_EQ(nokey.PrimaryKey(), nullptr);

    const auto& alias = SAMPLE2_Record::Desc();
    EXPECT_EQ(alias.aliasOf, "SAMPLE");
    EXPECT_EQ(alias.sqlName, "Sample");
    EXPECT_EQ(alias.prefix, "SMP2");
}

TEST(Description, ProblemsFindsBrokenDescriptions) {
    // One description holds all the mistakes at once. "A" and "a" clash because names ignore case,
    // and DECIMAL(4,8) asks for 8 decimals where size 4 gives only 2 * 4 - 1 = 7 digits.
    const data::FieldDesc fields[] = {
        {"A", Kind::LONG, 0, 0}, {"a", Kind::CSTRING, 0, 0}, {"D", Kind::DECIMAL, 4, 8}};
    const data::KeyDesc keys[] = {{"K", true, "A,Nope"}, {"k", false, ""}};
    data::TableDesc t{"BROKEN", "Broken", "BRK", false, "", fields, keys};
    // Problems collects its findings rather than stopping at the first, which is why six can be
    // looked for in one result.
    auto p = data::Problems(t);
    auto has = [&](std::string_view text) {
        return std::any_of(p.begin(), p.end(), [&](auto& s) { return s.find(text) != s.npos; });
    };
    EXPECT_TRUE(has("field a declared twice"));
    EXPECT_TRUE(has("no width"));
    EXPECT_TRUE(has("impossible DECIMAL"));
    EXPECT_TRUE(has("no column Nope"));
    EXPECT_TRUE(has("key k declared twice"));
    EXPECT_TRUE(has("no columns"));
}

TEST(RowBinding, ValuesBindAsTheirSqlTypes) {
    SAMPLE_Record r;
    r.Code = "AB  ";
    r.Flag = "X";
    r.Count = -7;
    r.Small = 12;
    // Above 127, so it comes back as 200 only if the byte is unsigned.
    r.Tiny = 200;
    r.Ratio = 0.5;
    r.Amount = values::Decimal::Parse("12.5");
    auto v = data::Ref(r).Values();
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(As<std::string>(v[0]), "AB");  // trailing blanks never reach SQL
    EXPECT_EQ(As<std::string>(v[1]), "X");
    EXPECT_EQ(As<std::int64_t>(v[2]), -7);
    EXPECT_EQ(As<std::int64_t>(v[3]), 12);
    EXPECT_EQ(As<std::int64_t>(v[4]), 200);
    EXPECT_EQ(As<double>(v[5]), 0.5);
    EXPECT_TRUE(sql::IsNull(v[6]));  // no date
    EXPECT_TRUE(sql::IsNull(v[7]));  // no time
    // The value takes the column's scale: 12.5 leaves as 12.5000.
    EXPECT_EQ(As<values::Decimal>(v[8]).ToString(), "12.5000");
    EXPECT_EQ(As<values::Decimal>(v[8]).Scale(), 4);
}

TEST(RowBinding, ReadingIntoTheBufferFitsEachColumn) {
    SAMPLE_Record r;
    auto ref = data::Ref(r);
    ref.Set(0, std::string("ABCDEFGH"));  // CSTRING(6) holds 5 characters
    EXPECT_EQ(r.Code.View(), "ABCDE");
    ref.Set(1, std::string("Y"));  // STRING(3) is padded
    EXPECT_EQ(r.Flag.View(), "Y  ");
    // The padding stays in the buffer; reading the value out drops it again.
    EXPECT_EQ(As<std::string>(ref.Get(1)), "Y");
    ref.Set(2, std::int64_t{123456});
    EXPECT_EQ(r.Count, 123456);
    // Texts are converted to the column's number type, and below an integer to a REAL.
    ref.Set(3, std::string("42"));
    EXPECT_EQ(r.Small, 42);
    ref.Set(5, std::int64_t{3});
    EXPECT_EQ(r.Ratio, 3.0);
    ref.Set(6, std::string("2024-02-29"));
    EXPECT_EQ(r.Day, values::Date::FromYmd(2024, 2, 29));
    EXPECT_EQ(As<values::Date>(ref.Get(6)), r.Day);
    // NULL empties the date instead of leaving the previous one in the buffer.
    ref.Set(6, sql::Null{});
    EXPECT_TRUE(r.Day.IsNull());
    ref.Set(7, std::string("13:45:10"));
    EXPECT_EQ(r.At, values::Time::FromHms(13, 45, 10));
}

TEST(RowBinding, DecimalsRoundToTheColumnOnRead) {
    struct Case {
        sql::Value in;
        const char* amount;
    };
    // The ties are given as text because 2.00005 has no exact binary double and could fall on
    // either side of the half. The nine-decimal value shows that a finer scale is cut to the
    // column's, and NULL becomes a zero that keeps scale 4.
    const Case cases[] = {
        {1.23456, "1.2346"},
        {std::string("2.00005"), "2.0001"},  // half away from zero
        {std::string("-2.00005"), "-2.0001"},
        {std::int64_t{7}, "7.0000"},
        {values::Decimal::Parse("0.123456789", 10, 9), "0.1235"},
        {sql::Null{}, "0.0000"},
    };
    for (const auto& c : cases) {
        SAMPLE_Record r;
        data::Ref(r).Set(8, c.in);
        EXPECT_EQ(r.Amount.ToString(), c.amount) << sql::AsText(c.in);
        EXPECT_EQ(r.Amount.Scale(), 4);
    }
}

TEST(RowBinding, ValuesThatDoNotFitAreRefusedAndNameTheColumn) {
    SAMPLE_Record r;
    r.Pct = values::Decimal::Parse("12.5", 4, 4);
    r.Small = 5;
    r.Tiny = 9;
    auto ref = data::Ref(r);
    // Rounding comes before the range matters: 999.99994 goes down to 999.9999, the largest number
    // the column holds.
    ref.Set(9, values::Decimal::Parse("999.99994"));
    EXPECT_EQ(r.Pct.ToString(), "999.9999");
    // A stored number beyond the column (written by other means) is read as it is, so a window
    // shows it; only assigning it anew is refused.
    ref.Set(9, values::Decimal::Parse("1000.00005"));
    // Rounded to four decimals all the same; only the limit is not applied on reading.
    EXPECT_EQ(r.Pct.ToString(), "1000.0001");
    values::DecimalOf<4, 4> shown;
    shown = r.Pct;  // the window's copy of what is stored
    EXPECT_EQ(shown.ToString(), "1000.0001");
    // A sum is a newly computed value, so it is checked: 1000.0001 + 1 is above 999.9999, although
    // the plain copy of 1000.0001 was accepted.
    EXPECT_THROW(shown = r.Pct + values::Decimal::Parse("1"), values::DecimalOverflow);
    try {
        r.Pct = values::Decimal::Parse("1000");
        FAIL() << "DECIMAL(4,4) took 1000";
    } catch (const values::DecimalOverflow& e) {
        EXPECT_NE(std::string(e.what()).find("above 999.9999"), std::string::npos) << e.what();
    }

    // The range is that of a signed 16-bit number, at most 32767. A refused Set leaves the field
    // as it was, so Small still holds 5.
    EXPECT_THROW(ref.Set(3, std::int64_t{70000}), std::out_of_range);
    EXPECT_EQ(r.Small, 5);
    // Tiny takes 0 to 255; the two values tried lie just outside either end.
    EXPECT_THROW(ref.Set(4, std::int64_t{-1}), std::out_of_range);
    EXPECT_THROW(ref.Set(4, std::int64_t{256}), std::out_of_range);
    EXPECT_EQ(r.Tiny, 9);
    try {
        ref.Set(3, std::int64_t{-40000});
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("`Small`"), std::string::npos) << e.what();
    }
}

TEST(RowBinding, RoundTripAndClear) {
    SAMPLE_Record a;
    a.Code = "K1";
    a.Flag = "AB";
    // Count, Small and Tiny sit at a limit of their types, where a narrowing on the way through
    // sql::Value would show.
    a.Count = 2147483647;
    a.Small = -32768;
    a.Tiny = 255;
    a.Ratio = 1.25;
    a.Day = values::Date::FromYmd(1999, 12, 31);
    a.At = values::Time::FromHms(8, 0, 0);
    a.Amount = values::Decimal::Parse("-99999.1234");
    a.Pct = values::Decimal::Parse("100", 4, 4);
    a.Group = 3;

    SAMPLE_Record b;
    auto rb = data::Ref(b);
    // Copies by way of SQL values, so Flag travels as "AB" without its blank and is padded to
    // three again in `b`.
    rb.SetValues(data::Ref(a).Values());
    EXPECT_EQ(rb.Values(), data::Ref(a).Values());
    EXPECT_EQ(b.Flag.View(), "AB ");
    EXPECT_EQ(b.Amount, a.Amount);

    rb.Clear();
    EXPECT_TRUE(b.Code.Empty());
    EXPECT_EQ(b.Count, 0);
    EXPECT_TRUE(b.Day.IsNull());
    EXPECT_TRUE(b.Amount.IsZero());
    EXPECT_EQ(b.Amount.Scale(), 4);  // clearing keeps the column
}

TEST(RowBinding, AliasBuffersBindThroughTheirOwnDescription) {
    SAMPLE2_Record r;
    auto ref = data::Ref(r);
    // Compares addresses: an alias has a description object of its own, although both records come
    // from the same field list.
    EXPECT_EQ(&ref.Desc(), &SAMPLE2_Record::Desc());
    ref.Set(0, std::string("Z9"));
    EXPECT_EQ(r.Code.View(), "Z9");
    // Through a const reference, ForEach has to work on a record that may not be changed; it
    // visits all 11 fields.
    const SAMPLE2_Record& cr = r;
    int n = 0;
    cr.ForEach([&](const data::FieldDesc&, const auto&) { ++n; });
    EXPECT_EQ(n, 11);
}

}  // namespace
