// TPrepareResult and TPrepareResult_2: the dialog "Prepare Stocktake List": the seven ranges with
// their defaults, lookups and checks, the count date and options, the call of IN_StockTake and
// (TPrepareResult only) the order's one-lot-per-row choice. What the list holds is the database's.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/values/Text.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "suite/duvek/Browses.h"
#include "suite/fentu/FILEDROPCLASS.h"
#include "suite/fentu/Globals.h"
#include "suite/fentu/Managers.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "suite/tables/CountTables.h"
#include "suite/tables/MasterTables.h"
#include "suite/tables/WorkTables.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/RightsGuard.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/StockTake.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using FENTU::Refused;
using window::Kind;
namespace ev = window::ev;

// Asks for the seven ranges, count date and options of a stocktake list and passes them to
// DBA.IN_StockTake. RunPrepare builds the window around a PrepareDialog, whose Range objects hold
// the bounds and the functions that reach each range's table. InitWindow fills the defaults,
// TakeAccepted checks typed bounds and runs lookups, and OK calls the routine once the tests pass.
// The guarded flag separates the two dialogs: with it come the rights, the full tests and the
// one-lot choice; without it, drop lists for the first six ranges. Lookups and tests overwrite the
// tables' shared record buffers, so the bounds are kept in the Range objects.
constexpr const char* kRightsName = "TPrepareResult";
constexpr const char* kRightList = "Access|RestrictOneLot_||||||||||||||||||||||||||||||";
// Position of RestrictOneLot_ in the list above, counting Access as 1.
constexpr int R_RESTRICTONELOT = 2;

enum Controls {
    PR_ORDERNO = 1,
    PR_SITEID,
    PR_ENTITYID,
    PR_OPT,
    PR_OPT_NEW,
    PR_OPT_OVERWRITE,
    PR_DATE,
    PR_EXCLUDEBLANK,
    PR_GROUP5,
    PR_ONELOTONROW,
    PR_OK,
    PR_CANCEL,
    PR_RANGES = 100,  // range r: prompt 100+10r, from +1, lookup +2, to +3, lookup +4
};

// One of the seven ranges: its table, key and browse, and its two bounds.
struct Range {
    const char* prompt = "";  // fixed prompt; the four levels take theirs from INTABLENAMES
    const char* table = "";   // in SQL
    const char* key = "";
    const char* name =
        "";  // in the warning: "To <name> must be greater than or equal with From <name>"
    // Chooses which pair of bounds is in use: lowN and highN when true, lowT and highT when false.
    // It has to agree with the type of the key field given to MakeRange.
    bool numeric = false;
    std::function<void()> browse;
    std::function<void(const std::string&)> toKey;  // the value into the table's key field
    std::function<std::string()> fromKey;           // the chosen row's key
    std::function<int()> fetch;
    std::function<data::RecordRef()> record;  // the table's buffer, for the second dialog's lists
    std::int32_t lowN = 0, highN = 0;
    values::CString<11> lowT{}, highT{};
    // Set by InitWindow for a level whose name is blank. Such a range is neither defaulted nor
    // tested, and goes to the routine as 0 to 0.
    bool hidden = false;

    int Prompt(int r) const { return PR_RANGES + 10 * r; }
    std::string Text(bool high) const {
        return numeric ? std::to_string(high ? highN : lowN)
                       : values::Clip((high ? highT : lowT).View());
    }
    // Callers pass either an empty string or the result of fromKey, so a numeric range gets text
    // that std::stoi can read. An empty string becomes 0, which Empty treats as no bound.
    void Set(bool high, const std::string& v) {
        if (numeric)
            (high ? highN : lowN) = v.empty() ? 0 : std::stoi(v);
        else
            (high ? highT : lowT) = v;
    }
    // For a numeric range 0 and "nothing entered" are the same value; FailedTest therefore looks
    // separately for a real row 0.
    bool Empty(bool high) const {
        return numeric ? (high ? highN : lowN) == 0
                       : values::Clip((high ? highT : lowT).View()).empty();
    }
};

// Ties a range to one record buffer and one key field of it. The functions keep a reference to
// rec, not a copy, so the buffer must outlive the range and every lookup works on the shared
// record.
template <class Rec, class F>
Range MakeRange(const char* prompt, const char* table, const char* key, const char* name,
                bool numeric, void (*browse)(), Rec& rec, F Rec::*field) {
    Range r;
    r.prompt = prompt;
    r.table = table;
    r.key = key;
    r.name = name;
    r.numeric = numeric;
    r.browse = browse;
    // Clears the whole record before setting the key, so whatever row the buffer held is lost.
    r.toKey = [&rec, field, numeric](const std::string& v) {
        rec.Clear();
        // The field's type settles the conversion at compile time, as only one of the two
        // assignments would compile for a given F.
        if constexpr (std::is_same_v<F, std::int32_t>)
            rec.*field = v.empty() ? 0 : std::stoi(v);
        else
            rec.*field = v;
        (void)numeric;
    };
    r.fromKey = [&rec, field]() -> std::string {
        if constexpr (std::is_same_v<F, std::int32_t>)
            return std::to_string(rec.*field);
        else
            return values::Clip((rec.*field).View());
    };
    r.fetch = [&rec] { return FENTU::Access(rec).TryFetch("KEY1"); };
    r.record = [&rec] { return data::Ref(rec); };
    return r;
}

class PrepareDialog final : public FENTU::WINDOWMANAGER {
  public:
    PrepareDialog(window::Window& w, std::string orderNo, std::int32_t orderDate, bool guarded)
        : WINDOWMANAGER(w),
          rights(kRightsName, kRightList, {{PR_GROUP5, R_RESTRICTONELOT, RightEffect::Disable}}),
          orderNo_(std::move(orderNo)),
          orderDate_(orderDate),
          guarded_(guarded) {
        if (guarded_) {
            AddItem(rights);
            // This test settles the one-lot box: it follows the state of its group, so a group
            // disabled by the rights or for a supervisor disables the box too. The box then keeps
            // the value 1 that InitWindow gives it.
            rights.AddTest([](RightsGuard& g, window::Window& win) {
                // A supervisor prepares one lot per row whatever the mask says.
                if (g.IsSupervisor()) win.Ctl(PR_GROUP5).Disable();
                win.Ctl(PR_ONELOTONROW).Disable(win.Ctl(PR_GROUP5).Disabled());
            });
        }
        // The order of the ranges is fixed by position elsewhere: 0 to 3 are the levels named in
        // INT5, 4 and 5 the text ranges with table defaults, and 6 the location, which is handled
        // on its own. Control numbers and the routine's parameters rely on it as well.
        ranges[0] = MakeRange("Item Group", "INItemGroup", "ItemGroupID", "Item Group", true,
                              &DUVEK::TINITEMGROUP, INI24, &INITEMGROUP_Record::ItemGroupID);
        ranges[1] =
            MakeRange("Item Category", "INItemCategory", "ItemCategoryID", "Item Category", true,
                      &DUVEK::TINITEMCATEGORY, INI25, &INITEMCATEGORY_Record::ItemCategoryID);
        ranges[2] = MakeRange("Item Brand", "INItemBrand", "ItemBrandID", "Item Brand", true,
                              &DUVEK::TINITEMBRAND, INI17, &INITEMBRAND_Record::ItemBrandID);
        ranges[3] = MakeRange("Item Model", "INItemModel", "ItemModelID", "Item Model", true,
                              &DUVEK::TINITEMMODEL, INI23, &INITEMMODEL_Record::ItemModelID);
        ranges[4] = MakeRange("Class ID", "INABCClass", "ClassID", "Class", false,
                              &DUVEK::TINABCCLASS, INA, &INABCCLASS_Record::ClassID);
        ranges[5] = MakeRange("GL Group", "INGLGroup", "ID", "GL Group", false, &DUVEK::TINGLGROUP,
                              ING, &INGLGROUP_Record::ID);
        ranges[6] = MakeRange("Location ID", "INLocation", "LocationID", "Location", false,
                              &DUVEK::TINLOCATION, INL, &INLOCATION_Record::LocationID);
    }

    RightsGuard rights;
    std::array<Range, 7> ranges;
    values::CString<2> OPT_;
    values::Date DATE;
    std::int16_t EXCLUDEBLANK_ = 0;
    std::int16_t ONELOTONROW = 1;

  protected:
    int InitFiles() override {
        for (FENTU::RELATIONMANAGER* r :
             {&FENTU::Relate(DUM), &FENTU::Relate(INT5), &FENTU::Relate(INI24),
              &FENTU::Relate(INI25), &FENTU::Relate(INI17), &FENTU::Relate(INI23),
              &FENTU::Relate(INA), &FENTU::Relate(ING), &FENTU::Relate(INL)})
            UseTable(*r);
        return GoOn;
    }

    int InitWindow() override {
        window::Window& w = Win();
        OPT_ = "0";
        // The count date starts as the order's own date, the earliest that the guarded dialog
        // accepts.
        DATE = INC3.OrderDate;
        EXCLUDEBLANK_ = 0;
        INT5.Clear();
        INT5.ID = 1;
        // Without this row the levels keep their fixed prompts. With it, the names from the row
        // are used, and a blank name hides the level.
        const bool names = FENTU::Access(INT5).TryFetch("KEY1") == FENTU::Level_Benign;
        const std::string levelNames[] = {
            values::Clip(INT5.GroupName.View()), values::Clip(INT5.CategoryName.View()),
            values::Clip(INT5.BrandName.View()), values::Clip(INT5.ModelName.View())};
        for (int r = 0; r < 7; ++r) {
            Range& g = ranges[r];
            if (r < 4) {
                const std::string& name = names ? levelNames[r] : std::string(g.prompt);
                w.Ctl(g.Prompt(r)).SetText(name);
                g.hidden = name.empty();
                // Goes over the prompt and the four controls after it. Find is tested for null
                // because the drop-list form of a range has no control at +4.
                for (int c = 0; c < 5; ++c)
                    if (window::Control* part = w.Find(g.Prompt(r) + c)) part->Hide(g.hidden);
                if (g.hidden) continue;
            }
            // Locations start with the wide range "0" to "z" instead of the smallest and largest
            // key in the table.
            if (r == 6) {
                g.lowT = "0";
                g.highT = "z";
                continue;
            }
            const std::string col =
                g.numeric ? std::string(g.key) : "trim(" + std::string(g.key) + ")";
            // Reads the smallest and largest key in one query; coalesce turns the nulls of an
            // empty table into 0 or an empty text.
            const std::string sql = g.numeric
                                        ? "select coalesce(min(" + col + "), 0), coalesce(max(" +
                                              col + "), 0) from DBA." + g.table
                                        : "select coalesce(min(" + col + "), ''), coalesce(max(" +
                                              col + "), '') from DBA." + g.table;
            // The carrier names the DUM fields that receive the two columns in order, the minimum
            // first. They are read right below, before the next range's query fills them again.
            Execute(g.numeric ? Carrier::Of({"LongResult", "DecimalResult"})
                              : Carrier::Of({"ShortTextResult", "TextResult"}),
                    StopChecks, sql);
            if (g.numeric) {
                g.lowN = DUM.LongResult;
                g.highN = static_cast<std::int32_t>(values::Decimal(DUM.DecimalResult).ToInt());
            } else {
                g.lowT = values::Clip(DUM.ShortTextResult.View());
                // Cut to 10 characters, the length that the bound's @s10 picture shows.
                g.highT = values::Clip(DUM.TextResult.View()).substr(0, 10);
            }
        }
        // Waits until the loop above has set the bounds and hidden flags, since hidden ranges get
        // no list and a list starts on its bound's row.
        if (!guarded_) SetupRangeLists();
        ONELOTONROW = 1;
        if (guarded_) {
            // The group is enabled first, so that the rights applied next decide its state from a
            // known start.
            w.Ctl(PR_GROUP5).Enable();
            rights.ApplyRights();
        }
        w.Redisplay();
        return GoOn;
    }

    int TakeAccepted() override {
        window::Window& w = Win();
        const int field = Field();
        // Range controls are worked out from their number: 133 gives r = 3 and part = 3, the upper
        // bound of Item Model. Part 1 is the lower bound, 2 and 4 the lookup buttons. The pass
        // that accepts all fields skips this, so it opens no browse.
        if (field >= PR_RANGES && !InAcceptAllPass()) {
            const int r = (field - PR_RANGES) / 10, part = (field - PR_RANGES) % 10;
            if (!guarded_ && r < 6) return WINDOWMANAGER::TakeAccepted();  // a list: no test
            if (r < 7 && (part == 1 || part == 3)) return RangeAccepted(r, part == 3);
            if (r < 7 && (part == 2 || part == 4)) return RangeLookup(r, part == 4);
        }
        switch (field) {
            case PR_DATE:
                // Only the guarded dialog compares with the order date. An earlier date is cleared
                // and the field selected again; an empty one is left for the test on OK.
                if (guarded_ && !InAcceptAllPass() && !DATE.IsNull() && DATE.Day() < orderDate_) {
                    w.Message("Count Date must be greater than or equal with Order Date.",
                              "Warning", window::Icon::Error);
                    DATE = values::Date();
                    w.Redisplay();
                    w.Select(PR_DATE);
                }
                break;
            case PR_OK:
                Update();
                // The guarded dialog runs all tests, the other one only asks for a date. The
                // result is the control to return to, and with it the window stays open and
                // nothing is called.
                if (int focus = guarded_ ? FailedTest() : (DATE.IsNull() ? PR_DATE : 0)) {
                    w.Select(focus);
                    return GoOn;
                }
                if (CallPreparation()) NoteListed();
                w.Post(ev::CloseWindow);
                // The one-lot choice belongs to the order row, not to the routine's parameters, so
                // it is stored by a statement of its own.
                if (guarded_)
                    Execute(NumberCarrier(), FileErrorChecks,
                            "update DBA.INCountOrder set OneLotOneRow_ = ? where OrderNo = ?",
                            {std::int64_t{ONELOTONROW}, orderNo_});
                w.Redisplay();
                break;
            case PR_CANCEL:
                Update();
                w.Post(ev::CloseWindow);
                break;
            default:
                break;
        }
        return WINDOWMANAGER::TakeAccepted();
    }

  private:
    // Gives the control number of a bound: for range 2 it is 121 for From and 123 for To.
    int Bound(int r, bool high) const { return ranges[r].Prompt(r) + (high ? 3 : 1); }

    // The second dialog's classification bounds are drop lists of all the table's rows in key
    // order, showing the description and holding the ID; a list starts on its bound's row.
    void SetupRangeLists() {
        for (int r = 0; r < 6; ++r) {
            Range& g = ranges[r];
            if (g.hidden) continue;
            const data::RecordRef rec = g.record();
            const std::string prefix(rec.Desc().prefix);
            // Both lists of a range share one view, held in views_ so that it lives as long as the
            // dialog.
            views_[r] = std::make_unique<FENTU::VIEWMANAGER>(rec);
            views_[r]->SetOrder("KEY1");
            for (int side = 0; side < 2; ++side) {
                // Two neighbouring slots for each range, From then To: range 5 uses 10 and 11, the
                // last of the twelve.
                FENTU::FILEDROPCLASS& drop = drops_[2 * r + side];
                drop.Init(Bound(r, side == 1), *views_[r], prefix + ":Description",
                          prefix + ":" + g.key);
                AddItem(drop);
            }
        }
    }

    // A typed bound that its table does not hold is cleared and taken again.
    int RangeAccepted(int r, bool high) {
        Range& g = ranges[r];
        window::Window& w = Win();
        // An empty bound is let through here; in the guarded dialog FailedTest deals with it on
        // OK.
        if (g.Empty(high)) {
            w.Redisplay();
            return GoOn;
        }
        g.toKey(g.Text(high));
        if (g.fetch() == FENTU::Level_Benign) return GoOn;
        if (!guarded_ && r == 6) {  // the second dialog offers the location browse
            // The typed value is put back into the buffer after the failed fetch, so that the
            // browse is opened with it.
            g.toKey(g.Text(high));
            if (RunLookup(g) == FENTU::RequestCompleted) {
                g.Set(high, g.fromKey());
                w.Redisplay();
                return GoOn;
            }
            // With no location chosen the typed text stays, and Refused is returned with the field
            // selected again.
            w.Select(Bound(r, high));
            return Refused;
        }
        g.Set(high, "");
        w.Redisplay();
        w.Select(Bound(r, high));
        return GoOn;
    }

    int RangeLookup(int r, bool high) {
        Range& g = ranges[r];
        // Takes over what is on the screen first, so that a bound typed just before pressing the
        // button is the one looked up.
        Update();
        g.toKey(g.Text(high));
        // A browse left without a choice keeps the old bound.
        if (RunLookup(g) == FENTU::RequestCompleted) g.Set(high, g.fromKey());
        Win().Redisplay();
        return GoOn;
    }

    // The request and the response pass through globals: the request has to be set just before the
    // browse is called and the response read straight after it.
    int RunLookup(Range& g) {
        // When the window was opened only to view, no browse is opened and the callers see a
        // cancelled lookup.
        if (Request() == FENTU::ViewRecord) return FENTU::RequestCancelled;
        FENTU::GLOBALREQUEST = FENTU::SelectRecord;
        g.browse();
        return FENTU::GLOBALRESPONSE;
    }

    // The first failing test of "OK" (its message shown), 0 when all pass.
    int FailedTest() {
        window::Window& w = Win();
        for (int r = 0; r < 7; ++r) {
            Range& g = ranges[r];
            if (g.hidden) continue;
            // A level whose table has a row 0 may use 0 as a bound.
            bool zeroAllowed = false;
            if (g.numeric) {
                // Looks for a row with key 0. If it exists, From 0 To 5 is a valid range; if not,
                // the 0 counts as an empty bound and From gets the focus.
                g.toKey("0");
                zeroAllowed = g.fetch() == FENTU::Level_Benign;
            }
            // An empty bound just gets the focus, without a message; text ranges have no such
            // exception and must have both bounds.
            if (!zeroAllowed && g.Empty(false)) return Bound(r, false);
            if (!zeroAllowed && g.Empty(true)) return Bound(r, true);
            // Text bounds are compared character by character, so From "9" To "10" counts as
            // reversed although 9 is the smaller number. Equal bounds pass.
            const bool reversed = g.numeric ? g.lowN > g.highN : g.Text(false) > g.Text(true);
            if (reversed) {
                w.Message(std::string("To ") + g.name +
                              " must be greater than or equal with From " + g.name,
                          "Warning", window::Icon::Error);
                return Bound(r, true);
            }
        }
        return DATE.IsNull() ? PR_DATE : 0;
    }

    // True when the routine ran.
    bool CallPreparation() {
        // The values are positional and must keep the order of the routine's 19 parameters: order
        // and date, eight level bounds, four for class and GL group, then count date, option, two
        // for location and the zero-transaction flag.
        std::vector<sql::Value> p = {orderNo_, values::Date(orderDate_)};
        for (int r = 0; r < 4; ++r) {
            p.push_back(std::int64_t{ranges[r].hidden ? 0 : ranges[r].lowN});
            p.push_back(std::int64_t{ranges[r].hidden ? 0 : ranges[r].highN});
        }
        for (int r = 4; r < 6; ++r) {
            p.push_back(ranges[r].Text(false));
            p.push_back(ranges[r].Text(true));
        }
        p.push_back(DATE);
        // An empty option is sent as "0", the value of the "Create New" button.
        p.push_back(values::Clip(OPT_.View()).empty() ? std::string("0")
                                                      : values::Clip(OPT_.View()));
        p.push_back(ranges[6].Text(false));
        p.push_back(ranges[6].Text(true));
        p.push_back(std::int64_t{EXCLUDEBLANK_ == 1 ? 1 : 0});
        // Execute gives 0 on success, which becomes true here; only then does the caller note the
        // number of listed items.
        return Execute(
                   NumberCarrier(), FileErrorChecks,
                   "NoResultCall DBA.IN_StockTake(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?)",
                   std::span<const sql::Value>(p)) == 0;
    }

    void NoteListed() const {
        // Counts the order's rows after the call, so the figure covers all its rows in the table,
        // not just newly added ones.
        const std::int32_t listed =
            Long(FileErrorChecks, "select count(*) from DBA.INCountResult where OrderNo = ?",
                 {orderNo_});
        window::Note(std::to_string(listed) + " items listed for stocktake " + orderNo_);
    }

    std::string orderNo_;
    std::int32_t orderDate_;
    bool guarded_;
    std::array<std::unique_ptr<FENTU::VIEWMANAGER>, 6> views_;
    std::array<FENTU::FILEDROPCLASS, 12> drops_;
};

void RunPrepare(const std::string& orderNo, std::int32_t orderDate, bool guarded) {
    window::Window w("Prepare Stocktake List", guarded ? "TPrepareResult" : "TPrepareResult_2");
    // Built before the controls, since they are bound directly to its members and ranges; it must
    // live until RunWindow returns.
    PrepareDialog d(w, values::Clip(orderNo), orderDate, guarded);
    w.Add(Kind::Prompt, 90).SetText("Order No:");
    w.Add(Kind::String, PR_ORDERNO, "?INC3:ORDERNO").SetPicture("@s10").Bind(INC3.OrderNo);
    w.Add(Kind::Prompt, 91).SetText("Site ID:");
    w.Add(Kind::String, PR_SITEID, "?INC3:SITEID").SetPicture("@s10").Bind(INC3.SiteID);
    w.Add(Kind::Prompt, 92).SetText("Entity ID:");
    w.Add(Kind::String, PR_ENTITYID, "?INC3:ENTITYID").SetPicture("@s10").Bind(INC3.EntityID);
    w.Add(Kind::Prompt, 93).SetText("Option:");
    w.Add(Kind::Option, PR_OPT, "?OPT_").Bind(d.OPT_);
    w.Add(Kind::Radio, PR_OPT_NEW, "?OPT_:RADIO1", PR_OPT)
        .SetText("&Create New")
        .SetRadioValue("0");
    w.Add(Kind::Radio, PR_OPT_OVERWRITE, "?OPT_:RADIO2", PR_OPT)
        .SetText("&Overwrite")
        .SetRadioValue("1");
    // Name parts for the controls, in the same order as the ranges set up in the PrepareDialog
    // constructor.
    const char* uses[] = {"GROUP", "CATEGORY", "BRAND", "MODEL", "CLASS", "GL", "LOCATION"};
    for (int r = 0; r < 7; ++r) {
        Range& g = d.ranges[r];
        const int p = g.Prompt(r);
        const std::string use = std::string("?LOC:") + uses[r];
        w.Add(Kind::Prompt, p).SetText(g.prompt);
        // In the second dialog the first six ranges become drop lists, with the word "to" at +2
        // where the other form has a lookup button. Location keeps its entries and buttons in
        // both.
        if (!guarded && r < 6) {
            const std::string format =
                "|M~Description~@s" + std::string(r == 5 ? "40" : "25") + "@";
            window::Control& from = w.Add(Kind::DropList, p + 1, std::string("?") + uses[r] + "1");
            w.Add(Kind::Prompt, p + 2).SetText("to");
            window::Control& to = w.Add(Kind::DropList, p + 3, std::string("?") + uses[r] + "2");
            // The same setup serves both lists; comparing c with &from picks the lower or the
            // upper bound to bind.
            for (window::Control* c : {&from, &to}) {
                c->SetFormat((r == 5 ? "160L(2)" : "100L(2)") + format);
                if (g.numeric)
                    c->SetPicture("@n-14").Bind(*(c == &from ? &g.lowN : &g.highN));
                else
                    c->SetPicture("@s10").Bind(*(c == &from ? &g.lowT : &g.highT));
            }
            continue;
        }
        window::Control& from = w.Add(Kind::Entry, p + 1, use + "1");
        w.Add(Kind::Button, p + 2, "?CALLLOOKUP:" + std::string(uses[r]) + "1").SetText("...");
        window::Control& to = w.Add(Kind::Entry, p + 3, use + "2");
        w.Add(Kind::Button, p + 4, "?CALLLOOKUP:" + std::string(uses[r]) + "2").SetText("...");
        if (g.numeric) {
            from.SetPicture("@n-14").Bind(g.lowN);
            to.SetPicture("@n-14").Bind(g.highN);
        } else {
            from.SetPicture("@s10").Bind(g.lowT);
            to.SetPicture("@s10").Bind(g.highT);
        }
    }
    w.Add(Kind::Prompt, 94).SetText("Count Date");
    w.Add(Kind::Entry, PR_DATE, "?LOC:DATE").SetPicture("@d6-").Bind(d.DATE);
    w.Add(Kind::Check, PR_EXCLUDEBLANK, "?EXCLUDEBLANK_")
        .SetText("Do not include zero transactions")
        .Bind(d.EXCLUDEBLANK_);
    // Only the guarded dialog has these controls, which is why the code that touches the group or
    // stores the choice tests guarded_ first.
    if (guarded) {
        w.Add(Kind::Group, PR_GROUP5, "?GROUP5").SetText("Group 5");
        w.Add(Kind::Check, PR_ONELOTONROW, "?LOC:ONELOTONROW", PR_GROUP5)
            .SetText("One Lot for One Row")
            .Bind(d.ONELOTONROW);
    }
    w.Add(Kind::Button, PR_OK, "?OK").SetText("OK");
    w.Add(Kind::Button, PR_CANCEL, "?CANCEL").SetText("Cancel");
    RunWindow(guarded ? "TPrepareResult" : "TPrepareResult_2", d);
}

}  // namespace

void TPrepareResult(const std::string& orderNo, std::int32_t orderDate) {
    RunPrepare(orderNo, orderDate, true);
}

void TPrepareResult_2(const std::string& orderNo, std::int32_t orderDate) {
    RunPrepare(orderNo, orderDate, false);
}

}  // namespace ZEMBRALOKUT
