// The one template every lookup window of the module is built on: a member describes itself as
// data (LookupSpec) and RunLookup opens, runs and closes its browse window. What each member
// lists, filters and sorts is its family file's; the SQL list itself is FENTU's VLBSQL1.
//
// A member is a spec plus a procedure that runs it. Filters are built when the window opens,
// every value bound:
//
//   const LookupSpec& ServicesSpec() {
//       static const LookupSpec spec = [] {
//           LookupSpec s;
//           s.procName = "SelectLocation_ServicesPrdComp";
//           s.caption = "Location";
//           s.generation = 2;
//           s.view = FENTU::BrowseView(INLOCATION_Record::Desc())
//                        .Join(INWAREHOUSE_Record::Desc(), "INW:KEY1", "INL:WarehouseID");
//           s.format = "45L(2)|M~Location ID~@s10@51L(2)|M~Warehouse ID~@s10@...";
//           s.selectFields = {{"INL:LocationID", "INL:KEY1"}, {"INL:Description"}, ...};
//           s.queueFields = {{"INL:LocationID", 1}, {"INL:WarehouseID", 2}, {"INL:Blocked", 0}};
//           s.sortEntries = {{"Location ID", "INL:LocationID"}, {"Warehouse ID",
//                             "INL:WarehouseID"}};
//           s.filter = [] { return FENTU::BrowseCondition{R"(INL."Blocked" = ?)", {0}}; };
//           s.firstTables = {"INLOCATION", "INTRANSDTL"};
//           s.secondTables = {"INWAREHOUSE"};
//           return s;
//       }();
//       return spec;
//   }
//   void SelectLocation_ServicesPrdComp() { RunLookup(ServicesSpec()); }
//
// The caller sets GLOBALREQUEST (4, select) first; afterwards GLOBALRESPONSE is 1 with the
// chosen row's queue fields (shown and hidden) in their record buffers, or 2 with the buffers as
// they were.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "suite/fentu/BrowseQuery.h"

namespace FENTU {
class VLBSQL1;
class WINDOWMANAGER;
}  // namespace FENTU

namespace ZEMBRALOKUT {

// The controls of a lookup window, numbered as its generation numbers them: the first
// generation (no resizer) has the sort button before the sort prompt and list, the second
// after them. A member that numbers them otherwise says so in LookupSpec::controls.
struct LookupControls {
    int SEARCHPROMPT = 1;
    int BUTTONLOCATORCLEAR = 2;
    int LOCATOR = 3;
    int SORTBUTTON = 4;
    int VLBSORTPROMPT = 5;
    int SORTLIST = 6;
    int LIST = 7;
    int SELECT = 8;
    int EXIT = 9;
    // Stored hidden and never used, in the members that carry them.
    int INSERT = 10;
    int CHANGE = 11;
    int DELETE = 12;
};
LookupControls LookupControlsFor(int generation);
// The second generation's numbering with the hidden Insert, Change and Delete buttons 8-10
// ahead of Select 11 and Exit 12, as many members store them.
LookupControls UpdateButtonsFirstControls();

struct LookupSelectField {
    LookupSelectField(std::string label, std::string keyLabel = {})
        : label(std::move(label)), keyLabel(std::move(keyLabel)) {}
    std::string label;     // "INL:LocationID"
    std::string keyLabel;  // "INL:KEY1" when the field leads that key of its table, else empty
};

struct LookupQueueField {
    std::string label;
    int column = 0;  // list column 1, 2, ...; 0 carried hidden
};

// A join the view does not declare (VLBSQL1::AddRelation).
struct LookupRelation {
    const data::TableDesc* table = nullptr;
    std::string key;           // "INI26:KEY1"
    std::string parentFields;  // "INT2:ItemID"
};

struct LookupSortEntry {
    LookupSortEntry(std::string text, std::string field = {})
        : text(std::move(text)), field(std::move(field)) {}
    std::string text;   // what the sort list shows
    std::string field;  // the label it sorts by; empty: the entry changes no order
};

struct LookupSpec {
    std::string procName;  // the exported name; the window's procedure name
    std::string caption;
    int generation = 1;  // 1: no resizer; 2: resizer and toolbar target
    // The member's own numbering where it is not its generation's; the window adds its controls
    // in this order. Unset: LookupControlsFor(generation).
    std::optional<LookupControls> controls;
    FENTU::BrowseView view;
    std::string format;  // the list format as the window stores it
    std::vector<LookupSelectField> selectFields;
    // Visible ones first, in column order, then the hidden ones.
    std::vector<LookupQueueField> queueFields;
    std::vector<LookupRelation> relations;
    // Empty: the window has no sort prompt, sort list or sort button.
    std::vector<LookupSortEntry> sortEntries;
    // Built once, when the window opens, from the buffers and globals of that moment; each value
    // a bound parameter. Unset: no condition.
    std::function<FENTU::BrowseCondition()> filter;
    std::function<FENTU::BrowseCondition()> where;
    // List columns whose picture follows "IN_QtyFormat7": "4" -> "@n-25.4", else "@n-21.2".
    std::vector<int> qtyColumns;
    // Declared table names: the first group opens before the window, the second after it; the
    // second group stays open after a delete request.
    std::vector<std::string> firstTables;
    std::vector<std::string> secondTables;
    bool saveBrowseFormat = false;
    bool updateButtons = false;  // Insert, Change and Delete buttons, hidden
    // A member's own steps once the window is open (a title from a parameter, say).
    std::function<void(FENTU::WINDOWMANAGER&, FENTU::VLBSQL1&)> opened;
};

// The numbering the window of the spec uses.
LookupControls ControlsOf(const LookupSpec& spec);

// The picture of a quantity column for an "IN_QtyFormat7" value.
const char* QtyPicture(const std::string& qtyFormat7);

// Runs the lookup window of the spec under its procedure name on the calling thread; the
// response goes to GLOBALRESPONSE and is answered.
std::uint8_t RunLookup(const LookupSpec& spec);

// A member's columns written once: the list format and the queue fields come from one list, so
// the two never drift apart (the shown columns in order, then the fields carried hidden).
enum class Align { Left, Right, RightHeaderLeft };

struct Column {
    const char* label;  // the queue field it shows
    const char* header;
    int width;
    const char* picture;  // "@s10"
    Align align = Align::Left;
};

void SetColumns(LookupSpec& s, std::initializer_list<Column> shown,
                std::initializer_list<const char*> hidden = {});

// Sort entries named as given, ordering by the fields of the first columns.
std::vector<LookupSortEntry> SortByColumns(const LookupSpec& s,
                                           std::initializer_list<const char*> texts);

}  // namespace ZEMBRALOKUT
