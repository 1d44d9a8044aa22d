// The product-receipt line's item lookup SELECTPROCEDURE2: the project's items only on a budget
// project, the barcode-first lookup only in barcode mode 2 of a document of transaction code 7,
// the item browse otherwise; and a chosen item comes back in the INITEM buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/ScriptRun.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "suite/tables/MasterTables.h"
#include "zembralokut/itemconversion/SELECTPROCEDURE2.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

// Records the procedure name of each window as it opens and answers every wait with a default
// Action, after which the lookup test expects a cancelled request. Message and Stop mark the test
// failed, so an unexpected box can't pass unnoticed.
class OpenedWindows final : public window::Display {
  public:
    std::vector<std::string> opened;

    void Opened(window::Window& w) override { opened.push_back(w.ProcedureName()); }
    void Closed(window::Window&) override {}
    window::Action NextAction(window::Window&) override { return window::Action{}; }
    int Message(const window::MessageBox& box, window::Window*) override {
        ADD_FAILURE() << "message: " << box.text;
        return window::BUTTON_OK;
    }
    void Stop(std::string_view text, window::Window*) override {
        ADD_FAILURE() << "stop: " << text;
    }
};

class SelectProcedure2Test : public ::testing::Test {
  protected:
    // INT4, ZQT and INI26 are global buffers shared by the tests, so they are cleared here. All
    // rows must go in before Release, because the fixture then hands its connection to FENTU.
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        fx.Site("S1").Period(202601);
        fx.Item("ITEM");
        // The two projects differ only in Use_Budget. The case table also uses "GONE", which has
        // no row here, to cover a project that can't be found.
        fx.Insert("ZQPROJECTS", {{"ProjectID", "BUD"}, {"Use_Budget", 1}});
        fx.Insert("ZQPROJECTS", {{"ProjectID", "NOB"}, {"Use_Budget", 0}});
        fx.Header("S1", 1, {{"PeriodID", 202601}});
        FENTU::UseConnection(fx.Release());
        GLO.CURRENTLOGIN = values::String<12>("TESTER");
        GLO.RANGE1 = std::int32_t{0};
        GLO.RANGE2 = std::int32_t{99};
        INT4.Clear();
        ZQT.Clear();
        INI26.Clear();
    }
    // The barcode modes are globals that outlive a test. The chosen-item test sets neither and
    // expects TINITEM, so a leftover 2 could send it to the barcode lookup.
    void TearDown() override {
        FENTU::CloseConnection();
        GLO.PRODUCTIONBC = std::uint8_t{0};
        GLO.PRODBUDGETBC = std::uint8_t{0};
    }

    // Changes the header row that SetUp inserted, then leaves only its key in INT4. The cleared
    // buffer holds no code or project, so the lookup can't succeed by using values left there.
    void StoreHeader(int transCode, const std::string& project) {
        FENTU::Connection().Execute(
            "update DBA.INTransHdr set TransCode = ?, ProjectID = ? where SiteID = 'S1' and Sys = "
            "1",
            {std::int64_t{transCode}, project});
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = 1;
    }
};

TEST_F(SelectProcedure2Test, OpensExactlyOneLookupByProjectBudgetAndBarcodeMode) {
    // The budget type picks which mode counts: type 0 goes by productionBC and type 1 by budgetBC.
    // With code 7, type 1 and modes 2/0 the item browse opens, but with modes 0/2 the barcode
    // lookup does.
    struct Case {
        int transCode;
        std::int16_t budgetType;
        std::uint8_t productionBC, budgetBC;
        const char* project;
        const char* opens;
    } cases[] = {
        {7, 0, 0, 0, "", "TINITEM"},
        {7, 0, 1, 0, "", "TINITEM"},
        {7, 0, 2, 0, "", "SelectItem_Barcode_STD"},
        {7, 1, 2, 0, "", "TINITEM"},
        {7, 1, 0, 2, "", "SelectItem_Barcode_STD"},
        {8, 0, 2, 2, "", "TINITEM"},
        {7, 0, 0, 0, "BUD", "SelectZQProjectItem_Ship_STD"},
        {7, 0, 2, 0, "BUD", "SelectZQProjectItem_Ship_STD"},
        {8, 0, 0, 0, "BUD", "SelectZQProjectItem_Ship_STD"},
        {7, 0, 0, 0, "NOB", "TINITEM"},
        {7, 0, 2, 0, "NOB", "SelectItem_Barcode_STD"},
        {7, 0, 0, 0, "GONE", "TINITEM"},
    };
    for (const Case& c : cases) {
        StoreHeader(c.transCode, c.project);
        ZQT.Budget_ = c.budgetType;
        GLO.PRODUCTIONBC = c.productionBC;
        GLO.PRODBUDGETBC = c.budgetBC;
        // A new display for each case starts with an empty list, so the size check counts the
        // windows of this case alone.
        OpenedWindows d;
        {
            window::ScopedDisplay scope(d);
            FENTU::GLOBALREQUEST = FENTU::SelectRecord;
            SELECTPROCEDURE2();
        }
        // This has to be an ASSERT, since reading opened[0] from an empty list would be undefined.
        ASSERT_EQ(d.opened.size(), 1u) << c.opens;
        EXPECT_EQ(d.opened[0], c.opens)
            << "code " << c.transCode << " budget type " << c.budgetType << " modes "
            << int{c.productionBC} << "/" << int{c.budgetBC} << " project " << c.project;
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    }
}

TEST_F(SelectProcedure2Test, TheChosenItemComesBackInTheItemBuffer) {
    StoreHeader(7, "");
    // One row is expected because SetUp stores a single item. INI26 was cleared there too, so the
    // ItemID checked below can only come from this run.
    harness::ScriptPlay play(
        "window \"TINITEM\"\nexpect rows LIST 1\nselect LIST 1\npress SELECT\n");
    play.Run([] {
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        SELECTPROCEDURE2();
    });
    EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCompleted) << play.Text();
    EXPECT_EQ(INI26.ItemID.View(), "ITEM");
}

}  // namespace
}  // namespace ZEMBRALOKUT
