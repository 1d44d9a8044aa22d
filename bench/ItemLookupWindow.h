// The item lookup window both list benchmarks open, as the lookup windows set one up: items with
// their group (left outer join), unblocked ones only, sorted by a list column, over a locator.
// The browse benchmark opens it directly, the web benchmark through a worker.
#pragma once

#include <memory>

#include "platform/values/Text.h"
#include "platform/window/Window.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/MasterTables.h"

namespace bench {

constexpr int kPage = 20;

enum { LOCATOR = 1, CLEAR, LIST, SELECT, EXIT };

// What the lookup procedure creates before its window manager, and frees after it.
struct ItemLookupParts {
    ItemLookupParts() {
        window = std::make_unique<window::Window>("Select Item", "SelectItem_Bench");
        window->Add(window::Kind::Entry, LOCATOR, "?LOCATOR").SetPicture("@s25");
        window->Add(window::Kind::Button, CLEAR, "?BUTTONLOCATORCLEAR");
        window->Add(window::Kind::List, LIST, "?LIST")
            .SetFormat("60L(2)|M~Item ID~@s30@120L(2)|M~Description~@s50@80L(2)|M~Group~@s30@");
        window->Add(window::Kind::Button, SELECT, "?SELECT").SetText("&Select");
        window->Add(window::Kind::Button, EXIT, "?EXIT").SetText("E&xit");
    }
    std::unique_ptr<window::Window> window;
    values::String<200> locatorText;
    FENTU::VLBLOCMANAGER locator;
    FENTU::VLBSQL1 browse;
};

// The window manager's InitWindow of the lookup, sorted by list column `sortColumn`.
inline int SetUpItemLookup(FENTU::WINDOWMANAGER& wm, ItemLookupParts& p, int sortColumn) {
    using FENTU::BrowseView;
    FENTU::VLBSQL1& browse = p.browse;
    browse.Init(wm, "SelectItem_Bench", "SQL1");
    browse.SetActiveInvisible(true);
    browse.SetVisibleRows(kPage);
    browse.SetView(BrowseView(INITEM_Record::Desc())
                       .Join(INITEMGROUP_Record::Desc(), "INI24:KEY1", "INI26:ItemGroupID"));
    browse.SetList(LIST);
    browse.SetAlert(true);
    browse.ResetRows();
    browse.AddSelectField("INI26:ItemID", "INI26:KEY1");
    browse.AddSelectField("INI26:Description", "INI26:KEY2");
    browse.AddSelectField("INI24:Description");
    browse.AddSelectField("INI26:Blocked");
    browse.AddQueueField("INI26:ItemID", 1);
    browse.AddQueueField("INI26:Description", 2);
    browse.AddQueueField("INI24:Description", 3);
    browse.AddQueueField("INI26:Blocked", 0);
    browse.SetFilterScope(2);
    browse.SetGlobalFilter(R"(INI26."Blocked" = ?)", {std::int64_t{0}});
    browse.SetJoinType(3);
    browse.SetOrder(7);
    browse.InitSelect(SELECT);
    browse.InitClose(EXIT);
    browse.InitLocator(p.locatorText, LOCATOR, CLEAR, 0, 6, "@D10-", 0, p.locator);
    browse.ApplyOrder(sortColumn);
    browse.SelectBrowse(1);
    return FENTU::GoOn;
}

}  // namespace bench
