// The lookup window: its controls in their numbering, the window manager that opens the member's
// tables around it, sets up the SQL list, fills the sort list and serves the sort button. Rows,
// Select, Exit and the locator are the browse kit's.
#include "zembralokut/lookups/LookupTemplate.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/values/Strings.h"
#include "platform/window/Window.h"
#include "suite/fentu/GETCONFIG.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/TOOLBARCLASS.h"
#include "suite/fentu/VLBLOCMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/fentu/WINDOWRESIZECLASS.h"
#include "zembralokut/frame/Library.h"
#include "zembralokut/frame/WindowProtocol.h"

namespace ZEMBRALOKUT {
namespace {

using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

// Controls go into the window in the order of their numbers, whatever the member's numbering.
std::unique_ptr<window::Window> BuildWindow(const LookupSpec& spec, const LookupControls& c) {
    auto w = std::make_unique<window::Window>(spec.caption, spec.procName);
    w->SetProp(prop::Icon, "quz-gear.ico");
    w->SetProp(prop::FontName, "MS Sans Serif");
    // Each entry pairs a control number with a step that adds the control. The steps capture w,
    // spec and c by reference, so they have to run before this function returns.
    std::vector<std::pair<int, std::function<void()>>> adds;
    adds.emplace_back(c.SEARCHPROMPT, [&] {
        w->Add(Kind::Prompt, c.SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    });
    adds.emplace_back(c.BUTTONLOCATORCLEAR, [&] {
        w->Add(Kind::Button, c.BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR")
            .SetProp(prop::Icon, "CLEAR.GIF")
            .SetProp(prop::Tip, "Clear Locator");
    });
    adds.emplace_back(c.LOCATOR, [&] {
        w->Add(Kind::Entry, c.LOCATOR, "?LOCATOR")
            .SetPicture("@s25")
            .SetProp(prop::Tip, "Enter search data and press tab...");
    });
    // A lookup without sort entries never gets these three controls, which is why the event
    // handlers below test sortEntries before they touch SORTLIST or SORTBUTTON.
    if (!spec.sortEntries.empty()) {
        adds.emplace_back(c.SORTBUTTON, [&] {
            w->Add(Kind::Button, c.SORTBUTTON, "?SORTBUTTON")
                .SetProp(prop::Icon, "Refresh.gif")
                .SetProp(prop::Tip,
                         "Click again for reverse sorting,\nwithout changing the sort by.");
        });
        adds.emplace_back(c.VLBSORTPROMPT, [&] {
            w->Add(Kind::Prompt, c.VLBSORTPROMPT, "?VLBSORTPROMPT").SetText("Sort By:");
        });
        adds.emplace_back(c.SORTLIST, [&] { w->Add(Kind::DropList, c.SORTLIST, "?SORTLIST"); });
    }
    adds.emplace_back(c.LIST, [&] {
        w->Add(Kind::List, c.LIST, "?LIST")
            .SetFormat(spec.format)
            .SetProp(prop::Tip, "Browsing Records");
    });
    adds.emplace_back(c.SELECT,
                      [&] { w->Add(Kind::Button, c.SELECT, "?SELECT").SetText("&Select").Hide(); });
    adds.emplace_back(c.EXIT, [&] { w->Add(Kind::Button, c.EXIT, "?EXIT").SetText("E&xit"); });
    if (spec.updateButtons) {
        adds.emplace_back(
            c.INSERT, [&] { w->Add(Kind::Button, c.INSERT, "?INSERT").SetText("&Insert").Hide(); });
        adds.emplace_back(
            c.CHANGE, [&] { w->Add(Kind::Button, c.CHANGE, "?CHANGE").SetText("&Change").Hide(); });
        adds.emplace_back(
            c.DELETE, [&] { w->Add(Kind::Button, c.DELETE, "?DELETE").SetText("&Delete").Hide(); });
    }
    // The pushes above follow the first generation's order. In the second, the sort button is
    // pushed with 6 ahead of the prompt with 4 and the list with 5, and sorting turns 6, 4, 5 into
    // 4, 5, 6.
    std::stable_sort(adds.begin(), adds.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Comparing neighbours is enough because equal numbers are adjacent after the sort. The check
    // exists only where assert is compiled in.
    for (std::size_t i = 1; i < adds.size(); ++i)
        assert(adds[i - 1].first != adds[i].first && "one number per control");
    for (const auto& add : adds) add.second();
    return w;
}

// Ties one spec to one window: InitFiles opens the first tables, InitWindow the second ones and
// the browse, and Kill closes what the two flags say was opened. The spec and the controls are
// held by reference, so both must outlive this object.
class LookupWindow : public FENTU::WINDOWMANAGER {
  public:
    LookupWindow(window::Window& w, const LookupSpec& spec, const LookupControls& c)
        : WINDOWMANAGER(w), spec_(spec), c_(c) {
        AddItem(toolbar_);
        if (spec_.generation == 2) AddItem(resizer_);
    }

    // A nonzero result from the base returns at once and leaves tables and flags as they are.
    // Clearing the flags after closing makes a further call close nothing, so each Open is matched
    // by at most one Close.
    int Kill() override {
        if (int rc = WINDOWMANAGER::Kill()) return rc;
        if (firstOpened_) {
            if (secondOpened_ && Request() != FENTU::DeleteRecord) Close(spec_.secondTables);
            Close(spec_.firstTables);
            firstOpened_ = secondOpened_ = false;
        }
        return FENTU::GoOn;
    }

  protected:
    int InitFiles() override {
        Open(spec_.firstTables);
        firstOpened_ = true;
        return FENTU::GoOn;
    }

    // The window is open: member steps, resizer, the second tables, then the list.
    int InitWindow() override {
        // Pictures are set before the member's own steps, so a member can still replace them.
        // Those steps receive browse_ before its Init and run before the second tables are open.
        SetQuantityPictures();
        if (spec_.opened) spec_.opened(*this, browse_);
        if (spec_.generation == 2) {
            resizer_.Init(2, 0, 0);
            resizer_.SetParentDefaults(Win());
        }
        Open(spec_.secondTables);
        secondOpened_ = true;
        // The filter and where builders run in here, so both groups of tables are already open
        // when they read the record buffers.
        SetupLookupBrowse();
        browse_.InitSelect(c_.SELECT);
        browse_.InitClose(c_.EXIT);
        if (spec_.generation == 2) toolbar_.AddTarget(browse_);
        browse_.InitLocator(LocatorText_, c_.LOCATOR, c_.BUTTONLOCATORCLEAR, c_.SEARCHPROMPT, 6,
                            "@D10-", 0, locator_);
        browse_.ApplyOrder(1);
        browse_.SelectBrowse(1);
        return FENTU::GoOn;
    }

    int TakeWindowEvent() override {
        const int rc = WINDOWMANAGER::TakeWindowEvent();
        // The list is cleared before it is filled, so a repeated open event does not double the
        // entries. Their order must stay that of sortEntries, because TakeAccepted finds the field
        // by position.
        if (Event() == ev::OpenWindow && !spec_.sortEntries.empty()) {
            window::Control& sort = Win().Ctl(c_.SORTLIST);
            sort.ClearEntries();
            for (const LookupSortEntry& e : spec_.sortEntries) sort.AddEntry(Translate(e.text));
        }
        // The format is updated only when the base let the close event through; any other result
        // skips it.
        if (Event() == ev::CloseWindow && rc == FENTU::GoOn) browse_.UpdateFormat();
        return rc;
    }

    int TakeAccepted() override {
        const int rc = WINDOWMANAGER::TakeAccepted();  // the browse takes it first
        if (rc != FENTU::GoOn) return rc;
        if (!spec_.sortEntries.empty() && Field() == c_.SORTBUTTON) {
            Update();
            const int entry = Win().Ctl(c_.SORTLIST).CurrentEntry();
            // List entries count from 1 and the vector from 0, so entry 2 reads sortEntries[1]. An
            // entry of 0 fails the range test and no header click is forced, yet the refresh below
            // still runs, as it does for an entry with an empty field.
            if (entry >= 1 && entry <= static_cast<int>(spec_.sortEntries.size())) {
                const std::string& field =
                    spec_.sortEntries[static_cast<std::size_t>(entry - 1)].field;
                if (!field.empty()) browse_.ForceHeaderClick(field);
            }
            Update();
            Reset(true);
            Win().Redisplay();
        }
        return rc;
    }

  private:
    static void Open(const std::vector<std::string>& tables) {
        for (const std::string& t : tables) FENTU::RelationManager(t).Open();
    }
    static void Close(const std::vector<std::string>& tables) {
        for (const std::string& t : tables) FENTU::RelationManager(t).Close();
    }

    // Replaces the pictures stored in the list format, so it needs the list control to exist
    // already. With qtyColumns {3, 4} and a setting of "4", columns 3 and 4 both get "@n-25.4".
    // Without quantity columns the setting is not read at all.
    void SetQuantityPictures() {
        if (spec_.qtyColumns.empty()) return;
        const char* picture = QtyPicture(FENTU::GETCONFIG("2", "G", "G", "IN_QtyFormat7"));
        window::Control& list = Win().Ctl(c_.LIST);
        for (int column : spec_.qtyColumns) list.SetColumnPicture(column, picture);
    }

    void SetupLookupBrowse() {
        // The name is cut to 30 characters: SelectLocation_ItemBalPrdComp_NC has 32 and is passed
        // as "SelectLocation_ItemBalPrdComp_", while shorter names pass unchanged.
        browse_.Init(*this, spec_.procName.substr(0, 30), "SQL1");
        browse_.SetActiveInvisible(true);
        browse_.SetSettings(CurrentSettings());
        browse_.SaveBrowseFormat(spec_.saveBrowseFormat);
        browse_.SetView(spec_.view);
        browse_.SetQueue(ListQueue_);
        browse_.SetList(c_.LIST);
        browse_.SetAlert(true);
        browse_.ResetRows();
        browse_.SetFillForward();
        for (const LookupSelectField& f : spec_.selectFields)
            browse_.AddSelectField(f.label, f.keyLabel);
        for (const LookupQueueField& f : spec_.queueFields)
            browse_.AddQueueField(f.label, f.column);
        // The table pointer is dereferenced unchecked, so every relation in a spec must set it;
        // its default is null.
        for (const LookupRelation& r : spec_.relations)
            browse_.AddRelation(*r.table, r.key, r.parentFields);
        browse_.SetFilterScope(2);
        if (spec_.filter) {
            FENTU::BrowseCondition c = spec_.filter();
            // Markers and values are matched by count: a text of INL."Blocked" = ? needs exactly
            // one value. The check has to come before the call below, which moves the values out.
            assert(FENTU::CountParams(c.text) == c.params.size() && "one value per marker");
            browse_.SetGlobalFilter(c.text, std::move(c.params));
        }
        browse_.SetColumnMessage(0);
        browse_.AllowSwapping(1);
        browse_.SetJoinType(3);
        if (spec_.where) {
            FENTU::BrowseCondition c = spec_.where();
            assert(FENTU::CountParams(c.text) == c.params.size() && "one value per marker");
            browse_.SetWhereClause(c.text, std::move(c.params));
        }
        browse_.SetOrder(7);
    }

    const LookupSpec& spec_;
    const LookupControls& c_;
    FENTU::VLBSQL1 browse_;
    FENTU::BrowseQueue ListQueue_;
    FENTU::TOOLBARCLASS toolbar_;
    FENTU::WINDOWRESIZECLASS resizer_;
    FENTU::VLBLOCMANAGER locator_;
    values::String<200> LocatorText_;
    bool firstOpened_ = false;
    bool secondOpened_ = false;
};

}  // namespace

// The defaults of LookupControls are already the first generation's numbers, so only the three
// sort controls change here; the numbers 1 to 12 stay in use once each.
LookupControls LookupControlsFor(int generation) {
    assert((generation == 1 || generation == 2) && "lookups come in two generations");
    LookupControls c;
    if (generation == 2) {
        c.VLBSORTPROMPT = 4;
        c.SORTLIST = 5;
        c.SORTBUTTON = 6;
    }
    return c;
}

// Reassigns 8 to 12 among five controls. They must change together: moving INSERT to 8 while
// SELECT kept its 8 would trip the duplicate check in BuildWindow.
LookupControls UpdateButtonsFirstControls() {
    LookupControls c = LookupControlsFor(2);
    c.INSERT = 8;
    c.CHANGE = 9;
    c.DELETE = 10;
    c.SELECT = 11;
    c.EXIT = 12;
    return c;
}

// A member's own numbering replaces the whole set and is not merged with the generation's, so it
// must carry a number for every control the window will add.
LookupControls ControlsOf(const LookupSpec& spec) {
    return spec.controls ? *spec.controls : LookupControlsFor(spec.generation);
}

// The comparison is exact text, so an empty setting or "04" gives the two-decimal picture.
const char* QtyPicture(const std::string& qtyFormat7) {
    return qtyFormat7 == "4" ? "@n-25.4" : "@n-21.2";
}

// The declaration order matters: the window manager refers to both the window and c, and being
// declared last it is destroyed first.
std::uint8_t RunLookup(const LookupSpec& spec) {
    const LookupControls c = ControlsOf(spec);
    auto w = BuildWindow(spec, c);
    LookupWindow wm(*w, spec, c);
    return RunWindow(spec.procName, wm);
}

// Appends to format and queueFields, so it is meant for a spec where both are still empty; a
// second call would number its columns from 1 again. A left-aligned column of width 45, header
// Location ID and picture @s10 becomes "45L(2)|M~Location ID~@s10@". RightHeaderLeft writes R(2)
// for the data and an L after the header's closing tilde.
void SetColumns(LookupSpec& s, std::initializer_list<Column> shown,
                std::initializer_list<const char*> hidden) {
    int n = 0;
    for (const Column& c : shown) {
        s.format += std::to_string(c.width) + (c.align == Align::Left ? "L(2)" : "R(2)") + "|M~" +
                    c.header + "~" + (c.align == Align::RightHeaderLeft ? "L" : "") + c.picture +
                    "@";
        s.queueFields.push_back({c.label, ++n});
    }
    for (const char* label : hidden) s.queueFields.push_back({label, 0});
}

// Pairs texts with queue fields by position, so queueFields must be filled first: two texts take
// the labels of the first two fields. More texts than queue fields makes at() throw
// std::out_of_range.
std::vector<LookupSortEntry> SortByColumns(const LookupSpec& s,
                                           std::initializer_list<const char*> texts) {
    std::vector<LookupSortEntry> entries;
    std::size_t i = 0;
    for (const char* t : texts) entries.push_back({t, s.queueFields.at(i++).label});
    return entries;
}

}  // namespace ZEMBRALOKUT
