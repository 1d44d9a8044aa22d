// The cost-simulation browse's button rules, as a table of where they differ from the
// item-conversion browse: a closed period counts as found, Close follows approval and RO_, Copy
// CS follows only a non-empty list, and a header that cannot be re-read offers no Post or Close.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zembralokut/costsimulation/TProduction_Budgeting.h"

namespace ZEMBRALOKUT {
namespace {

// One letter per button, in the order approve, print, post, void, change no, copy, close:
// 'E' enabled, 'd' disabled, '.' left as it was; then post's caption (U, P or .).
std::string Shown(const CostSimulationButtons& c) {
    const BrowseButtons& b = c.common;
    std::string out;
    for (const std::optional<bool>* s :
         {&b.approve, &b.print, &b.post, &b.voidDoc, &b.changeNo, &c.copy, &c.close})
        out += !*s ? '.' : **s ? 'E' : 'd';
    out += !b.unpostCaption ? '.' : *b.unpostCaption ? 'U' : 'P';
    return out;
}

SelectedCostSimulation Open() {
    SelectedCostSimulation s;
    SelectedDocument& d = s.document;
    d.periodOpen = d.headerFound = true;
    d.mayPrint = d.mayReprint = d.printGroupShown = true;
    d.hasApproverLine = d.approverIsLogin = true;
    return s;
}

TEST(TProduction_BudgetingButtons, FollowTheSelectedCostSimulation) {
    auto with = [](auto change) {
        SelectedCostSimulation s = Open();
        change(s);
        return s;
    };
    struct Case {
        const char* name;
        SelectedCostSimulation s;
        const char* shown;
    } cases[] = {
        {"empty list", with([](auto& s) { s.document.listEmpty = true; }), "ddddddd."},
        {"open", Open(), "EEdEEEd."},
        {"void: copy stays", with([](auto& s) { s.document.isVoid = true; }), "dddddEd."},
        {"approval begun",
         with([](auto& s) { s.document.approvalBegun = s.document.lineApproved = true; }),
         "dEdddEd."},
        {"approved", with([](auto& s) { s.document.approved = s.document.lineApproved = true; }),
         "dEEddEEP"},
        {"approved and posted", with([](auto& s) {
             s.document.approved = s.document.lineApproved = s.document.posted = true;
         }),
         "dEEddEEU"},
        {"approved and closed: post stays, close goes", with([](auto& s) {
             s.document.approved = s.document.lineApproved = true;
             s.closed = true;
         }),
         "dEEddEdP"},
        {"no period row, approved", with([](auto& s) {
             s.document.periodOpen = false;
             s.document.approved = true;
         }),
         "dEdddEE."},
        {"no period row, approved and closed", with([](auto& s) {
             s.document.periodOpen = false;
             s.document.approved = s.closed = true;
         }),
         "dEdddEd."},
        {"header not re-read", with([](auto& s) {
             s.document.headerFound = false;
             s.document.approved = true;
         }),
         "EddddEd."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(DecideCostSimulationButtons(c.s)), c.shown) << c.name;
}

}  // namespace
}  // namespace ZEMBRALOKUT
