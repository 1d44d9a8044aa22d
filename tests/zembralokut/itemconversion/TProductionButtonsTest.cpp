// The browse's button rules for the selected document, as a table: the empty list, a closed
// period, a header that could not be read, and the open, approval-begun, approved, posted and
// void states, with the print permissions and the approver line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zembralokut/itemconversion/TProduction.h"

namespace ZEMBRALOKUT {
namespace {

// One letter per button, in the order preview, approve, print, post, void, change no, group 3:
// 'E' enabled, 'd' disabled, '.' left as it was.
std::string Enabled(const BrowseButtons& b) {
    std::string out;
    for (const std::optional<bool>* s :
         {&b.preview, &b.approve, &b.print, &b.post, &b.voidDoc, &b.changeNo, &b.group3})
        out += !*s ? '.' : **s ? 'E' : 'd';
    return out;
}
// Print hidden (h), shown (s) or left (.); its caption reprint (R), print (P) or left; post's
// caption unpost (U), post (P) or left.
std::string Looks(const BrowseButtons& b) {
    std::string out;
    out += !b.printHidden ? '.' : *b.printHidden ? 'h' : 's';
    out += !b.reprintCaption ? '.' : *b.reprintCaption ? 'R' : 'P';
    out += !b.unpostCaption ? '.' : *b.unpostCaption ? 'U' : 'P';
    return out;
}

SelectedDocument Open() {
    SelectedDocument d;
    d.periodOpen = d.headerFound = true;
    d.mayPrint = d.mayReprint = d.printGroupShown = true;
    d.hasApproverLine = d.approverIsLogin = true;
    return d;
}

TEST(TProductionButtons, FollowTheSelectedDocument) {
    struct Case {
        const char* name;
        SelectedDocument d;
        const char* enabled;
        const char* looks;
    };
    auto with = [](auto change) {
        SelectedDocument d = Open();
        change(d);
        return d;
    };
    const Case cases[] = {
        {"empty list", with([](auto& d) { d.listEmpty = true; }), "ddddddd", "..."},
        {"open document", Open(), "EEEdEEd", "sP."},
        {"open, form set", with([](auto& d) { d.useFormSet = true; }), "EEEdEEE", "sP."},
        {"void", with([](auto& d) { d.isVoid = d.useFormSet = true; }), "Edddddd", "sP."},
        {"approval begun", with([](auto& d) { d.approvalBegun = d.lineApproved = true; }),
         "EdEdddd", "sP."},
        {"approved", with([](auto& d) { d.approved = d.lineApproved = true; }), "EdEEddd", "sPP"},
        {"approved and posted",
         with([](auto& d) { d.approved = d.posted = d.lineApproved = true; }), "EdEEddd", "sPU"},
        {"no approver line", with([](auto& d) { d.hasApproverLine = false; }), "EdEdEEd", "sP."},
        {"line of another login", with([](auto& d) { d.approverIsLogin = false; }), "EdEdEEd",
         "sP."},
        {"posted but not approved", with([](auto& d) { d.posted = true; }), "EdEdEEd", "sP."},
        {"header gone", with([](auto& d) { d.headerFound = false; }), "dEddddd", "..."},
        {"closed period",
         with([](auto& d) { d.periodOpen = false, d.approved = d.useFormSet = true; }), "EdEdddE",
         "sP."},
        {"closed period, printed, no reprint right",
         with([](auto& d) { d.periodOpen = false, d.printed = true, d.mayReprint = false; }),
         "EdEdddd", "hR."},
        {"printed, reprint right only", with([](auto& d) { d.printed = true, d.mayPrint = false; }),
         "EEEdEEd", "sR."},
        {"unprinted, reprint right only", with([](auto& d) { d.mayPrint = false; }), "EEEdEEd",
         "hP."},
        {"no print rights: the group is hidden",
         with([](auto& d) { d.mayPrint = d.mayReprint = d.printGroupShown = false; }), "EEEdEEd",
         ".P."},
    };
    for (const Case& c : cases) {
        const BrowseButtons b = DecideBrowseButtons(c.d);
        EXPECT_EQ(Enabled(b), c.enabled) << c.name;
        EXPECT_EQ(Looks(b), c.looks) << c.name;
    }
}

}  // namespace
}  // namespace ZEMBRALOKUT
