// Typed values shown through pictures and read back from typed text. A refusal names the typed
// text and the picture so the user (or a script's transcript) sees why nothing changed.
#include "platform/window/Binding.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/values/Room.h"

namespace window {

namespace {
// Most bindings are a reference and a notice: one block size holds them all.
using BindingRoom = values::BlockRoom<Binding, 64>;
}  // namespace

void* Binding::operator new(std::size_t size) { return BindingRoom::New(size); }

void Binding::operator delete(void* p, std::size_t size) { BindingRoom::Delete(p, size); }

namespace binding {
namespace {

using values::Decimal;
using values::Picture;

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

std::string Quoted(std::string_view t) { return "\"" + std::string(t) + "\""; }

std::string For(const Picture* p) { return p ? " for " + p->Text() : std::string(); }

bool Unsigned(const Picture& p) { return p.Text().find('-') == std::string::npos; }

bool AllHashes(const std::string& s) {
    return !s.empty() && s.find_first_not_of('#') == std::string::npos;
}

// A number as typed: blanks and the grouping commas that the display shows are dropped. The result
// is a wide value; the field's column rounds it when it is stored.
std::optional<std::string> ReadNumber(std::optional<Decimal>& value, std::string_view typed,
                                      const Picture* p) {
    std::string cleaned;
    for (char c : Trimmed(typed))
        if (c != ',') cleaned += c;
    if (cleaned.empty()) {
        value.emplace(Decimal::Wide(0));
        return std::nullopt;
    }
    const bool number = p && p->GetKind() == Picture::Kind::Number;
    if (number && Unsigned(*p) && cleaned.front() == '-')
        return Quoted(typed) + " is negative" + For(p) + ", which takes no sign";
    try {
        value.emplace(Decimal::Parse(cleaned, 16, 12));
    } catch (const values::DecimalOverflow&) {
        return Quoted(typed) + " is too large";
    } catch (const std::invalid_argument&) {
        return Quoted(typed) + " is not a number" + For(p);
    }
    if (number) {
        // The user sees the picture's decimals, so that is what a typed value keeps.
        value.emplace(value->Rounded(p->Decimals()));
        if (AllHashes(p->Format(*value))) return Quoted(typed) + " does not fit" + For(p);
    }
    return std::nullopt;
}

}  // namespace

std::string FormatDecimal(const Decimal& v, const Picture* p) {
    return p ? p->Format(v) : v.ToString();
}

std::optional<std::string> ParseDecimal(Decimal& out, std::string_view typed, const Picture* p) {
    std::optional<Decimal> value;
    if (p && p->GetKind() == Picture::Kind::Date) {
        auto d = p->ParseDate(typed);
        if (!d) return Quoted(typed) + " is not a date" + For(p);
        value.emplace(Decimal::FromInt(d->Day(), 16, 0));
    } else if (p && p->GetKind() == Picture::Kind::Time) {
        auto t = p->ParseTime(typed);
        if (!t) return Quoted(typed) + " is not a time" + For(p);
        value.emplace(Decimal::FromInt(t->Value(), 16, 0));
    } else if (auto why = ReadNumber(value, typed, p)) {
        return why;
    }
    // The field's own column decides the last rounding and the digit limit.
    Decimal stored = out;
    try {
        stored.Assign(*value);
    } catch (const values::DecimalOverflow&) {
        return Quoted(typed) + " is too large for this field";
    }
    out = stored;
    return std::nullopt;
}

std::string FormatWhole(std::int64_t v, const Picture* p) {
    return p ? p->Format(v) : std::to_string(v);
}

std::optional<std::string> ParseWhole(std::int64_t& out, std::string_view typed, const Picture* p,
                                      std::int64_t min, std::int64_t max) {
    Decimal value(16, 0);
    if (auto why = ParseDecimal(value, typed, p)) return why;
    if (value < Decimal::FromInt(min, 16, 0) || value > Decimal::FromInt(max, 16, 0))
        return Quoted(typed) + " is out of range for this field";
    out = value.ToInt();
    return std::nullopt;
}

std::string FormatDate(values::Date v, const Picture* p) { return p ? p->Format(v) : v.ToIso(); }

std::optional<std::string> ParseDate(values::Date& out, std::string_view typed, const Picture* p) {
    std::optional<values::Date> d;
    if (p)
        d = p->ParseDate(typed);
    else if (Trimmed(typed).empty())
        d = values::Date();
    else
        d = values::Date::FromIso(Trimmed(typed));
    if (!d) return Quoted(typed) + " is not a date" + For(p);
    out = *d;
    return std::nullopt;
}

std::string FormatTime(values::Time v, const Picture* p) { return p ? p->Format(v) : v.ToIso(); }

std::optional<std::string> ParseTime(values::Time& out, std::string_view typed, const Picture* p) {
    std::optional<values::Time> t;
    if (p)
        t = p->ParseTime(typed);
    else if (Trimmed(typed).empty())
        t = values::Time();
    else
        t = values::Time::FromIso(Trimmed(typed));
    if (!t) return Quoted(typed) + " is not a time" + For(p);
    out = *t;
    return std::nullopt;
}

std::string FormatText(std::string_view v, const Picture* p) {
    return p ? p->Format(v) : std::string(v);
}

std::string TypedText(std::string_view typed, const Picture* p) {
    if (!p || p->GetKind() != Picture::Kind::Text) return std::string(typed);
    // An entry takes no more characters than its picture is wide.
    return p->Format(typed);
}

bool AllBlank(std::string_view text) {
    // Compared a block at a time: fixed-width texts are mostly blanks.
    static constexpr std::size_t kBlock = 64;
    static const std::string blanks(kBlock, ' ');
    while (!text.empty()) {
        const std::size_t n = std::min(text.size(), kBlock);
        if (std::memcmp(text.data(), blanks.data(), n) != 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::optional<std::string> CutNotice(std::string_view typed, std::string_view kept) {
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    if (kept.size() >= typed.size()) return std::nullopt;
    return "The text is longer than the field holds; only \"" + std::string(kept) + "\" was kept.";
}

}  // namespace binding

namespace detail {

std::optional<std::string> BoolBinding::Set(std::string_view t, const values::Picture*) {
    std::string s;
    for (char c : t)
        if (!std::isspace(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "1" || s == "true" || s == "on" || s == "yes") {
        v_ = true;
    } else if (s.empty() || s == "0" || s == "false" || s == "off" || s == "no") {
        v_ = false;
    } else {
        return "\"" + std::string(t) + "\" is not on or off";
    }
    return std::nullopt;
}

}  // namespace detail
}  // namespace window
