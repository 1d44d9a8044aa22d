// Small text helpers that every layer needs the same way: names compare without letter case.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace values {

// Names, keys and use names compare without letter case (ASCII).
inline bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Fixed-width texts arrive blank-padded; comparisons and SQL see them without the padding.
inline std::string_view ClipRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The same as an owned text, for values kept or passed on.
inline std::string Clip(std::string_view s) { return std::string(ClipRight(s)); }

// Two key values as the database compares them: without letter case and trailing blanks, so a
// typed "p1 " is the stored "P1".
inline bool SameKey(std::string_view a, std::string_view b) {
    return SameNoCase(ClipRight(a), ClipRight(b));
}

// The longest start of `s` of at most `bytes` bytes that ends between characters: a cut to a
// field's width never splits a UTF-8 sequence.
inline std::string_view Utf8Prefix(std::string_view s, std::size_t bytes) {
    if (s.size() <= bytes) return s;
    std::size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return ClipRight(s);
}

}  // namespace values
