// The product-receipt line form run by the zembralokut program on the demo database, as a user's
// headless run starts it with only the document's key: the supervisor stores a receipt line of the
// showroom chairs' conversion, entered in boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/ScriptRun.h"

namespace ZEMBRALOKUT {
namespace {

class ReceiptScriptTest : public harness::ProgramTest {
  protected:
    // One run of ADMIN on a fresh demo database.
    int Run(const std::string& arguments, const std::string& script, std::string& out) {
        const harness::ProgramOutcome o = harness::RunAsWithScript(
            Folder(), harness::Words("run " + arguments + " --login ADMIN --db zk.db"), script);
        out = o.out;
        return o.code;
    }
};

TEST_F(ReceiptScriptTest, ADemoDocumentTakesAReceiptLineEnteredInBoxes) {
    std::string out;
    const std::string line = "from DBA.INTransDtl where SiteID = 'S1' and Sys = 2 and LineNo = 6";
    const int rc =
        Run("fINProdResult --request 1 --set INT4:SiteID=S1 --set INT4:Sys=2",
            "window \"Update Products Receipt\"\n"
            "expect disabled INT2:DISCPCT\n"  // the document is calculated automatically
            "type INT2:ITEMID \"SCREW\"\n"
            "expect INT2:LOCATIONID \"L2\"\n"  // "IN_Default_LocID_7" 1: the item's own location
            "choose INT2:UNITID \"BOX\"\n"
            "type INT2:QT \"2\"\n"
            "expect INT2:QTY 24\n"
            "tab \"Extra Fields\"\n"
            "type INT2:STRING1 \"OAK\"\n"
            "press OK\n"
            "check sql \"select QT " +
                line +
                "\" 2\n"
                "check sql \"select UnitID " +
                line +
                "\" \"BOX\"\n"
                "check sql \"select QTY " +
                line +
                "\" 24\n"
                "check sql \"select QTY2 " +
                line +
                "\" 2\n"
                "check sql \"select DiscPct " +
                line +
                "\" 0\n"
                "check sql \"select TransCode " +
                line + "\" 7\n",
            out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("GLOBALRESPONSE = 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("checks: 6 passed, 0 failed"), std::string::npos) << out;
}

}  // namespace
}  // namespace ZEMBRALOKUT
