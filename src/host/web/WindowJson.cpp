// Windows, controls and message boxes as the JSON text the page renders, and the page's actions
// read back. Values go out as the control shows them (through its picture); texts through the
// translator. What the window then does with an action is Window's.
#include "host/web/WindowJson.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "platform/values/Text.h"
#include "platform/window/Events.h"

namespace host::web {
namespace {

using nlohmann::json;
using window::Control;
using window::Kind;

std::string Tr(const Translator& translate, const std::string& text) {
    if (!translate || text.empty()) return text;
    return translate(text);
}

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

// The names of the fields a layout notes (those of windows and controls), each noted by its place.
constexpr std::string_view kFieldNames[] = {
    "active",  "caption", "checked",   "columns",  "controls", "current", "default", "disabled",
    "enabled", "entries", "focus",     "height",   "hidden",   "icon",    "id",      "kind",
    "parent",  "picture", "procedure", "readonly", "required", "rows",    "skip",    "text",
    "tip",     "use",     "value",     "visible",  "width"};
constexpr std::uint8_t kNotNoted = 0xff;

consteval std::uint8_t FieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kFieldNames); ++i)
        if (kFieldNames[i] == name) return static_cast<std::uint8_t>(i);
    return kNotNoted;
}

// A key as the writers name it, with its place among the noted names found as it is compiled.
struct Name {
    consteval Name(const char* name) : text(name), index(FieldIndex(name)) {}  // NOLINT: implicit
    std::string_view text;
    std::uint8_t index;
};

// A place in a text as a layout notes it.
std::uint32_t Offset(std::size_t at) {
    if (at > UINT32_MAX) throw std::length_error("a window's text is over 4 GB");
    return static_cast<std::uint32_t>(at);
}

// An object being written: its keys in name order, as the library's dump orders them.
// With a layout's fields, each key and where its value lies from the object's start is noted
// there.
class Object {
  public:
    explicit Object(std::string& out, std::vector<StackLayout::Field>* fields = nullptr)
        : out_(out), fields_(fields), base_(out.size()) {
        out_ += '{';
    }
    // Starts the value of `key`; the value follows. Keys come in name order (the test of the
    // library's dump holds the writers to it).
    std::string& Key(Name key) {
        if (open_) {
            out_ += '"';
            open_ = false;
        } else {
            if (fields_) fields_->back().end = Offset(out_.size() - base_);
            out_.append(",\"", 2);
        }
        out_.append(key.text.data(), key.text.size());
        out_.append("\":", 2);
        if (fields_) {
            assert(key.index != kNotNoted);
            const std::uint32_t at = Offset(out_.size() - base_);
            fields_->push_back({at, at, key.index});
        }
        return out_;
    }
    void String(Name key, std::string_view value) { AppendJsonString(Key(key), value); }
    void Int(Name key, std::int64_t value) { AppendInt(Key(key), value); }
    void Bool(Name key, bool value) { Key(key) += value ? "true" : "false"; }
    void Close() {
        if (fields_ && !open_) fields_->back().end = Offset(out_.size() - base_);
        out_ += '}';
    }

    static void AppendInt(std::string& out, std::int64_t value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    }

  private:
    std::string& out_;
    std::vector<StackLayout::Field>* fields_;
    std::size_t base_;  // where the object starts in `out_`
    bool open_ = true;  // no key yet
};

void AppendColumns(Object& o, const Control& c, const Translator& translate) {
    std::string& columns = o.Key("columns");
    columns += '[';
    bool first = true;
    for (const auto& col : c.Columns()) {
        if (!first) columns += ',';
        first = false;
        Object column(columns);
        column.String("align", AlignId(col.align));
        column.String("group", Tr(translate, col.group));
        column.String("header", Tr(translate, col.header));
        column.String("headerAlign", AlignId(col.headerAlign));
        column.Bool("icon", col.icon);
        column.String("picture", col.picture ? col.picture->Text() : std::string());
        column.Bool("resizable", col.resizable);
        column.String("sort", SortId(col.sort));
        column.Int("width", col.width);
        column.Close();
    }
    columns += ']';
}

void AppendRows(Object& o, const Control& c) {
    // Rows may carry more cells than the format names; the page shows the named columns only.
    const int shown = static_cast<int>(c.Columns().size());
    std::string& out = o.Key("rows");
    out += '[';
    std::string scratch;
    for (int r = 1; r <= c.RowCount(); ++r) {
        if (r > 1) out += ',';
        out += '[';
        const int n = shown > 0 ? shown : static_cast<int>(c.Row(r).cells.size());
        for (int col = 1; col <= n; ++col) {
            if (col > 1) out += ',';
            std::string_view cell = c.CellView(r, col, scratch);
            while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
            AppendJsonString(out, cell);
        }
        out += ']';
    }
    out += ']';
}

}  // namespace

std::string_view StackLayout::FieldName(std::uint8_t key) {
    return key < std::size(kFieldNames) ? kFieldNames[key] : std::string_view();
}

void AppendJsonString(std::string& out, std::string_view text) {
    // Plain ASCII is written here; text with other bytes goes through the library, which checks
    // its UTF-8 and replaces what is not, so that both ways write the same bytes.
    const std::size_t mark = out.size();
    out += '"';
    std::size_t plain = 0;  // start of the run not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x80) {
            out.resize(mark);
            out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
            return;
        }
        if (ch >= 0x20 && ch != '"' && ch != '\\') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[ch >> 4];
                out += kHex[ch & 0xf];
            }
        }
    }
    out.append(text, plain, std::string::npos);
    out += '"';
}

namespace {

// The fields of a control that its version does not cover: they read its bound value, other
// controls of the window (parents' states, an option's value, a sheet's tabs) or, with a
// translator, texts that may read otherwise later. Every field the writer gives a control that
// reads more than the control's own state is here, written by these same functions both when
// the control is written and when an earlier text of it is checked.
bool OwnText(const Control& c) {
    const Kind k = c.GetKind();
    return HasOwnText(k) || (k == Kind::String && !c.GetBinding());
}

std::string TextOf(const Control& c, const Translator& translate) {
    return OwnText(c) ? Tr(translate, c.Text()) : c.Text();
}

std::optional<bool> CheckedOf(const Control& c) {
    if (c.GetKind() == Kind::Check) return !c.IsEmpty();
    if (c.GetKind() != Kind::Radio) return std::nullopt;
    // The option group holds the chosen radio's value.
    const Control* option = c.Owner().Find(c.Parent());
    const window::Binding* held = option ? option->GetBinding() : nullptr;
    return held && Trimmed(held->Text(option->Picture())) == Trimmed(c.RadioValue());
}

std::optional<std::string> ValueOf(const Control& c, const std::string& text) {
    switch (c.GetKind()) {
        case Kind::Entry:
        case Kind::Text:
        case Kind::Option:
        case Kind::DropList:
            return c.DisplayText();
        case Kind::String:
            return c.GetBinding() ? c.DisplayText() : text;
        case Kind::Radio:
            return c.RadioValue();
        default:
            return std::nullopt;
    }
}

// A drop list's current entry follows its bound value, a sheet's its tabs' states; a list's
// current row is its own.
int CurrentOf(const Control& c) {
    return c.GetKind() == Kind::DropList ? c.CurrentEntry() : c.CurrentTab();
}

// Whether the text of a control written earlier (`text`, its `fields`) is what it would be now,
// its version being the same: each field its version does not cover is written again and
// compared.
bool StillHolds(const Control& c, const Translator& translate, std::string_view text,
                const StackLayout::Field* field, const StackLayout::Field* end) {
    std::string now;
    std::string shown;  // the text, read once
    bool read = false;
    const auto textOf = [&]() -> const std::string& {
        if (!read) shown = TextOf(c, translate), read = true;
        return shown;
    };
    for (; field != end; ++field) {
        const std::uint8_t key = field->key;
        now.clear();
        if (key == FieldIndex("checked")) {
            now = *CheckedOf(c) ? "true" : "false";
        } else if (key == FieldIndex("current")) {
            Object::AppendInt(now, CurrentOf(c));
        } else if (key == FieldIndex("enabled")) {
            now = c.Owner().IsEnabled(c.Id()) ? "true" : "false";
        } else if (key == FieldIndex("visible")) {
            now = c.Owner().IsVisible(c.Id()) ? "true" : "false";
        } else if (key == FieldIndex("value")) {
            AppendJsonString(now, *ValueOf(c, textOf()));
        } else if (translate && key == FieldIndex("text")) {
            AppendJsonString(now, textOf());
        } else if (translate && key == FieldIndex("tip")) {
            AppendJsonString(now, Tr(translate, c.Prop(window::prop::Tip)));
        } else {
            continue;
        }
        if (now != text.substr(field->begin, field->end - field->begin)) return false;
    }
    return true;
}

// The earlier text of `c` in `earlier`'s window `index` at the same place, when it still holds.
const StackLayout::Object* Reusable(const Control& c, const Translator& translate,
                                    const Earlier& earlier, std::size_t index, std::size_t place) {
    // A list's rows are most of it, and paging changes them.
    if (!earlier.layout || c.GetKind() == Kind::List) return nullptr;
    const StackLayout& before = *earlier.layout;
    if (index >= before.windows.size()) return nullptr;
    const StackLayout::Window& w = before.windows[index];
    if (place >= w.endControl - w.firstControl) return nullptr;
    const StackLayout::Object& was = before.controls[w.firstControl + place];
    if (was.source != &c || was.version != c.Version()) return nullptr;
    const StackLayout::Field* fields = before.fields.data();
    if (!StillHolds(c, translate, earlier.text.substr(was.begin, was.end - was.begin),
                    fields + was.firstField, fields + was.endField))
        return nullptr;
    return &was;
}

void WriteControl(std::string& out, const Control& c, const Translator& translate,
                  StackLayout* layout, const Earlier& earlier, std::size_t index,
                  std::size_t place) {
    StackLayout::Object* noted = nullptr;
    if (layout) {
        noted = &layout->controls.emplace_back();
        noted->begin = out.size();
        noted->firstField = layout->fields.size();
        noted->source = &c;
        noted->version = c.Version();
    }
    if (const StackLayout::Object* was =
            layout ? Reusable(c, translate, earlier, index, place) : nullptr) {
        // Its fields lie where they did from its start: they go over as they are.
        out.append(earlier.text, was->begin, was->end - was->begin);
        const auto fields = earlier.layout->fields.begin();
        layout->fields.insert(layout->fields.end(),
                              fields + static_cast<std::ptrdiff_t>(was->firstField),
                              fields + static_cast<std::ptrdiff_t>(was->endField));
        noted->end = out.size();
        noted->endField = layout->fields.size();
        noted->from = static_cast<std::size_t>(was - earlier.layout->controls.data());
        return;
    }
    const window::Window& w = c.Owner();
    const Kind k = c.GetKind();
    const std::string text = TextOf(c, translate);
    Object o(out, layout ? &layout->fields : nullptr);
    if (const auto checked = CheckedOf(c)) o.Bool("checked", *checked);
    if (k == Kind::List) {
        AppendColumns(o, c, translate);
        o.Int("current", c.CurrentRow());
    }
    if (k == Kind::DropList || k == Kind::Sheet) o.Int("current", CurrentOf(c));
    if (k == Kind::Button) o.Bool("default", c.PropInt(window::prop::Default) != 0);
    o.Bool("disabled", c.Disabled());
    o.Bool("enabled", w.IsEnabled(c.Id()));
    if (k == Kind::DropList) {
        std::string& entries = o.Key("entries");
        entries += '[';
        bool first = true;
        for (const auto& e : c.Entries()) {
            if (!first) entries += ',';
            first = false;
            AppendJsonString(entries, e.text);
        }
        entries += ']';
    }
    o.Int("height", c.PropInt(window::prop::Height));
    o.Bool("hidden", c.Hidden());
    o.String("icon", c.Prop(window::prop::Icon));
    o.Int("id", c.Id());
    o.String("kind", KindId(k));
    o.Int("parent", c.Parent());
    o.String("picture", c.Picture() ? c.Picture()->Text() : std::string());
    o.Bool("readonly", c.ReadOnly());
    o.Bool("required", c.Required());
    if (k == Kind::List) AppendRows(o, c);
    o.Bool("skip", c.Skip());
    o.String("text", text);
    o.String("tip", Tr(translate, c.Prop(window::prop::Tip)));
    o.String("use", c.UseName());
    if (const auto value = ValueOf(c, text)) o.String("value", *value);
    o.Bool("visible", w.IsVisible(c.Id()));
    o.Int("width", c.PropInt(window::prop::Width));
    o.Close();
    if (noted) {
        noted->end = out.size();
        noted->endField = layout->fields.size();
    }
}

}  // namespace

void AppendControl(std::string& out, const Control& c, const Translator& translate,
                   StackLayout* layout) {
    WriteControl(out, c, translate, layout, {}, 0, 0);
}

void AppendWindow(std::string& out, const window::Window& w, bool active,
                  const Translator& translate, StackLayout* layout, const Earlier& earlier,
                  std::size_t index) {
    // The window's own fields are noted apart from its controls', which come between them.
    std::vector<StackLayout::Field> own;
    const std::size_t begin = out.size();
    Object o(out, layout ? &own : nullptr);
    o.Bool("active", active);
    o.String("caption", Tr(translate, w.Caption()));
    std::string& controls = o.Key("controls");
    const std::size_t firstControl = layout ? layout->controls.size() : 0;
    controls += '[';
    std::size_t place = 0;
    for (const auto& c : w.Controls()) {
        if (place > 0) controls += ',';
        WriteControl(controls, *c, translate, layout, earlier, index, place++);
    }
    controls += ']';
    o.Int("focus", w.Focus());
    o.String("procedure", w.ProcedureName());
    o.Close();
    if (layout) {
        StackLayout::Window& noted = layout->windows.emplace_back();
        noted.own.begin = begin;
        noted.own.end = out.size();
        noted.own.firstField = layout->fields.size();
        layout->fields.insert(layout->fields.end(), own.begin(), own.end());
        noted.own.endField = layout->fields.size();
        noted.firstControl = firstControl;
        noted.endControl = layout->controls.size();
    }
}

void AppendStack(std::string& out, const Translator& translate, StackLayout* layout,
                 const Earlier& earlier) {
    const auto& open = window::OpenWindows();
    if (layout) layout->over = earlier.layout;
    out += '[';
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (i > 0) out += ',';
        AppendWindow(out, *open[i], i + 1 == open.size(), translate, layout, earlier, i);
    }
    out += ']';
}

namespace {

std::string_view Bytes(std::string_view text, std::size_t begin, std::size_t end) {
    return text.substr(begin, end - begin);
}

// Whether two objects have the same fields in the same order, whatever their values.
bool SameFields(const StackLayout& a, const StackLayout::Object& x, const StackLayout& b,
                const StackLayout::Object& y) {
    if (x.endField - x.firstField != y.endField - y.firstField) return false;
    for (std::size_t i = 0; i < x.endField - x.firstField; ++i)
        if (a.fields[x.firstField + i].key != b.fields[y.firstField + i].key) return false;
    return true;
}

// Whether `b`'s control `y` is `a`'s control `x` copied as it was (same text, same fields):
// what a stack written over the one before knows without reading it again.
bool Copied(const StackLayout& a, std::size_t x, const StackLayout& b, std::size_t y) {
    const StackLayout::Object& copy = b.controls[y];
    return b.over == &a && copy.from == x && a.controls[x].source == copy.source &&
           a.controls[x].version == copy.version;
}

bool SameWindowShape(const StackLayout& a, const StackLayout::Window& x, const StackLayout& b,
                     const StackLayout::Window& y) {
    if (x.endControl - x.firstControl != y.endControl - y.firstControl) return false;
    for (std::size_t i = 0; i < x.endControl - x.firstControl; ++i) {
        const std::size_t xi = x.firstControl + i, yi = y.firstControl + i;
        if (!Copied(a, xi, b, yi) && !SameFields(a, a.controls[xi], b, b.controls[yi]))
            return false;
    }
    return SameFields(a, x.own, b, y.own);
}

// The fields of `y` whose values differ from those of `x` (of the same fields), as an object;
// false, writing nothing, when none do.
bool AppendDifferences(std::string& out, std::string_view aText, const StackLayout& a,
                       const StackLayout::Object& x, std::string_view bText, const StackLayout& b,
                       const StackLayout::Object& y, std::string_view skip = {}) {
    bool any = false;
    for (std::size_t i = 0; i < y.endField - y.firstField; ++i) {
        const StackLayout::Field& was = a.fields[x.firstField + i];
        const StackLayout::Field& is = b.fields[y.firstField + i];
        const std::string_view now = Bytes(bText, y.begin + is.begin, y.begin + is.end);
        const std::string_view key = StackLayout::FieldName(is.key);
        if (key == skip || Bytes(aText, x.begin + was.begin, x.begin + was.end) == now) continue;
        out += any ? ",\"" : "{\"";
        out += key;
        out += "\":";
        out += now;
        any = true;
    }
    if (any) out += '}';
    return any;
}

}  // namespace

void AppendStackChanges(std::string& out, std::string_view beforeText, const StackLayout& before,
                        std::string_view nowText, const StackLayout& now) {
    out += '[';
    for (std::size_t i = 0; i < now.windows.size(); ++i) {
        if (i > 0) out += ',';
        const StackLayout::Window& is = now.windows[i];
        if (i >= before.windows.size() || !SameWindowShape(before, before.windows[i], now, is)) {
            out += Bytes(nowText, is.own.begin, is.own.end);
            continue;
        }
        const StackLayout::Window& was = before.windows[i];
        // Of a window that did not change only its place goes.
        const std::size_t start = out.size();
        out += "{\"changed\":[";
        bool first = true;
        for (std::size_t c = 0; c < is.endControl - is.firstControl; ++c) {
            // A control copied from the one before is not read at all.
            if (Copied(before, was.firstControl + c, now, is.firstControl + c)) continue;
            const StackLayout::Object& x = before.controls[was.firstControl + c];
            const StackLayout::Object& y = now.controls[is.firstControl + c];
            if (Bytes(beforeText, x.begin, x.end) == Bytes(nowText, y.begin, y.end)) continue;
            const std::size_t mark = out.size();
            out += first ? "[" : ",[";
            Object::AppendInt(out, static_cast<std::int64_t>(c));
            out += ',';
            if (AppendDifferences(out, beforeText, before, x, nowText, now, y)) {
                out += ']';
                first = false;
            } else {
                out.resize(mark);
            }
        }
        if (first)
            out.resize(start + 1);
        else
            out += "],";
        out += "\"from\":";
        Object::AppendInt(out, static_cast<std::int64_t>(i));
        const std::size_t set = out.size();
        out += ",\"set\":";
        if (!AppendDifferences(out, beforeText, before, was.own, nowText, now, is.own, "controls"))
            out.resize(set);
        out += '}';
    }
    out += ']';
}

std::vector<int> BoxButtons(window::Buttons buttons) {
    // The order a box lays its buttons out: the affirmative answers first.
    static constexpr int kOrder[] = {
        window::BUTTON_OK,    window::BUTTON_YES,    window::BUTTON_NO,     window::BUTTON_ABORT,
        window::BUTTON_RETRY, window::BUTTON_IGNORE, window::BUTTON_CANCEL, window::BUTTON_HELP};
    std::vector<int> out;
    for (int b : kOrder)
        if (buttons & b) out.push_back(b);
    if (out.empty()) out.push_back(window::BUTTON_OK);
    return out;
}

std::string_view ButtonLabel(int button) {
    switch (button) {
        case window::BUTTON_OK:
            return "OK";
        case window::BUTTON_YES:
            return "&Yes";
        case window::BUTTON_NO:
            return "&No";
        case window::BUTTON_ABORT:
            return "&Abort";
        case window::BUTTON_RETRY:
            return "&Retry";
        case window::BUTTON_IGNORE:
            return "&Ignore";
        case window::BUTTON_CANCEL:
            return "Cancel";
        case window::BUTTON_HELP:
            return "&Help";
    }
    return "?";
}

void AppendMessage(std::string& out, const window::MessageBox& box, const Translator& translate,
                   bool stop) {
    Object o(out);
    std::string& buttons = o.Key("buttons");
    buttons += '[';
    bool first = true;
    for (int b : BoxButtons(box.buttons)) {
        if (!first) buttons += ',';
        first = false;
        Object button(buttons);
        button.Int("button", b);
        button.String("text", Tr(translate, std::string(ButtonLabel(b))));
        button.Close();
    }
    buttons += ']';
    o.String("caption", box.caption);
    o.Int("default", window::DefaultAnswer(box.buttons, box.defaultButton));
    o.String("icon", IconId(box.icon));
    std::string& lines = o.Key("lines");
    lines += '[';
    std::string_view text = box.text;
    for (;;) {
        const std::size_t bar = text.find('|');
        AppendJsonString(lines, text.substr(0, bar));
        if (bar == std::string_view::npos) break;
        lines += ',';
        text.remove_prefix(bar + 1);
    }
    lines += ']';
    if (stop) o.Bool("stop", true);
    o.Close();
}

std::optional<std::string> ReadAction(const json& in, window::Action& out) {
    using window::Act;
    if (!in.is_object()) return "an action is an object";
    const auto type = in.find("type");
    if (type == in.end() || !type->is_string()) return "an action names its type";
    const std::string t = type->get<std::string>();

    auto whole = [&](const char* name, int& into) -> std::optional<std::string> {
        const auto it = in.find(name);
        if (it == in.end() || !it->is_number_integer())
            return "\"" + t + "\" needs a whole number \"" + name + "\"";
        const auto v = it->get<std::int64_t>();
        if (v < 0 || v > 0x7fffffff) return std::string("\"") + name + "\" is out of range";
        into = static_cast<int>(v);
        return std::nullopt;
    };

    window::Action a;
    if (t == "type") {
        a.act = Act::Type;
        if (auto why = whole("control", a.control)) return why;
        const auto text = in.find("text");
        if (text == in.end() || !text->is_string()) return "\"type\" needs a \"text\"";
        a.text = text->get<std::string>();
    } else if (t == "press") {
        a.act = Act::Press;
        if (auto why = whole("control", a.control)) return why;
    } else if (t == "choose") {
        a.act = Act::Choose;
        if (auto why = whole("control", a.control)) return why;
        if (auto why = whole("entry", a.number)) return why;
    } else if (t == "select") {
        a.act = Act::SelectRow;
        if (auto why = whole("control", a.control)) return why;
        if (auto why = whole("row", a.number)) return why;
    } else if (t == "tab") {
        a.act = Act::ChangeTab;
        if (auto why = whole("control", a.control)) return why;
    } else if (t == "key") {
        a.act = Act::Key;
        const auto name = in.find("key");
        if (name != in.end() && name->is_string()) {
            const auto code = window::KeyFromName(name->get<std::string>());
            if (!code) return "no key \"" + name->get<std::string>() + "\"";
            a.number = *code;
        } else if (auto why = whole("code", a.number)) {
            return "\"key\" needs a key name or a code";
        }
    } else if (t == "header") {
        a.act = Act::Header;
        if (auto why = whole("control", a.control)) return why;
        if (auto why = whole("column", a.number)) return why;
    } else if (t == "close") {
        a.act = Act::Close;
    } else {
        return "no action \"" + t + "\"";
    }
    out = std::move(a);
    return std::nullopt;
}

}  // namespace host::web
