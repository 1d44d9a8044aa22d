// The line lists on a bare window of their own: the remark rights that refuse before any form
// opens, the approval guard of lot details and lots with its messages, the lot-detail list that
// shows exactly the selected lot's details, the lot total that the line's quantities follow, and
// the where clauses that keep each list to its line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fINProdComponentTestSupport.h"
#include "platform/window/Window.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "zembralokut/documents/LineLists.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using component_test::D;
using component_test::Play;
using window::Kind;

// Control numbers shared by the window that Open builds and the lists in ListsWindow, so both
// sides must use the same constant for a control. Numbering starts at 1: the 0 among the numbers
// given to lots names none of these controls.
enum Controls { LOTS = 1, DETAILS, REMARKS, FIFO, QT, CANCEL, GROUPLOTDTL };

// A window holding one list of each kind for the line in INT2; `body` runs once it is open.
class ListsWindow final : public FENTU::WINDOWMANAGER {
  public:
    // The rights callback captures this and reads mask at the time of the call, so a body can take
    // a right away after the window is open. Both unit callbacks answer a fixed PCS. lots receives
    // details itself, because choosing another lot changes which details are shown.
    ListsWindow(window::Window& w, std::function<void(ListsWindow&)> body)
        : WINDOWMANAGER(w),
          link{*this,
               "fINProdComponent",
               [this] { return mask; },
               [] { return std::string("PCS"); },
               [] { return std::string("PCS"); },
               [] { return 0; }},
          remarks(link, "SQL15", REMARKS, {512, 1024, 2048}),
          details(link, "SQL13", DETAILS),
          fifo(link, FIFO),
          lots(link, LotListKind::Issue, "SQL10", {LOTS, GROUPLOTDTL, 0, QT, CANCEL}, details),
          body_(std::move(body)) {
        lots.availableQty = [] { return D("100"); };
    }

    std::uint32_t mask = 0xFFFFFFFFu;
    // Members are initialised in the order they are declared, whatever the order in the
    // constructor. link must stay above the lists that are built from it, and details above lots,
    // which takes it as an argument.
    LineFormLink link;
    LineRemarksList remarks;
    LotDetailList details;
    FifoLayerList fifo;
    LotList lots;

    // Reads what the control displays and not the table behind it. List rows count from 1, and a
    // row's text joins its cells with a bar, as in 1|mine.
    std::vector<std::string> Rows(int control) {
        std::vector<std::string> out;
        const window::Control& c = Win().Ctl(control);
        for (int r = 1; r <= c.RowCount(); ++r) out.push_back(c.RowText(r));
        return out;
    }

  protected:
    // Setup comes first, then the order of each list, and only then the reset, so the body finds
    // loaded lists. The body runs inside the opening of the window and the close event is posted
    // after it, so a script needs no step to end the window.
    int InitWindow() override {
        SetupFifoBrowse(fifo);
        SetupRemarksBrowse(remarks);
        SetupLotDetailBrowse(details);
        SetupLotBrowse(lots);
        remarks.ApplyOrder(1);
        fifo.ApplyOrder(1);
        details.ApplyOrder(0);
        lots.ApplyOrder(1);
        lots.SelectBrowse(1);
        for (FENTU::ListObject* l : Lists()) l->Reset(false);
        body_(*this);
        Win().Post(window::ev::CloseWindow);
        return FENTU::GoOn;
    }

  private:
    std::function<void(ListsWindow&)> body_;
};

// Two lines of one document with the same item, location and period, so that the line number is
// what tells their rows apart. A list that lost its line condition would show the other line's
// lot, remark or layer too.
class LineLists : public ::testing::Test {
  protected:
    LineLists() {
        auto& fx = doc.Fx();
        for (int line : {1, 2})
            fx.Line("S1", 1, line, "LOTITEM",
                    {{"LocationID", "LLOT"}, {"PeriodID", 1}, {"UnitID", "PCS"}});
        Lot(1, "LA", "3", {"A1", "A2"});
        Lot(1, "LB", "4", {"B1"});
        Lot(2, "LZ", "9", {"Z1"});
        fx.Insert("ZQADDITIONALREMARKSDETAIL", {{"SiteID", "S1"},
                                                {"Sys", 1},
                                                {"LineNo", 1},
                                                {"App", "IN"},
                                                {"Number", 1},
                                                {"Remarks", "mine"}});
        fx.Insert("ZQADDITIONALREMARKSDETAIL", {{"SiteID", "S1"},
                                                {"Sys", 1},
                                                {"LineNo", 2},
                                                {"App", "IN"},
                                                {"Number", 1},
                                                {"Remarks", "the other line's"}});
        fx.Insert("INFIFOBALANCE", {{"ItemID", "LOTITEM"},
                                    {"PeriodID", 1},
                                    {"LocationID", "LLOT"},
                                    {"FIFO_ID", 7},
                                    {"FIFO_Date", values::Date::FromYmd(2026, 1, 5)}});
        for (int line : {1, 2})
            fx.Insert("INTRANSFIFODTL", {{"SiteID", "S1"},
                                         {"Sys", 1},
                                         {"LineNo", line},
                                         {"FIFO_ID", 7},
                                         {"QT", D("3")},
                                         {"LocationID", "LLOT"},
                                         {"PeriodID", 1},
                                         {"ItemID", "LOTITEM"},
                                         {"COGSUnit", D("1.5")},
                                         {"COGSUnit2", D("2")}});
        doc.UseHeader();
        doc.UseLine(1);
    }
    // The same quantity goes into QT and Qty, since the unit is PCS throughout. Each detail counts
    // 1 and the details need not add up to the lot: LA holds 3 with two details.
    void Lot(int line, const char* lot, const char* qty, std::initializer_list<const char*> dtls) {
        doc.Fx().Insert("INTRANSLOT", {{"SiteID", "S1"},
                                       {"Sys", 1},
                                       {"LineNo", line},
                                       {"LotID", lot},
                                       {"QT", D(qty)},
                                       {"UnitID", "PCS"},
                                       {"Qty", D(qty)},
                                       {"ItemID", "LOTITEM"}});
        for (const char* d : dtls)
            doc.Fx().Insert("INTRANSLOTDTL", {{"SiteID", "S1"},
                                              {"Sys", 1},
                                              {"LineNo", line},
                                              {"LotID", lot},
                                              {"DtlID", d},
                                              {"Qty", D("1")}});
    }

    // Runs `body` in the lists' window under `script`.
    std::string Open(const std::string& script, const std::function<void(ListsWindow&)>& body) {
        // The controls are added before ListsWindow is constructed on the window, since its lists
        // refer to them by number. RunWindow then opens it, which runs the body through
        // InitWindow.
        return component_test::Joined(Play(script, [&] {
            window::Window w("Lists", "fINProdComponent");
            w.Add(Kind::List, LOTS, "?LIST").SetFormat(LotListFormat());
            w.Add(Kind::Group, GROUPLOTDTL, "?GROUPLOTDTL");
            w.Add(Kind::List, DETAILS, "?LIST:3", GROUPLOTDTL)
                .SetFormat(LotDetailListFormat(LotDetailFormat::Component));
            w.Add(Kind::List, REMARKS, "?LIST:4").SetFormat(RemarksListFormat());
            w.Add(Kind::List, FIFO, "?LIST:2").SetFormat(FifoListFormat(false));
            w.Add(Kind::Entry, QT, "?INT2:QT").Bind(INT2.QT);
            w.Add(Kind::Button, CANCEL, "?CANCEL");
            FENTU::GLOBALREQUEST = FENTU::ChangeRecord;
            ListsWindow wm(w, body);
            RunWindow("fINProdComponent", wm);
        }));
    }

    component_test::ProductionDocument doc;
};

TEST_F(LineLists, EachListShowsOnlyItsLineAndTheDetailsOfTheSelectedLot) {
    Open("", [](ListsWindow& wm) {
        EXPECT_EQ(wm.Rows(LOTS).size(), 2u);
        EXPECT_EQ(wm.Rows(REMARKS), std::vector<std::string>{"1|mine"});
        ASSERT_EQ(wm.Rows(FIFO).size(), 1u);
        EXPECT_EQ(wm.Win().Ctl(FIFO).CellText(1, 2), "05-01-2026") << "the layer's date joins in";
        // Remembers the lot whose details were read last. It starts empty, so the first call reads
        // LA. The same variable must be passed to the later calls, because they compare it with
        // the selected lot.
        values::CString<31> last;
        wm.lots.RefreshDetails(last);
        EXPECT_EQ(last.View(), "LA");
        EXPECT_EQ(wm.Rows(DETAILS).size(), 2u);
        // Selecting another lot shows in the details after the next RefreshDetails: LB has the one
        // detail B1 where LA had two, and the call answers true because it read again.
        wm.lots.SelectBrowse(2);
        EXPECT_TRUE(wm.lots.RefreshDetails(last));
        EXPECT_EQ(wm.Rows(DETAILS).size(), 1u);
        EXPECT_EQ(wm.Win().Ctl(DETAILS).CellText(1, 1), "B1");
        EXPECT_FALSE(wm.lots.RefreshDetails(last)) << "the same lot is not read again";
        // Without "Price" the cost columns show at width 0, and come back with it.
        wm.fifo.ShowCosts(false);
        EXPECT_EQ(wm.Win().Ctl(FIFO).Columns()[3].width, 0);
        wm.fifo.ShowCosts(true);
        EXPECT_EQ(wm.Win().Ctl(FIFO).Columns()[4].width, 75);
    });
    // A line without lots: no lot row, so no details either.
    doc.UseLine(2);
    // Only the lot is deleted here, not its detail Z1. The empty detail list below therefore shows
    // that details depend on a selected lot and not on the line number alone.
    doc.Conn().Execute("DELETE FROM INTransLot WHERE LineNo = 2");
    Open("", [](ListsWindow& wm) {
        EXPECT_EQ(wm.Rows(LOTS).size(), 0u);
        wm.details.ResetRows();
        wm.details.ResetQueue();
        EXPECT_EQ(wm.Rows(DETAILS).size(), 0u);
        EXPECT_TRUE(wm.Win().Ctl(GROUPLOTDTL).Disabled());
    });
}

TEST_F(LineLists, RemarkOperationsWithoutTheirRightOpenNothing) {
    // Each operation is paired with the bit that guards it, in the order insert, change, delete in
    // which ListsWindow hands the bits to the remark list.
    struct Case {
        std::uint32_t missing;
        int (LineRemarksList::*op)();
    } cases[] = {{512, &LineRemarksList::Insert},
                 {1024, &LineRemarksList::Change},
                 {2048, &LineRemarksList::Delete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // The script has no window step: a remark form opening would stop it.
        Open("", [&](ListsWindow& wm) {
            // Only one bit is cleared, for 512 giving 0xFFFFFDFF, so the refusal must come from
            // the operation's own right while the other two are granted.
            wm.mask = 0xFFFFFFFFu & ~c.missing;
            // Zeroed so that the 2 expected below cannot be left over from the case before.
            FENTU::GLOBALRESPONSE = 0;
            EXPECT_EQ((wm.remarks.*c.op)(), FENTU::Refused);
            EXPECT_EQ(FENTU::GLOBALRESPONSE, 2);
        });
    }
    // With the right the remark form opens, for the line handed over.
    Open("window \"FINADDREMARKSDTL\"\nclose\n", [](ListsWindow& wm) {
        EXPECT_EQ(wm.remarks.Insert(), FENTU::GoOn);
        EXPECT_EQ(FENTU::GLO.LINENO.Get(), 1);
    });
}

TEST_F(LineLists, LotsAndLotDetailsOfLockedDocumentsAreRefused) {
    // A document that is both approved and void reports approved, so approval takes precedence.
    // One approver's row in INTransHdrApproval is enough to lock the lots, even while the header's
    // own Approved is 0.
    struct Case {
        const char* what;
        const char* statement;
        const char* state;
    } cases[] = {
        {"approved", "UPDATE INTransHdr SET Approved = 1", "approved"},
        {"approved and void", "UPDATE INTransHdr SET Approved = 1, Void_ = 1", "approved"},
        {"approval begun",
         "INSERT INTO INTransHdrApproval (SiteID, Sys, ApproverNo, ApproverID, Approved) "
         "VALUES ('S1', 1, 1, 'BOSS', 1)",
         "approved"},
        {"void", "UPDATE INTransHdr SET Void_ = 1", "voided"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document, so the flags and approver rows of the previous case are
        // removed before the next state is set; otherwise the void case would still report
        // approved.
        doc.Conn().Execute("UPDATE INTransHdr SET Approved = 0, Void_ = 0");
        doc.Conn().Execute("DELETE FROM INTransHdrApproval");
        doc.Conn().Execute(c.statement);
        const std::string s = c.state;
        // The messages are expected in the order of the four calls in the body: insert and delete
        // of a lot detail, then insert and delete of a lot. Moving a call means moving its
        // message.
        const std::string script =
            "expect message \"Cannot insert lot detail to " + s + " transaction detail\"\n" +
            "answer OK\nexpect message \"Cannot delete lot detail from " + s +
            " transaction detail\"\nanswer OK\nexpect message \"Cannot insert lot to " + s +
            " transaction detail\"\nanswer OK\nexpect message \"Cannot delete lot from " + s +
            " transaction detail\"\nanswer OK\n";
        Open(script, [](ListsWindow& wm) {
            INT2.QT = D("99");  // not written: a refused insert writes no line
            EXPECT_EQ(wm.details.Insert(), FENTU::Refused);
            EXPECT_EQ(wm.details.Delete(), FENTU::Refused);
            EXPECT_EQ(wm.lots.Insert(), FENTU::Refused);
            EXPECT_EQ(wm.lots.Delete(), FENTU::Refused);
        });
        EXPECT_EQ(doc.Scalar("select count(*) from INTransLot where LineNo = 1"), "2");
        EXPECT_EQ(D(doc.Scalar("select QT from INTransDtl where LineNo = 1")), D("0"));
    }
}

TEST_F(LineLists, AfterALotFormTheLineFollowsTheLotTotal) {
    // The stored line holds nothing yet; its lots hold 7. A cancelled lot form still brings the
    // line to them, writes it, and has the form recompute from the quantity.
    std::vector<int> posted;
    Open("window \"FINTRANSLOT_OUT\"\nclose\n", [&](ListsWindow& wm) {
        wm.lots.SelectBrowse(1);
        wm.lots.Change();
        EXPECT_EQ(values::Decimal(INT2.QTY), D("7"));
        EXPECT_EQ(values::Decimal(INT2.QT), D("7"));
        EXPECT_TRUE(wm.Win().Ctl(CANCEL).Disabled()) << "the stored line was written";
        EXPECT_FALSE(wm.Win().Ctl(GROUPLOTDTL).Disabled());
    });
    // Read from the table, since the buffer alone would not prove that the line was written.
    EXPECT_EQ(D(doc.Scalar("select QTY from INTransDtl where LineNo = 1")), D("7"));

    // The unit of the line: the total in PCS is shown in boxes of 6.
    INT2.UnitID = "BOX";
    // The total arrives in PCS and goes to QTY unchanged, while QT is converted to the line's
    // unit: 9 / 6 = 1.5 boxes.
    FollowLotTotal(D("9"), "PCS", "PCS", 0);
    EXPECT_EQ(values::Decimal(INT2.QT), D("1.5"));
    EXPECT_EQ(values::Decimal(INT2.QTY), D("9"));
    // Set to a value other than the result, so that the 4 checked below must have been written by
    // the call. In boxes, 4 / 6 gives 0.6667 after rounding to four decimals.
    INT2.QTY2 = D("1");
    FollowLotTotal(D("4"), "PCS", "PCS", 2);
    EXPECT_EQ(values::Decimal(INT2.QT), D("0.6667"));
    EXPECT_EQ(values::Decimal(INT2.QTY2), D("4")) << "mode 2: the secondary quantity is QTY";
}

}  // namespace
}  // namespace ZEMBRALOKUT
