// TPrepareRevalue: the dialog "Prepare Revalue Standard Cost List": six classification ranges with
// their defaults, the overwrite choice, and the call of IN_RevalueStdCost on "OK".
#include <array>
#include <string>

#include "platform/sql/Literal.h"
#include "platform/window/Window.h"
#include "suite/fentu/Database.h"
#include "suite/fentu/WINDOWMANAGER.h"
#include "zembralokut/frame/DirectSql.h"
#include "zembralokut/frame/WindowProtocol.h"
#include "zembralokut/stockcount/Revaluation.h"

namespace ZEMBRALOKUT {
namespace {

using FENTU::GoOn;
using window::Kind;

// FIRSTLIST starts a run of twelve list ids, 10 to 21: range i has its "from" list at 10 + 2 * i
// and its "to" list one higher, so Brand (i = 2) has 14 and 15. A new control id must stay out of
// that run.
enum Controls { OPTIONS = 1, OVERWRITE, CREATENEW, OK, CANCEL, FIRSTLIST = 10 };

struct Range {
    const char* from;  // use names of the two lists
    const char* to;
    const char* table;
    const char* id;
    // Decides three things for a range: whether the id is trimmed when read, whether an empty
    // table defaults to "" or "0", and whether the bound is sent as a padded string or as an
    // integer.
    bool text;
    const char* prompt;
};
// The order of the rows is binding. The first four match the four name columns read in InitWindow,
// and the whole sequence fixes the positions of the bounds and of the routine's arguments.
constexpr std::array<Range, 6> kRanges{{
    {"GROUP1", "GROUP2", "INItemGroup", "ItemGroupID", false, "Item Group"},
    {"CATEGORY1", "CATEGORY2", "INItemCategory", "ItemCategoryID", false, "Category"},
    {"BRAND1", "BRAND2", "INItemBrand", "ItemBrandID", false, "Brand"},
    {"MODEL1", "MODEL2", "INItemModel", "ItemModelID", false, "Model"},
    {"CLASS1", "CLASS2", "INABCClass", "ClassID", true, "Class ID"},
    {"GL1", "GL2", "INGLGroup", "ID", true, "GL Group"},
}};

class PrepareDialog final : public FENTU::WINDOWMANAGER {
  public:
    PrepareDialog(window::Window& w, std::string orderNo, std::int32_t orderDate)
        : WINDOWMANAGER(w), orderNo_(std::move(orderNo)), orderDate_(orderDate) {}

    // "0" preselects "Create New"; the two radio buttons carry the values "1" and "0".
    std::string options = "0";
    // Range i keeps its lower bound at 2 * i and its upper bound at 2 * i + 1. The lists are bound
    // to these strings and Prepare reads them back.
    std::array<std::string, 12> bounds;

  protected:
    int InitWindow() override {
        sql::Connection& c = FENTU::Connection();
        const sql::Result names = c.Execute(
            "select GroupName, CategoryName, BrandName, ModelName from DBA.INTableNames where ID = "
            "1");
        for (std::size_t i = 0; i < kRanges.size(); ++i) {
            const Range& r = kRanges[i];
            // Only the first four prompts can be renamed by the database. Without a names row they
            // keep the text from kRanges.
            if (i < 4 && !names.Empty())
                Win().Ctl(100 + static_cast<int>(i)).SetText(sql::AsText(names.rows[0][i]));
            const std::string id = r.text ? std::string("trim(") + r.id + ")" : r.id;
            const sql::Result rows =
                c.Execute(std::string("select ") + id + ", Description from DBA." + r.table +
                          " order by " + r.id);
            // Both lists of a range get the same entries. The lower bound starts at the first row
            // and the upper at the last, so an untouched dialog spans the whole table: ids 3, 7
            // and 12 give "3" and "12".
            for (int side = 0; side < 2; ++side) {
                window::Control& list = Win().Ctl(FIRSTLIST + static_cast<int>(2 * i) + side);
                for (const sql::Row& row : rows.rows)
                    list.AddEntry(sql::AsText(row[1]), sql::AsText(row[0]));
                std::string& bound = bounds[2 * i + side];
                if (!rows.Empty())
                    bound = sql::AsText((side == 0 ? rows.rows.front() : rows.rows.back())[0]);
                else
                    bound = r.text ? "" : "0";
                list.Bind(bound);
            }
        }
        Win().Redisplay();
        return GoOn;
    }
    int TakeAccepted() override {
        if (Field() == OK) {
            // Update comes first because Prepare works from the bound strings, not from the
            // controls.
            Update();
            Prepare();
            Win().Post(window::ev::CloseWindow);
        } else if (Field() == CANCEL) {
            Win().Post(window::ev::CloseWindow);
        }
        return WINDOWMANAGER::TakeAccepted();
    }

  private:
    void Prepare() {
        std::vector<sql::Value> args{orderNo_, values::Date(orderDate_)};
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            // Two neighbouring bounds share one range, hence i / 2: bounds 8 and 9 both belong to
            // kRanges[4], the text range "Class ID".
            if (kRanges[i / 2].text) {
                std::string padded = bounds[i];
                // Brings the trimmed id to exactly ten characters: "A1" gets eight blanks, an
                // empty bound becomes ten blanks, and anything longer is cut.
                padded.resize(10, ' ');
                args.emplace_back(padded);
            } else {
                // std::stoll throws on an empty string, so an empty bound is sent as 0.
                args.emplace_back(
                    static_cast<std::int64_t>(std::stoll(bounds[i].empty() ? "0" : bounds[i])));
            }
        }
        // The fifteenth and last argument. Whatever is not "1" goes out as "0".
        args.emplace_back(options == "1" ? std::string("1") : std::string("0"));
        Execute(NumberCarrier(), {OnError::FileErrorBox, OnError::NoCheck},
                "NoResultCall DBA.IN_RevalueStdCost(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                args);
    }

    std::string orderNo_;
    std::int32_t orderDate_;
};

}  // namespace

// The window is declared before the dialog that refers to it, so it is destroyed after it. The
// range lists are only created here; InitWindow fills and binds them.
void TPrepareRevalue(std::string_view OrderNo, std::int32_t OrderDate) {
    window::Window w("Prepare Revalue Standard Cost List", "TPrepareRevalue");
    PrepareDialog wm(w, std::string(OrderNo), OrderDate);
    w.Add(Kind::Option, OPTIONS, "?OPTIONS").SetText("Options").Bind(wm.options);
    w.Add(Kind::Radio, OVERWRITE, "?OPTIONS:RADIO1", OPTIONS)
        .SetText("&Overwrite")
        .SetRadioValue("1");
    w.Add(Kind::Radio, CREATENEW, "?OPTIONS:RADIO2", OPTIONS)
        .SetText("&Create New")
        .SetRadioValue("0");
    w.Add(Kind::Prompt, 99).SetText("From");
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        w.Add(Kind::Prompt, 100 + static_cast<int>(i)).SetText(kRanges[i].prompt);
        w.Add(Kind::DropList, FIRSTLIST + static_cast<int>(2 * i),
              std::string("?") + kRanges[i].from);
        w.Add(Kind::Prompt, 110 + static_cast<int>(i)).SetText("to");
        w.Add(Kind::DropList, FIRSTLIST + static_cast<int>(2 * i) + 1,
              std::string("?") + kRanges[i].to);
    }
    w.Add(Kind::Button, OK, "?OK").SetText("OK");
    w.Add(Kind::Button, CANCEL, "?CANCEL").SetText("Cancel");
    RunWindow("TPrepareRevalue", wm);
}

}  // namespace ZEMBRALOKUT
