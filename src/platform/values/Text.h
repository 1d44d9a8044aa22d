// Small text helpers that every layer needs the same way: names compare without letter case.
#pragma once

#include <cctype>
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

}  // namespace values
