// The item-conversion header form as a user drives it, on a small fixture: what each request
// opens, saving a new document with a drawn or a typed number, the refusals of the header
// fields with the kept values they put back, the OK checks, and the read-only states of a
// stored document.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "harness/ScriptRun.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/Rows.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/documents/HeaderFormRules.h"
#include "zembralokut/itemconversion/fProduction.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

// Read once, so the fixture's periods, the stored headers and the dates typed in the scripts are
// all offsets from the same day.
const values::Date kToday = values::Date::Today();
values::Date Days(int n) { return values::Date(kToday.Day() + n); }
std::string Shown(values::Date d) { return FormDate(d); }
sql::Value Text(std::string_view s) { return std::string(s); }

// Sets bits 0 to 24. Tests take single rights away by masking a bit out, for example bit 0 for
// access to the window or bit 8 for changing the date.
constexpr std::uint32_t kAllRights = (1u << 25) - 1;
constexpr std::uint32_t kChangeTrDate = 1u << 8;
constexpr const char* kAdd = "Item Conversion - Record Will Be Added";
constexpr const char* kChanged = "Item Conversion -Record Will Be Changed";
// Ends a script by closing the form and confirming the question that follows. A script that ends
// this way expects RequestCancelled, not a saved document.
constexpr const char* kCancelYes =
    "close\nexpect message \"Are you sure you want to cancel?\"\nanswer Yes\n";

// Passes everything to the script, and runs `first` once, when the form first waits for the
// user: the moment a test changes the database behind the open form.
class HookedDisplay final : public harness::PassThrough {
  public:
    // `first` runs before the user's `at`-th action (1: when the form first waits).
    HookedDisplay(window::Display& inner, std::function<void()> first, int at = 1)
        : PassThrough(inner), first_(std::move(first)), at_(at) {}
    window::Action NextAction(window::Window& w) override {
        // The countdown moves once per request for an action: with at 1 the hook runs on the first
        // call, with at 2 on the second. The exchange empties first_ before the call, so the hook
        // cannot run again, and an empty function skips the countdown altogether.
        if (first_ && --at_ <= 0) std::exchange(first_, nullptr)();
        return inner_.NextAction(w);
    }

  private:
    std::function<void()> first_;
    int at_;
};

// Gives each test its own database plus the global state the form reads: the connection, the
// current user and rights, the GLO settings and the INT4 record. The helpers work on that shared
// state, so a test sets it up before calling Play.
class fProductionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        rights::CreateSchema(fx.Conn());
        // Must precede the CreateUser calls, so that the passwords of both users are hashed at the
        // cheap setting.
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "TESTER", "tester-pw", 1, "STORE");
        rights::CreateUser(fx.Conn(), "BOSS", "boss-pw", 3, "STORE");
        fx.Site("S1", "E1").Site("S2", "E2");
        // The two periods adjoin without a gap: period 1 holds today and ends at day 40, period 2
        // starts at day 41. Day 41 is therefore the first date that the form must refuse for
        // period 1.
        fx.Period(1, 0, {{"StartDate", Days(-40)}, {"EndDate", Days(40)}});
        fx.Period(2, 2, {{"StartDate", Days(41)}, {"EndDate", Days(80)}});
        // Rate periods 11 and 12 have the type BI that the transaction types below ask for, but
        // just 11 covers today. Period 13 covers today under another type, XX, which lets a test
        // tell the date check from the type.
        fx.Insert("ZQXRPERIOD",
                  {{"XRPeriod", 11}, {"Date1", Days(-40)}, {"Date2", Days(40)}, {"XRType", "BI"}});
        fx.Insert("ZQXRPERIOD",
                  {{"XRPeriod", 12}, {"Date1", Days(41)}, {"Date2", Days(80)}, {"XRType", "BI"}});
        fx.Insert("ZQXRPERIOD",
                  {{"XRPeriod", 13}, {"Date1", Days(-5)}, {"Date2", Days(5)}, {"XRType", "XX"}});
        // Period 11 is the one with a rate. The form shows it as 15,000.00, and a nonzero rate is
        // part of what makes a header complete enough for OK.
        fx.Insert("ZQXRATE",
                  {{"XRPeriod", 11}, {"Ccy1", "IDR"}, {"Ccy2", "USD"}, {"Rate", 15000.0}});
        // The types differ from IC in one respect each: ICM has numbering 1 and takes a typed
        // number, ICP requires a project, and CS has the budget flag set.
        struct Type {
            const char* id;
            const char* description;
            const char* numbering;
            int budget, projectRequired;
        } types[] = {{"IC", "Item Conversion", "0", 0, 0},
                     {"ICM", "Item Conversion (manual number)", "1", 0, 0},
                     {"ICP", "Item Conversion for a project", "0", 0, 1},
                     {"CS", "Cost Simulation", "0", 1, 0}};
        for (const Type& t : types) {
            fx.Insert("ZQTRTYPE", {{"TrType", Text(t.id)},
                                   {"SiteID", "S1"},
                                   {"Description", Text(t.description)},
                                   {"Numbering", Text(t.numbering)},
                                   {"TransCode", 7},
                                   {"XRType", "BI"},
                                   {"Budget_", t.budget},
                                   {"ProjectRequired_", t.projectRequired},
                                   {"EntityID", "E1"}});
            fx.Insert("ZQTRTYPEUSERS", {{"TrType", Text(t.id)}, {"LoginID", "TESTER"}});
            fx.Insert("ZQTRTYPEUSERS", {{"TrType", Text(t.id)}, {"LoginID", "BOSS"}});
        }
        fx.Insert("ZQPROJECTS", {{"ProjectID", "P1"}, {"Description", "Open project"}});
        fx.Insert("ZQPROJECTS", {{"ProjectID", "PX"}, {"Description", "Closed"}, {"Closed", 1}});
        fx.Item("ITEM1");
        database::RegisterSuiteRoutines(fx.Conn());
        // Release hands the connection over to the global slot, so the rows and routines that go
        // through fx have to be in place before this. What follows, such as As, reaches the
        // database through FENTU::Connection().
        FENTU::UseConnection(fx.Release());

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
        // The type a new document starts with. Tests overwrite it with ICM or ICP before Play to
        // get a typed number or a required project.
        GLO.INTRTYPE = "IC";
        GLO.IMMEDIATEAPPROVE = 0;
        GLO.CALCITEMCONVERTION = 0;
        GLO.LOCATIONID_IS_PROJECTID = 0;
        As("TESTER", kAllRights);
        INT4.Clear();
    }
    // These globals outlive the fixture object, so the user, the connection and the default type
    // are cleared here to keep them from leaking into the next test.
    void TearDown() override {
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
        GLO.CURRENTLOGIN = "";
        GLO.INTRTYPE = "";
    }

    // Sets the login in both places that hold it, the rights module and GLO, and stores the mask
    // for the fProduction window. It writes through the open connection, so it can be called again
    // within a test to change the rights between two runs.
    static void As(std::string_view login, std::uint32_t mask) {
        rights::SetCurrentUser(login);
        GLO.CURRENTLOGIN = values::String<12>(login);
        rights::SetMask(FENTU::Connection(), login, "fProduction", mask);
    }
    static void Config(const std::string& key, const std::string& value) {
        FENTU::Connection().Execute(
            "INSERT INTO ZQCONFIG (Scope1, Scope2, ConfigKey, ConfigValue) VALUES ('G', 'G', ?, ?)",
            {key, value});
    }
    // A stored item conversion of site S1 dated today in rate period 11; numbers are one
    // document's, so the second and later ones carry their Sys.
    static void Header(std::int32_t sys, const database::Columns& more = {}) {
        // Columns in `more` take the place of the defaults, so a caller names just what differs,
        // such as Saved_ 0 or SiteID S2. Sys 5 gets the number IC-OLD, while Sys 6 gets IC-OLD-6.
        database::detail::InsertRow(
            FENTU::Connection(), "INTRANSHDR",
            database::detail::Merge(
                {{"SiteID", "S1"},
                 {"Sys", std::int64_t{sys}},
                 {"TransCode", 7},
                 {"TrNo", sys == 5 ? std::string("IC-OLD") : "IC-OLD-" + std::to_string(sys)},
                 {"TRType", "IC"},
                 {"TrDate", kToday},
                 {"XRPeriod", 11},
                 {"PeriodID", 1},
                 {"EntityID", "E1"},
                 {"CurrencyID", "IDR"},
                 {"EntryStatus", "N"},
                 {"Saved_", 1}},
                more));
    }
    static std::string Scalar(const std::string& statement, std::vector<sql::Value> params = {}) {
        // The value comes back as text, which is why counts and flags are compared with strings
        // such as "1".
        return sql::AsText(FENTU::Connection().Scalar(statement, params));
    }

    struct Outcome {
        std::string transcript;
        int response = 0;
    };
    // Runs the form with `request` under the script; `first` runs when the form first waits.
    static Outcome Play(std::uint8_t request, const std::string& script, std::int16_t voiding = 0,
                        std::function<void()> first = {}, int at = 1) {
        harness::ScriptPlay play(script);
        HookedDisplay hooked(play.Display(), std::move(first), at);
        play.Checked(
            [&] {
                // The request travels in a global, not as an argument, so it is set right before
                // the form starts, and inside the checked run.
                FENTU::GLOBALREQUEST = request;
                fProduction(voiding);
            },
            &hooked);
        // The form reports its result through the global as well; it is read here, after the run
        // has ended and before another form can overwrite it.
        return {play.Text(), FENTU::GLOBALRESPONSE};
    }
    // Fills in just the key of the record and leaves the rest clear, so values the form shows
    // later, such as the number IC-OLD, come from the stored row and not from an earlier test
    // step.
    static void OpenStored(std::int32_t sys) {
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = sys;
    }
    static std::string Window(const std::string& caption) { return "window \"" + caption + "\"\n"; }
    // A component line of the document the form holds, added behind its back.
    static std::function<void()> AddLine() {
        // INT4 is read when the hook runs, not when AddLine is called. By then the form is waiting
        // with its new document, so the line gets that document's site and Sys.
        return [] {
            FENTU::Connection().Execute(
                "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID) VALUES (?, ?, 1, "
                "8, 'ITEM1')",
                {std::string(INT4.SiteID.View()), std::int64_t{INT4.Sys}});
        };
    }
};

// --- Requests ---------------------------------------------------------------------------------

TEST_F(fProductionTest, EachRequestOpensWithItsCaptionButtonsAndCancel) {
    // Stored with Saved_ 0 so that a run which marks the header as saved can be told from one that
    // leaves it alone.
    Header(5, {{"Saved_", 0}});
    struct Case {
        std::uint8_t request;
        std::int16_t voiding;
        std::string script;
        const char* savedAfter;  // Saved_ of the stored header afterwards
    } cases[] = {
        {1, 0,
         Window(kAdd) + "expect LOC:TRTYPE \"Item Conversion\"\nexpect enabled OK\n" + kCancelYes,
         "0"},
        {2, 1, Window(kChanged) + "expect disabled OK\nclose\n", "0"},
        {6, 0, Window("View Record") + "expect hidden OK\nexpect INT4:TRNO \"IC-OLD\"\nclose\n",
         "0"},
        {2, 0,
         Window(kChanged) + "expect enabled OK\nexpect disabled LOC:TRTYPE\n" +
             "expect INT4:TRNO \"IC-OLD\"\n" + kCancelYes,
         "1"},
    };
    // The cases share one stored row and their order matters: the plain change comes last because
    // it leaves Saved_ at 1 even though it is cancelled, while the three before it expect to find
    // 0 afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        OpenStored(5);
        const Outcome o = Play(c.request, c.script, c.voiding);
        EXPECT_EQ(o.response, FENTU::RequestCancelled);
        // Reads both flags in one string, for example "0/0". The second part shows that closing
        // the voiding request without OK does not void the document.
        EXPECT_EQ(Scalar("SELECT Saved_ || '/' || Void_ FROM INTransHdr WHERE Sys = 5"),
                  std::string(c.savedAfter) + "/0");
    }
    // A cancelled insert leaves no header behind.
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr"), "1");
}

TEST_F(fProductionTest, DeleteIsRefusedOnceApprovedAndTakesTheDocumentsRowsOtherwise) {
    Header(5, {{"Approved", 1}});
    Header(6);
    FENTU::Connection().Execute(
        "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID) VALUES ('S1', 6, 1, 8, "
        "'ITEM1')");
    OpenStored(5);
    // The script expects the refusal message with no window line before it: an approved document
    // is turned down before the form is shown.
    Play(3, "expect message \"It cannot be deleted.\"\nanswer OK\n");
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr WHERE Sys = 5"), "1");

    OpenStored(6);
    const Outcome o = Play(3,
                           "window \"fProduction\"\npress OK\n"
                           "expect message \"Are you sure you want to delete this record?\"\n"
                           "answer Yes\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted);
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr WHERE Sys = 6"), "0");
    // Counts the lines too, since deleting the header alone would leave the line inserted above
    // without a document.
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransDtl WHERE Sys = 6"), "0");
}

TEST_F(fProductionTest, WithoutAccessNothingOpensAndAnInsertClosesUnseen) {
    // Clears bit 0 and leaves the other rights set, so the refusal can come from nothing but
    // missing access.
    As("TESTER", kAllRights & ~1u);
    Header(5);
    OpenStored(5);
    Outcome o = Play(2, "expect message \"You have no access to this window.\"\nanswer OK\n");
    // An opened window would leave "open " in the transcript; its absence shows that the message
    // came instead of the form, not on top of it.
    EXPECT_EQ(o.transcript.find("open "), std::string::npos) << o.transcript;
    EXPECT_EQ(o.response, FENTU::RequestCancelled);

    o = Play(1, "expect message \"You have no access to this window.\"\nanswer OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCancelled);
    // The one remaining header is the stored Sys 5, so the refused insert has left no row of its
    // own.
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr"), "1");
}

// --- Saving and numbering ---------------------------------------------------------------------

TEST_F(fProductionTest, SaveDrawsTheNumberOfAnAutomaticType) {
    const Outcome o = Play(1, Window(kAdd) +
                                  "expect INT4:XRPERIOD \"11\"\nexpect enabled OK\n"
                                  "expect disabled INT4:TRNO\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    // The number takes year and month from the start of the period, not from today. A period
    // starting on 20 March 2026 gives IC-2603-0001, the counter being 1 because nothing has been
    // drawn yet.
    const values::Date start = Days(-40);
    char stem[16];
    std::snprintf(stem, sizeof stem, "IC-%02d%02d-0001", start.Year() % 100, start.Month());
    EXPECT_EQ(Scalar("SELECT TrNo || '|' || TRType || '|' || TransCode || '|' || Saved_ || '|' || "
                     "EntryStatus || '|' || Created_by || '|' || XRPeriod || '|' || EntityID || "
                     "'|' || PeriodID FROM INTransHdr"),
              std::string(stem) + "|IC|7|1|N|TESTER|11|E1|1");
    // The comparison runs inside the database and yields 1 when the three date columns of the new
    // header agree.
    EXPECT_EQ(Scalar("SELECT TrDate = TrDate2 AND TrDate = TrDate3 FROM INTransHdr"), "1");
}

TEST_F(fProductionTest, AHandNumberedTypeSavesOnlyAFreeWellFormedTypedNumber) {
    GLO.INTRTYPE = "ICM";
    // The taken number sits at another site, under another type and TransCode, and is still
    // refused when typed. The check on typing is thus wider than the database key, which covers
    // one site, type and number.
    Header(5, {{"SiteID", "S2"}, {"TrNo", "TAKEN"}, {"TransCode", 5}});
    // Four attempts in one run: an empty number keeps the form open silently, a taken one brings
    // the message and is cleared, one with a leading colon is cleared without a message, and
    // HAND-1 is saved. The form must survive the first three for the last to work.
    const Outcome o = Play(1, Window(kAdd) +
                                  "expect enabled INT4:TRNO\n"
                                  "press OK\n"  // empty: refused without a word
                                  "type INT4:TRNO \"TAKEN\"\n"
                                  "expect message \"Transaction No already exists\"\nanswer OK\n"
                                  "expect INT4:TRNO \"\"\n"
                                  "type INT4:TRNO \":0001\"\npress OK\n"
                                  "expect INT4:TRNO \"\"\n"
                                  "type INT4:TRNO \"HAND-1\"\npress OK\n");
    EXPECT_EQ(o.response, FENTU::RequestCompleted) << o.transcript;
    EXPECT_EQ(Scalar("SELECT TrNo FROM INTransHdr WHERE SiteID = 'S1'"), "HAND-1");
}

// Two users type the same free number; the other stores it between this user's typing and OK.
TEST_F(fProductionTest, ATypedNumberTakenMeanwhileIsRefusedWhenSaved) {
    GLO.INTRTYPE = "ICM";
    const Outcome o = Play(
        1,
        Window(kAdd) +
            "type INT4:TRNO \"HAND-1\"\npress OK\n"
            "expect message \"Transaction No already exists\"\nanswer OK\n" +
            kCancelYes,
        0,
        [] {
            // Uses the same site, type and number as the open document, so that the two collide on
            // the key. The at value of 2 places this after the typing, which found the number
            // free, and before the press of OK.
            Header(7, {{"TrNo", "HAND-1"}, {"TRType", "ICM"}});
        },
        2);
    EXPECT_EQ(o.response, FENTU::RequestCancelled) << o.transcript;
    // Lists the Sys of every row with this number; "7" alone means that the other user's row
    // stands and this form's document did not get in beside it.
    EXPECT_EQ(Scalar("SELECT group_concat(Sys) FROM INTransHdr WHERE TrNo = 'HAND-1'"), "7");
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr"), "1") << "nothing of the refused one";
    // The database's own key refuses a second row of the same site, type and number.
    EXPECT_THROW(Header(8, {{"TrNo", "HAND-1"}, {"TRType", "ICM"}}), sql::SqlError);
}

TEST_F(fProductionTest, OkRefusesManualResultsThatDoNotMakeAHundredPercent) {
    // Turns on the check of the result percentages, which SetUp leaves off. The new document has
    // no lines, so its results cannot add up to 100 and OK is refused.
    GLO.CALCITEMCONVERTION = 1;
    const Outcome o = Play(1, Window(kAdd) + "press OK\n" +
                                  "expect message \"Total result value is not 100 % yet\"\n"
                                  "answer OK\n" +
                                  kCancelYes);
    EXPECT_EQ(o.response, FENTU::RequestCancelled);
    EXPECT_EQ(Scalar("SELECT count(*) FROM INTransHdr"), "0");
}

// --- Field handlers ---------------------------------------------------------------------------

TEST_F(fProductionTest, TheDateStaysInThePeriodAndANewDocumentsServerDateWindow) {
    // Switches the server-date window on with 1 day back and 0 ahead, so yesterday and today are
    // allowed.
    Config("IN_ENFORCE_SERVER_DATE", "1");
    Config("ItemBackdated", "1");
    Config("ItemPostdated", "0");
    const std::string period = "expect message \"Transaction Date must be between " +
                               Shown(Days(-40)) + " and " + Shown(Days(40)) +
                               " for this period\"\nanswer OK\n";
    const std::string window = "expect message \"Transaction Date must be between " +
                               Shown(Days(-1)) + " and " + Shown(kToday) +
                               " for this transaction\"\nanswer OK\n";
    auto type = [](values::Date d) { return "type INT4:TRDATE \"" + Shown(d) + "\"\n"; };

    // Without "ChangeTrDate" the window applies; its bounds are allowed.
    As("TESTER", kAllRights & ~kChangeTrDate);
    // Yesterday is accepted and becomes the kept value that both refusals put back. Day 41 breaks
    // both limits but brings the period message, so the period is tested before the window.
    Play(1, Window(kAdd) + type(Days(-1)) + "expect INT4:TRDATE \"" + Shown(Days(-1)) + "\"\n" +
                type(Days(-2)) + window + "expect INT4:TRDATE \"" + Shown(Days(-1)) + "\"\n" +
                type(Days(41)) + period + "expect INT4:TRDATE \"" + Shown(Days(-1)) + "\"\n" +
                kCancelYes);

    // The right frees the window, not the period.
    As("TESTER", kAllRights);
    // Day -40 lies far outside the window and is accepted, being the first day of the period; day
    // -41 is refused by the period although the user holds the right.
    Play(1, Window(kAdd) + type(Days(-40)) + "expect INT4:TRDATE \"" + Shown(Days(-40)) + "\"\n" +
                type(Days(-41)) + period + "expect INT4:TRDATE \"" + Shown(Days(-40)) + "\"\n" +
                kCancelYes);
}

TEST_F(fProductionTest, TypeProjectAndEntityStayOnceTheDocumentHasLines) {
    Config("UseClearEntityOnTRType_", "1");
    struct Case {
        // The type the new document starts with. The project case needs ICP, the type that
        // requires a project; the other two work with IC.
        const char* defaultType;
        std::string steps;
    } cases[] = {
        {"IC",
         "choose LOC:TRTYPE \"Item Conversion (manual number)\"\n"
         "expect message \"Transaction Type cannot be changed.\"\nanswer OK\n"
         "expect LOC:TRTYPE \"Item Conversion\"\n"},
        {"ICP",
         "type INT4:PROJECTID \"P1\"\nexpect message \"It cannot be changed\"\nanswer OK\n"
         "expect INT4:PROJECTID \"\"\n"},
        {"IC",
         "choose INT4:ENTITYID \"E2\"\n"
         "expect message \"Cannot change entity. This transaction has detail(s)\"\n"
         "answer OK\nexpect INT4:ENTITYID \"E1\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        GLO.INTRTYPE = c.defaultType;
        // AddLine runs when the form first waits, so the line exists before the first step of the
        // case. The form opened without lines and has to look in the database at the moment of the
        // edit to refuse it.
        Play(1, Window(kAdd) + c.steps + kCancelYes, 0, AddLine());
        // The cancelled document takes the line entered against it along.
        EXPECT_EQ(Scalar("SELECT count(*) FROM INTransDtl"), "0");
    }
}

TEST_F(fProductionTest, ProjectAndRatePeriodPutBackWhatTheyRefuse) {
    GLO.INTRTYPE = "ICP";
    // OK stays disabled until a valid project is entered, because ICP requires one. The refusals
    // restore the last accepted value: PX falls back to blank, NOPE to P1. Period 13 has no rate
    // row in the fixture, and the standard rate still shows 15,000.00.
    Play(1, Window(kAdd) +
                "expect disabled OK\n"
                "type INT4:PROJECTID \"PX\"\nexpect INT4:PROJECTID \"\"\n"  // closed: no box
                "type INT4:PROJECTID \"P1\"\nexpect ZQP2:DESCRIPTION \"Open project\"\n"
                "expect enabled OK\n"
                "type INT4:PROJECTID \"NOPE\"\nexpect INT4:PROJECTID \"P1\"\n"
                "tab \"Exchange Rate\"\n"
                "type INT4:XRPERIOD \"12\"\nexpect INT4:XRPERIOD \"11\"\n"  // not today's
                "type INT4:XRPERIOD \"13\"\nexpect INT4:XRPERIOD \"13\"\n"  // another type's
                "expect LOC:STDRATECOM \"15,000.00\"\n" +
                kCancelYes);
}

// --- Lines ----------------------------------------------------------------------------------

// The line list computes each line's shown quantity and unit from the line and its item; they
// are the view's, whatever the item: missing, priced by its second unit, a volume item, a second
// unit it is not priced by, with or without an entry unit.
TEST_F(fProductionTest, TheLineListShowsTheQuantityAndUnitTheViewComputes) {
    Header(5);
    FENTU::Connection().Execute(
        "INSERT INTO INItem (ItemID, UnitSetID, Inventory_Unit, Unit2, PriceByUnit2, VolumeItem, "
        "VolumeUnit) VALUES ('BY2', 'PCS', 'PCS', 'BOX', 1, 0, ''), ('VOL', 'M3', 'M3', '', 0, 1, "
        "'M3'), ('SEC', 'PCS', 'PCS', 'BOX', 0, 0, ''), ('NOUNIT2', 'PCS', 'PCS', '', 1, 0, '')");
    // GONE has no row in the item table, which gives the missing-item case both with and without
    // an entry unit.
    struct Case {
        int line;
        const char* item;
        const char* unit;
    } cases[] = {{1, "ITEM1", "CTN"}, {2, "ITEM1", ""},      {3, "BY2", "CTN"}, {4, "VOL", "PCS"},
                 {5, "SEC", ""},      {6, "NOUNIT2", "CTN"}, {7, "GONE", "KG"}, {8, "GONE", ""}};
    for (const Case& c : cases)
        FENTU::Connection().Execute(
            "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, Description, UnitID, "
            "QT, QTY, QTY2) VALUES ('S1', 5, ?, 8, ?, ?, ?, 2, 288.25, 24.5)",
            {std::int64_t{c.line}, std::string(c.item), "L" + std::to_string(c.line),
             std::string(c.unit)});
    // The rows the line list shows when the form first waits: description, quantity, unit.
    std::vector<std::array<std::string, 3>> shown;
    // Reads the list from the live window, just before the script's next action, since the rows
    // cannot be read once the form has closed.
    class Reading final : public harness::PassThrough {
      public:
        Reading(window::Display& inner, std::vector<std::array<std::string, 3>>& out)
            : PassThrough(inner), out_(out) {}
        window::Action NextAction(window::Window& w) override {
            for (const auto& c : w.Controls())
                if (out_.empty() && c->Columns().size() >= 8 && c->RowCount() > 0 &&
                    c->CellText(1, 2).starts_with("L"))
                    for (int r = 1; r <= c->RowCount(); ++r)
                        out_.push_back(std::array<std::string, 3>{
                            c->CellText(r, 2), c->CellText(r, 4), c->CellText(r, 5)});
            return inner_.NextAction(w);
        }

      private:
        // Refers to the test's own vector, which has to outlive this display; the rows are
        // compared after the run.
        std::vector<std::array<std::string, 3>>& out_;
    };
    OpenStored(5);
    harness::ScriptPlay play(Window(kChanged) + kCancelYes);
    Reading reading(play.Display(), shown);
    play.Checked(
        [] {
            FENTU::GLOBALREQUEST = 2;
            fProduction(0);
        },
        &reading);
    // Stops the test if the list was not found or is short; otherwise the loop below would pass
    // without comparing anything.
    ASSERT_EQ(shown.size(), std::size(cases)) << play.Text();
    for (const auto& [description, qty, unit] : shown) {
        // Looks the line up by the number in its description: "L3" without its first character
        // gives LineNo 3. The order of the rows on screen therefore does not matter.
        auto view = FENTU::Connection().Execute(
            "SELECT QtyCalc, UnitCalc FROM VINTransDtlQtyCalc WHERE SiteID = 'S1' AND Sys = 5 AND "
            "LineNo = ?",
            {std::int64_t{std::stoi(description.substr(1))}});
        ASSERT_EQ(view.rows.size(), 1u) << description;
        std::string digits;
        // Drops the thousands separators of the shown text before parsing, so 1,000.00 would
        // become 1000.00.
        for (char ch : qty)
            if (ch != ',') digits += ch;
        EXPECT_EQ(values::Decimal::Parse(digits), sql::AsDecimal(view.rows[0][0])) << description;
        EXPECT_EQ(unit, sql::AsText(view.rows[0][1])) << description;
    }
}

TEST_F(fProductionTest, TotalsFollowTheLineTabAndInsertIsGuardedAgainstALaterApproval) {
    Header(5);
    FENTU::Connection().Execute(
        "INSERT INTO INItem (ItemID, ItemType, UnitSetID, Inventory_Unit) VALUES ('SERV', 3, "
        "'PCS', 'PCS')");
    // Components: 2 at 10 and a service of 5 + 1. Receipts: 4 at 6 with rounding 3, and a line
    // whose item is gone (its quantity counts, its value does not).
    const char* lines[] = {"1, 8, 'ITEM1', 2, 2, 10, 0, 0", "2, 8, 'SERV', 1, 1, 0, 5, 1",
                           "3, 7, 'ITEM1', 4, 4, 6, 0, 3", "4, 7, 'GONE', 1, 1, 100, 0, 0"};
    for (const char* l : lines)
        FENTU::Connection().Execute(
            std::string("INSERT INTO INTransDtl (LineNo, TransCode, ItemID, QT, Qty, COGSUnit, "
                        "Taxable, Rounding, SiteID, Sys) VALUES (") +
            l + ", 'S1', 5)");
    OpenStored(5);
    // The hook approves the document once the form is already open on it as unapproved. Insert
    // still gets refused, so the button must look at the stored approval and not at the record
    // loaded earlier.
    const Outcome o = Play(
        2,
        Window(kChanged) +
            "expect rows LIST 2\nexpect GROSSAMT_ \"26.00\"\nexpect LOC:QTYCONTROLTOTAL \"3.00\"\n"
            "tab \"Products Receipt\"\nexpect rows LIST 2\nexpect GROSSAMT_ \"27.00\"\n"
            "expect LOC:QTYCONTROLTOTAL \"5.00\"\n"
            "press INSERT\nexpect message \"Cannot insert detail to approved transaction\"\n"
            "answer OK\n" +
            kCancelYes,
        0, [] { FENTU::Connection().Execute("UPDATE INTransHdr SET Approved = 1 WHERE Sys = 5"); });
    // The line form would show up in the transcript under this caption; its absence shows that the
    // refusal came before it opened.
    EXPECT_EQ(o.transcript.find("Update Product"), std::string::npos) << o.transcript;
}

// --- Read-only states -------------------------------------------------------------------------

TEST_F(fProductionTest, AStoredDocumentLocksByItsStateAndTheCurrentPeriod) {
    // Each case changes one thing against the last one, which has a plain header in its own period
    // and leaves the fields and buttons open. The third case keeps the plain header too and moves
    // just the current period to 2, while the document belongs to period 1.
    struct Case {
        database::Columns header;
        std::int32_t currentPeriod;
        std::string expect;
    } cases[] = {
        {{{"Approved", 1}},
         1,
         "expect disabled INT4:TRDATE\nexpect disabled INT4:XRPERIOD\nexpect enabled LIST\n"
         "expect enabled CHANGE\nexpect disabled INSERT\nexpect disabled DELETE\n"
         "expect TAB9 \"Approved\"\n"},
        {{{"Void_", 1}}, 1, "expect disabled INT4:TRDATE\nexpect disabled INSERT:2\n"},
        {{}, 2, "expect disabled INT4:MANUALCALC_\nexpect disabled DELETE:2\n"},
        {{{"Posted", 1}},
         1,
         "expect enabled INT4:TRTIME\nexpect enabled INSERT\nexpect disabled INSERT:2\n"
         "expect enabled CHANGE:2\n"
         // The rights read again on a line-list event leave the state's shut buttons shut.
         "select LIST 1\nexpect disabled INSERT:2\nexpect disabled DELETE:2\n"},
        {{}, 1, "expect enabled INT4:TRTIME\nexpect enabled DELETE\nexpect enabled INSERT:2\n"},
    };
    std::int32_t sys = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        // Each case gets a document of its own, Sys 11 to 15, so that a lock left by one state
        // cannot carry over to the next.
        Header(++sys, c.header);
        // A line gives the list something to select and change; the posted case selects row 1 to
        // raise the list event.
        FENTU::Connection().Execute(
            "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID) VALUES ('S1', ?, 1, "
            "8, 'ITEM1')",
            {std::int64_t{sys}});
        // Set before the form opens, because the form compares the document with the current
        // period on its own and takes no argument for it.
        GLO.CURRENTPERIOD = c.currentPeriod;
        OpenStored(sys);
        Play(2, Window(kChanged) + c.expect + kCancelYes);
    }
}

}  // namespace
}  // namespace ZEMBRALOKUT
