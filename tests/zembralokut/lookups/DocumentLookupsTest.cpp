// The document lookups on one small fixture: each member's Select and Exit with its buffers,
// the rows each fixed filter admits (a row that passes beside rows failing each condition),
// parameters and buffer values bound as values, and the filter fixed when the window opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/Views.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/LedgerTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/TradeTables.h"
#include "suite/tables/Views.h"
#include "zembralokut/frame/ModuleValues.h"
#include "zembralokut/lookups/DocumentLookups.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;
using Rows = std::vector<std::string>;

const values::Date kDay = values::Date::FromYmd(2026, 3, 15);
values::Date Days(int n) { return values::Date(kDay.Day() + n); }
sql::Value Text(std::string_view s) { return std::string(s); }

// --- Fixture --------------------------------------------------------------------------------

// Open projects P1 (budget, cost centre), P2, P3 (its location in entity E2) and P4 (its location
// in a warehouse without entity); PX is closed although it keeps a budget and a location in E1.
void Projects(database::Fixture& fx) {
    fx.Site("S1", "E1").Site("S2", "E2").Warehouse("W0", "S1", "");
    fx.Insert("ZQPROJECTSGROUP", {{"GroupID", "G1"}, {"Description", "Group One"}});
    fx.Insert("GLCOSTCENTERNAMES", {{"No_", 1}, {"Description", "Department"}});
    fx.Insert("GLCOSTCENTER", {{"CC_No", 1}, {"CC_ID", "CC1"}, {"Description", "Production"}});
    auto project = [&](const char* id, int budget, int closed) {
        fx.Insert("ZQPROJECTS", {{"ProjectID", Text(id)},
                                 {"Description", Text(std::string("Project ") + id)},
                                 {"GroupID", "G1"},
                                 {"Use_Budget", budget},
                                 {"Closed", closed},
                                 {"CustID", "C1"},
                                 {"CC_No", 1},
                                 {"CC_ID", "CC1"}});
    };
    project("P1", 1, 0);
    project("P2", 0, 0);
    project("P3", 0, 0);
    project("P4", 0, 0);
    project("PX", 1, 1);
    fx.Location("P1", "S1").Location("P3", "S2").Location("P4", "W0").Location("PX", "S1");
}

void Periods(database::Fixture& fx) {
    fx.Period(202602, 0, {{"StartDate", Days(-30)}, {"EndDate", Days(-1)}});
    fx.Period(202603, 0, {{"StartDate", kDay}, {"EndDate", Days(30)}});
    fx.Period(202604, 0, {{"StartDate", Days(31)}, {"EndDate", Days(60)}});
}

// Cost simulations of project P1: CS-OK passes, each other one fails one condition. Products of
// CS-OK: FG1 (twice) passes; FGT, FGR, FGB fail item type, group range and blocked; FGL's GL
// group belongs to no entity of the login; FGC is only a component. CS-OK of site S2 (not
// approved) brings FG2.
void CostSimulations(database::Fixture& fx) {
    fx.Insert("ZQTRTYPE", {{"TrType", "CS"}, {"TransCode", 7}, {"Budget_", 1}});
    fx.Insert("ZQTRTYPE", {{"TrType", "IC"}, {"TransCode", 7}, {"Budget_", 0}});
    fx.Insert("ZQTRTYPE", {{"TrType", "CX"}, {"TransCode", 5}, {"Budget_", 1}});
    struct Doc {
        const char* site;
        int sys;
        const char* trNo;
        const char* type;
        const char* project;
        int approved, void_, ro;
    } docs[] = {
        {"S1", 1, "CS-OK", "CS", "P1", 1, 0, 0},
        {"S1", 2, "CS-VOID", "CS", "P1", 1, 1, 0},
        {"S1", 3, "CS-UNAPP", "CS", "P1", 0, 0, 0},
        {"S1", 4, "CS-RO", "CS", "P1", 1, 0, 1},
        {"S1", 5, "IC-1", "IC", "P1", 1, 0, 0},
        {"S1", 6, "CX-1", "CX", "P1", 1, 0, 0},
        {"S1", 7, "CS-P2", "CS", "P2", 1, 0, 0},
        {"S1", 8, "CS-PX", "CS", "PX", 1, 0, 0},
        {"S1", 9, "CS-NOPRJ", "CS", "PNONE", 1, 0, 0},
        {"S1", 10, "CS-EMPTY", "CS", "", 1, 0, 0},
        {"S2", 1, "CS-OK", "CS", "P1", 0, 0, 0},
        {"S1", 11, "CS-LONG-NUMBER1", "CS", "P2", 0, 0, 0},
    };
    for (const Doc& d : docs)
        fx.Header(d.site, d.sys,
                  {{"TrNo", Text(d.trNo)},
                   {"TRType", Text(d.type)},
                   {"ProjectID", Text(d.project)},
                   {"PeriodID", 202603},
                   {"EntityID", "E1"},
                   {"TrDate", kDay},
                   {"Approved", d.approved},
                   {"Void_", d.void_},
                   {"RO_", d.ro}});
    fx.Insert("INITEMGROUP", {{"ItemGroupID", 4}, {"Description", "Finished"}});
    fx.Insert("INGLGROUP", {{"ID", "GL1"}, {"Description", "Stock"}});
    fx.Insert("INGLGROUP", {{"ID", "GLX"}, {"Description", "Elsewhere"}});
    fx.Insert("INGLGROUPDTL", {{"ID", "GL1"}, {"EntityID", "E1"}});
    fx.Insert("INGLGROUPDTL", {{"ID", "GLX"}, {"EntityID", "E9"}});
    auto item = [&](const char* id, int type, int group, int blocked, const char* gl) {
        fx.Item(id, {{"ItemType", type},
                     {"ItemGroupID", group},
                     {"Blocked", blocked},
                     {"GL_GroupID", Text(gl)}});
    };
    item("FG1", 2, 4, 0, "GL1");
    item("FG2", 2, 4, 0, "GL1");
    item("FGT", 1, 4, 0, "GL1");
    item("FGR", 2, 9, 0, "GL1");
    item("FGB", 2, 4, 1, "GL1");
    item("FGL", 2, 4, 0, "GLX");
    item("FGC", 2, 4, 0, "GL1");
    item("FGLONG", 2, 4, 0, "GL1");
    fx.Insert("INITEM", {{"ItemID", "FGN"},
                         {"ItemType", 2},
                         {"ItemGroupID", 4},
                         {"Blocked", sql::Null{}},
                         {"GL_GroupID", "GL1"}});
    int line = 0;
    for (const char* id : {"FG1", "FG1", "FGT", "FGR", "FGB", "FGL", "FGN"})
        fx.Line("S1", 1, ++line, id, {{"TransCode", 7}});
    fx.Line("S1", 1, ++line, "FGC", {{"TransCode", 8}});
    fx.Line("S2", 1, 1, "FG2", {{"TransCode", 7}});
    fx.Line("S1", 11, 1, "FGLONG", {{"TransCode", 7}});
}

// Sales orders of project P1: SO-1 (period 202603, 1.2345 outstanding) passes; SO-LATE is of a
// later period, SO-P2 of another project, SO-DONE has nothing outstanding.
void SalesOrders(database::Fixture& fx) {
    struct Order {
        int sys;
        const char* trNo;
        int period;
        const char* project;
        const char* qty;
    } orders[] = {{101, "SO-1", 202603, "P1", "1.2345"},
                  {102, "SO-LATE", 202604, "P1", "5"},
                  {103, "SO-P2", 202603, "P2", "5"},
                  {104, "SO-DONE", 202602, "P1", "0"}};
    for (const Order& o : orders) {
        fx.Insert("PSTRANSHDR", {{"SiteID", "S1"},
                                 {"Sys", o.sys},
                                 {"TRNo", Text(o.trNo)},
                                 {"TRDate", kDay},
                                 {"TransCode", database::kSalesOrder},
                                 {"PeriodID", o.period},
                                 {"EntityID", "E1"},
                                 {"ProjectID", Text(o.project)},
                                 {"CustID", "C1"}});
        fx.Insert("PSTRANSDTL", {{"SiteID", "S1"},
                                 {"Sys", o.sys},
                                 {"LineNo", 1},
                                 {"ItemID", "FG1"},
                                 {"LocationID", "L1"},
                                 {"QT", values::Decimal::Parse(o.qty)},
                                 {"UnitID", "PCS"},
                                 {"QTY", values::Decimal::Parse(o.qty)}});
    }
}

// Quotation lines: SQ-1 (entity E'1, item IT'1, dated kDay, site S1) passes; the others differ in
// one value each.
void Quotations(database::Fixture& fx) {
    struct Quote {
        int sys;
        const char* trNo;
        const char* site;
        const char* entity;
        int day;
        const char* item;
        const char* qty;
    } quotes[] = {{201, "SQ-1", "S1", "E'1", 0, "IT'1", "3"},
                  {202, "SQ-LATE", "S1", "E'1", 1, "IT'1", "3"},
                  {203, "SQ-E1", "S2", "E1", 0, "IT'1", "3"},
                  {204, "SQ-SITE", "S3", "E'1", 0, "IT'1", "3"},
                  {205, "SQ-ZERO", "S1", "E'1", 0, "IT'1", "0"},
                  {206, "SQ-ITEM", "S1", "E'1", 0, "IT1", "3"}};
    for (const Quote& q : quotes) {
        fx.Insert("PSTRANSHDR", {{"SiteID", Text(q.site)},
                                 {"Sys", q.sys},
                                 {"TRNo", Text(q.trNo)},
                                 {"TRDate", Days(q.day)},
                                 {"TransCode", database::kSalesQuotation},
                                 {"PeriodID", 202603},
                                 {"EntityID", Text(q.entity)}});
        fx.Insert("PSTRANSDTL", {{"SiteID", Text(q.site)},
                                 {"Sys", q.sys},
                                 {"LineNo", 1},
                                 {"ItemID", Text(q.item)},
                                 {"QT", values::Decimal::Parse(q.qty)},
                                 {"UnitID", "PCS"},
                                 {"QTY", values::Decimal::Parse(q.qty)},
                                 {"Remarks", "Lobby"}});
    }
}

// Price lists around kDay: valid ones (PL-OK, PL-FROM starting, PL-TO ending on it) and those on
// hold, ended before or starting after it.
void PriceLists(database::Fixture& fx) {
    struct List {
        const char* id;
        int from, to, hold;
    } lists[] = {{"PL-OK", -10, 10, 0},   {"PL-FROM", 0, 10, 0},  {"PL-TO", -10, 0, 0},
                 {"PL-HOLD", -10, 10, 1}, {"PL-OLD", -10, -1, 0}, {"PL-NEW", 1, 10, 0}};
    for (const List& l : lists)
        fx.Insert("INPRICEMASTER", {{"PriceID", Text(l.id)},
                                    {"VersionNo", 1},
                                    {"Description", Text(l.id)},
                                    {"FromDate", Days(l.from)},
                                    {"ToDate", Days(l.to)},
                                    {"Hold_", l.hold},
                                    {"SP", "S"}});
}

// Accounts of entity E'1: 101, 102 (module IN among others) and 107 (Blocked empty) are usable
// contra accounts for IN; 103 serves GL only, 104 has no contra row, 105 is blocked, 106 a
// system account. 108, 109, 110 and 111 belong to E1, E, E2 and ENTITY0010.
void Accounts(database::Fixture& fx) {
    struct Account {
        int coaid;
        const char* entity;
        sql::Value blocked;
        int system;
        const char* module;  // null: no contra row
    } accounts[] = {{101, "E'1", 0, 0, "IN"},
                    {102, "E'1", 0, 0, "XIN,GL"},
                    {103, "E'1", 0, 0, "GL"},
                    {104, "E'1", 0, 0, nullptr},
                    {105, "E'1", 1, 0, "IN"},
                    {106, "E'1", 0, 1, "IN"},
                    {107, "E'1", sql::Null{}, 0, "IN"},
                    {108, "E1", 0, 0, "IN"},
                    {109, "E", 0, 0, "IN"},
                    {110, "E2", 0, 0, "IN"},
                    {111, "ENTITY0010", 0, 0, "IN"}};
    for (const Account& a : accounts) {
        const std::string code = std::to_string(a.coaid / 100) + "-" + std::to_string(a.coaid);
        fx.Insert("GLCOA", {{"COAID", a.coaid},
                            {"Code", code},
                            {"EntityID", Text(a.entity)},
                            {"Blocked", a.blocked},
                            {"ShortDesc", "A" + std::to_string(a.coaid)},
                            {"LongDesc", "Account " + code},
                            {"SystemAcc_", a.system}});
        if (a.module)
            fx.Insert("INRP_CONTRAACCLIST", {{"COAID", a.coaid}, {"Module_", Text(a.module)}});
    }
    fx.Insert("LOGINENTITIES", {{"LoginID", "TESTER"}, {"EntityID", "E'1"}});
    fx.Insert("LOGINENTITIES", {{"LoginID", "TESTER"}, {"EntityID", "E1"}});
    fx.Insert("LOGINENTITIES", {{"LoginID", "OTHER"}, {"EntityID", "E2"}});
}

// --- Displays -------------------------------------------------------------------------------

// Looks at the lookup window each time it waits for the user: its caption and the given column
// of every row of its list; `act` answers (the window closes by default).
class ListDisplay : public window::Display {
  public:
    explicit ListDisplay(int column = 1) : column_(column) {}
    std::function<window::Action(int call, window::Window&)> act;
    std::vector<Rows> seen;
    std::string caption;

    void Opened(window::Window&) override {}
    void Closed(window::Window&) override {}
    window::Action NextAction(window::Window& w) override {
        caption = w.Caption();
        Rows rows;
        for (const auto& c : w.Controls())
            if (c->UseName() == "LIST")
                for (int r = 1; r <= c->RowCount(); ++r) rows.push_back(c->CellText(r, column_));
        seen.push_back(std::move(rows));
        const int call = static_cast<int>(seen.size());
        return act ? act(call, w) : window::Action{window::Act::Close, 0, {}, 0};
    }
    int Message(const window::MessageBox& box, window::Window*) override {
        ADD_FAILURE() << "message: " << box.text;
        return window::BUTTON_OK;
    }
    void Stop(std::string_view text, window::Window*) override {
        ADD_FAILURE() << "stop: " << text;
    }

  private:
    int column_;
};

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

class DocumentLookupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        Projects(fx);
        Periods(fx);
        CostSimulations(fx);
        SalesOrders(fx);
        Quotations(fx);
        PriceLists(fx);
        Accounts(fx);
        FENTU::UseConnection(fx.Release());
        GLO.CURRENTLOGIN = "TESTER";
        GLO.RANGE1 = 1;
        GLO.RANGE2 = 5;
        GLO.SITEID1 = "S1";
        GLO.SITEID2 = "S2";
        GLO.LOCATIONID_IS_PROJECTID = 0;
        INGlo.ItemID = "";
        LookupEntityID = "E'1";
        INT4 = {};
        INT4.EntityID = "E1";
        INT4.ProjectID = "P1";
        INT4.PeriodID = 202603;
        INT4.TrDate = kDay;
        FENTU::GLOBALREQUEST = 0;
    }
    void TearDown() override {
        FENTU::CloseConnection();
        GLO.CURRENTLOGIN = "";
        GLO.LOCATIONID_IS_PROJECTID = 0;
        LookupEntityID = "";
    }

    static void Config(const std::string& key, const std::string& value) {
        FENTU::Connection().Execute("DELETE FROM ZQCONFIG WHERE ConfigKey = ?", {key});
        FENTU::Connection().Execute(
            "INSERT INTO ZQCONFIG (Scope1, Scope2, ConfigKey, ConfigValue) VALUES ('G', 'G', ?, ?)",
            {key, value});
    }

    // The given column of the rows the lookup lists when it opens with the select request.
    static Rows Listed(const std::function<void()>& lookup, int column = 1) {
        ListDisplay d(column);
        window::ScopedDisplay scope(d);
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        lookup();
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
        EXPECT_EQ(d.seen.size(), 1u);
        Rows rows;
        if (!d.seen.empty())
            for (const std::string& r : d.seen.front()) rows.push_back(Trimmed(r));
        return rows;
    }

    // Runs the lookup with the select request under a script; answers the response.
    static int Play(const std::string& script, const std::function<void()>& lookup) {
        harness::Play(script, [&] {
            FENTU::GLOBALREQUEST = FENTU::SelectRecord;
            lookup();
        });
        return FENTU::GLOBALRESPONSE;
    }
};

// --- Every member ---------------------------------------------------------------------------

struct Member {
    const char* caption;
    std::function<void()> run;
    std::function<void()> prime;       // a value in the buffers that Exit must leave alone
    std::function<std::string()> key;  // what the buffers hold: key and a hidden field
    std::string selected;              // key of the list's first row
};

std::vector<Member> Members() {
    auto txt = [](auto& field) { return field.Str(); };
    return {
        {"Select Project", SelectZQProjects_Prod,
         [] { ZQP2.ProjectID = "KEEP", ZQP2.CustID = "K"; },
         [txt] {
             return txt(ZQP2.ProjectID) + "/" + txt(ZQP2.CustID) + "/" + txt(ZQP3.Description);
         },
         "P1/C1/Group One"},
        {"Select Project", SelectZQProjects3,
         [] { ZQP2.ProjectID = "KEEP", GLC8.Description = "K"; },
         [txt] { return txt(ZQP2.ProjectID) + "/" + txt(GLC8.Description); }, "P1/Production"},
        {"Select Period ID", [] { SelectZQPeriodFrom(202603); },
         [] { ZQP.PeriodID = 7, ZQP.EndDate = values::Date(1); },
         [] { return std::to_string(ZQP.PeriodID) + "/" + ZQP.EndDate.ToIso(); },
         "202603/2026-04-14"},
        {"Cost Simulation with  as one of Products Receipt", SelectCostSimulation,
         [] { COS.TrNo = "KEEP", ZQT.Budget_ = 9; },
         [txt] { return txt(COS.TrNo) + "/" + std::to_string(ZQT.Budget_); }, "CS-OK/1"},
        {"Select Item", [] { SelectCostSimulationItem("CS-OK"); },
         [] { INI26.ItemID = "KEEP", INI26.ItemGroupID = 9; },
         [txt] { return txt(INI26.ItemID) + "/" + std::to_string(INI26.ItemGroupID); }, "FG1/4"},
        {"Sales Order to convert", Select_ConversionOrder,
         [] { vSOC.TRNo = "KEEP", vSOC.PeriodID = 7; },
         [txt] {
             return txt(vSOC.TRNo) + "/" + std::to_string(vSOC.LineNo) + "/" +
                    std::to_string(vSOC.PeriodID);
         },
         "SO-1/1/202603"},
        {"Select Sales Quotation", [] { SelectSalesQuotation("E'1", kDay, "IT'1"); },
         [] { vSQ.TRNo = "KEEP", vSQ.EntityID = "K"; },
         [txt] {
             return txt(vSQ.TRNo) + "/" + std::to_string(vSQ.LineNo) + "/" + txt(vSQ.EntityID);
         },
         "SQ-1/1/E'1"},
        {"Select Price List", Select_PriceListID, [] { INP3.PriceID = "KEEP", INP3.Hold_ = 9; },
         [txt] { return txt(INP3.PriceID) + "/" + std::to_string(INP3.Hold_); }, "PL-FROM/0"},
        {"Select Account Code", [] { SelectGLCOACode("IN", "E'1"); },
         [] { GLC7.Code = "KEEP", INRP.Module_ = "K"; },
         [txt] {
             return txt(GLC7.Code) + "/" + std::to_string(GLC7.COAID) + "/" + txt(INRP.Module_);
         },
         "1-101/101/IN"},
        {"Select Account Code", SelectGLCOACodeEnt, [] { GLC7.Code = "KEEP", GLC7.EntityID = "K"; },
         [txt] { return txt(GLC7.Code) + "/" + txt(GLC7.EntityID); }, "1-101/E'1"},
    };
}

TEST_F(DocumentLookupsTest, EveryMemberSelectsIntoItsBuffersAndExitLeavesThemAlone) {
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.caption);
        m.prime();
        const std::string before = m.key();
        for (const char* leave : {"press EXIT", "close"}) {
            EXPECT_EQ(
                Play("window \"" + std::string(m.caption) + "\"\nselect LIST 1\n" + leave + "\n",
                     m.run),
                FENTU::RequestCancelled);
            EXPECT_EQ(m.key(), before) << leave;
        }
        EXPECT_EQ(Play("window \"" + std::string(m.caption) +
                           "\"\nexpect visible SELECT\nselect LIST 1\npress SELECT\n",
                       m.run),
                  FENTU::RequestCompleted);
        EXPECT_EQ(m.key(), m.selected);
    }
}

// --- Projects and periods -------------------------------------------------------------------

TEST_F(DocumentLookupsTest, ProductionProjectsAreOpenAndFollowTheLocationFlagAndHeaderEntity) {
    struct Case {
        std::int16_t flag;
        const char* entity;
        Rows listed;
    } cases[] = {
        {0, "E1", {"P1", "P2", "P3", "P4"}},
        {1, "E1", {"P1"}},  // PX's location is in E1 too, but PX is closed
        {1, "E2", {"P3"}},
        {1, "", {"P4"}},  // an empty entity matches the warehouse without one
        {1, "E1' or '1'='1", {}},
        {2, "E1", {}},
        {-1, "E1", {}},
    };
    for (const Case& c : cases) {
        GLO.LOCATIONID_IS_PROJECTID = c.flag;
        INT4.EntityID = c.entity;
        ZQP2.ProjectID = "PX";  // a primed closed project is not listed either
        EXPECT_EQ(Listed(SelectZQProjects_Prod), c.listed) << c.flag << " " << c.entity;
    }
}

TEST_F(DocumentLookupsTest, BudgetProjectsAreOpenOnesThatKeepABudgetWithTheirCostCentre) {
    EXPECT_EQ(Listed(SelectZQProjects3), Rows{"P1"});
    EXPECT_EQ(Listed(SelectZQProjects3, 4), Rows{"Department"});
    EXPECT_EQ(Listed(SelectZQProjects3, 5), Rows{"Production"});
}

TEST_F(DocumentLookupsTest, PeriodsStartAtTheGivenPeriod) {
    struct Case {
        std::int32_t from;
        Rows listed;
    } cases[] = {{0, {"202,602", "202,603", "202,604"}},  // "@n-14" groups thousands
                 {202603, {"202,603", "202,604"}},
                 {202604, {"202,604"}},
                 {202605, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(Listed([&] { SelectZQPeriodFrom(c.from); }), c.listed) << c.from;
}

// --- Cost simulations -----------------------------------------------------------------------

TEST_F(DocumentLookupsTest, CostSimulationsAreApprovedOpenOnesOfTheDocumentsProject) {
    struct Case {
        const char* project;
        Rows listed;
    } cases[] = {
        {"P1", {"CS-OK"}},        // void, unapproved, closed and wrong-type ones of P1 are not
        {"PNONE", {"CS-NOPRJ"}},  // a project missing from the project table counts as open
        {"PX", {}},               // a closed project's are not
        {"", {"CS-EMPTY"}},       // an empty project lists those without one
        {"P1' or '1'='1", {}},
    };
    for (const Case& c : cases) {
        INT4.ProjectID = c.project;
        COS.TrNo = "CS-P2";  // a primed number does not widen the list
        EXPECT_EQ(Listed(SelectCostSimulation, 4), c.listed) << c.project;
    }
}

TEST_F(DocumentLookupsTest, CostSimulationTitleNamesTheHeaderItemWithoutNarrowingTheList) {
    INGlo.ItemID = "X1";
    ListDisplay d(4);
    window::ScopedDisplay scope(d);
    FENTU::GLOBALREQUEST = FENTU::SelectRecord;
    SelectCostSimulation();
    EXPECT_EQ(d.caption, "Cost Simulation with X1 as one of Products Receipt");
    ASSERT_EQ(d.seen.size(), 1u);
    EXPECT_EQ(d.seen[0].size(), 1u);
}

TEST_F(DocumentLookupsTest, CostSimulationItemsAreTheProductsOfTheNumberUnderTheAccessRule) {
    struct Case {
        const char* limited;  // "EOP_Item_UserLimited"
        const char* trNo;
        Rows listed;
    } cases[] = {
        // FG1 received twice is listed once; FG2 comes from the same number on site S2; FGN's
        // empty Blocked passes; type, group range, blocked and component-only items do not.
        {"0", "CS-OK", {"FG1", "FG2", "FGL", "FGN"}},
        {"1", "CS-OK", {"FG1", "FG2", "FGN"}},  // FGL's group belongs to no entity of the login
        {"2", "CS-OK", {}},
        {"0", "NOPE", {}},
        {"0", "CS-OK   ", {"FG1", "FG2", "FGL", "FGN"}},  // a padded number finds the same
        {"0", "CS-OK' or '1'='1", {}},
        {"0", "CS-LONG-NUMBER1XYZ", {"FGLONG"}},  // cut to the 15 characters of a number
    };
    for (const Case& c : cases) {
        Config("EOP_Item_UserLimited", c.limited);
        EXPECT_EQ(Listed([&] { SelectCostSimulationItem(c.trNo); }), c.listed)
            << c.limited << " " << c.trNo;
    }
}

TEST_F(DocumentLookupsTest, CostSimulationItemsStayInTheLoginsGroupRange) {
    GLO.RANGE1 = 5;
    GLO.RANGE2 = 8;
    EXPECT_EQ(Listed([] { SelectCostSimulationItem("CS-OK"); }), Rows{});
    GLO.RANGE1 = 4;
    GLO.RANGE2 = 9;
    EXPECT_EQ(Listed([] { SelectCostSimulationItem("CS-OK"); }),
              (Rows{"FG1", "FG2", "FGL", "FGN", "FGR"}));
}

// --- Conversion orders, quotations, price lists ---------------------------------------------

TEST_F(DocumentLookupsTest, ConversionOrdersAreOutstandingLinesOfTheProjectUpToThePeriod) {
    EXPECT_EQ(Listed(Select_ConversionOrder), Rows{"SO-1"});
    INT4.PeriodID = 202604;
    EXPECT_EQ(Listed(Select_ConversionOrder), (Rows{"SO-1", "SO-LATE"}));
    INT4.ProjectID = "P2";
    EXPECT_EQ(Listed(Select_ConversionOrder), Rows{"SO-P2"});
    INT4.ProjectID = "";
    EXPECT_EQ(Listed(Select_ConversionOrder), Rows{});
}

TEST_F(DocumentLookupsTest, ConversionOrderQuantityFollowsTheQuantityFormat) {
    EXPECT_EQ(Listed(Select_ConversionOrder, 9), Rows{"1.23"});  // no key: two places
    for (auto [format, shown] : {std::pair{"4", "1.2345"}, std::pair{"2", "1.23"}}) {
        Config("IN_QtyFormat7", format);
        EXPECT_EQ(Listed(Select_ConversionOrder, 9), Rows{shown}) << format;
    }
}

TEST_F(DocumentLookupsTest, SalesQuotationsMatchTheParametersExactly) {
    struct Case {
        const char* entity;
        values::Date latest;
        const char* item;
        Rows listed;
    } cases[] = {
        {"E'1", kDay, "IT'1", {"SQ-1"}},        // not later, other-site, spent or other-item lines
        {"E'1", kDay, "IT'1   ", {"SQ-1"}},     // the item's trailing blanks do not count
        {"E'1      ", kDay, "IT'1", {"SQ-1"}},  // nor the entity's
        {"E'1", Days(1), "IT'1", {"SQ-1", "SQ-LATE"}},
        {"E'1", Days(-1), "IT'1", {}},
        {"E1", kDay, "IT'1", {"SQ-E1"}},
        {"E'", kDay, "IT'1", {}},
        {"E'1' or '1'='1", kDay, "IT'1", {}},
        {"E'1", kDay, "IT1", {"SQ-ITEM"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listed([&] { SelectSalesQuotation(c.entity, c.latest, c.item); }), c.listed)
            << c.entity << " " << c.latest.ToIso() << " " << c.item;
    GLO.SITEID2 = "S1";  // the login's site range leaves out SQ-E1 of site S2
    EXPECT_EQ(Listed([] { SelectSalesQuotation("E1", kDay, "IT'1"); }), Rows{});
}

TEST_F(DocumentLookupsTest, PriceListsAreThoseNotOnHoldValidOnTheDocumentDate) {
    EXPECT_EQ(Listed(Select_PriceListID), (Rows{"PL-FROM", "PL-OK", "PL-TO"}));
    INT4.TrDate = Days(11);
    EXPECT_EQ(Listed(Select_PriceListID), Rows{});
}

// --- Accounts -------------------------------------------------------------------------------

TEST_F(DocumentLookupsTest, ContraAccountsAreUsableAccountsOfTheEntityMarkedForTheModule) {
    struct Case {
        const char* module;
        const char* entity;
        Rows listed;
    } cases[] = {
        {"IN", "E'1", {"1-101", "1-102", "1-107"}},
        {"IN  ", "E'1", {"1-101", "1-102", "1-107"}},
        {"", "E'1", {"1-101", "1-102", "1-103", "1-104", "1-107"}},
        {"   ", "E'1", {"1-101", "1-102", "1-103", "1-104", "1-107"}},
        {"GL", "E'1", {"1-102", "1-103"}},
        {"IN", "E1", {"1-108"}},
        {"IN", "E1        ", {"1-108"}},  // a padded entity finds the same
        {"IN", "E", {"1-109"}},
        {"IN", "E'1' or '1'='1", {}},
        {"IN", "ENTITY0010X", {"1-111"}},  // cut to the 10 characters of an entity
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listed([&] { SelectGLCOACode(c.module, c.entity); }), c.listed)
            << "'" << c.module << "' " << c.entity;
}

TEST_F(DocumentLookupsTest, EntityAccountsFollowLookupEntityIDAndTheLoginsEntities) {
    struct Case {
        const char* limited;
        const char* entity;
        Rows listed;
    } cases[] = {
        {"0", "E'1", {"1-101", "1-102", "1-103", "1-104", "1-107"}},
        {"1", "E'1", {"1-101", "1-102", "1-103", "1-104", "1-107"}},
        {"0", "E2", {"1-110"}},
        {"1", "E2", {}},  // the login does not hold E2
        {"2", "E'1", {}},
        {"0", "E'1' or '1'='1", {}},
    };
    for (const Case& c : cases) {
        Config("EOP_Item_UserLimited", c.limited);
        LookupEntityID = c.entity;
        EXPECT_EQ(Listed(SelectGLCOACodeEnt), c.listed) << c.limited << " " << c.entity;
    }
}

TEST_F(DocumentLookupsTest, EntityAccountsKeepTheEntityReadWhenTheWindowOpened) {
    ListDisplay d;
    window::ScopedDisplay scope(d);
    d.act = [](int call, window::Window& w) -> window::Action {
        if (call == 1) {
            // The write-off window changes the entity; the list is read again.
            LookupEntityID = "E2";
            for (const auto& c : w.Controls())
                if (c->UseName() == "SORTBUTTON") return {window::Act::Press, c->Id(), {}, 0};
        }
        return {window::Act::Close, 0, {}, 0};
    };
    FENTU::GLOBALREQUEST = FENTU::SelectRecord;
    SelectGLCOACodeEnt();
    ASSERT_EQ(d.seen.size(), 2u);
    Rows first = d.seen[0], again = d.seen[1];
    std::sort(first.begin(), first.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(again, first);  // the sort button may reverse the order, not change the rows
    // The next window reads the new entity.
    EXPECT_EQ(Listed(SelectGLCOACodeEnt), Rows{"1-110"});
}

}  // namespace
}  // namespace ZEMBRALOKUT
