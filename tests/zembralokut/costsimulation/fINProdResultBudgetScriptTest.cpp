// The cost-simulation receipt line form run by the zembralokut program on the demo database with
// only the document's key: the supervisor links a receipt of the lounge budget CS-0003 to
// quotation SQ-0002 through the lookup and stores it priced from the budget's receipt list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/ScriptRun.h"

namespace ZEMBRALOKUT {
namespace {

class BudgetReceiptScriptTest : public harness::ProgramTest {
  protected:
    int Run(const std::string& arguments, const std::string& script, std::string& out) {
        const harness::ProgramOutcome o = harness::RunAsWithScript(
            Folder(), harness::Words("run " + arguments + " --login ADMIN --db zk.db"), script);
        out = o.out;
        return o.code;
    }
};

TEST_F(BudgetReceiptScriptTest, ADemoCostSimulationTakesALinkedPricedReceipt) {
    const std::string line =
        " from DBA.INTransDtl where SiteID = 'S1' and Sys = 23 and "
        "TransCode = 7";
    std::string out;
    const int rc =
        Run("fINProdResultBudget --request 1 --set INT4:SiteID=S1 --set INT4:Sys=23",
            "window \"fINProdResultBudget\"\n"
            "type INT2:ITEMID \"CHAIR\"\n"
            "type INT2:LOCATIONID \"L1\"\n"
            "tab \"Sales Quotation\"\n"
            "press INSERT\n"
            "window \"fINTransSQ\"\n"
            "press CALLLOOKUP\n"
            "window \"Select Sales Quotation\"\n"
            "select LIST 1\n"
            "press SELECT\n"
            "window \"fINTransSQ\"\n"
            "expect INTSQ:SQNO \"SQ-0002\"\n"
            "expect INTSQ:QT 30\n"
            "type INTSQ:QT \"25\"\n"
            "press OK\n"
            "window \"fINProdResultBudget\"\n"
            "tab \"Extra Fields\"\n"
            "type INT2:STRING1 \"OAK\"\n"
            "press OK\n"
            "check sql \"select QTY || '/' || UnitPrice || '/' || GrossAmt" +
                line +
                "\" \"25/1500000/37500000\"\n"
                "check sql \"select QTY from DBA.INTransSQ where SiteID = 'S1' and Sys = 23 "
                "and SQNo = 'SQ-0002' and SQLineNo = 1\" 25\n",
            out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("GLOBALRESPONSE = 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("checks: 2 passed, 0 failed"), std::string::npos) << out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
