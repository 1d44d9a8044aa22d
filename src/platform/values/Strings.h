// Fixed-width texts of record buffers. CString<N> holds at most N-1 characters; String<N> is
// exactly N characters, blank-padded, and its trailing blanks are dropped when it enters SQL.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/values/Text.h"

namespace values {

template <std::size_t N>
class CString {
    static_assert(N >= 1);

  public:
    static constexpr std::size_t Capacity = N - 1;
    CString() { data_[0] = '\0'; }
    CString(std::string_view s) { Set(s); }
    CString(const char* s) { Set(s); }
    CString& operator=(std::string_view s) {
        Set(s);
        return *this;
    }
    CString& operator=(const char* s) {
        Set(s);
        return *this;
    }
    // Text beyond the capacity is cut, as a field of that width would, between characters.
    void Set(std::string_view s) {
        len_ = Utf8Prefix(s, Capacity).size();
        std::copy_n(s.data(), len_, data_.data());
        data_[len_] = '\0';
    }
    void Clear() { Set({}); }
    std::string_view View() const { return {data_.data(), len_}; }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }
    const char* c_str() const { return data_.data(); }
    bool Empty() const { return len_ == 0; }
    std::size_t Size() const { return len_; }
    // Value as it enters SQL: trailing blanks dropped.
    std::string_view SqlText() const {
        auto v = View();
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return v;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.View() == b.View(); }
    friend bool operator==(const CString& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const CString& a, const char* b) {
        return a.View() == std::string_view(b);
    }

  private:
    std::array<char, N> data_{};
    std::size_t len_ = 0;
};

template <std::size_t N>
class String {
  public:
    static constexpr std::size_t Capacity = N;
    String() { data_.fill(' '); }
    String(std::string_view s) { Set(s); }
    String(const char* s) { Set(s); }
    String& operator=(std::string_view s) {
        Set(s);
        return *this;
    }
    String& operator=(const char* s) {
        Set(s);
        return *this;
    }
    void Set(std::string_view s) {
        data_.fill(' ');
        const std::string_view kept = Utf8Prefix(s, N);
        std::copy_n(kept.data(), kept.size(), data_.data());
    }
    void Clear() { data_.fill(' '); }
    // Full width, blanks included.
    std::string_view View() const { return {data_.data(), N}; }
    std::string Str() const { return std::string(View()); }
    // Value as it enters SQL and as comparisons see it: trailing blanks dropped.
    std::string_view SqlText() const {
        auto v = View();
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return v;
    }
    bool Empty() const { return SqlText().empty(); }
    friend bool operator==(const String& a, const String& b) { return a.View() == b.View(); }
    // Comparison with a plain text ignores the padding, as the runtime compares strings.
    friend bool operator==(const String& a, std::string_view b) {
        std::string_view t = b;
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return a.SqlText() == t;
    }
    friend bool operator==(const String& a, const char* b) { return a == std::string_view(b); }

  private:
    std::array<char, N> data_{};
};

}  // namespace values
