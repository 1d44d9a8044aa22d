// A small production document for the component-line tests: one site and entity, an open
// period 1, the unit set PCS (BOX = 6 PCS), items for each secondary-unit mode, a lot item, a
// service and a volume item, locations of each kind, balances, and the login ADMIN with every
// right of the line form. The database is a scratch file that every thread's connection opens.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/rights/Rights.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"

namespace values {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.ToString(); }
}  // namespace values

namespace component_test {

inline values::Decimal D(std::string_view s) { return values::Decimal::Parse(s); }

inline std::string ScratchPath() {
    static std::atomic<int> serial{0};
    auto path = std::filesystem::temp_directory_path() /
                ("zk_comp_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".db");
    for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

class ProductionDocument {
  public:
    ProductionDocument() : path_(ScratchPath()), fx_(path_) {
        const std::string path = path_;
        FENTU::SetConnectionFactory([path] { return database::OpenSuiteDatabase(path); });
        rights::CreateSchema(fx_.Conn());
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx_.Conn(), "ADMIN", "pw", 1, "STORE");
        rights::SetCurrentUser("ADMIN");
        GrantAll();
        fx_.Site("S1").Period(1);
        fx_.UnitSet("PCS", {{"PCS", "1"}, {"BOX", "6"}});
        fx_.UnitSet("M3", {{"M3", "1"}});
        fx_.Item("SCREW", {{"Unit2", "BOX"}})   // mode 1
            .Item("BOLT", {{"Unit2", "PCS"}})   // mode 2
            .Item("NUT")                        // mode 0
            .Item("LOTITEM", {{"Lot_", 1}})     //
            .Item("LABOUR", {{"ItemType", 3}})  // service
            .Item("PLANK", {{"UnitSetID", "M3"},
                            {"Inventory_Unit", "M3"},
                            {"VolumeItem", 1},
                            {"VolumeUnit", "M3"}})
            .Item("OLD", {{"Blocked", 1}});
        fx_.Location("L1", "S1")
            .Location("LMINUS", "S1", {{"AllowMinus_", 1}})
            .Location("LLOT", "S1", {{"UseLot_", 1}})
            .Location("LBLOCK", "S1", {{"Blocked", 1}});
        for (const char* item : {"SCREW", "BOLT", "NUT", "PLANK", "OLD"})
            for (const char* loc : {"L1", "LMINUS"}) fx_.Balance(item, loc, 1, "100");
        fx_.Balance("LOTITEM", "LLOT", 1, "20");
        fx_.Insert("INLOT", {{"ItemID", "LOTITEM"},
                             {"PeriodID", 1},
                             {"LocationID", "LLOT"},
                             {"LotID", "LA"},
                             {"Expired", values::Date::FromYmd(2030, 12, 31)}});
        fx_.Insert("ZQTRTYPE", {{"TrType", "IC"}, {"TransCode", 7}});
        fx_.Insert("ZQTRTYPE", {{"TrType", "CS"}, {"TransCode", 7}, {"Budget_", 1}});
        fx_.Header("S1", 1,
                   {{"TRType", "IC"},
                    {"PeriodID", 1},
                    {"TrNo", "IC-0001"},
                    {"EntityID", "E1"},
                    {"CurrencyID", "IDR"}});
        using FENTU::GLO;
        GLO.CURRENTLOGIN = "ADMIN";
        GLO.CURRENTSITEID = "S1";
        GLO.ENTITY1 = "E1";
        GLO.ENTITY2 = "E1";
        GLO.CURRENTPERIOD = 1;
        GLO.PRODUCTIONBC = std::uint8_t{0};
        GLO.LOCATIONID_IS_PROJECTID = std::int16_t{0};
        INT4.Clear();
        INT2.Clear();
        INTL.Clear();
    }
    ~ProductionDocument() {
        FENTU::CloseConnection();
        FENTU::SetConnectionFactory({});
        rights::SetCurrentUser("");
        std::error_code ignored;
        for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix, ignored);
    }

    database::Fixture& Fx() { return fx_; }
    sql::Connection& Conn() { return fx_.Conn(); }

    void GrantAll() { rights::SetMask(fx_.Conn(), "ADMIN", "fINProdComponent", 0xFFFFFFFFu); }
    void SetRights(std::uint32_t mask) {
        rights::SetMask(fx_.Conn(), "ADMIN", "fINProdComponent", mask);
    }
    void Config(std::string_view key, std::string_view value) {
        fx_.Insert("ZQCONFIG", {{"Scope1", "G"},
                                {"Scope2", "G"},
                                {"ConfigKey", std::string(key)},
                                {"ConfigValue", std::string(value)}});
    }
    // An approved cost simulation of `project` budgeting `qty` of `item`, and the project with a
    // budget; the document then belongs to the project.
    void Budget(std::string_view project, std::string_view item, std::string_view qty) {
        fx_.Insert("ZQPROJECTS", {{"ProjectID", std::string(project)}, {"Use_Budget", 1}});
        fx_.Header("S1", 90,
                   {{"TRType", "CS"},
                    {"PeriodID", 1},
                    {"ProjectID", std::string(project)},
                    {"Approved", 1}});
        fx_.Line("S1", 90, 1, item, {{"QTY", D(qty)}, {"QT", D(qty)}, {"UnitID", "PCS"}});
        Conn().Execute("UPDATE INTransHdr SET ProjectID = ? WHERE SiteID = 'S1' AND Sys = 1",
                       {std::string(project)});
    }

    // The document in the INT4 buffer, as the header form leaves it.
    void UseHeader(std::int32_t sys = 1) {
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = sys;
        ASSERT_EQ(FENTU::Access(INT4).Fetch("KEY1"), FENTU::Level_Benign);
    }
    void UseLine(std::int32_t lineNo, std::int32_t sys = 1) {
        INT2.Clear();
        INT2.SiteID = "S1";
        INT2.Sys = sys;
        INT2.LineNo = lineNo;
        ASSERT_EQ(FENTU::Access(INT2).Fetch("KEY1"), FENTU::Level_Benign);
    }

    std::string Scalar(const std::string& statement) {
        return sql::AsText(Conn().Scalar(statement));
    }

  private:
    std::string path_;
    database::Fixture fx_;
};

// Plays `script` while `run` opens this thread's windows; a failed step fails the test with the
// transcript so far.
inline std::vector<std::string> Play(const std::string& script, const std::function<void()>& run) {
    return harness::PlayChecked(script, run, harness::SqlOn(FENTU::Connection));
}

using harness::Joined;

}  // namespace component_test
