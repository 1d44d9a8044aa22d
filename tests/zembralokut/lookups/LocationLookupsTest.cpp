// The fifteen production location lookups and their six dispatchers against one fixture: every
// member's Select and Exit, the location-family filter with a location failing each condition,
// the item and period conditions, where line and header lookups take their values, the
// quantity pictures, and which lookup each dispatcher opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/database/Demo.h"
#include "suite/database/Fixture.h"
#include "suite/database/IN_CheckSiteEntity.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/lookups/LocationLookups.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

constexpr std::int32_t kPeriod = 202601;

enum Side { Issuing, Receiving };
enum Rows { AnyLocation, ItemRowsNeeded };
enum Doc { Line, Header };

struct Member {
    void (*run)();
    const char* name;
    const char* caption;
    Side side;
    Rows rows;
    Doc doc;
};

const Member kMembers[] = {
    {&SelectLocation_ItemBalPrdComp, "SelectLocation_ItemBalPrdComp", "Select Location", Issuing,
     ItemRowsNeeded, Line},
    {&SelectLocation_ItemBalPrdComp_NC, "SelectLocation_ItemBalPrdComp_NC", "Select LocationID",
     Issuing, ItemRowsNeeded, Line},
    {&SelectLocation_ServicesPrdComp, "SelectLocation_ServicesPrdComp", "Location", Issuing,
     AnyLocation, Line},
    {&SelectLocation_PrdComp, "SelectLocation_PrdComp", "Location", Issuing, ItemRowsNeeded, Line},
    {&SelectLocation_PrdComp_NC, "SelectLocation_PrdComp_NC", "Location", Issuing, ItemRowsNeeded,
     Line},
    {&SelectLocation_PrdResult, "SelectLocation_PrdResult", "Location", Receiving, ItemRowsNeeded,
     Line},
    {&SelectLocation_PrdResult_NC, "SelectLocation_PrdResult_NC", "Location", Receiving,
     AnyLocation, Line},
    {&SelectLocation_HdrComp, "SelectLocation_HdrComp", "Select LocationID", Issuing, AnyLocation,
     Header},
    {&SelectLocation_HdrResult, "SelectLocation_HdrResult", "Location", Receiving, AnyLocation,
     Header},
    {&SelectLocation_ItemBalPrdComp2, "SelectLocation_ItemBalPrdComp2", "Select Location", Issuing,
     ItemRowsNeeded, Header},
    {&SelectLocation_ItemBalPrdComp2_NC, "SelectLocation_ItemBalPrdComp2_NC", "Select Location",
     Issuing, ItemRowsNeeded, Header},
    {&SelectLocation_PrdComp2, "SelectLocation_PrdComp2", "Location", Issuing, ItemRowsNeeded,
     Header},
    {&SelectLocation_PrdComp2_NC, "SelectLocation_PrdComp2_NC", "Location", Issuing, ItemRowsNeeded,
     Header},
    {&SelectLocation_PrdResult2, "SelectLocation_PrdResult2", "Location", Receiving, ItemRowsNeeded,
     Header},
    {&SelectLocation_PrdResult2_NC, "SelectLocation_PrdResult2_NC", "Location", Receiving,
     AnyLocation, Header},
};

using Ids = std::vector<std::string>;

// What each member lists from the fixture: PASS passes everything; ZERO holds a balance of 0;
// OLDP holds the item only in another period; QA is a QA location; the others fail one
// condition of the family each and are never listed.
Ids Expected(const Member& m, bool item = true) {
    Ids ids;
    if (m.rows == AnyLocation) ids.push_back("OLDP");
    if (m.rows == AnyLocation || item) ids.push_back("PASS");
    if (m.side == Receiving && (m.rows == AnyLocation || item)) ids.push_back("QA");
    if (m.rows == AnyLocation || item) ids.push_back("ZERO");
    return ids;
}

// Looks at each window the first time it asks for an action (its procedure and its list) and
// then does what `act` says; closing it unless told otherwise.
class PeekDisplay : public window::Display {
  public:
    struct Seen {
        std::string procedure, caption;
        std::vector<std::vector<std::string>> cells;  // shown through the columns' pictures
    };
    std::vector<Seen> seen;
    // Called on every request for an action with the number of the request for this window;
    // nullopt: look at the window and close it.
    std::function<std::optional<window::Action>(window::Window&, int)> act;

    void Opened(window::Window&) override { calls_ = 0; }
    void Closed(window::Window&) override {}
    window::Action NextAction(window::Window& w) override {
        ++calls_;
        if (act)
            if (auto a = act(w, calls_)) return *a;
        Seen s{w.ProcedureName(), w.Caption(), {}};
        if (const window::Control* list = w.FindUse("LIST"))
            for (int r = 1; r <= list->RowCount(); ++r) {
                std::vector<std::string> row;
                for (int c = 1; c <= static_cast<int>(list->Columns().size()); ++c)
                    row.push_back(list->CellText(r, c));
                s.cells.push_back(row);
            }
        seen.push_back(std::move(s));
        return window::Action{};  // close
    }
    int Message(const window::MessageBox& box, window::Window*) override {
        ADD_FAILURE() << "message: " << box.text;
        return window::BUTTON_OK;
    }
    void Stop(std::string_view text, window::Window*) override {
        ADD_FAILURE() << "stop: " << text;
    }

    Ids FirstColumn(std::size_t n = 0) const {
        Ids ids;
        for (const auto& row : seen.at(n).cells) ids.push_back(row.at(0));
        return ids;
    }

  private:
    int calls_ = 0;
};

class LocationLookupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        fx.Site("S1").Site("S2").Warehouse("WH_E9", "S1", "E9").Warehouse("WH_E2", "S1", "E2");
        fx.Item("ITEM");
        fx.Item("SERV", {{"Description", "Service"}, {"ItemType", 3}});
        // Every location but OLDP holds the item in the period, so only its own flaw keeps it out.
        struct Place {
            const char* id;
            const char* warehouse;
            database::Columns more;
        } places[] = {
            {"PASS", "S1", {}},
            {"ZERO", "S1", {}},
            {"OLDP", "S1", {}},
            {"QA", "S1", {{"QA_", 1}}},
            {"BLOCKED", "S1", {{"Blocked", 1}}},
            {"TYPE2", "S1", {{"LocationType", 2}}},
            {"OTHERSITE", "S2", {}},    // site S2 (entity E1): another site
            {"OUTRANGE", "WH_E9", {}},  // entity E9: outside E1..E2
            {"REFUSED", "WH_E2", {}},   // entity E2: in range, but not the login's
        };
        for (const Place& p : places) {
            fx.Location(p.id, p.warehouse, p.more);
            const std::string id = p.id;
            if (id == "OLDP")
                fx.Balance("ITEM", id, kPeriod - 1, "4");
            else
                fx.Balance("ITEM", id, kPeriod, id == "ZERO" ? "0" : "7.5");
        }
        for (const char* site : {"S1", "S2"})
            fx.Insert("LOGINSITES", {{"LoginID", "TESTER"}, {"SiteID", site}});
        for (const char* entity : {"E1", "E9"})
            fx.Insert("LOGINENTITIES", {{"LoginID", "TESTER"}, {"EntityID", entity}});
        FENTU::UseConnection(fx.Release());

        GLO.CURRENTLOGIN = values::String<12>("TESTER");
        GLO.ENTITY1 = values::CString<11>("E1");
        GLO.ENTITY2 = values::CString<11>("E2");
        GLO.CALCULATENETSTOCK = std::int16_t{1};
        INT2 = {};
        INT2.SiteID = "S1";
        INT2.ItemID = "ITEM";
        INT2.PeriodID = kPeriod;
        INT4 = {};
        INT4.SiteID = "S1";
        INT4.PeriodID = kPeriod;
        INGlo.ItemID = values::CString<31>("ITEM");
        INGlo.ConvertType = std::int16_t{1};
        INL = {};
        INI26 = {};
    }
    void TearDown() override {
        FENTU::CloseConnection();
        INGlo.ItemID = values::CString<31>();
        INGlo.ConvertType = std::int16_t{1};
        GLO.CALCULATENETSTOCK = std::int16_t{0};
    }

    // Runs a procedure with the select request under the peek display.
    PeekDisplay Peek(void (*run)(),
                     std::function<std::optional<window::Action>(window::Window&, int)> act = {}) {
        PeekDisplay d;
        d.act = std::move(act);
        window::ScopedDisplay scope(d);
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        run();
        return d;
    }

    int Script(void (*run)(), const std::string& script) {
        harness::Play(script, [&] {
            FENTU::GLOBALREQUEST = FENTU::SelectRecord;
            run();
        });
        return FENTU::GLOBALRESPONSE;
    }

    // The first figure column of each member with figures shows PASS's 7.5 as `expected`.
    void FiguresShow(const std::string& expected);
};

// --- Select and Exit --------------------------------------------------------------------------

TEST_F(LocationLookupsTest, EveryMemberSelectsIntoTheBuffersAndExitLeavesThem) {
    for (const Member& m : kMembers) {
        const Ids listed = Expected(m);
        const int row =
            static_cast<int>(std::find(listed.begin(), listed.end(), "PASS") - listed.begin()) + 1;
        INL.LocationID = "KEEP";
        INL.LocationType = 9;
        EXPECT_EQ(Script(m.run, "window \"" + std::string(m.caption) + "\"\nexpect rows LIST " +
                                    std::to_string(listed.size()) + "\npress EXIT\n"),
                  FENTU::RequestCancelled)
            << m.name;
        EXPECT_EQ(INL.LocationID.View(), "KEEP") << m.name;
        EXPECT_EQ(INL.LocationType, 9) << m.name;

        EXPECT_EQ(Script(m.run, "window \"" + std::string(m.name) + "\"\nselect LIST " +
                                    std::to_string(row) + "\npress SELECT\n"),
                  FENTU::RequestCompleted)
            << m.name;
        EXPECT_EQ(INL.LocationID.View(), "PASS") << m.name;
        EXPECT_EQ(INL.LocationType, 0) << m.name;  // a hidden queue field of every member
    }
}

// --- Rows -------------------------------------------------------------------------------------

TEST_F(LocationLookupsTest, FamilyFilterLeavesOutEachFailingLocationAndQaOnlyOnTheIssuingSide) {
    // Without the item: the members needing the item's rows list nothing, the others the same.
    for (bool item : {true, false}) {
        INT2.ItemID = item ? "ITEM" : "";
        INGlo.ItemID = values::CString<31>(item ? "ITEM" : "");
        for (const Member& m : kMembers) {
            PeekDisplay d = Peek(m.run);
            ASSERT_EQ(d.seen.size(), 1u);
            EXPECT_EQ(d.seen[0].procedure, m.name);
            EXPECT_EQ(d.FirstColumn(), Expected(m, item)) << m.name << " item " << item;
        }
    }
}

TEST_F(LocationLookupsTest, LineLookupsReadTheLineAndHeaderLookupsTheHeaderAndINGlo) {
    INT4.SiteID = "S2";                          // the header's site lists OTHERSITE only
    INGlo.ItemID = values::CString<31>("NONE");  // and the header item has no rows at all
    INT4.PeriodID = kPeriod - 1;
    for (const Member& m : kMembers) {
        PeekDisplay d = Peek(m.run);
        if (m.doc == Line)
            EXPECT_EQ(d.FirstColumn(), Expected(m)) << m.name;
        else if (m.rows == AnyLocation)
            EXPECT_EQ(d.FirstColumn(), Ids{"OTHERSITE"}) << m.name;
        else
            EXPECT_EQ(d.FirstColumn(), Ids{}) << m.name;
    }
}

TEST_F(LocationLookupsTest, ListIsFixedWhenTheWindowOpensAndANewRunReadsTheBuffersAgain) {
    // The line's site changes while the window is open and every list is refreshed.
    PeekDisplay d = Peek(&SelectLocation_PrdResult_NC, [](window::Window& w, int call) {
        if (call != 1) return std::optional<window::Action>();
        INT2.SiteID = "S2";
        w.Post(window::ev::RefreshLists);
        return std::optional<window::Action>(
            window::Action{window::Act::Key, 0, "", window::key::F2});
    });
    EXPECT_EQ(d.FirstColumn(), (Ids{"OLDP", "PASS", "QA", "ZERO"}));
    EXPECT_EQ(Peek(&SelectLocation_PrdResult_NC).FirstColumn(), Ids{"OTHERSITE"});
}

TEST(LocationCheckSiteEntity, AnswersOneOnlyForTheLoginsSiteAndEntity) {
    database::Fixture fx;
    database::RegisterSuiteRoutines(fx.Conn());
    fx.Insert("LOGINSITES", {{"LoginID", "TESTER"}, {"SiteID", "S1"}});
    fx.Insert("LOGINENTITIES", {{"LoginID", "TESTER"}, {"EntityID", "E1"}});
    fx.Insert("LOGINSITES", {{"LoginID", "OTHER"}, {"SiteID", "S2"}});
    fx.Insert("LOGINENTITIES", {{"LoginID", "OTHER"}, {"EntityID", "E2"}});
    struct Case {
        const char* site;
        const char* entity;
        const char* login;
        int answer;
    } cases[] = {
        {"S1", "E1", "TESTER      ", 1},  // the whole 12-character login
        {"S1", "E1", "TESTER", 1},       {"S1 ", "E1 ", "TESTER", 1},
        {"S2", "E1", "TESTER", 0},  // another login's site
        {"S1", "E2", "TESTER", 0},       {"S1", "E1", "OTHER", 0},
        {"", "E1", "TESTER", 0},         {"S1", "E1", "", 0},
        {"S1", "E1", "tester", 1},  // letter case does not count
        {"s1", "e1", "TESTER", 1},       {"S1' or '1'='1", "E1", "TESTER", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(database::IN_CheckSiteEntity(fx.Conn(), c.site, c.entity, c.login), c.answer)
            << c.site << "/" << c.entity << "/" << c.login;
        // The same inside a WHERE clause, as the lists call it.
        EXPECT_EQ(
            sql::AsInt(fx.Conn().Scalar(
                "select count(*) from DBA.LoginSites where DBA.IN_CheckSiteEntity(?, ?, ?) = 1",
                {std::string(c.site), std::string(c.entity), std::string(c.login)})) != 0,
            c.answer == 1);
    }
    EXPECT_EQ(sql::AsInt(fx.Conn().Scalar("select DBA.IN_CheckSiteEntity(null, 'E1', 'TESTER')")),
              0);
}

// --- Quantity pictures ------------------------------------------------------------------------

TEST_F(LocationLookupsTest, FigureColumnsShowFourDecimalsOnlyForQtyFormatFour) {
    for (const char* format : {"4", "2", "0", static_cast<const char*>(nullptr)}) {
        FENTU::Connection().Execute("delete from DBA.ZQConfig where ConfigKey = 'IN_QtyFormat7'");
        if (format)
            FENTU::Connection().Execute(
                "insert into DBA.ZQConfig (Scope1, Scope2, ConfigKey, ConfigValue) values "
                "('G', 'G', 'IN_QtyFormat7', ?)",
                {std::string(format)});
        FiguresShow(format && std::string(format) == "4" ? "7.5000" : "7.50");
    }
}

void LocationLookupsTest::FiguresShow(const std::string& expected) {
    auto trimmed = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    struct Case {
        void (*run)();
        std::vector<int> columns;
    } cases[] = {
        {&SelectLocation_ItemBalPrdComp, {3, 4, 5, 6, 7}},
        {&SelectLocation_ItemBalPrdComp_NC, {3}},
        {&SelectLocation_PrdComp, {4, 5, 6, 7, 8}},
        {&SelectLocation_PrdComp_NC, {4}},
        {&SelectLocation_PrdResult, {4, 5, 6, 7, 8}},
        {&SelectLocation_ItemBalPrdComp2, {3, 4, 5, 6, 7}},
        {&SelectLocation_ItemBalPrdComp2_NC, {3}},
        {&SelectLocation_PrdComp2, {4, 5, 6, 7, 8}},
        {&SelectLocation_PrdComp2_NC, {4}},
        {&SelectLocation_PrdResult2, {4, 5, 6, 7, 8}},
    };
    const std::size_t decimals = expected.size() - expected.find('.') - 1;
    for (const Case& c : cases) {
        PeekDisplay d = Peek(c.run);
        ASSERT_EQ(d.seen.size(), 1u);
        // PASS is the first row of the issuing members and of the receiving ones alike.
        const auto& pass = d.seen[0].cells.at(0);
        ASSERT_EQ(pass.at(0), "PASS");
        EXPECT_EQ(trimmed(pass.at(static_cast<std::size_t>(c.columns[0] - 1))), expected)
            << d.seen[0].procedure;  // on hand
        for (int column : c.columns) {
            const std::string text = trimmed(pass.at(static_cast<std::size_t>(column - 1)));
            EXPECT_EQ(text.size() - text.find('.') - 1, decimals)
                << d.seen[0].procedure << " column " << column << ": " << text;
        }
        // The unit beside the figures is text, whatever the format.
        if (c.columns.size() == 5) {
            EXPECT_EQ(trimmed(pass.at(static_cast<std::size_t>(c.columns.back()))), "PCS");
        }
    }
}

// --- Dispatchers ------------------------------------------------------------------------------

TEST_F(LocationLookupsTest, DispatchersOpenTheLookupOfTheItemTypeNetStockAndDirection) {
    struct Case {
        void (*dispatcher)();
        const char* item;  // the line's item (component dispatchers)
        std::int16_t netStock;
        std::int16_t convertType;
        const char* opens;
    } cases[] = {
        {&IN_CHOOSE_LOCATIONPRDCOMP, "SERV", 1, 1, "SelectLocation_ServicesPrdComp"},
        {&IN_CHOOSE_LOCATIONPRDCOMP, "SERV", 0, 1, "SelectLocation_ServicesPrdComp"},
        {&IN_CHOOSE_LOCATIONPRDCOMP, "ITEM", 1, 1, "SelectLocation_ItemBalPrdComp"},
        {&IN_CHOOSE_LOCATIONPRDCOMP, "ITEM", 0, 1, "SelectLocation_ItemBalPrdComp_NC"},
        {&IN_CHOOSE_LOCATIONPRDCOMP, "ITEM", 2, 2, "SelectLocation_ItemBalPrdComp_NC"},
        // An unknown code takes no type from the item fetched before it (SERV, just above).
        {&IN_CHOOSE_LOCATIONPRDCOMP, "SERV", 1, 1, "SelectLocation_ServicesPrdComp"},
        {&IN_CHOOSE_LOCATIONPRDCOMP, "NOSUCH", 1, 1, "SelectLocation_ItemBalPrdComp"},
        {&IN_CHOOSE_LOCATIONPRDCOMP_BGT, "SERV", 1, 1, "SelectLocation_ServicesPrdComp"},
        {&IN_CHOOSE_LOCATIONPRDCOMP_BGT, "SERV", 2, 1, "SelectLocation_ServicesPrdComp"},
        {&IN_CHOOSE_LOCATIONPRDCOMP_BGT, "ITEM", 1, 2, "SelectLocation_PrdComp"},
        {&IN_CHOOSE_LOCATIONPRDCOMP_BGT, "ITEM", 0, 1, "SelectLocation_PrdComp_NC"},
        {&IN_CHOOSE_LOCATIONPRDRESULT, "SERV", 1, 2, "SelectLocation_PrdResult"},
        {&IN_CHOOSE_LOCATIONPRDRESULT, "ITEM", 0, 1, "SelectLocation_PrdResult_NC"},
        {&IN_CHOOSE_LOCATIONPRDRESULT, "ITEM", 2, 1, "SelectLocation_PrdResult_NC"},
        {&IN_CHOOSE_LOCATIONPRD2, "ITEM", 1, 2, "SelectLocation_HdrResult"},
        {&IN_CHOOSE_LOCATIONPRD2, "ITEM", 0, 2, "SelectLocation_HdrResult"},
        {&IN_CHOOSE_LOCATIONPRD2, "ITEM", 1, 1, "SelectLocation_HdrComp"},
        {&IN_CHOOSE_LOCATIONPRD2, "ITEM", 0, 0, "SelectLocation_HdrComp"},
        {&IN_CHOOSE_LOCATIONPRD2, "ITEM", 1, 3, "SelectLocation_HdrComp"},
        {&IN_CHOOSE_LOCATIONPRD, "ITEM", 1, 1, "SelectLocation_PrdResult2"},
        {&IN_CHOOSE_LOCATIONPRD, "ITEM", 0, 1, "SelectLocation_PrdResult2_NC"},
        {&IN_CHOOSE_LOCATIONPRD, "ITEM", 1, 2, "SelectLocation_ItemBalPrdComp2"},
        {&IN_CHOOSE_LOCATIONPRD, "ITEM", 2, 2, "SelectLocation_ItemBalPrdComp2_NC"},
        {&IN_CHOOSE_LOCATIONPRD, "ITEM", 1, 0, "SelectLocation_ItemBalPrdComp2"},
        {&IN_CHOOSE_LOCATIONPRD, "ITEM", 0, 3, "SelectLocation_ItemBalPrdComp2_NC"},
        {&IN_CHOOSE_LOCATIONPRD1, "ITEM", 1, 1, "SelectLocation_PrdResult2"},
        {&IN_CHOOSE_LOCATIONPRD1, "ITEM", 2, 1, "SelectLocation_PrdResult2_NC"},
        {&IN_CHOOSE_LOCATIONPRD1, "ITEM", 1, 2, "SelectLocation_PrdComp2"},
        {&IN_CHOOSE_LOCATIONPRD1, "ITEM", 0, 2, "SelectLocation_PrdComp2_NC"},
        {&IN_CHOOSE_LOCATIONPRD1, "ITEM", 1, 3, "SelectLocation_PrdComp2"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        INT2.ItemID = c.item;
        GLO.CALCULATENETSTOCK = c.netStock;
        INGlo.ConvertType = c.convertType;
        PeekDisplay d = Peek(c.dispatcher);
        ASSERT_EQ(d.seen.size(), 1u) << "case " << n;
        EXPECT_EQ(d.seen[0].procedure, c.opens) << "case " << n;
    }
    // The component dispatchers leave the fetched item in the buffer; the response is the
    // lookup's.
    INT2.ItemID = "SERV";
    EXPECT_EQ(Script(&IN_CHOOSE_LOCATIONPRDCOMP,
                     "window \"SelectLocation_ServicesPrdComp\"\n"
                     "press SELECT\n"),
              FENTU::RequestCompleted);
    EXPECT_EQ(INI26.ItemID.View(), "SERV");
    EXPECT_EQ(INI26.Description.View(), "Service");
    EXPECT_EQ(INL.LocationID.View(), "OLDP");
    EXPECT_EQ(Script(&IN_CHOOSE_LOCATIONPRD2, "window \"SelectLocation_HdrComp\"\nclose\n"),
              FENTU::RequestCancelled);
}

// --- Demo data --------------------------------------------------------------------------------

TEST_F(LocationLookupsTest, OnTheDemoDataEveryMemberListsUsableLocationsOfSiteOneAndSelectsOne) {
    FENTU::CloseConnection();
    database::Fixture fx;
    database::RegisterSuiteRoutines(fx.Conn());
    database::LoadDemoData(fx.Conn());
    FENTU::UseConnection(fx.Release());
    const database::DemoLogin admin = database::DemoLoginFor("ADMIN");
    GLO.CURRENTLOGIN = values::String<12>(admin.CURRENTLOGIN);
    GLO.ENTITY1 = values::CString<11>(admin.ENTITY1);
    GLO.ENTITY2 = values::CString<11>(admin.ENTITY2);
    // A screw line of site S1 in the current period; the header item the same.
    INT2.SiteID = INT4.SiteID = "S1";
    INT2.PeriodID = INT4.PeriodID = admin.CURRENTPERIOD;
    INT2.ItemID = "SCREW";
    INGlo.ItemID = values::CString<31>("SCREW");
    for (const Member& m : kMembers) {
        const Ids ids = Peek(m.run).FirstColumn();
        ASSERT_FALSE(ids.empty()) << m.name;
        // Screws are kept at L1 and L2; the QA location L3 is listed by receiving lookups only;
        // L5 (type 2), L6 (blocked), L7 and L8 (site S2) by none.
        Ids expected = m.rows == ItemRowsNeeded ? Ids{"L1", "L2"}
                       : m.side == Receiving    ? Ids{"L1", "L2", "L3", "L4", "L9", "PRJ1"}
                                                : Ids{"L1", "L2", "L4", "L9", "PRJ1"};
        EXPECT_EQ(ids, expected) << m.name;
        INL.LocationID = "";
        EXPECT_EQ(Script(m.run, "window \"" + std::string(m.name) + "\"\npress SELECT\n"),
                  FENTU::RequestCompleted);
        EXPECT_EQ(INL.LocationID.View(), ids.front()) << m.name;
    }
}

}  // namespace
}  // namespace ZEMBRALOKUT
