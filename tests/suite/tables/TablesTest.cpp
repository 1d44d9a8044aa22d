// The shared data model as a whole: the bound-table list, the soundness of every description,
// its SQLite schema, the cost-simulation aliases and the per-thread buffers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "platform/data/Ddl.h"
#include "platform/sql/Connection.h"
#include "suite/tables/Tables.h"

namespace {

// These tests walk the table registry and compare each description with its neighbours, with the
// definitions in the source folder, and with what SQLite makes of the generated statements. Names
// and prefixes are folded to upper case before they are checked for uniqueness, because lookups
// ignore case and two spellings of one name would collide. The record buffers such as INT4 and COS
// belong to the thread and outlive a single test, so a test that writes to them clears them first.
// The last test takes one header through the complete path from buffer to database and back.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST(BoundTables, AllHundredAndFiveAreDescribedInBindingOrder) {
    const auto& bound = tables::BoundTables();
    // The size is asserted before any element is read, since the next lines index the list. First,
    // twenty-third and last entry serve as anchors: an insertion or removal between them shifts at
    // least one.
    ASSERT_EQ(bound.size(), 105u);
    EXPECT_EQ(bound.front(), "INTRANSSQ");
    EXPECT_EQ(bound[22], "INTRANSDTL");
    EXPECT_EQ(bound.back(), "COSTSIMULATION");
    std::set<std::string_view> seen;
    for (auto name : bound) {
        EXPECT_TRUE(seen.insert(name).second) << name << " bound twice";
        const data::TableDesc* t = tables::FindTable(name);
        ASSERT_NE(t, nullptr) << name;
        // FindTable ignores case, so a hit alone would not show that the list spells the name
        // exactly as its description does.
        EXPECT_EQ(t->name, name);
        // The views among them are the V... names; the rest are tables or aliases.
        EXPECT_EQ(t->isView, name.front() == 'V') << name;
    }
}

TEST(Registry, EveryDescriptionIsSoundAndUnique) {
    std::set<std::string> names, prefixes, sqlNames;
    for (const auto* t : tables::AllTables()) {
        // Problems returns one text for each defect, so a faulty table reports all of them in a
        // single run.
        for (const auto& p : data::Problems(*t)) ADD_FAILURE() << p;
        EXPECT_TRUE(names.insert(Upper(t->name)).second) << t->name;
        // Prefixes name the buffers and are looked up case-insensitively in expressions.
        EXPECT_TRUE(prefixes.insert(Upper(t->prefix)).second) << t->prefix;
        // SQLite compares table names case-insensitively; only aliases share their base's.
        if (t->aliasOf.empty()) {
            EXPECT_TRUE(sqlNames.insert(Upper(t->sqlName)).second) << t->sqlName;
        }
    }
    // Lookups by name and by prefix both ignore case. "vIN" and "VIN7" must lead to different
    // tables, so a prefix has to match as a whole and not just by its beginning. A prefix may also
    // equal the table's name, as with BOMLIST.
    EXPECT_EQ(tables::FindTable("INTransHdr")->name, "INTRANSHDR");
    EXPECT_EQ(tables::FindTable("nope"), nullptr);
    EXPECT_EQ(tables::FindPrefix("int4")->name, "INTRANSHDR");
    EXPECT_EQ(tables::FindPrefix("vIN")->name, "VINITEMBALANCE");
    EXPECT_EQ(tables::FindPrefix("VIN7")->name, "VINCOUNTRESULT_LOT");
    EXPECT_EQ(tables::FindPrefix("BOMLIST")->name, "BOMLIST");
}

// Work tables and link lists without an identity of their own; every other table has one.
TEST(Registry, OnlyWorkAndLinkTablesLackAPrimaryKey) {
    std::set<std::string_view> keyless;
    for (const auto* t : tables::AllTables())
        if (!t->isView && t->aliasOf.empty() && !t->PrimaryKey()) keyless.insert(t->name);
    // Comparing whole sets catches both directions: a new table without a primary key, and a
    // listed one that has gained a key.
    EXPECT_EQ(keyless, (std::set<std::string_view>{"BOMLIST", "DUMMYTOTALS", "INRP_CONTRAACCLIST",
                                                   "ZQ_PRINTBUTTONPARAMETER"}));
}

// A table defined in a group file but left out of its list would have no buffer accessor and no
// schema; read the definitions from the sources and compare.
TEST(Registry, EveryDefinedDescriptionIsRegistered) {
    // The second group captures the table name, which must follow the opening parenthesis
    // directly. The match works on plain text, so a definition inside a comment would count as
    // well.
    std::regex def(R"(ZK_(TABLE|VIEW|ALIAS)\((\w+),)");
    std::set<std::string> defined;
    // The test needs the source tree at run time, at the path fixed when it was built.
    for (const auto& f : std::filesystem::directory_iterator(ZK_SOURCE_DIR "/src/suite/tables")) {
        if (f.path().extension() != ".cpp") continue;
        std::ifstream in(f.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator m(text.begin(), text.end(), def), end; m != end; ++m)
            defined.insert((*m)[2]);
    }
    std::set<std::string> registered;
    for (const auto* t : tables::AllTables()) registered.insert(std::string(t->name));
    // Equality fails for a definition missing from the registry and for a registered table whose
    // definition is not in this folder.
    EXPECT_EQ(defined, registered);
}

TEST(DocumentTables, HeaderColumnsInDeclarationOrder) {
    const auto& h = INTRANSHDR_Record::Desc();
    ASSERT_GE(h.fields.size(), 2u);
    EXPECT_EQ(h.fields.front().name, "SiteID");
    EXPECT_EQ(h.fields[1].name, "Sys");
    EXPECT_EQ(h.fields.back().name, "Date1");
    // Dereferences the index without a check, so only names known to exist may be passed.
    auto at = [&](std::string_view n) { return h.fields[*h.FieldIndex(n)]; };
    EXPECT_EQ(at("TRType").kind, data::Kind::STRING);
    EXPECT_EQ(at("TRType").size, 5);
    EXPECT_EQ(at("DiscPct").kind, data::Kind::DECIMAL);
    EXPECT_EQ(at("DiscPct").size, 4);
    EXPECT_LT(*h.FieldIndex("TrNo"), *h.FieldIndex("TrDate"));
    EXPECT_LT(*h.FieldIndex("ProjectID"), *h.FieldIndex("TrDate2"));
    EXPECT_EQ(h.PrimaryKey()->name, "KEY1");
    // Columns() splits the comma-separated text that the `columns` member holds; the line table
    // below is checked against that text itself.
    EXPECT_EQ(h.PrimaryKey()->Columns(), (std::vector<std::string_view>{"SiteID", "Sys"}));

    const auto& l = INTRANSDTL_Record::Desc();
    EXPECT_EQ(l.PrimaryKey()->columns, "SiteID,Sys,LineNo");
    EXPECT_TRUE(l.FieldIndex("COGSUnit"));
    EXPECT_TRUE(INTRANSLOT_Record::Desc().FieldIndex("ItemID"));
}

TEST(DocumentTables, CostSimulationBuffersAliasHeaderAndLines) {
    struct Case {
        const data::TableDesc& alias;
        const data::TableDesc& base;
    };
    for (const auto& c : {Case{COSTSIMULATION_Record::Desc(), INTRANSHDR_Record::Desc()},
                          Case{COSTSIMULATIONDTL_Record::Desc(), INTRANSDTL_Record::Desc()}}) {
        EXPECT_EQ(c.alias.aliasOf, c.base.name);
        EXPECT_EQ(c.alias.sqlName, c.base.sqlName);
        // Asserted because the loop below indexes both lists with the same counter.
        ASSERT_EQ(c.alias.fields.size(), c.base.fields.size());
        for (std::size_t i = 0; i < c.base.fields.size(); ++i) {
            EXPECT_EQ(c.alias.fields[i].name, c.base.fields[i].name);
            EXPECT_EQ(c.alias.fields[i].kind, c.base.fields[i].kind);
        }
        // An alias shares its base's SQL table, so it gives no statements; otherwise the same
        // table would be created twice.
        EXPECT_TRUE(data::SqliteDdl(c.alias).empty());
    }
    EXPECT_EQ(COSTSIMULATION_Record::Desc().prefix, "COS");
    EXPECT_EQ(COSTSIMULATIONDTL_Record::Desc().prefix, "COS1");
    EXPECT_NE(COSTSIMULATION_Record::Desc().Key("ZQXRPERIOD_"), nullptr);

    // The lookup reads into COS without touching the document being edited in INT4.
    INT4.Clear();
    COS.Clear();
    INT4.TrNo = "IC-1";
    COS.TrNo = "CS-9";
    EXPECT_EQ(INT4.TrNo.View(), "IC-1");
    EXPECT_FALSE(tables::ThreadBuffer(COSTSIMULATION_Record::Desc())
                     .SameBuffer(tables::ThreadBuffer(INTRANSHDR_Record::Desc())));
}

TEST(ThreadBuffers, EachThreadHasItsOwnAndTheRegistryFindsThem) {
    for (const auto* t : tables::AllTables())
        EXPECT_EQ(&tables::ThreadBuffer(*t).Desc(), t) << t->name;
    EXPECT_TRUE(tables::ThreadBuffer(INTRANSHDR_Record::Desc()).SameBuffer(data::Ref(INT4)));

    INT4.Clear();
    INT4.SiteID = "MAIN";
    // A start value other than the expected empty string shows that the other thread really ran
    // and read its own buffer.
    std::string seenByOther = "unset";
    std::thread other([&] {
        seenByOther = INT4.SiteID.Str();
        INT4.SiteID = "OTHER";
    });
    // Joining first makes it safe to read seenByOther and ensures that the other thread's write is
    // over before INT4 is checked here.
    other.join();
    EXPECT_EQ(seenByOther, "");
    EXPECT_EQ(INT4.SiteID.View(), "MAIN");
}

TEST(Schema, EveryTableCreatesOnSqliteAndViewsGiveNoDdl) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    int created = 0;
    for (const auto* t : tables::AllTables()) {
        auto ddl = data::SqliteDdl(*t);
        if (t->isView || !t->aliasOf.empty()) {
            EXPECT_TRUE(ddl.empty()) << t->name;
            continue;
        }
        for (const auto& s : ddl) {
            char* err = nullptr;
            EXPECT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, &err), SQLITE_OK)
                << s << ": " << (err ? err : "");
            // SQLite allocates the message, so it has to be released with sqlite3_free, which
            // accepts null when there was no error.
            sqlite3_free(err);
        }
        ++created;
    }
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table'", -1,
                                 &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The count shows that each description led to exactly one table; statements that ran without
    // error but created none would be noticed here.
    EXPECT_EQ(sqlite3_column_int(st, 0), created);
    // The statement must be finalized first, because sqlite3_close refuses to close a connection
    // that still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A header written from its buffer and read back into another buffer through the connection
// comes back equal: widths, decimals, dates and times survive the schema.
TEST(Schema, HeaderRoundTripsThroughSqlite) {
    auto db = sql::OpenSqlite(":memory:");
    for (const auto& s : data::SqliteDdl(INTRANSHDR_Record::Desc())) db->Execute(s);

    INTRANSHDR_Record in;
    in.SiteID = "S01";
    in.Sys = 42;
    in.TrNo = "IC/2024/0001";
    in.TrDate = values::Date::FromYmd(2024, 3, 31);
    in.TrTime = values::Time::FromHms(9, 30, 0);
    in.TRType = "ICV";
    in.TransCode = 7;
    in.EntryStatus = "N";
    in.DiscPct = values::Decimal::Parse("12.5", 4, 4);
    in.NetAmt = values::Decimal::Parse("-1234567.8912");
    in.Void_ = 1;
    in.Date1 = values::Date();  // no date: stored as null

    // The insert names no columns, so it depends on the values coming in the same order as the
    // columns in the generated schema. The loop adds one placeholder for each value after the
    // first: three values give "(?,?,?".
    auto values = data::Ref(in).Values();
    std::string insert = "insert into DBA.INTransHdr values (?";
    for (std::size_t i = 1; i < values.size(); ++i) insert += ",?";
    db->Execute(insert + ")", values);

    auto result = db->Execute("select * from DBA.INTransHdr where SiteID = ? and Sys = ?",
                              {std::string("S01"), std::int64_t{42}});
    ASSERT_EQ(result.rows.size(), 1u);
    INTRANSHDR_Record out;
    // "select *" returns the columns in table order, which is also the order SetValues fills the
    // fields in.
    data::Ref(out).SetValues(result.rows[0]);
    EXPECT_EQ(data::Ref(out).Values(), values);
    // The text comes back blank-padded to the field's width of 5.
    EXPECT_EQ(out.TRType.View(), "ICV  ");
    EXPECT_EQ(out.NetAmt.ToString(), "-1234567.8912");
    EXPECT_TRUE(out.Date1.IsNull());
}

}  // namespace
