// The cost-simulation header form as a user drives it, on a small fixture: what each request
// opens, saving a new cost simulation with a drawn or a typed number, the header-complete gate,
// the currency and rate rules with their refusals, the kept values put back, the bill-of-
// materials explosion into budget lines and the dispatcher of the line forms.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/ScriptRun.h"
#include "suite/database/Fixture.h"
#include "suite/database/JoinedRows.h"
#include "suite/database/Rows.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/costsimulation/fProduction_Budgeting.h"
#include "zembralokut/costsimulation/fProduction_BudgetingRules.h"
#include "zembralokut/documents/HeaderFormRules.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

// Read once, and every date of the fixture is counted from it, so today lies inside the open
// period whenever the tests run.
const values::Date kToday = values::Date::Today();
values::Date Days(int n) { return values::Date(kToday.Day() + n); }
sql::Value Text(std::string_view s) { return std::string(s); }

// The lowest 27 bits, one for each right that the tests of this form deal with. A test takes a
// single right away by clearing its bit, such as 1 for access or 256 for the date.
constexpr std::uint32_t kAllRights = (1u << 27) - 1;
constexpr const char* kAdd = "Cost Simulation - Record Will Be Added";
// This caption has no blank after its dash, unlike the one for a new record; the scripts need both
// exactly as the form shows them.
constexpr const char* kChanged = "Cost Simulation -Record Will Be Changed";
// Leaves an insert or a change without saving. A view closes without the question, so scripts for
// views use a plain close instead.
constexpr const char* kCancelYes =
    "close\nexpect message \"Are you sure you want to cancel?\"\nanswer Yes\n";

std::string Window(const std::string& caption) { return "window \"" + caption + "\"\n"; }

// SetUp builds a small database and makes it the connection the form works on; a test then adds
// documents with Header and Line, chooses one with OpenStored, runs the form with Play and reads
// the result back with Scalar. Rights, globals and record buffers are shared by the whole program,
// so they are set anew for each test.
class fProduction_BudgetingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixture owns the connection until Release hands it over near the end of the setup.
        // Up to there rows are written through fx, afterwards through FENTU::Connection().
        database::Fixture fx;
        rights::CreateSchema(fx.Conn());
        // The cheapest password hash is enough here, as the user is created again for every test.
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "TESTER", "tester-pw", 1, "STORE");
        fx.Site("S1", "E1").Site("S2", "E2");
        // The period reaches 40 days to either side of today. The date messages quote these
        // bounds, and a drawn number takes its year and month from the first of them.
        fx.Period(1, 0, {{"StartDate", Days(-40)}, {"EndDate", Days(40)}});
        // Two rate periods cover the same days and differ in their type. Period 11 receives rates
        // below; period 12 gets none, and a transaction type with XRType "NR" leads the form to
        // it.
        fx.Insert("ZQXRPERIOD",
                  {{"XRPeriod", 11}, {"Date1", Days(-40)}, {"Date2", Days(40)}, {"XRType", "BI"}});
        fx.Insert("ZQXRPERIOD",
                  {{"XRPeriod", 12}, {"Date1", Days(-40)}, {"Date2", Days(40)}, {"XRType", "NR"}});
        fx.Insert("ZQXRATE",
                  {{"XRPeriod", 11}, {"Ccy1", "IDR"}, {"Ccy2", "USD"}, {"Rate", 15000.0}});
        // The base currency needs a row of its own with rate 1, because the form looks up its rate
        // like that of any other currency.
        fx.Insert("ZQXRATE", {{"XRPeriod", 11}, {"Ccy1", "IDR"}, {"Ccy2", "IDR"}, {"Rate", 1.0}});
        fx.Insert("ZQCURRENCY", {{"CurrencyID", "IDR"}, {"Description", "Rupiah"}});
        fx.Insert("ZQCURRENCY", {{"CurrencyID", "USD"}, {"Description", "Dollar"}});
        fx.Insert("ZQCURRENCY", {{"CurrencyID", "EUR"}, {"Description", "Euro"}});
        // Yen exists as a currency but has no rate in any period, which makes it the case for a
        // refused currency.
        fx.Insert("ZQCURRENCY", {{"CurrencyID", "JPY"}, {"Description", "Yen"}});
        fx.Insert("ZQXRATE",
                  {{"XRPeriod", 11}, {"Ccy1", "IDR"}, {"Ccy2", "EUR"}, {"Rate", 17000.0}});
        // Each type differs from "CS" in one respect that the tests use: numbering "1" wants a
        // number typed by hand, "NR" leads to the period without rates, and the last column makes
        // a project compulsory.
        struct Type {
            const char* id;
            const char* description;
            const char* numbering;
            const char* xrType;
            int budget, projectRequired;
        } types[] = {{"CS", "Cost Simulation", "0", "BI", 1, 0},
                     {"CSM", "Cost Simulation (manual number)", "1", "BI", 1, 0},
                     {"CSP", "Cost Simulation for a project", "0", "BI", 1, 1},
                     {"CSN", "Cost Simulation without standard rate", "0", "NR", 1, 0},
                     {"IC", "Item Conversion", "0", "BI", 0, 0}};
        for (const Type& t : types) {
            fx.Insert("ZQTRTYPE", {{"TrType", Text(t.id)},
                                   {"SiteID", "S1"},
                                   {"Description", Text(t.description)},
                                   {"Numbering", Text(t.numbering)},
                                   {"TransCode", 7},
                                   {"XRType", Text(t.xrType)},
                                   {"Budget_", t.budget},
                                   {"ProjectRequired_", t.projectRequired},
                                   {"EntityID", "E1"}});
            // The types are also assigned to the test user, in a separate table.
            fx.Insert("ZQTRTYPEUSERS", {{"TrType", Text(t.id)}, {"LoginID", "TESTER"}});
        }
        fx.Insert("ZQPROJECTS", {{"ProjectID", "P1"}, {"Description", "Open project"}});
        // A closed project, which the form must not accept.
        fx.Insert("ZQPROJECTS", {{"ProjectID", "PX"}, {"Description", "Closed"}, {"Closed", 1}});
        fx.UnitSet("PCS", {{"PCS", "1"}});
        fx.Item("ITEM1");
        fx.Item("CHAIR", {{"ItemType", 2}});
        fx.Location("L1", "S1");
        // One chair takes two pieces of ITEM1, so exploding 5 chairs must give a component line of
        // 10.
        fx.Insert("INBOM", {{"ItemID", "CHAIR"},
                            {"LineNo", 1},
                            {"ComponentID", "ITEM1"},
                            {"Qty", values::Decimal::Parse("2")},
                            {"UnitID", "PCS"},
                            {"LocationID", "L1"}});
        // The routines are registered on the connection before it is handed over, since the tests
        // and the form call them from SQL.
        database::RegisterSuiteRoutines(fx.Conn());
        FENTU::UseConnection(fx.Release());

        // The form reads its user, site, entity, period and currencies from these globals. All of
        // them are assigned here, so a value changed by one test, such as INTRTYPE, does not reach
        // the next.
        GLO.CURRENTLOGIN = "TESTER";
        GLO.CURRENTSITEID = "S1";
        GLO.CURRENTENTITYID = "E1";
        GLO.CURRENTPERIOD = 1;
        GLO.ENTITY1 = "E1";
        GLO.ENTITY2 = "E2";
        GLO.SITEID1 = "S1";
        GLO.SITEID2 = "S2";
        GLO.CCY1 = "IDR";
        GLO.CCY2 = "USD";
        GLO.INTRTYPE = "CS";
        GLO.IMMEDIATEAPPROVE = 0;
        GLO.CALCCOSTSIMULATION = 0;
        GLO.LOCATIONID_IS_PROJECTID = 0;
        // Comes after UseConnection, because As writes the mask through the connection that the
        // form uses.
        As(kAllRights);
        INT4.Clear();
    }
    // The user is signed off while the connection is still there, and the login and type are
    // blanked so that no later test in the same program inherits them.
    void TearDown() override {
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
        GLO.CURRENTLOGIN = "";
        GLO.INTRTYPE = "";
    }

    // Signs the test user on and replaces the mask for this form only. The line forms have masks
    // of their own, which tests that open them must set as well.
    static void As(std::uint32_t mask) {
        rights::SetCurrentUser("TESTER");
        rights::SetMask(FENTU::Connection(), "TESTER", "fProduction_Budgeting", mask);
    }
    // A stored cost simulation of site S1 dated today in rate period 11.
    static void Header(std::int32_t sys, const database::Columns& more = {}) {
        // The values in more add to the defaults or take their place: a test can pass another
        // SiteID, TrNo, TrDate or CurrencyID as well as a column not listed here.
        database::detail::InsertRow(FENTU::Connection(), "INTRANSHDR",
                                    database::detail::Merge({{"SiteID", "S1"},
                                                             {"Sys", std::int64_t{sys}},
                                                             {"TransCode", 7},
                                                             {"TrNo", "CS-OLD"},
                                                             {"TRType", "CS"},
                                                             {"TrDate", kToday},
                                                             {"XRPeriod", 11},
                                                             {"PeriodID", 1},
                                                             {"EntityID", "E1"},
                                                             {"CurrencyID", "IDR"},
                                                             {"EntryStatus", "N"}},
                                                            more));
    }
    // Stores a bare line with an amount but no quantity. Code 8 makes it a component and code 7 a
    // receipt, which decides the tab it appears on.
    static void Line(std::int32_t sys, int lineNo, int code, const char* netAmt) {
        FENTU::Connection().Execute(
            "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, NetAmt) VALUES "
            "('S1', ?, ?, ?, 'ITEM1', ?)",
            {std::int64_t{sys}, std::int64_t{lineNo}, std::int64_t{code}, std::string(netAmt)});
    }
    // Adds the setting in the "G" scope and does not replace one that is there: a test that sets
    // the same key twice has to delete the first row.
    static void Config(const std::string& key, const std::string& value) {
        FENTU::Connection().Execute(
            "INSERT INTO ZQCONFIG (Scope1, Scope2, ConfigKey, ConfigValue) VALUES ('G', 'G', ?, ?)",
            {key, value});
    }
    // Returns the value as text, so counts are compared with strings such as "1", and several
    // columns can be joined in SQL and checked at once.
    static std::string Scalar(const std::string& statement, std::vector<sql::Value> params = {}) {
        return sql::AsText(FENTU::Connection().Scalar(statement, params));
    }
    struct Outcome {
        std::string transcript;
        int response = 0;
    };
    // Runs the form under a script and returns what was shown together with its response. It does
    // not clear the response first; the tests in which the value left by an earlier window matters
    // set it to 0 themselves.
    static Outcome Play(std::uint8_t request, const std::string& script) {
        harness::ScriptPlay play(script);
        play.Checked([&] {
            FENTU::GLOBALREQUEST = request;
            fProduction_Budgeting();
        });
        // The text is read only after the form has ended, so it covers the whole run.
        return {play.Text(), FENTU::GLOBALRESPONSE};
    }
    // Sets only the key of the document. The remaining fields are empty, and the form has to read
    // the stored row itself.
    static void OpenStored(std::int32_t sys) {
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = sys;
    }
};

// --- Requests ---------------------------------------------------------------------------------

TEST_F(fProduction_BudgetingTest, EachRequestOpensWithItsCaptionAndControls) {
    // One stored document serves all three requests: 1 adds beside it, 2 changes it and 6 views
    // it. The request decides the caption, which controls are visible and whether closing asks a
    // question.
    Header(5);
    struct Case {
        std::uint8_t request;
        std::string script;
    } cases[] = {
        {1, Window(kAdd) +
                "expect LOC:TRTYPE \"Cost Simulation\"\nexpect INT4:XRPERIOD \"11\"\n"
                "expect INT4:CURRENCYID \"IDR\"\nexpect disabled INT4:CURRENCYID\n"
                "expect enabled OK\nexpect enabled INSERT\nexpect disabled INT4:TRNO\n" +
                kCancelYes},
        {2, Window(kChanged) +
                "expect disabled LOC:TRTYPE\nexpect INT4:TRNO \"CS-OLD\"\n"
                "expect hidden AUTOPOPULATE\nexpect enabled INSERT\n" +
                kCancelYes},
        {6, Window("View Record") + "expect hidden OK\nexpect INT4:TRNO \"CS-OLD\"\nclose\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each run leaves its own values in the header buffer, so the key is set again before the
        // next one.
        OpenStored(5);
        const Outcome o = Play(c.request, c.script);
        EXPECT_EQ(o.response, FENTU::RequestCancelled) << o.transcript;
    }
    // The cancelled insert leaves nothing behind.
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr"), "1");
}

TEST_F(fProduction_BudgetingTest, WithoutAccessNothingOpensAndDeleteIsRefusedOnceApproved) {
    // Request 3 deletes. For an approved document the form only shows the refusal, and the row
    // must still be there afterwards.
    Header(5, {{"Approved", 1}});
    OpenStored(5);
    Play(3, "expect message \"It cannot be deleted.\"\nanswer OK\n");
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr WHERE Sys = 5"), "1");

    // Takes away just the lowest right. The script names no window, because the form ends after
    // its message.
    As(kAllRights & ~1u);
    const Outcome o = Play(1, "expect message \"You have no access to this window.\"\nanswer OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCancelled);
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr"), "1");
}

// --- Saving and numbering ---------------------------------------------------------------------

TEST_F(fProduction_BudgetingTest, SaveDrawsTheNumberAndKeepsTheBudgetDefaults) {
    // Only a reference is typed. The number, type, codes, rate period, currency and entity checked
    // below are therefore what the form filled in by itself.
    const Outcome o = Play(1, Window(kAdd) + "type INT4:TRMANUALREF \"REF-1\"\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    // The number is built from the first day of the period and not from the document's date, so
    // today's month would be wrong here. A period starting in March 2026 would give CS-2603-0001.
    const values::Date start = Days(-40);
    char stem[16];
    std::snprintf(stem, sizeof stem, "CS-%02d%02d-0001", start.Year() % 100, start.Month());
    EXPECT_EQ(Scalar("SELECT TrNo || '|' || TRType || '|' || TransCode || '|' || EntryStatus || "
                     "'|' || Created_by || '|' || XRPeriod || '|' || CurrencyID || '|' || "
                     "EntityID || '|' || TrManualRef FROM INTransHdr"),
              std::string(stem) + "|CS|7|N|TESTER|11|IDR|E1|REF-1");
}

TEST_F(fProduction_BudgetingTest, AHandNumberedTypeSavesOnlyAFreeWellFormedNumber) {
    GLO.INTRTYPE = "CSM";
    // The number is taken at the other site, and it is refused for S1 all the same: the check for
    // duplicates reaches across sites.
    Header(5, {{"SiteID", "S2"}, {"TrNo", "TAKEN"}});
    // The first OK finds no number and leaves the form open. A taken number is refused as soon as
    // it is typed; ":0001" passes that check but is cleared at OK, and only "HAND-1" is saved.
    const Outcome o = Play(1, Window(kAdd) +
                                  "expect enabled INT4:TRNO\n"
                                  "press OK\n"
                                  "type INT4:TRNO \"TAKEN\"\n"
                                  "expect message \"Transaction No already exists\"\nanswer OK\n"
                                  "expect INT4:TRNO \"\"\n"
                                  "type INT4:TRNO \":0001\"\npress OK\nexpect INT4:TRNO \"\"\n"
                                  "type INT4:TRNO \"HAND-1\"\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    // Restricted to S1, because the document that holds "TAKEN" at S2 is in the same table.
    EXPECT_EQ(Scalar("SELECT TrNo FROM INTransHdr WHERE SiteID = 'S1'"), "HAND-1");
}

// --- The gate, currency and rates -------------------------------------------------------------

TEST(BudgetHeaderCompleteTest, EverySwitchedOnInputIsNeededAndOddFlagsNeverComplete) {
    // The smallest complete header: a standard rate and a currency, with every option off. Each
    // case below alters this state, so its result shows the effect of that alteration alone.
    BudgetHeaderState base;
    base.stdRateCom = 15000;
    base.hasCurrency = true;
    EXPECT_TRUE(BudgetHeaderComplete(base));
    struct Case {
        const char* what;
        // Changes one copy of the base state. An option that is switched on asks for its own
        // inputs; flags other than 0 and 1 leave the header incomplete, and the other location
        // counts only together with the bill of materials.
        std::function<void(BudgetHeaderState&)> change;
        bool complete;
    } cases[] = {
        {"no standard rate", [](auto& s) { s.stdRateCom = 0; }, false},
        {"no currency", [](auto& s) { s.hasCurrency = false; }, false},
        {"project required, none", [](auto& s) { s.projectRequired = 1; }, false},
        {"project required, given",
         [](auto& s) {
             s.projectRequired = 1;
             s.hasProject = true;
         },
         true},
        {"project flag 2", [](auto& s) { s.projectRequired = 2; }, false},
        {"BOM without inputs", [](auto& s) { s.useBom = 1; }, false},
        {"BOM with inputs",
         [](auto& s) {
             s.useBom = 1;
             s.bomInputsSet = true;
         },
         true},
        {"BOM, other location flagged but empty",
         [](auto& s) {
             s.useBom = 1;
             s.bomInputsSet = true;
             s.compLocFlag = 1;
         },
         false},
        {"other location ignored without BOM", [](auto& s) { s.compLocFlag = 1; }, true},
        {"component price list without terms", [](auto& s) { s.usePLComp = 1; }, false},
        {"receipt price list set",
         [](auto& s) {
             s.usePLReceipt = 1;
             s.receiptPriceListSet = true;
         },
         true},
        {"receipt flag 3", [](auto& s) { s.usePLReceipt = 3; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that changes do not add up from one to the next.
        BudgetHeaderState s = base;
        c.change(s);
        EXPECT_EQ(BudgetHeaderComplete(s), c.complete) << c.what;
    }
}

TEST_F(fProduction_BudgetingTest, TheGateStaysShutWithoutStandardRateOrRequiredProject) {
    // This type leads to rate period 12, which holds no rates. Both messages therefore come before
    // the window opens, and OK and INSERT stay shut for as long as it is open.
    GLO.INTRTYPE = "CSN";
    Play(1,
         "expect message \"Commercial Standard Rate for Exchange Rate Period = 12 had not "
         "been set\"\nanswer OK\n"
         // The base currency needs its own rate row in the period too.
         "expect message \"Currency Rate for Exchange Rate Period = 12 and Currency = IDR had "
         "not been set\"\nanswer OK\n" +
             Window(kAdd) +
             "expect INT4:XRPERIOD \"12\"\nexpect disabled OK\nexpect disabled INSERT\n" +
             kCancelYes);
    // Here the rate is present and only the project is missing. The closed project is cleared
    // without a message and does not open the gate; the open one shows its description and does.
    GLO.INTRTYPE = "CSP";
    Play(1, Window(kAdd) +
                "expect disabled OK\n"
                "type INT4:PROJECTID \"PX\"\nexpect INT4:PROJECTID \"\"\nexpect disabled OK\n"
                "type INT4:PROJECTID \"P1\"\nexpect ZQP2:DESCRIPTION \"Open project\"\n"
                "expect enabled OK\n" +
                kCancelYes);
}

TEST_F(fProduction_BudgetingTest, AManualCurrencyNeedsItsRateAndAMissingOneIsPutBack) {
    // Manual calculation is what makes the currency selectable; without it, and without a price
    // list, the form fixes the base currency.
    Header(5, {{"ManualCalc_", 1}});
    OpenStored(5);
    // Yen has no rate in period 11, so the choice is refused and the rupiah comes back. The euro
    // has one, and its 17,000 shows on the rate tab before the document is saved.
    const Outcome o = Play(2, Window(kChanged) +
                                  "expect enabled INT4:CURRENCYID\n"
                                  "choose INT4:CURRENCYID \"JPY\"\n"
                                  "expect message \"Currency Rate for Exchange Rate Period = 11 "
                                  "and Currency = JPY had not been set\"\nanswer OK\n"
                                  "expect INT4:CURRENCYID \"IDR\"\n"
                                  "choose INT4:CURRENCYID \"EUR\"\n"
                                  "tab \"Exchange Rate\"\n"
                                  "expect LOC:CURRRATECOM \"17,000.00\"\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    EXPECT_EQ(Scalar("SELECT CurrencyID FROM INTransHdr WHERE Sys = 5"), "EUR");
}

TEST_F(fProduction_BudgetingTest, AutoCalculationWithoutPriceListForcesTheBaseCurrency) {
    // A euro document without manual calculation and without a price list is a combination the
    // form does not keep: it switches to the base currency on opening, with rate 1, and OK stores
    // the change.
    Header(5, {{"CurrencyID", "EUR"}});
    OpenStored(5);
    const Outcome o = Play(2, Window(kChanged) +
                                  "expect INT4:CURRENCYID \"IDR\"\n"
                                  "expect disabled INT4:CURRENCYID\ntab \"Exchange Rate\"\n"
                                  "expect LOC:CURRRATECOM \"1.00\"\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    EXPECT_EQ(Scalar("SELECT CurrencyID FROM INTransHdr WHERE Sys = 5"), "IDR");
}

TEST_F(fProduction_BudgetingTest, ACodedExtraFieldMustHoldAnUnblockedCodeBeforeOk) {
    sql::Connection& c = FENTU::Connection();
    // Gives the first extra field a name and marks it as a coded one, so the form shows it and
    // checks what is typed against the codes inserted below.
    c.Execute("INSERT INTO ZQSETUP (ID, Hdr1Name, lookup1) VALUES (1, 'Department', 1)");
    c.Execute("INSERT INTO ZQHeaderTransaction (ID, Transcode) VALUES ('HT1', 'Cost Simulation')");
    c.Execute("INSERT INTO ZQHEADER1 (ID, Description, Blocked) VALUES ('PROD', 'Production', 0)");
    c.Execute("INSERT INTO ZQHEADER1 (ID, Description, Blocked) VALUES ('OLD', 'Old', 1)");
    // An empty field holds OK back, a blocked code is cleared when it is entered, and only the
    // usable code lets the document be saved.
    const Outcome o = Play(1, Window(kAdd) +
                                  "press OK\n"  // empty: refused without a word
                                  "tab \"Extra Fields\"\nexpect visible INT4:STRING1\n"
                                  "type INT4:STRING1 \"OLD\"\nexpect INT4:STRING1 \"\"\n"
                                  "type INT4:STRING1 \"PROD\"\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    EXPECT_EQ(Scalar("SELECT String1 FROM INTransHdr"), "PROD");
}

TEST_F(fProduction_BudgetingTest, AComponentPriceListForcesAReceiptOneAndBothNeedTheirTerms) {
    sql::Connection& c = FENTU::Connection();
    // The terms must exist to be chosen in the drop list. The two price lists have no rows in this
    // test, as the form takes their typed names as they are.
    c.Execute("INSERT INTO ZQTOPID (TOP_ID, Description) VALUES ('T30', '30 days')");
    FENTU::GLOBALRESPONSE = 0;  // no window called yet: typed price lists stay as typed
    // Ticking the component list also ticks the receipt list and locks that box. OK then waits for
    // two pairs, list and terms of each: filling in the first pair is not enough, and the second
    // one opens it.
    const Outcome o = Play(1, Window(kAdd) +
                                  "expect enabled INT4:USEPLCOMP\npress INT4:USEPLCOMP\n"
                                  "expect INT4:USEPLRECEIPT 1\nexpect disabled INT4:USEPLRECEIPT\n"
                                  "expect disabled OK\n"
                                  "type INT4:PRICEID \"PL1\"\nchoose INT4:TOP_ID \"T30\"\n"
                                  "expect disabled OK\nexpect disabled INT4:MANUALCALC_\n"
                                  "type INT4:PRICEIDRECEIPT \"PL2\"\nchoose INT4:TOP_ID2 \"T30\"\n"
                                  "expect enabled OK\nexpect enabled INT4:CURRENCYID\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    // Both flags are stored as 1 although only the component box was pressed.
    EXPECT_EQ(testing_db::Joined(FENTU::Connection(),
                                 "SELECT UsePLComp, UsePLReceipt, PriceID, TOP_ID, "
                                 "PriceIDReceipt, TOP_ID2 FROM INTransHdr",
                                 "|"),
              "1|1|PL1|T30|PL2|T30");
}

// The first priced line fixes what priced it: currency, price lists and their terms lock, the
// type stays, and the components may be copied; deleting the last line opens the component
// price list again.
TEST_F(fProduction_BudgetingTest, TheFirstLineLocksThePricingInputsAndTheLastOneFreesThem) {
    sql::Connection& c = FENTU::Connection();
    c.Execute("INSERT INTO ZQTOPID (TOP_ID, Description) VALUES ('T30', '30 days')");
    // The line form needs a price to store a line, so the list gets a version valid over the whole
    // period and a price of 10 for ITEM1 from a quantity of 1.
    c.Execute(
        "INSERT INTO INPRICEMASTER (PriceID, VersionNo, FromDate, ToDate) VALUES ('PL1', 1, "
        "?, ?)",
        {Days(-40), Days(40)});
    c.Execute(
        "INSERT INTO INPRICELIST (PriceID, TOP_ID, ItemID, UnitID, Qty, Price, CurrencyID, "
        "VersionNo) VALUES ('PL1', 'T30', 'ITEM1', 'PCS', 1, 10, 'IDR', 1)");
    // The line form checks rights of its own, which the mask set by SetUp does not cover.
    rights::SetMask(c, "TESTER", "fINProdComponentBudget", 0xFFFFFFFFu);
    FENTU::GLOBALRESPONSE = 0;
    const std::string header = Window(kAdd);
    // Runs through one document's life in a single script: pricing inputs set, first line added,
    // inputs locked, line deleted, inputs open again. The receipt box stays disabled even at the
    // end, because the ticked component list still forces it.
    const Outcome o = Play(
        1, header +
               "press INT4:USEPLCOMP\n"
               "type INT4:PRICEID \"PL1\"\nchoose INT4:TOP_ID \"T30\"\n"
               "type INT4:PRICEIDRECEIPT \"PL1\"\nchoose INT4:TOP_ID2 \"T30\"\n"
               "expect enabled INT4:CURRENCYID\nexpect disabled COPYCOMP\n"
               "press INSERT\n"
               "window \"Update Product Components\"\n"
               "type INT2:ITEMID \"ITEM1\"\ntype INT2:LOCATIONID \"L1\"\ntype INT2:QT \"2\"\n"
               "press OK\n" +
               header +
               "expect disabled INT4:CURRENCYID\nexpect disabled INT4:USEPLCOMP\n"
               "expect disabled INT4:TOP_ID\nexpect disabled CALLLOOKUP:10\n"
               "expect readonly INT4:PRICEID\nexpect disabled INT4:TOP_ID2\n"
               "expect readonly INT4:PRICEIDRECEIPT\nexpect enabled COPYCOMP\n"
               // the document's lines keep its type, and the drop shows the kept one
               "choose LOC:TRTYPE \"Cost Simulation for a project\"\n"
               "expect message \"Transaction Type cannot be changed.\"\nanswer OK\n"
               "expect LOC:TRTYPE \"Cost Simulation\"\n"
               "select LIST 1\npress DELETE\n"
               "window \"fINProdComponentBudget\"\n"
               "press OK\n"
               "expect message \"Are you sure you want to delete this record?\"\nanswer Yes\n" +
               header +
               "expect enabled INT4:USEPLCOMP\nexpect disabled INT4:USEPLRECEIPT\n"
               "expect enabled INT4:TOP_ID\nexpect enabled CALLLOOKUP:10\n"
               "expect enabled INT4:CURRENCYID\nexpect disabled COPYCOMP\n" +
               kCancelYes);
    // The script ends by cancelling, so the whole sequence takes place without the header ever
    // being confirmed with OK.
    EXPECT_EQ(o.response, FENTU::RequestCancelled) << o.transcript;
}

// Without the "TrDate" right the date of a new document stays open while the server's date is
// not enforced, whatever events follow; a stored one's date is read-only.
TEST_F(fProduction_BudgetingTest, WithoutTheDateRightOnlyANewDocumentsDateIsOpen) {
    // Clears bit 256, the date right, and leaves all others, so nothing else can make the date
    // read-only.
    As(kAllRights & ~256u);
    // The second value of each pair only goes into the failure text; what the script expects
    // depends on the setting.
    for (auto [enforce, state] : {std::pair{"0", "enabled"}, std::pair{"1", "readonly"}}) {
        SCOPED_TRACE(enforce);
        // Config only inserts, so without this delete the second pass would leave two rows for the
        // same key.
        FENTU::Connection().Execute(
            "DELETE FROM ZQCONFIG WHERE ConfigKey = 'IN_ENFORCE_SERVER_DATE'");
        Config("IN_ENFORCE_SERVER_DATE", enforce);
        const bool open = std::string(enforce) == "0";
        // The reference is typed first so that the form has handled an event before the date is
        // looked at. When the date is open, the next day, which lies inside the period, is typed
        // and must stay.
        const Outcome o = Play(1, Window(kAdd) + "type INT4:TRMANUALREF \"R\"\n" +
                                      (open ? "expect enabled INT4:TRDATE\n"
                                              "type INT4:TRDATE \"" +
                                                  FormDate(Days(1)) +
                                                  "\"\n"
                                                  "expect INT4:TRDATE \"" +
                                                  FormDate(Days(1)) + "\"\n"
                                            : std::string("expect readonly INT4:TRDATE\n")) +
                                      kCancelYes);
        EXPECT_EQ(o.response, FENTU::RequestCancelled) << o.transcript << state;
    }
    Header(5);
    OpenStored(5);
    Play(2, Window(kChanged) + "expect readonly INT4:TRDATE\n" + kCancelYes);
}

// Keys compare as the database compares them: the project typed in other letters is the same
// project, so a document with lines takes it without a refusal; another project is refused.
TEST_F(fProduction_BudgetingTest, AProjectTypedInOtherLettersIsTheSameProject) {
    // A second project that is open and valid, so its refusal can only come from the line that
    // ties the document to P1.
    FENTU::Connection().Execute(
        "INSERT INTO ZQPROJECTS (ProjectID, Description) VALUES ('P2', 'Other project')");
    rights::SetMask(FENTU::Connection(), "TESTER", "fINProdComponentBudget", 0xFFFFFFFFu);
    // A type that needs a project: P1 has to be entered before the gate lets the first line be
    // added.
    GLO.INTRTYPE = "CSP";
    // After the line is stored, "p1" is taken and the script expects no message, while "P2" brings
    // the refusal.
    const Outcome o =
        Play(1, Window(kAdd) +
                    "type INT4:PROJECTID \"P1\"\n"
                    "press INSERT\n"
                    "window \"Update Product Components\"\n"
                    "type INT2:ITEMID \"ITEM1\"\ntype INT2:LOCATIONID \"L1\"\ntype INT2:QT \"1\"\n"
                    "press OK\n" +
                    Window(kAdd) + "type INT4:PROJECTID \"p1\"\n" + "type INT4:PROJECTID \"P2\"\n" +
                    "expect message \"It cannot be changed\"\nanswer OK\n" + kCancelYes);
    EXPECT_EQ(o.response, FENTU::RequestCancelled) << o.transcript;
}

// A viewer opens a line to look at it: the line form comes up with the view request.
TEST_F(fProduction_BudgetingTest, AViewerOpensALineToView) {
    Header(5);
    // A component line, which is what the list shows on the tab the form opens with.
    Line(5, 1, 8, "10");
    OpenStored(5);
    rights::SetMask(FENTU::Connection(), "TESTER", "fINProdComponentBudget", 0xFFFFFFFFu);
    // The CHANGE button still works in a view, but it passes the view request on: the line form
    // has the view caption too and closes without a question.
    const Outcome o = Play(6, Window("View Record") +
                                  "expect enabled LIST\nselect LIST 1\npress CHANGE\n"
                                  "window \"View Record\"\nexpect INT2:ITEMID \"ITEM1\"\n"
                                  "close\n" +
                                  Window("View Record") + "close\n");
    EXPECT_EQ(o.response, FENTU::RequestCancelled) << o.transcript;
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransDtl WHERE Sys = 5"), "1");
}

// --- Kept values ------------------------------------------------------------------------------

TEST_F(fProduction_BudgetingTest, RefusedChangesPutTheKeptValuesBack) {
    Config("UseClearEntityOnTRType_", "1");
    // Dated three days back and not today, so that the date put back can be told from a default of
    // today.
    Header(5, {{"TrDate", Days(-3)}});
    // The two amounts differ so that the total under the list shows which tab it belongs to: 120
    // for components, 30 for receipts.
    Line(5, 1, 8, "120");
    Line(5, 2, 7, "30");
    OpenStored(5);
    // The message names both ends of the period, written the way the form writes dates. Day 41 is
    // the first one past the upper end.
    const std::string period = "expect message \"Transaction Date must be between " +
                               FormDate(Days(-40)) + " and " + FormDate(Days(40)) +
                               " for this period\"\nanswer OK\n";
    // Three refusals in one run, each putting back the value kept before: the date and the entity
    // with a message, the unknown rate period 99 without one. The entity is held because the
    // document has lines.
    const Outcome o =
        Play(2, Window(kChanged) + "expect NETAMT_ \"120.00\"\n" + "type INT4:TRDATE \"" +
                    FormDate(Days(41)) + "\"\n" + period + "expect INT4:TRDATE \"" +
                    FormDate(Days(-3)) + "\"\n" +
                    "choose INT4:ENTITYID \"E2\"\n"
                    "expect message \"Cannot change entity. This transaction has detail(s)\"\n"
                    "answer OK\nexpect INT4:ENTITYID \"E1\"\n"
                    "tab \"Exchange Rate\"\n"
                    "type INT4:XRPERIOD \"99\"\nexpect INT4:XRPERIOD \"11\"\n"
                    "tab \"Products Receipt\"\nexpect NETAMT_ \"30.00\"\n" +
                    kCancelYes);
    EXPECT_EQ(o.response, FENTU::RequestCancelled) << o.transcript;
    // The run was cancelled, so the row must also be as it was stored.
    EXPECT_EQ(Scalar("SELECT EntityID || '|' || XRPeriod FROM INTransHdr WHERE Sys = 5"), "E1|11");
}

TEST_F(fProduction_BudgetingTest, AnApprovedDocumentOpensLocked) {
    // Approval locks the header fields, adding lines and copying components. CHANGE stays enabled,
    // so a line can still be opened.
    Header(5, {{"Approved", 1}});
    Line(5, 1, 8, "10");
    OpenStored(5);
    Play(2, Window(kChanged) +
                "expect disabled INT4:TRDATE\nexpect disabled INSERT\nexpect enabled CHANGE\n"
                "expect disabled COPYCOMP\n" +
                kCancelYes);
}

TEST_F(fProduction_BudgetingTest, ApprovingTheOwnApproverLineLocksTheHeader) {
    Header(5);
    // Written out here because Line sets an amount but no quantities, and this line needs both QT
    // and QTY.
    FENTU::Connection().Execute(
        "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, QT, QTY) VALUES ('S1', "
        "5, 1, 8, 'ITEM1', 1, 1)");
    // An open approval step whose approver is the test user, which is what enables the APPROVE
    // button for the selected row.
    FENTU::Connection().Execute(
        "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, GroupNo, Approved) "
        "VALUES ('S1', 5, 1, 'TESTER', 1, 0)");
    OpenStored(5);
    // The second reference is typed before the approval, and the form is cancelled afterwards. Its
    // value can therefore reach the table only if approving writes the header at once.
    const Outcome o = Play(2, Window(kChanged) +
                                  "type INT4:TRMANUALREF2 \"WITH APPROVAL\"\n"
                                  "tab \"Approval\"\nselect LIST:2 1\nexpect enabled APPROVE\n"
                                  "press APPROVE\nexpect disabled INT4:TRDATE\n" +
                                  kCancelYes);
    EXPECT_EQ(Scalar("SELECT Approved FROM INTransHdrApproval WHERE Sys = 5"), "1") << o.transcript;
    // The header is written with the approval.
    EXPECT_EQ(Scalar("SELECT TrManualRef2 FROM INTransHdr WHERE Sys = 5"), "WITH APPROVAL");
}

// --- Budget lines -----------------------------------------------------------------------------

TEST_F(fProduction_BudgetingTest, UseBomExplodesOnceTheHeaderIsCompleteWithoutAStockTest) {
    // No balance anywhere: a budget explodes all the same, components first, the item last.
    const Outcome o = Play(1, Window(kAdd) +
                                  "press AUTOPOPULATE\nexpect visible GROUP4\n"
                                  "type LOC:BOM \"CHAIR\"\ntype LOC:LOCATIONID \"L1\"\n"
                                  "type LOC:QUANTITY \"5\"\nexpect disabled OK\n"
                                  "choose LOC:UNITID \"PCS\"\n"
                                  "expect enabled OK\nexpect hidden GROUP4\n"
                                  "expect disabled AUTOPOPULATE\nexpect rows LIST 1\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    EXPECT_EQ(testing_db::Joined(FENTU::Connection(),
                                 "SELECT LineNo, TransCode, ItemID, QTY, DiscPct FROM "
                                 "INTransDtl ORDER BY LineNo"),
              "1:8:ITEM1:10:0 2:7:CHAIR:5:0");
    // The explosion uses BOMList as a work table and must leave it empty.
    EXPECT_EQ(Scalar("SELECT count(*) FROM BOMList"), "0");
}

TEST_F(fProduction_BudgetingTest, TheBudgetLineRoutineAddsALineWithoutStockOrLots) {
    Header(5);
    sql::Connection& c = FENTU::Connection();
    // The last argument is the percentage, here exactly 100, the highest that is accepted. The two
    // quantities before the location are both 3, because the unit is the item's own.
    c.Execute(
        "NoResultCall DBA.INProd_InsertDtl_Bgt('S1', 5, 1, 7, 'ITEM1', 'PCS', 3, 3, 'L1', "
        "100)");
    EXPECT_EQ(
        testing_db::Joined(c, "SELECT TransCode, QTY, DiscPct FROM INTransDtl WHERE Sys = 5", "|"),
        "7|3|100");
    // Each set of arguments breaks one rule and is otherwise acceptable, so the error can be put
    // down to that rule.
    struct Case {
        const char* args;
    } refused[] = {{"'S1', 5, 1, 8, 'ITEM1', 'PCS', 1, 1, 'L1', 0"},     // line taken
                   {"'S1', 5, 2, 9, 'ITEM1', 'PCS', 1, 1, 'L1', 0"},     // no production code
                   {"'S1', 5, 2, 8, 'ITEM1', 'PCS', -1, -1, 'L1', 0"},   // negative
                   {"'S1', 5, 2, 7, 'ITEM1', 'PCS', 1, 1, 'L1', 101"}};  // over 100 %
    for (const Case& r : refused)
        EXPECT_THROW(
            c.Execute(std::string("NoResultCall DBA.INProd_InsertDtl_Bgt(") + r.args + ")"),
            sql::SqlError)
            << r.args;
    // Only the line added at the start is there: a refused call leaves no row behind.
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransDtl"), "1");
}

}  // namespace
}  // namespace ZEMBRALOKUT
