// KORVELANTI's lookups under window scripts against the demo data: each hands its chosen code
// or item over with Select and leaves the buffer alone with Exit, blocked codes and items and
// items without a barcode stay out, and the barcode lookup is ordered and searched by barcode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "suite/database/Demo.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/korvelanti/Lookups.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/MasterTables.h"

namespace KORVELANTI {
namespace {

struct Outcome {
    int response = 0;
    std::vector<std::string> transcript;
};

Outcome RunUnder(void (*procedure)(), const std::string& script,
                 std::uint8_t request = FENTU::SelectRecord) {
    FENTU::GLOBALREQUEST = request;
    FENTU::GLOBALRESPONSE = 0;
    const std::vector<std::string> transcript = harness::Play(script, procedure);
    return {FENTU::GLOBALRESPONSE, transcript};
}

class KorvelantiLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        database::LoadDemoData(fx.Conn(), values::Date::FromYmd(2026, 3, 15));
        fx.Item("NOCODE", {{"Description", "Item without barcode"}, {"Barcode", ""}});
        FENTU::UseConnection(fx.Release());
    }
    void TearDown() override { FENTU::CloseConnection(); }
};

std::string Text(std::string_view s) { return std::string(s); }

struct Member {
    const char* name;
    void (*procedure)();
    const char* caption;
    std::string firstRow;  // as the list shows it
    std::string second;    // the key of row 2, as the buffer holds it after Select
    std::function<std::string()> key;
    std::function<void()> plant;  // a key no row has
};

TEST_F(KorvelantiLookupTest, EveryLookupHandsOverTheChosenRowAndExitLeavesTheBuffer) {
    const std::string x1 = "X1|First code";
    const Member members[] = {
        // The demo's generated barcodes sort before the story items' ones; every 97th generated
        // item is blocked, as is OLDPART; NOCODE has no barcode.
        {"SELECTITEM_BARCODE", &SELECTITEM_BARCODE, "Select Item by Barcode",
         "8990000000001|ITM001|Component 001|PCS", "ITM002",
         [] { return Text(INI26.ItemID.View()); }, [] { INI26.ItemID = "MINE"; }},
        {"TZQHEADER1", &TZQHEADER1, "Select Header Field 1", "MAINT|Maintenance", "PROD",
         [] { return Text(ZQH.ID.View()); }, [] { ZQH.ID = "MINE"; }},
        {"TZQHEADER2", &TZQHEADER2, "Select Header Field 2", x1, "X2",
         [] { return Text(ZQH2.ID.View()); }, [] { ZQH2.ID = "MINE"; }},
        {"TZQHEADER3", &TZQHEADER3, "Select Header Field 3", x1, "X2",
         [] { return Text(ZQH3.ID.View()); }, [] { ZQH3.ID = "MINE"; }},
        {"TZQHEADER4", &TZQHEADER4, "Select Header Field 4", x1, "X2",
         [] { return Text(ZQH4.ID.View()); }, [] { ZQH4.ID = "MINE"; }},
        {"TZQDETAIL1", &TZQDETAIL1, "Select Line Field 1", "OAK|Natural oak", "RED",
         [] { return Text(ZQD1.ID.View()); }, [] { ZQD1.ID = "MINE"; }},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        const std::string window = std::string("window \"") + m.caption + "\"\n";
        m.plant();
        const Outcome chosen = RunUnder(m.procedure, window + "expect row LIST 1 \"" + m.firstRow +
                                                         "\"\nselect LIST 2\npress SELECT\n");
        EXPECT_EQ(chosen.response, FENTU::RequestCompleted);
        EXPECT_EQ(m.key(), m.second);
        EXPECT_EQ(chosen.transcript.front(),
                  std::string("open \"") + m.caption + "\" (" + m.name + ")");

        m.plant();
        const Outcome left = RunUnder(m.procedure, window + "select LIST 2\npress EXIT\n");
        EXPECT_EQ(left.response, FENTU::RequestCancelled);
        EXPECT_EQ(m.key(), "MINE");
    }
}

TEST_F(KorvelantiLookupTest, OffersOnlyTheChoosableRows) {
    // ITM097 is blocked: its barcode finds the next item. OLDPART, blocked, would be last.
    const Outcome items = RunUnder(&SELECTITEM_BARCODE, R"(window "Select Item by Barcode"
type LOCATOR "8990000000097"
expect LIST "8990000000098|ITM098|Component 098|KG"
select LIST 1
key End
expect LIST "8991000000073|PAINT|Clear varnish|KG"
close
)");
    EXPECT_EQ(items.response, FENTU::RequestCancelled);
    // The demo's blocked codes: OLD of the header field 1, GREY of the line field 1.
    for (auto [procedure, caption] : {std::pair{&TZQHEADER1, "Select Header Field 1"},
                                      std::pair{&TZQDETAIL1, "Select Line Field 1"}}) {
        const Outcome o = RunUnder(
            procedure, std::string("window \"") + caption + "\"\nexpect rows LIST 2\nclose\n");
        EXPECT_EQ(o.response, FENTU::RequestCancelled) << caption;
    }
}

TEST_F(KorvelantiLookupTest, BarcodeLookupFindsAnItemByItsBarcodeAndHandsOverTheWholeItem) {
    INI26.Purchase_Price = values::Decimal::Parse("1");
    const Outcome o = RunUnder(&SELECTITEM_BARCODE, R"(window "Select Item by Barcode"
type LOCATOR "8991000000042"
expect LIST "8991000000042|GLUE|Wood glue|KG"
press SELECT
)");
    EXPECT_EQ(o.response, FENTU::RequestCompleted);
    EXPECT_EQ(INI26.ItemID.View(), "GLUE");
    EXPECT_EQ(INI26.Barcode.View(), "8991000000042");
    EXPECT_EQ(INI26.Lot_, 1);
    EXPECT_EQ(INI26.Purchase_Price, values::Decimal::Parse("80000"));
}

}  // namespace
}  // namespace KORVELANTI
