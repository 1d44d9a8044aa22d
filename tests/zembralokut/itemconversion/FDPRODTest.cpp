// The line-form dispatcher FDPROD and the component line's item lookup SELECTPROCEDURE1: which
// window each opens for the header form's tab, the document's transaction code and type, its
// project and the barcode modes, with the header read from the table rather than the buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/database/Fixture.h"
#include "suite/database/SuiteDatabase.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/Globals.h"
#include "suite/rights/Rights.h"
#include "suite/tables/CoreTables.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/itemconversion/FDPROD.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GLO;

// Notes every window that opens and closes it at once; message boxes are answered OK.
class OpenedWindows final : public window::Display {
  public:
    std::vector<std::string> opened;
    std::vector<std::string> messages;

    void Opened(window::Window& w) override { opened.push_back(w.ProcedureName()); }
    void Closed(window::Window&) override {}
    window::Action NextAction(window::Window&) override { return window::Action{}; }
    int Message(const window::MessageBox& box, window::Window*) override {
        messages.push_back(box.text);
        return window::BUTTON_OK;
    }
    void Stop(std::string_view text, window::Window*) override {
        messages.push_back("stop: " + std::string(text));
    }
};

class DispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        database::RegisterSuiteRoutines(fx.Conn());
        rights::CreateSchema(fx.Conn());
        rights::SetHashStrength(rights::HashStrength::Minimum);
        rights::CreateUser(fx.Conn(), "TESTER", "pw", 1, "STORE");
        fx.Site("S1").Period(202601);
        fx.Insert("ZQPROJECTS", {{"ProjectID", "BUD"}, {"Use_Budget", 1}});
        fx.Insert("ZQPROJECTS", {{"ProjectID", "NOB"}, {"Use_Budget", 0}});
        fx.Header("S1", 1, {{"PeriodID", 202601}});
        FENTU::UseConnection(fx.Release());
        rights::SetCurrentUser("TESTER");
        for (const char* form : {"fINProdResult", "fINProdComponent"})
            rights::SetMask(FENTU::Connection(), "TESTER", form, 0xFFFFFFFFu);
        GLO.CURRENTLOGIN = values::String<12>("TESTER");
        GLO.CURRENTPERIOD = std::int32_t{202601};
        INT4.Clear();
        INT2.Clear();
        ZQT.Clear();
    }
    void TearDown() override {
        rights::SetCurrentUser("");
        FENTU::CloseConnection();
        GLO.PRODUCTIONBC = std::uint8_t{0};
        GLO.PRODBUDGETBC = std::uint8_t{0};
    }

    // The stored header gets the case's code and project; the buffer only keeps its key, so a
    // dispatcher that trusted the buffer would see neither.
    void StoreHeader(int transCode, const std::string& project) {
        FENTU::Connection().Execute(
            "update DBA.INTransHdr set TransCode = ?, ProjectID = ? where SiteID = 'S1' and Sys = "
            "1",
            {std::int64_t{transCode}, project});
        INT4.Clear();
        INT4.SiteID = "S1";
        INT4.Sys = 1;
    }

    template <class F>
    OpenedWindows Run(F call) {
        OpenedWindows d;
        window::ScopedDisplay scope(d);
        call();
        return d;
    }
};

TEST_F(DispatcherTest, FdprodOpensTheFormOfTheHeaderFormsTab) {
    struct Case {
        std::int16_t componentTab;
        std::uint8_t request;
        const char* opens;
    } cases[] = {
        {0, FENTU::InsertRecord, "fINProdResult"},     {1, FENTU::InsertRecord, "fINProdComponent"},
        {-1, FENTU::InsertRecord, "fINProdComponent"}, {7, FENTU::InsertRecord, "fINProdComponent"},
        {0, FENTU::ViewRecord, "fINProdResult"},
    };
    for (const Case& c : cases) {
        StoreHeader(7, "");
        INT2.Clear();
        INT2.SiteID = "S1";
        INT2.Sys = 1;
        FENTU::Connection().Execute(
            "insert into DBA.INTransDtl (SiteID, Sys, LineNo, TransCode) select 'S1', 1, 9, 7 "
            "where not exists (select 1 from DBA.INTransDtl where Sys = 1 and LineNo = 9)");
        INT2.LineNo = 9;
        const OpenedWindows d = Run([&] {
            FENTU::GLOBALREQUEST = c.request;
            FDPROD(c.componentTab, 1);
        });
        ASSERT_FALSE(d.opened.empty()) << c.componentTab;
        EXPECT_EQ(d.opened.front(), c.opens) << c.componentTab << " " << int{c.request};
        // The dispatcher leaves the response to the form it opened.
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    }
}

TEST_F(DispatcherTest, SelectProcedure1ChoosesBudgetItemsBarcodeLookupOrItemBrowse) {
    struct Case {
        int transCode;
        std::int16_t budgetType;  // ZQT:Budget_ as the header form left it
        std::uint8_t productionBC, budgetBC;
        const char* project;
        const char* opens;
    } cases[] = {
        {7, 0, 0, 0, "", "TINITEM"},
        {7, 0, 1, 2, "", "TINITEM"},
        {7, 0, 2, 0, "", "SELECTITEM_BARCODE"},
        {7, 1, 2, 0, "", "TINITEM"},  // a cost simulation reads its own mode
        {7, 1, 0, 2, "", "SELECTITEM_BARCODE"},
        {5, 0, 2, 2, "", "TINITEM"},  // not transaction code 7: mode 0
        {7, 0, 0, 0, "BUD", "Select_BudgetItem"},
        {7, 0, 2, 0, "BUD", "Select_BudgetItem"},
        {5, 0, 2, 2, "BUD", "Select_BudgetItem"},
        {7, 0, 2, 0, "NOB", "SELECTITEM_BARCODE"},
        {7, 0, 0, 0, "GONE", "TINITEM"},
    };
    for (const Case& c : cases) {
        StoreHeader(c.transCode, c.project);
        ZQT.Budget_ = c.budgetType;
        GLO.PRODUCTIONBC = c.productionBC;
        GLO.PRODBUDGETBC = c.budgetBC;
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        const OpenedWindows d = Run([] { SELECTPROCEDURE1(); });
        ASSERT_EQ(d.opened.size(), 1u) << c.opens;
        EXPECT_EQ(d.opened[0], c.opens)
            << "code " << c.transCode << " budget type " << c.budgetType << " modes "
            << int{c.productionBC} << "/" << int{c.budgetBC} << " project " << c.project;
        EXPECT_EQ(INT4.TransCode, c.transCode) << "the header is read from its table";
        EXPECT_EQ(FENTU::GLOBALRESPONSE, FENTU::RequestCancelled);
    }
}

}  // namespace
}  // namespace ZEMBRALOKUT
