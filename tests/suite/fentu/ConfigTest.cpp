// Tests of FENTU's configuration readers: GETCONFIG over ZQCONFIG, GETPRESERVED over the
// remembered choices, and where the two remembered choices come from for each value of
// "EOP_UserLimited" (per login or the local preference file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Ddl.h"
#include "platform/sql/Connection.h"
#include "platform/sql/ScratchDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/tables/Registry.h"

namespace FENTU {
namespace {

namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
  protected:
    ConfigTest() {
        auto c = sql::OpenScratch();
        for (const char* t : {"ZQCONFIG", "ZQPRESERVED"})
            for (const std::string& s : data::Ddl(*tables::FindTable(t), c->Backend()))
                c->Execute(s);
        db = c.get();
        UseConnection(std::move(c));  // the overloads without a connection read this one

        static std::atomic<int> serial{0};
        folder = fs::temp_directory_path() /
                 ("zk_config_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(folder);
    }
    ~ConfigTest() override {
        CloseConnection();
        fs::remove_all(folder);
    }

    void SetKey(const std::string& key, const sql::Value& value) {
        db->Execute("delete from DBA.ZQConfig where ConfigKey = ?", {key});
        db->Execute(
            "insert into DBA.ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) "
            "values ('G', 'G', ?, ?)",
            {key, value});
    }
    void Preserve(const std::string& login, const std::string& entry, const std::string& value) {
        db->Execute(
            "insert into DBA.ZQPreserved (LoginID, App, Section, Entry, PreservedValue) "
            "values (?, 'IN', 'Preserved', ?, ?)",
            {login, entry, value});
    }
    void WriteLocalFile(const std::string& fileName, const std::string& content) {
        std::ofstream(folder / fileName) << content;
    }

    sql::Connection* db = nullptr;
    fs::path folder;
};

TEST_F(ConfigTest, KeyValueOrItsDefault) {
    // Unset: the default passed, as text, whether given as a number or a text.
    EXPECT_EQ(GETCONFIG(0, "G", "G", "EOP_UserLimited"), "0");
    EXPECT_EQ(GETCONFIG("4", "G", "G", "IN_QtyFormat"), "4");
    EXPECT_EQ(GETCONFIG("", "G", "G", "IN_UserDefinedDesc"), "");

    SetKey("IN_QtyFormat7", "4");
    SetKey("IN_UserDefinedLabel", "Brand  ");       // padding of a fixed-width editor is dropped
    SetKey("IN_Default_LocID_7", std::int64_t{2});  // a value stored as a number reads as text
    SetKey("IN_BatchID", sql::Null{});              // a row without a value is unset
    SetKey("IN_INTransLotDtl", "");                 // an empty value is a value
    EXPECT_EQ(GETCONFIG("2", "G", "G", "IN_QtyFormat7"), "4");
    EXPECT_EQ(GETCONFIG(*db, "2", "G", "G", "IN_QtyFormat7"), "4");
    EXPECT_EQ(GETCONFIG("", "G", "G", "IN_UserDefinedLabel"), "Brand");
    EXPECT_EQ(GETCONFIG(0, "G", "G", "IN_Default_LocID_7"), "2");
    EXPECT_EQ(GETCONFIG("0", "G", "G", "IN_BatchID"), "0");
    EXPECT_EQ(GETCONFIG("0", "G", "G", "IN_INTransLotDtl"), "");

    // Keys match exactly: another scope or a near name is not the key.
    db->Execute(
        "insert into DBA.ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) "
        "values ('S', 'G', 'IN_QuickForm7', '1')");
    EXPECT_EQ(GETCONFIG(0, "G", "G", "IN_QuickForm7"), "0");
    EXPECT_EQ(GETCONFIG("2", "G", "G", "IN_QtyFormat"), "2");
}

TEST_F(ConfigTest, ValuesAndKeysWithQuotesTravelAsBoundValues) {
    // An expression key holds quotes of its own; a key with an apostrophe must not break the
    // statement (nor reach another row).
    SetKey("IN_UserDefinedDesc", "CLIP(INI26:ItemID) & ' - ' & 'it''s'");
    SetKey("Bob's key", "x");
    EXPECT_EQ(GETCONFIG("", "G", "G", "IN_UserDefinedDesc"),
              "CLIP(INI26:ItemID) & ' - ' & 'it''s'");
    EXPECT_EQ(GETCONFIG("", "G", "G", "Bob's key"), "x");
    EXPECT_EQ(GETCONFIG("none", "G", "G", "' or '1'='1"), "none");
}

TEST_F(ConfigTest, PreservedValuePerLoginOrDefault) {
    Preserve("ANA", "Glo:INTrType", "CS1");
    Preserve("BOB", "Glo:INTrType", "CS2");
    // A login read from a blank-padded global matches without its padding.
    EXPECT_EQ(GETPRESERVED("Preserved", "AAA", "Glo:INTrType", "ANA         ", "IN"), "CS1");
    EXPECT_EQ(GETPRESERVED(*db, "Preserved", "AAA", "Glo:INTrType", "BOB", "IN"), "CS2");
    EXPECT_EQ(GETPRESERVED("Preserved", "AAA", "Glo:INTrType", "CAT", "IN"), "AAA");
    EXPECT_EQ(GETPRESERVED("Preserved", "AAA", "Glo:INTrType", "ANA", "GL"), "AAA");
    EXPECT_EQ(GETPRESERVED("Preserved", 0, "IN:NoDownloadLotLocTrans", "ANA", "IN"), "0");
    // Nothing is written back by reading.
    EXPECT_EQ(sql::AsInt(db->Scalar("select count(*) from DBA.ZQPreserved")), 2);
}

TEST(ConfigNumberTest, TextsReadAsWholeNumbers) {
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"0", 0},   {"1", 1},    {" 2 ", 2},
        {"-1", -1}, {"1.9", 1},  {"", 0},
        {"x", 0},   {"4abc", 4}, {"99999999999999999999", INT64_MAX},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(ConfigNumber(text), number) << text;
}

// "EOP_UserLimited" decides per reader where the remembered choice comes from; the two rules
// differ for 2.
TEST_F(ConfigTest, RememberedChoiceSourceByEopUserLimited) {
    WriteLocalFile("IN.INI", "[Preserved]\nIN:MethodProduction=3\n");
    WriteLocalFile("in.ini", "[Preserved]\nGlo:UseFormSet=7\n");
    Preserve("ANA", "IN:MethodProduction", "5");
    Preserve("ANA", "Glo:UseFormSet", "9");

    struct Case {
        const char* eopUserLimited;  // null: key unset
        const char* method;          // from the local file "3" or per login "5"
        const char* formSet;         // from the local file "7" or per login "9"
    };
    const std::vector<Case> cases = {
        {nullptr, "3", "7"}, {"0", "3", "7"}, {"1", "5", "9"},
        {"2", "3", "9"},     {"x", "3", "7"},  // not a number: 0
    };
    for (const Case& c : cases) {
        const std::string label = c.eopUserLimited ? c.eopUserLimited : "unset";
        if (c.eopUserLimited)
            SetKey("EOP_UserLimited", std::string(c.eopUserLimited));
        else
            db->Execute("delete from DBA.ZQConfig");
        EXPECT_EQ(ReadMethodProductionChoice("ANA", folder), c.method) << label;
        EXPECT_EQ(ReadUseFormSetChoice(*db, 1, "ANA", folder), c.formSet) << label;
    }
    EXPECT_FALSE(MethodProductionIsPerLogin(2));
    EXPECT_TRUE(UseFormSetIsPerLogin(2));
}

TEST_F(ConfigTest, RememberedChoiceDefaultsWhenNothingIsKept) {
    // No local file, no per-login row: the local file's default "0", or per login the default
    // each reader passes (0, and the present form set).
    EXPECT_EQ(ReadMethodProductionChoice("ANA", folder), "0");
    EXPECT_EQ(ReadUseFormSetChoice(4, "ANA", folder), "0");
    SetKey("EOP_UserLimited", "1");
    EXPECT_EQ(ReadMethodProductionChoice("ANA", folder), "0");
    EXPECT_EQ(ReadUseFormSetChoice(4, "ANA", folder), "4");
    // A local file without the section or entry answers "0" too.
    SetKey("EOP_UserLimited", "0");
    WriteLocalFile("in.ini", "[Other]\nGlo:UseFormSet=7\n[Preserved]\nSomething=1\n");
    EXPECT_EQ(ReadUseFormSetChoice(4, "ANA", folder), "0");
}

// Either spelling of the local file on disk serves both readers' names.
TEST_F(ConfigTest, LocalFileFoundWhateverTheCaseOfItsName) {
    WriteLocalFile("In.Ini", "[preserved]\nin:methodproduction=2\nGLO:USEFORMSET=1\n");
    EXPECT_EQ(ReadMethodProductionChoice("ANA", folder), "2");
    EXPECT_EQ(ReadUseFormSetChoice(0, "ANA", folder), "1");
}

}  // namespace
}  // namespace FENTU
