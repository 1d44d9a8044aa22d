// Windows, controls and message boxes as the JSON the page renders, and the page's actions read
// back. Values go out as the control shows them (through its picture); texts through the
// translator. What the window then does with an action is Window's.
#include "WindowJsonOld.h"

#include <algorithm>

#include "host/web/WindowJson.h"
#include "platform/values/Text.h"
#include "platform/window/Events.h"

namespace host::web::old {
namespace {

using nlohmann::json;
using window::Control;
using window::Kind;

// Without a translator, or for an empty text, the text comes back as it is and nothing is called.
std::string Tr(const Translator& translate, const std::string& text) {
    if (!translate || text.empty()) return text;
    return translate(text);
}

// There is no default case, so a compiler can warn when a kind is added without a name here;
// "control" covers a value outside the listed ones.
std::string_view KindId(Kind k) {
    switch (k) {
        case Kind::Prompt:
            return "prompt";
        case Kind::Entry:
            return "entry";
        case Kind::Text:
            return "text";
        case Kind::String:
            return "string";
        case Kind::Button:
            return "button";
        case Kind::Check:
            return "check";
        case Kind::Option:
            return "option";
        case Kind::Radio:
            return "radio";
        case Kind::DropList:
            return "droplist";
        case Kind::List:
            return "list";
        case Kind::Sheet:
            return "sheet";
        case Kind::Tab:
            return "tab";
        case Kind::Group:
            return "group";
        case Kind::Image:
            return "image";
    }
    return "control";
}

std::string_view AlignId(window::Align a) {
    switch (a) {
        case window::Align::Left:
            return "left";
        case window::Align::Right:
            return "right";
        case window::Align::Center:
            return "center";
        case window::Align::Decimal:
            return "decimal";
    }
    return "left";
}

// An unsorted column gives an empty string rather than no key, so every column object has the same
// fields.
std::string_view SortId(window::SortMark s) {
    switch (s) {
        case window::SortMark::None:
            return "";
        case window::SortMark::Ascending:
            return "asc";
        case window::SortMark::Descending:
            return "desc";
    }
    return "";
}

std::string_view IconId(window::Icon i) {
    switch (i) {
        case window::Icon::None:
            return "";
        case window::Icon::Information:
            return "information";
        case window::Icon::Question:
            return "question";
        case window::Icon::Exclamation:
            return "exclamation";
        case window::Icon::Error:
            return "error";
    }
    return "";
}

// Kinds whose text property is what the user reads (a caption of their own).
bool HasOwnText(Kind k) {
    return k == Kind::Prompt || k == Kind::Button || k == Kind::Check || k == Kind::Radio ||
           k == Kind::Tab || k == Kind::Group;
}

std::string Trimmed(std::string_view s) { return std::string(values::TrimBlanks(s)); }

// Only spaces at the end go; leading ones stay, so "  A  " becomes "  A".
std::string TrimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Adds "columns", "rows" and "current" to the control's object. Headers and groups go through the
// translator; cell texts are data and do not.
void AddList(json& out, const Control& c, const Translator& translate) {
    json columns = json::array();
    for (const auto& col : c.Columns()) {
        columns.push_back({
            {"header", Tr(translate, col.header)},
            {"width", col.width},
            {"align", AlignId(col.align)},
            {"headerAlign", AlignId(col.headerAlign)},
            {"picture", col.picture ? col.picture->Text() : std::string()},
            {"icon", col.icon},
            {"resizable", col.resizable},
            {"group", Tr(translate, col.group)},
            {"sort", SortId(col.sort)},
        });
    }
    // Rows may carry more cells than the format names; the page shows the named columns only.
    const int shown = static_cast<int>(c.Columns().size());
    json rows = json::array();
    for (int r = 1; r <= c.RowCount(); ++r) {
        json cells = json::array();
        // Without named columns each row sends all its own cells. With three columns, a row of
        // five cells sends its first three.
        const int n = shown > 0 ? shown : static_cast<int>(c.Row(r).cells.size());
        // Rows and columns are asked for counting from 1, while the arrays the page gets count
        // from 0.
        for (int col = 1; col <= n; ++col) cells.push_back(TrimmedRight(c.CellText(r, col)));
        rows.push_back(std::move(cells));
    }
    out["columns"] = std::move(columns);
    out["rows"] = std::move(rows);
    out["current"] = c.CurrentRow();
}

}  // namespace

// "hidden" and "disabled" are the control's own flags, while "visible" and "enabled" are the
// window's answer for it. The common fields are set first, then "text", and the kind's own fields
// last, because one of those reads "text" back.
json ControlJson(const Control& c, const Translator& translate) {
    const window::Window& w = c.Owner();
    const Kind k = c.GetKind();
    json out = {
        {"id", c.Id()},
        {"kind", KindId(k)},
        {"use", c.UseName()},
        {"parent", c.Parent()},
        {"hidden", c.Hidden()},
        {"disabled", c.Disabled()},
        {"readonly", c.ReadOnly()},
        {"skip", c.Skip()},
        {"required", c.Required()},
        {"visible", w.IsVisible(c.Id())},
        {"enabled", w.IsEnabled(c.Id())},
        {"picture", c.Picture() ? c.Picture()->Text() : std::string()},
        {"tip", Tr(translate, c.Prop(window::prop::Tip))},
        {"width", c.PropInt(window::prop::Width)},
        {"height", c.PropInt(window::prop::Height)},
        {"icon", c.Prop(window::prop::Icon)},
    };
    // A string control without a binding is a fixed caption and is translated. With a binding its
    // text belongs to the data, so it goes out as it is, as does the text of the other kinds.
    if (HasOwnText(k))
        out["text"] = Tr(translate, c.Text());
    else if (k == Kind::String && !c.GetBinding())
        out["text"] = Tr(translate, c.Text());
    else
        out["text"] = c.Text();

    switch (k) {
        case Kind::Entry:
        case Kind::Text:
        case Kind::Option:
            out["value"] = c.DisplayText();
            break;
        case Kind::String:
            // An unbound string has no value of its own, so it repeats the text set above, already
            // translated.
            out["value"] = c.GetBinding() ? c.DisplayText() : out["text"].get<std::string>();
            break;
        case Kind::Check:
            // A check counts as ticked when its value is not empty.
            out["checked"] = !c.IsEmpty();
            break;
        case Kind::Radio: {
            out["value"] = c.RadioValue();
            // The option group holds the chosen radio's value.
            const Control* option = w.Find(c.Parent());
            // Either step may find nothing: the parent may be missing, or may have no binding. The
            // radio is then sent as not checked.
            const window::Binding* held = option ? option->GetBinding() : nullptr;
            // The bound value is taken through the option's picture before it is compared, and
            // both sides are trimmed, so padding such as "2 " against "2" does not hide a match.
            out["checked"] =
                held && Trimmed(held->Text(option->Picture())) == Trimmed(c.RadioValue());
            break;
        }
        case Kind::DropList: {
            json entries = json::array();
            // Entries are data, so their texts are not translated.
            for (const auto& e : c.Entries()) entries.push_back(e.text);
            out["entries"] = std::move(entries);
            out["current"] = c.CurrentEntry();
            out["value"] = c.DisplayText();
            break;
        }
        case Kind::List:
            AddList(out, c, translate);
            break;
        case Kind::Sheet:
            out["current"] = c.CurrentTab();
            break;
        case Kind::Button:
            out["default"] = c.PropInt(window::prop::Default) != 0;
            break;
        // Prompts, tabs, groups and images need nothing beyond the common fields.
        default:
            break;
    }
    return out;
}

// The window does not work out whether it is active; the caller says so. Controls keep the
// window's order.
json WindowJson(const window::Window& w, bool active, const Translator& translate) {
    json controls = json::array();
    for (const auto& c : w.Controls()) controls.push_back(ControlJson(*c, translate));
    return {
        {"caption", Tr(translate, w.Caption())},
        {"procedure", w.ProcedureName()},
        {"active", active},
        {"focus", w.Focus()},
        {"controls", std::move(controls)},
    };
}

// Windows are listed from the bottom up and the last one is marked active: of three, that is index
// 2, where i + 1 equals 3. With none open the result is an empty array.
json StackJson(const Translator& translate) {
    json out = json::array();
    const auto& open = window::OpenWindows();
    for (std::size_t i = 0; i < open.size(); ++i)
        out.push_back(WindowJson(*open[i], i + 1 == open.size(), translate));
    return out;
}

// The text is cut at each bar, and empty pieces are kept: "a||b" gives "a", "" and "b", and an
// empty text gives one empty line. Button labels are translated here, the caption and the lines
// are not.
json MessageJson(const window::MessageBox& box, const Translator& translate) {
    json lines = json::array();
    std::string_view text = box.text;
    for (;;) {
        const std::size_t bar = text.find('|');
        // When no bar is left, substr takes all the rest, so the last piece is added before the
        // loop ends.
        lines.push_back(std::string(text.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    json buttons = json::array();
    for (int b : BoxButtons(box.buttons))
        buttons.push_back({{"button", b}, {"text", Tr(translate, std::string(ButtonLabel(b)))}});
    return {
        {"caption", box.caption},
        {"lines", std::move(lines)},
        {"icon", IconId(box.icon)},
        {"buttons", std::move(buttons)},
        {"default", window::DefaultAnswer(box.buttons, box.defaultButton)},
    };
}

}  // namespace host::web::old
