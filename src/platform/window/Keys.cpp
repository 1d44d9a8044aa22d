// Key names as scripts and transcripts write them, and their codes.
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/window/Events.h"

namespace window {
namespace {

// Translates key names to the integer codes used for events and back, ignoring letter case when
// reading. Reading strips modifier prefixes into bits, then looks up what remains as a named key,
// a single letter or digit, or F1 to F12. Writing puts the modifiers first, in table order, then
// the base key. The table is searched from the top, so Esc is written "Esc" although "Escape" is
// read too. The overflow half of KeySet is also here.
constexpr std::array<std::pair<const char*, int>, 16> kNamed = {{
    {"Backspace", key::Backspace},
    {"Tab", key::Tab},
    {"Enter", key::Enter},
    {"Esc", key::Esc},
    {"Space", key::Space},
    {"PgUp", key::PgUp},
    {"PgDn", key::PgDn},
    {"End", key::End},
    {"Home", key::Home},
    {"Left", key::Left},
    {"Up", key::Up},
    {"Right", key::Right},
    {"Down", key::Down},
    {"Insert", key::Insert},
    {"Delete", key::Delete},
    {"Escape", key::Esc},
}};

constexpr std::array<std::pair<const char*, int>, 3> kModifiers = {
    {{"Ctrl", key::Ctrl}, {"Shift", key::Shift}, {"Alt", key::Alt}}};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Letters give their upper-case code, so "a" and "A" are the same key.
std::optional<int> BaseKey(std::string_view name) {
    for (const auto& [text, code] : kNamed)
        if (name.size() == std::string_view(text).size() && StartsWithNoCase(name, text))
            return code;
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return std::toupper(c);
        if (std::isdigit(c)) return c;
    }
    if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // "F8" gives 112 + 8 - 1 = 119; "F0" and "F13" fall through to nullopt.
        if (n >= 1 && n <= 12) return key::F1 + n - 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> KeyFromName(std::string_view name) {
    int modifiers = 0;
    // Repeats until a pass strips nothing, so modifiers may come in any order: "ShiftCtrlA" loses
    // Shift in the first pass and Ctrl in the second. A repeated modifier stays in the name, which
    // BaseKey then rejects.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [text, bit] : kModifiers) {
            const std::string_view t(text);
            // "Tab" alone must not read as a modifier prefix of nothing.
            if (name.size() > t.size() && StartsWithNoCase(name, t) && !(modifiers & bit)) {
                modifiers |= bit;
                name.remove_prefix(t.size());
                found = true;
            }
        }
    }
    auto base = BaseKey(name);
    if (!base) return std::nullopt;
    return modifiers | *base;
}

std::string KeyName(int code) {
    std::string out;
    for (const auto& [text, bit] : kModifiers)
        if (code & bit) out += text;
    // Drops the modifier bits: 631 leaves 119, giving "CtrlF8".
    const int base = code & 0xFF;
    for (const auto& [text, c] : kNamed)
        if (c == base) return out + text;
    if (base >= key::F1 && base <= key::F12) return out + "F" + std::to_string(base - key::F1 + 1);
    if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9'))
        return out + static_cast<char>(base);
    // A fallback for display only: KeyFromName does not read such a name back.
    return out + "Key" + std::to_string(base);
}

// insert() has already searched the codes kept in place, so only the overflow is searched for a
// duplicate.
void KeySet::InsertBeyond(int code) {
    if (!CountBeyond(code)) more_.push_back(code);
}

std::size_t KeySet::CountBeyond(int code) const {
    return std::find(more_.begin(), more_.end(), code) != more_.end() ? 1 : 0;
}

}  // namespace window
