// The journal of a posting over several G/L groups at once: each account's lines summed into one
// journal line per side, to the last decimal, and whatever has no account (no group, or a group
// account that is no account) on the System Error Account; unposting takes the journal away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceDatabase.h"
#include "suite/database/Routines.h"
#include "suite/korvelanti/Posting.h"

namespace {
using korvelanti_test::JournalLines;

using values::Decimal;

struct JournalLine {
    const char* item;
    const char* qty;
    const char* cost;
};

struct JournalCase {
    const char* name;
    std::int64_t transCode;
    std::int64_t counterCOAID;
    std::vector<JournalLine> lines;
    const char* journal;  // "COAID debit credit" per journal line, in line order
};

class Journal : public ::testing::Test {
  protected:
    Journal() {
        database::RegisterRoutines(FENTU::Connection());
        db.Fx().Site("S1").Period(202401).Location("L1", "S1");
        for (int id : {100, 110, 200, 300, 400, 900})
            db.Fx().Insert("GLCOA",
                           {{"COAID", id}, {"Code", std::to_string(id)}, {"EntityID", "E1"}});
        db.Conn().Execute("UPDATE ZQEntity SET ErrorCOAID = 900");
        // Group H's adjustment account 555 is no account of the chart.
        for (auto [group, inv, adj] : {std::tuple{"G", 100, 300}, {"H", 110, 555}}) {
            db.Fx().Insert("INGLGROUP", {{"ID", group}});
            db.Fx().Insert("INGLGROUPDTL", {{"ID", group},
                                            {"EntityID", "E1"},
                                            {"InvCOAID", inv},
                                            {"ContraCOAID", 200},
                                            {"AdjCOAID", adj}});
        }
        // Standard-cost items, so that an adjustment's line keeps the cost it was given.
        for (auto [item, group] : {std::pair{"SA", "G"}, {"SB", "G"}, {"SH", "H"}, {"SN", ""}})
            db.Fx().Item(
                item,
                {{"ValueMtd", "STD"}, {"StdCost", Decimal::Parse("1")}, {"GL_GroupID", group}});
    }

    korvelanti_test::ServiceDatabase db;
};

TEST_F(Journal, SumsEachAccountPerSideAndSendsWhatHasNoAccountToTheErrorAccount) {
    const std::vector<JournalCase> cases = {
        // Inventory credited per group account; the adjustment accounts debited, H's and the
        // ungrouped item's on the error account, in one line.
        {"credit adjustment",
         6,
         0,
         {{"SA", "2", "7.1234"}, {"SB", "3", "3.3333"}, {"SH", "3", "2.0001"}, {"SN", "1", "5"}},
         "300 24.2467 0.0000, 900 11.0003 0.0000, 100 0.0000 24.2467, 110 0.0000 6.0003, "
         "900 0.0000 5.0000"},
        // Inventory debited per group account; the header's contra account credited once.
        {"debit adjustment against a contra account",
         5,
         400,
         {{"SA", "2", "7.1234"}, {"SH", "1", "2.0001"}, {"SN", "1", "5"}},
         "100 14.2468 0.0000, 110 2.0001 0.0000, 900 5.0000 0.0000, 400 0.0000 21.2469"},
    };
    std::int32_t sys = 0;
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++sys;
        const std::string trNo = "ADJ-" + std::to_string(sys);
        db.Fx().Header("S1", sys,
                       {{"TRType", "ADJ"},
                        {"TransCode", c.transCode},
                        {"TrNo", trNo},
                        {"EntityID", "E1"},
                        {"PeriodID", 202401},
                        {"TrDate", values::Date::FromYmd(2024, 1, 10)},
                        {"CounterCOAID", c.counterCOAID}});
        std::int32_t lineNo = 0;
        for (const JournalLine& l : c.lines)
            db.Fx().Line("S1", sys, ++lineNo, l.item,
                         {{"TransCode", c.transCode},
                          {"LocationID", "L1"},
                          {"QTY", Decimal::Parse(l.qty)},
                          {"COGSUnit", Decimal::Parse(l.cost)}});
        KORVELANTI::IN_POST("S1", sys);
        EXPECT_EQ(JournalLines(db.Conn(), trNo), c.journal);
        EXPECT_EQ(
            sql::AsText(db.Conn().Scalar("SELECT Posted FROM GLTrHdr WHERE TrNo = ?", {trNo})),
            "0");

        FENTU::Connection().Execute("call DBA.IN_UnPosting('S1', ?, 'ADMIN')", {std::int64_t{sys}});
        EXPECT_EQ(sql::AsInt(db.Conn().Scalar(
                      "SELECT (SELECT count(*) FROM GLTrHdr WHERE TrNo = ?) + (SELECT count(*) "
                      "FROM GLTrDtl WHERE TrNo = ?)",
                      {trNo, trNo})),
                  0);
    }
}

}  // namespace
