// The suite browse window: builds the window from its spec, sets up its VLBSQL1 list (fields, the
// blocked-row filter, the key order, the locator), serves the sort list, and hands the chosen row
// over whole while a cancelled browse leaves the caller's buffer as it found it.
#include "suite/fentu/SuiteBrowse.h"

#include <fmt/format.h>

#include <cassert>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/RowBinding.h"
#include "platform/values/Strings.h"
#include "platform/window/Window.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/VLBLOCMANAGER.h"
#include "suite/fentu/VLBSQL1.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/Registry.h"

namespace FENTU {
namespace {

using window::Kind;
namespace ev = window::ev;
namespace prop = window::prop;

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "INI26:KEY3" for the Barcode field of INITEM: the first key of the field's table that starts
// with it; empty when none does.
std::string KeyLabel(const BrowseField& f) {
    // Only a key's leading column counts, since a key orders the list by its first column; a field
    // that comes second in a key gets no label from it. Keys without columns are passed over.
    for (const data::KeyDesc& k : f.table->keys) {
        const auto columns = k.Columns();
        if (!columns.empty() && SameName(columns.front(), f.Desc().name))
            return std::string(f.table->prefix) + ":" + std::string(k.name);
    }
    return {};
}

// The rows the list offers: unblocked ones (a missing flag counts as not blocked), and the
// spec's own filter. Values stay bound.
BrowseCondition Filter(const SuiteBrowseSpec& spec) {
    BrowseCondition c;
    // A table without this column gets no blocked-row condition, and the text may stay empty.
    if (spec.table->FieldIndex("Blocked")) {
        const std::string column = std::string(spec.table->prefix) + ".\"Blocked\"";
        // In SQL a null compared with 0 is not true, so without the null test rows with no flag
        // would vanish. The parentheses keep the "or" apart from an "and" added after it.
        c.text = "(" + column + " = ? or " + column + " is null)";
        c.params.emplace_back(std::in_place_type<std::int64_t>, 0);
    }
    if (!spec.filter.Empty()) {
        // The spec's text gets its own parentheses for the same reason. Its values are appended
        // after the 0 above, because values are matched to the question marks by position.
        c.text += (c.text.empty() ? "(" : " and (") + spec.filter.text + ")";
        c.params.insert(c.params.end(), spec.filter.params.begin(), spec.filter.params.end());
    }
    assert(CountParams(c.text) == c.params.size() && "every value of the filter is bound");
    return c;
}

// Builds one format piece per column, in spec order. Width 56, right-aligned, header "Rate ID" and
// picture "@s11" give "56R(2)|M~Rate ID~@s11@"; the picture's own '@' is dropped because the
// format supplies it.
std::string ListFormat(const SuiteBrowseSpec& spec) {
    std::string format;
    for (const SuiteBrowseColumn& c : spec.columns)
        format += fmt::format("{}{}(2)|M~{}~@{}@", c.width, c.right ? 'R' : 'L', c.header,
                              c.picture.starts_with('@') ? c.picture.substr(1) : c.picture);
    return format;
}

std::unique_ptr<window::Window> MakeWindow(const SuiteBrowseSpec& spec) {
    auto w = std::make_unique<window::Window>(spec.caption, spec.procedure);
    w->SetProp(prop::Icon, "quz-gear.ico");
    w->Add(Kind::Prompt, SB_SEARCHPROMPT, "?SEARCHPROMPT").SetText("&Search:");
    w->Add(Kind::Button, SB_BUTTONLOCATORCLEAR, "?BUTTONLOCATORCLEAR")
        .SetProp(prop::Icon, "CLEAR.GIF")
        .SetProp(prop::Tip, "Clear Locator");
    w->Add(Kind::Entry, SB_LOCATOR, "?LOCATOR")
        .SetPicture("@s25")
        .SetProp(prop::Tip, "Enter search data and press tab...");
    w->Add(Kind::Button, SB_SORTBUTTON, "?SORTBUTTON")
        .SetProp(prop::Icon, "Refresh.gif")
        .SetProp(prop::Tip, "Click again for reverse sorting,\nwithout changing the sort by.");
    w->Add(Kind::Prompt, SB_VLBSORTPROMPT, "?VLBSORTPROMPT").SetText("Sort By:");
    w->Add(Kind::DropList, SB_SORTLIST, "?SORTLIST").SetFormat("160L(2)|M~Sort Text~@s40@");
    w->Add(Kind::List, SB_LIST, "?LIST")
        .SetFormat(ListFormat(spec))
        .SetProp(prop::Tip, "Browsing Records");
    // Starts hidden, as the list may also be opened just to view; InitWindow hands the button to
    // the browse through InitSelect.
    w->Add(Kind::Button, SB_SELECT, "?SELECT").SetText("&Select").Hide();
    w->Add(Kind::Button, SB_EXIT, "?EXIT").SetText("E&xit");
    return w;
}

class SuiteBrowseWindow final : public WINDOWMANAGER {
  public:
    // The spec is held by reference and must outlive this object, while the start code is copied.
    // The buffer belongs to the thread that constructs the window, so Run must be called on that
    // same thread.
    SuiteBrowseWindow(window::Window& w, const SuiteBrowseSpec& spec, std::string_view start)
        : WINDOWMANAGER(w),
          spec_(spec),
          start_(start),
          buffer_(tables::ThreadBuffer(*spec.table)) {}

  protected:
    int InitFiles() override {
        UseTable(Managers(buffer_).relate);
        // Taken before the browse is set up and rows reach the buffer, so Kill can put back
        // exactly what the caller had.
        kept_ = buffer_.Values();
        return GoOn;
    }

    int InitWindow() override {
        // Fields, columns and filter come first; the buttons, the locator and the order below are
        // applied to the finished list.
        SetupBrowse();
        browse_.InitSelect(SB_SELECT);
        browse_.InitClose(SB_EXIT);
        browse_.InitLocator(locatorText_, SB_LOCATOR, SB_BUTTONLOCATORCLEAR, SB_SEARCHPROMPT, 6,
                            "@D10-", 0, locator_);
        browse_.ApplyOrder(1);
        browse_.SelectBrowse(1);
        // Comes after the order is applied, because it may change the sort and then positions the
        // list. Without a start code the list keeps the sort it has.
        if (!start_.empty()) OpenAtStart();
        Win().Select(SB_LIST);
        return GoOn;
    }

    int TakeWindowEvent() override {
        // The base class handles the event first; the work added here does not change its result.
        const int rc = WINDOWMANAGER::TakeWindowEvent();
        if (Event() == ev::OpenWindow) FillSortList();
        if (Event() == ev::CloseWindow) browse_.UpdateFormat();
        return rc;
    }

    int TakeAccepted() override {
        // A nonzero result from the base class ends the handling here, before the sort button is
        // looked at.
        if (int rc = WINDOWMANAGER::TakeAccepted()) return rc;
        if (Field() == SB_SORTBUTTON) {
            Update();
            const int entry = Win().Ctl(SB_SORTLIST).CurrentEntry();
            // List entries count from 1 and the vector from 0, so entry 2 is sorts[1]. With
            // nothing selected the sort stays as it is, but the list is still refreshed.
            if (entry >= 1 && entry <= static_cast<int>(spec_.sorts.size()))
                browse_.ForceHeaderClick(spec_.sorts[static_cast<std::size_t>(entry - 1)].label);
            Update();
            Reset(true);
        }
        return GoOn;
    }

    // A chosen row is read again whole by its key, so every column of the buffer is the row's
    // and not what an earlier row left; anything else puts back what the caller had.
    int Kill() override {
        // kept_ is empty until InitFiles fills it, so the buffer is left alone when the tables
        // were not opened.
        if (TablesOpened()) {
            const data::KeyDesc* key = spec_.table->PrimaryKey();
            // Without a primary key there is nothing to read the row again by, and the buffer
            // stays as the browse left it.
            if (Response() == RequestCompleted && key)
                Managers(buffer_).file.TryFetch(key->name);
            else if (Response() != RequestCompleted)
                buffer_.SetValues(kept_);
        }
        return WINDOWMANAGER::Kill();
    }

  private:
    void SetupBrowse() {
        browse_.Init(*this, spec_.procedure, "SQL1");
        browse_.SetActiveInvisible(true);
        browse_.SetSettings(spec_.settings);
        browse_.SaveBrowseFormat(false);
        browse_.SetView(BrowseView(*spec_.table));
        browse_.SetList(SB_LIST);
        browse_.SetAlert(true);
        browse_.ResetRows();
        browse_.SetFillForward();
        std::vector<std::string> labels;
        for (const SuiteBrowseColumn& c : spec_.columns) labels.push_back(c.label);
        // Hidden fields follow the shown ones; both are selected, so their values come with each
        // row.
        labels.insert(labels.end(), spec_.hidden.begin(), spec_.hidden.end());
        for (const std::string& label : labels) {
            const BrowseField f = ResolveField(label);
            // Filter, KeyLabel and the restore in Kill all work on one table, so a label from
            // another table has no place here.
            assert(f.table == spec_.table && "a suite browse reads the one table of its spec");
            browse_.AddSelectField(label, KeyLabel(f));
        }
        int column = 0;
        // Shown columns are numbered from 1 in the order ListFormat writes them, so column 1 is
        // the code that OpenAtStart sorts by. Hidden fields get 0, as they have no place in the
        // format.
        for (const SuiteBrowseColumn& c : spec_.columns) browse_.AddQueueField(c.label, ++column);
        for (const std::string& label : spec_.hidden) browse_.AddQueueField(label, 0);
        browse_.SetFilterScope(2);
        const BrowseCondition filter = Filter(spec_);
        // Text and values are passed together, as each question mark needs its value.
        if (!filter.Empty()) browse_.SetGlobalFilter(filter.text, filter.params);
        browse_.SetColumnMessage(0);
        browse_.AllowSwapping(1);
        browse_.SetJoinType(3);
        browse_.SetOrder(7);
    }

    // The list opens in code order at the given code, whatever sort it kept from last time.
    void OpenAtStart() {
        // The start value is a code, so it only makes sense in ascending order of column 1; under
        // a sort by description it would be looked for in the wrong column.
        if (browse_.SortColumn() != 1 || browse_.SortDescending()) browse_.SetSortColumn(1);
        browse_.Locate(start_);
    }

    void FillSortList() {
        window::Control& sort = Win().Ctl(SB_SORTLIST);
        // Emptied first so that a second open event does not list the sorts twice.
        sort.ClearEntries();
        // TakeAccepted uses the entry number as an index into sorts, so the entries must be added
        // in that order, one for each.
        for (const SuiteBrowseSort& s : spec_.sorts) sort.AddEntry(Translate(s.text), s.text);
        if (!spec_.sorts.empty()) sort.SetCurrentEntry(1);
    }

    const SuiteBrowseSpec& spec_;
    std::string start_;
    data::RecordRef buffer_;
    std::vector<sql::Value> kept_;
    // This text and locator_ are handed to browse_ in InitLocator. Members are destroyed in
    // reverse order, so declaring them above browse_ lets them outlive it.
    values::String<200> locatorText_;
    VLBLOCMANAGER locator_;
    VLBSQL1 browse_;
};

}  // namespace

SuiteBrowseSpec CodeListSpec(std::string_view procedure, std::string_view caption,
                             const data::TableDesc& table, std::string_view codeField,
                             std::string_view codeHeader, INICLASS* settings) {
    const BrowseField code = FieldOf(table, codeField);
    const BrowseField description = FieldOf(table, "Description");
    // Every kind other than the two string kinds counts as a number: picture @s11, width 56,
    // right-aligned. A string code gets @s20, width 80, left-aligned.
    const bool number =
        code.Desc().kind != data::Kind::CSTRING && code.Desc().kind != data::Kind::STRING;
    SuiteBrowseSpec s;
    s.procedure = procedure;
    s.caption = caption;
    s.table = &table;
    s.settings = settings;
    // The code must stay the first column, because RunSuiteBrowse's start value is looked up in
    // column 1.
    s.columns = {{std::string(code.label), std::string(codeHeader), number ? "@s11" : "@s20",
                  number ? 56 : 80, number},
                 {std::string(description.label), "Description", "@s60", 220}};
    s.sorts = {{std::string(codeHeader), std::string(code.label)},
               {"Description", std::string(description.label)}};
    return s;
}

void RunSuiteBrowse(const SuiteBrowseSpec& spec, std::string_view start) {
    assert(spec.table && !spec.columns.empty());
    // Declared before the manager, which refers to it, so the window is destroyed after it.
    auto w = MakeWindow(spec);
    SuiteBrowseWindow wm(*w, spec, start);
    // Run returns only when the window is done, so the spec needs to live no longer than this
    // call.
    GLOBALRESPONSE = static_cast<std::uint8_t>(wm.Run());
}

}  // namespace FENTU
