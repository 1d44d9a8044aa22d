// The document line test: a line of either kind counts, the site is matched without its trailing
// blanks, another site's lines never count, and a failed read answers "no lines".
#include <gtest/gtest.h>

#include "platform/sql/Connection.h"
#include "suite/database/Fixture.h"
#include "suite/fentu/Database.h"
#include "suite/tables/DocumentTables.h"
#include "zembralokut/ExportedProcedures.h"
#include "zembralokut/documents/DocumentLineTest.h"

namespace ZEMBRALOKUT {
namespace {

class INDETAILSTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database::Fixture fx;
        fx.Header("S1", 7).Header("S2", 7).Header("S1", 8);
        fx.Line("S2", 7, 1, "ITEM");
        FENTU::UseConnection(fx.Release());
    }
    void TearDown() override { FENTU::CloseConnection(); }
    void AddLine(std::int64_t lineNo, std::int64_t code) {
        FENTU::Connection().Execute(
            "insert into INTransDtl (SiteID, Sys, LineNo, TransCode) values ('S1', 7, ?, ?)",
            {lineNo, code});
    }
};

TEST_F(INDETAILSTest, AnswersWhetherTheDocumentHasALine) {
    EXPECT_EQ(INDETAILS("S1", 7), 0);  // only S2 has lines under 7
    AddLine(1, 7);                     // a product receipt counts
    EXPECT_EQ(INDETAILS("S1", 7), 1);
    EXPECT_EQ(INDETAILS("S1        ", 7), 1);
    EXPECT_EQ(INDETAILS("S1", 8), 0);
    FENTU::Connection().Execute("delete from INTransDtl where SiteID = 'S1'");
    AddLine(2, 8);  // so does an issued component
    EXPECT_EQ(INDETAILS("S1", 7), 1);
    FENTU::Connection().Execute("delete from INTransDtl where SiteID = 'S1'");
    EXPECT_EQ(INDETAILS("S1", 7), 0);
}

TEST_F(INDETAILSTest, IsExportedUnderItsNameAndAnswersThroughTheCall) {
    const ExportedProcedure* p = FindExportedProcedure("INDETAILS");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->arity, 2u);
    // The same row without the library's thread attach, which needs the loaded library.
    const ExportedProcedure row = Export<&INDETAILS>("INDETAILS");
    EXPECT_EQ(row.Call({"S2", "7"}), std::optional<std::string>("1"));
    EXPECT_EQ(row.Call({"S1", "7"}), std::optional<std::string>("0"));
}

TEST_F(INDETAILSTest, AFailedReadAnswersNoLines) {
    AddLine(1, 8);
    // The views that read the table go with it.
    sql::Connection& c = FENTU::Connection();
    c.Execute(c.Backend() == "postgresql" ? "drop table INTransDtl cascade"
                                          : "drop table INTransDtl");
    EXPECT_EQ(INDETAILS("S1", 7), 0);
}

}  // namespace
}  // namespace ZEMBRALOKUT
