// The line extra-field editor under window scripts: which fields a document kind shows, the code
// check of texts with a code list, and the one update that stores only the shown fields.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ServiceDatabase.h"
#include "harness/ScriptRun.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/korvelanti/ExtraFields.h"
#include "suite/tables/DocumentTables.h"

namespace {

using namespace KORVELANTI;
using FENTU::GLO;

void Play(const std::string& script, const std::function<void()>& run) {
    harness::PlayChecked(script, run);
}

class ExtraFields : public ::testing::Test {
  protected:
    ExtraFields() {
        auto& fx = db.Fx();
        fx.Site("S1").Item("A");
        // Text 2 has no label; text 4 is labelled but not switched on for item conversions.
        fx.Insert("ZQSETUP", {{"ID", 1},
                              {"Dtl1Name", "Colour"},
                              {"Dtl2Name", "Weight"},
                              {"Dtl4Name", "Grade"},
                              {"Dtl5Name", "Batch"},
                              {"DtlLookup1", 1}});
        for (const char* id : {"DT1", "NDT", "DT3", "DT4"})
            fx.Insert("ZQDETAILTRANSACTION", {{"ID", id}, {"Transcode", "Item Conversion"}});
        fx.Insert("ZQDETAILTRANSACTION", {{"ID", "DT1"}, {"Transcode", "Cost Simulation"}});
        fx.Insert("ZQDETAIL1", {{"ID", "RED"}, {"Description", "Red"}});
        fx.Insert("ZQDETAIL1", {{"ID", "BLUE"}, {"Description", "Blue"}, {"Blocked", 1}});
        fx.Header("S1", 1);
        fx.Line(
            "S1", 1, 1, "A",
            {{"String1", "RED"}, {"String3", "A"}, {"String4", "B7"}, {"Remarks", "as stored"}});
        fx.Line("S1", 1, 2, "A");
        GLO.SITEID = values::CString<11>("S1");
        GLO.SYS = 1;
        GLO.LINENO = 1;
        GLO.APP = values::CString<3>("IN");
        GLO.CURRENTLOGIN = values::String<12>("ANA");
    }
    void UseLine(int line) {
        INT2.Clear();
        INT2.SiteID = "S1";
        INT2.Sys = 1;
        INT2.LineNo = line;
        ASSERT_EQ(FENTU::Access(INT2).Fetch("KEY1"), FENTU::Level_Benign);
    }
    std::string Column(const char* column) {
        return sql::AsText(db.Conn().Scalar(std::string("SELECT ") + column +
                                            " FROM INTransDtl WHERE Sys = 1 AND LineNo = 1"));
    }
    int Edit(const char* kind) {
        FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
        FIN_EDITEXTRAFIELDS(kind);
        return FENTU::GLOBALRESPONSE;
    }

    korvelanti_test::ServiceDatabase db;
};

TEST_F(ExtraFields, OKStoresTheShownFieldsOnceTheirCodesAreInTheirLists) {
    UseLine(1);
    // The line form has put unsaved changes into the buffer; only the extra fields are stored.
    INT2.Remarks = "typed, not saved";
    INT2.String4 = "typed too";
    Play(R"(window "FIN_EDITEXTRAFIELDS"
expect STRING1:PROMPT "Colour:"
expect INT2:STRING1 "RED"
expect visible INT2:NUMERIC1
expect hidden INT2:STRING2
expect visible INT2:STRING3
expect hidden INT2:STRING4
expect hidden STRING4:PROMPT
type INT2:STRING1 "GREEN"
press OK
expect message "\"GREEN\" is not a code of Colour."
answer OK
type INT2:STRING1 "BLUE"
press OK
expect message "Code \"BLUE\" of Colour is blocked."
answer OK
type INT2:STRING1 "RED"
type INT2:NUMERIC1 "2.5"
type INT2:STRING3 "O'Brien grade"
press OK
)",
         [&] { EXPECT_EQ(Edit("Item Conversion"), 1); });
    EXPECT_EQ(Column("String1"), "RED");
    EXPECT_EQ(sql::AsDecimal(
                  db.Conn().Scalar("SELECT Numeric1 FROM INTransDtl WHERE Sys = 1 AND LineNo = 1")),
              values::Decimal::Parse("2.5"));
    EXPECT_EQ(Column("String3"), "O'Brien grade");
    EXPECT_EQ(Column("Changed_by"), "ANA");
    EXPECT_EQ(Column("String4"), "B7") << "a field the kind does not show is not stored";
    EXPECT_EQ(Column("Remarks"), "as stored");
    EXPECT_EQ(INT2.Remarks.View(), "typed, not saved") << "the buffer is the caller's";
    EXPECT_EQ(INT2.String3.View(), "O'Brien grade");
}

TEST_F(ExtraFields, TheHandedOverLineIsReadWhenTheBufferHoldsAnotherAndCancelStoresNothing) {
    UseLine(2);
    Play(R"(expect INT2:STRING1 "RED"
expect hidden INT2:NUMERIC1
type INT2:STRING1 ""
close
)",
         [&] { EXPECT_EQ(Edit("Cost Simulation"), 2); });
    EXPECT_EQ(INT2.LineNo, 1);
    EXPECT_EQ(Column("String1"), "RED");

    Play("expect message \"No extra fields are set up for Sales.\"\nanswer OK\n",
         [&] { EXPECT_EQ(Edit("Sales"), 2); });
}

}  // namespace
