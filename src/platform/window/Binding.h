// A control's use binding: shows a typed value through a picture and stores what the user typed.
// Parsing rules of pictures are values::Picture's; what a refusal means to the user is the
// window's.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Picture.h"
#include "platform/values/Strings.h"

namespace window {

class Binding {
  public:
    virtual ~Binding() = default;
    // Controls are bound each time their window is built: each thread keeps the memory of the
    // bindings gone.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    // The value as the control shows it; `picture` may be null (the type's plain form).
    virtual std::string Text(const values::Picture* picture) const = 0;
    // Stores typed text. On refusal the value is unchanged and the reason is returned.
    virtual std::optional<std::string> Set(std::string_view typed,
                                           const values::Picture* picture) = 0;
    // Zero, no date, blank text or false: what a required field refuses.
    virtual bool IsEmpty() const = 0;
    // After a Set that kept only the start of a typed text (longer than the field): what the user
    // is told. Taking it clears it.
    std::optional<std::string> TakeCutNotice() { return std::exchange(cutNotice_, std::nullopt); }

  protected:
    std::optional<std::string> cutNotice_;
};

// Typed conversions behind the bindings; each Parse* leaves `out` alone on refusal.
namespace binding {
std::string FormatDecimal(const values::Decimal& v, const values::Picture* p);
std::optional<std::string> ParseDecimal(values::Decimal& out, std::string_view typed,
                                        const values::Picture* p);
std::string FormatWhole(std::int64_t v, const values::Picture* p);
std::optional<std::string> ParseWhole(std::int64_t& out, std::string_view typed,
                                      const values::Picture* p, std::int64_t min, std::int64_t max);
std::string FormatDate(values::Date v, const values::Picture* p);
std::optional<std::string> ParseDate(values::Date& out, std::string_view typed,
                                     const values::Picture* p);
std::string FormatTime(values::Time v, const values::Picture* p);
std::optional<std::string> ParseTime(values::Time& out, std::string_view typed,
                                     const values::Picture* p);
std::string FormatText(std::string_view v, const values::Picture* p);
// Text pictures take at most their width; the caller's field may cut further.
std::string TypedText(std::string_view typed, const values::Picture* p);
// What the user is told when `kept` is only the start of `typed`; none when nothing was cut.
std::optional<std::string> CutNotice(std::string_view typed, std::string_view kept);
// Nothing but blanks: an entry's padded text that holds no value.
bool AllBlank(std::string_view text);
}  // namespace binding

namespace detail {

template <class T>
class RefBinding : public Binding {
  public:
    explicit RefBinding(T& v) : v_(v) {}

  protected:
    T& v_;
};

class DecimalBinding final : public RefBinding<values::Decimal> {
  public:
    using RefBinding::RefBinding;
    std::string Text(const values::Picture* p) const override {
        return binding::FormatDecimal(v_, p);
    }
    std::optional<std::string> Set(std::string_view t, const values::Picture* p) override {
        return binding::ParseDecimal(v_, t, p);
    }
    bool IsEmpty() const override { return v_.IsZero(); }
};

template <std::integral T>
class WholeBinding final : public RefBinding<T> {
  public:
    using RefBinding<T>::RefBinding;
    std::string Text(const values::Picture* p) const override {
        return binding::FormatWhole(static_cast<std::int64_t>(this->v_), p);
    }
    std::optional<std::string> Set(std::string_view t, const values::Picture* p) override {
        std::int64_t v = 0;
        auto why = binding::ParseWhole(v, t, p, std::numeric_limits<T>::min(),
                                       static_cast<std::int64_t>(std::numeric_limits<T>::max()));
        if (!why) this->v_ = static_cast<T>(v);
        return why;
    }
    bool IsEmpty() const override { return this->v_ == 0; }
};

class BoolBinding final : public RefBinding<bool> {
  public:
    using RefBinding::RefBinding;
    std::string Text(const values::Picture*) const override { return v_ ? "1" : "0"; }
    std::optional<std::string> Set(std::string_view t, const values::Picture*) override;
    bool IsEmpty() const override { return !v_; }
};

class DateBinding final : public RefBinding<values::Date> {
  public:
    using RefBinding::RefBinding;
    std::string Text(const values::Picture* p) const override { return binding::FormatDate(v_, p); }
    std::optional<std::string> Set(std::string_view t, const values::Picture* p) override {
        return binding::ParseDate(v_, t, p);
    }
    bool IsEmpty() const override { return v_.IsNull(); }
};

class TimeBinding final : public RefBinding<values::Time> {
  public:
    using RefBinding::RefBinding;
    std::string Text(const values::Picture* p) const override { return binding::FormatTime(v_, p); }
    std::optional<std::string> Set(std::string_view t, const values::Picture* p) override {
        return binding::ParseTime(v_, t, p);
    }
    bool IsEmpty() const override { return v_.IsNull(); }
};

// std::string, CString<N>, String<N>: anything assignable from a string_view with SqlText-like
// trailing-blank handling done here.
template <class T>
class TextBinding final : public RefBinding<T> {
  public:
    using RefBinding<T>::RefBinding;
    std::string Text(const values::Picture* p) const override {
        return binding::FormatText(View(), p);
    }
    std::optional<std::string> Set(std::string_view t, const values::Picture* p) override {
        const std::string typed = binding::TypedText(t, p);
        this->v_ = std::string_view(typed);
        this->cutNotice_ = binding::CutNotice(t, View());
        return std::nullopt;
    }
    bool IsEmpty() const override {
        if constexpr (std::is_same_v<T, std::string>)
            return binding::AllBlank(this->v_);
        else
            return binding::AllBlank(this->v_.View());  // the full width, blanks included
    }

  private:
    std::string_view View() const {
        if constexpr (std::is_same_v<T, std::string>)
            return this->v_;
        else
            return this->v_.SqlText();
    }
};

}  // namespace detail

// Bind(field) makes the binding of a control's use variable.
inline std::unique_ptr<Binding> Bind(values::Decimal& v) {
    return std::make_unique<detail::DecimalBinding>(v);
}
template <int B, int S>
std::unique_ptr<Binding> Bind(values::DecimalOf<B, S>& v) {
    return Bind(static_cast<values::Decimal&>(v));
}
inline std::unique_ptr<Binding> Bind(bool& v) { return std::make_unique<detail::BoolBinding>(v); }
template <std::integral T>
requires(!std::same_as<T, bool>) std::unique_ptr<Binding> Bind(T& v) {
    return std::make_unique<detail::WholeBinding<T>>(v);
}
inline std::unique_ptr<Binding> Bind(values::Date& v) {
    return std::make_unique<detail::DateBinding>(v);
}
inline std::unique_ptr<Binding> Bind(values::Time& v) {
    return std::make_unique<detail::TimeBinding>(v);
}
inline std::unique_ptr<Binding> Bind(std::string& v) {
    return std::make_unique<detail::TextBinding<std::string>>(v);
}
template <std::size_t N>
std::unique_ptr<Binding> Bind(values::CString<N>& v) {
    return std::make_unique<detail::TextBinding<values::CString<N>>>(v);
}
template <std::size_t N>
std::unique_ptr<Binding> Bind(values::String<N>& v) {
    return std::make_unique<detail::TextBinding<values::String<N>>>(v);
}

}  // namespace window
