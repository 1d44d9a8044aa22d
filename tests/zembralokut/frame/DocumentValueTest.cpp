// After its lines change, a document entered through the forms carries the database's values:
// the component its layer cost, the receipt its share, and the header buffer the net amount
// that the browse shows and the header form's next write keeps.
#include <gtest/gtest.h>

#include "platform/window/Prompts.h"
#include "suite/database/Routines.h"
#include "suite/fentu/TestDatabase.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/frame/DocumentValue.h"

namespace ZEMBRALOKUT {
namespace {

TEST(DocumentValue, LinesAndTheHeaderFollowTheDatabasesValues) {
    testing_db::TestDatabase db{{"INTRANSHDR", "INTRANSDTL", "INITEM", "INFIFOBALANCE",
                                 "INITEMSTDCOST", "ZQTRTYPE", "ZQENTITY", "ZQXRATE",
                                 "DUMMYTOTALS"}};
    window::RecordingPrompter prompter;
    window::ScopedPrompter scoped{prompter};
    sql::Connection& c = db.Conn();
    database::RegisterRoutines(c);
    for (const char* s :
         {"INSERT INTO INTransHdr (SiteID, Sys, TransCode, PeriodID, NetAmt, Posted) VALUES "
          "('S1', 1, 7, 202401, 0, 0)",
          "INSERT INTO INItem (ItemID, ItemType, ValueMtd, Purchase_Price) VALUES ('C', 1, "
          "'FIFO', 99), ('P', 1, 'FIFO', 99)",
          "INSERT INTO INFIFOBalance (ItemID, PeriodID, LocationID, FIFO_ID, FIFO_Date, Qty, "
          "COGSUnit) VALUES ('C', 202312, 'L1', 1, '2023-12-01', 5, 12)",
          "INSERT INTO INTransDtl (SiteID, Sys, LineNo, TransCode, ItemID, LocationID, QTY, "
          "COGSUnit) VALUES ('S1', 1, 1, 8, 'C', 'L1', 2, 0), ('S1', 1, 2, 7, 'P', 'L1', 3, 0)"})
        c.Execute(s);
    INT4.SiteID = "S1";
    INT4.Sys = 1;
    INT4.NetAmt = 0;
    FollowDocumentValue();
    EXPECT_EQ(values::Decimal(INT4.NetAmt), values::Decimal::Parse("24"));
    EXPECT_EQ(sql::AsDecimal(c.Scalar("SELECT COGSUnit FROM INTransDtl WHERE LineNo = 1")),
              values::Decimal::Parse("12"));
    EXPECT_EQ(sql::AsDecimal(c.Scalar("SELECT COGSUnit FROM INTransDtl WHERE LineNo = 2")),
              values::Decimal::Parse("8"));
    EXPECT_TRUE(prompter.Calls().empty());
}

}  // namespace
}  // namespace ZEMBRALOKUT
