// The names an expression may read: each bound name has a getter that answers its current value.
// A window binds its fields and globals here; expressions see nothing but these names.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/expr/Value.h"
#include "platform/values/Date.h"
#include "platform/values/Decimal.h"
#include "platform/values/Strings.h"

namespace expr {

using Getter = std::function<Value()>;

// Names are matched without regard to case ("ini26:description" finds "INI26:Description").
// A scope may have a parent: names not bound here are looked up there, so a window's own names
// sit on top of the names its thread bound for every window. Not shared between threads.
class Bindings {
  public:
    Bindings() = default;
    explicit Bindings(const Bindings* parent) : parent_(parent) {}
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    // Binding a name again replaces its getter.
    void Bind(std::string_view name, Getter getter);
    void Unbind(std::string_view name);
    void Clear() { names_.clear(); }

    // Binds a field by reference: the expression reads the field's value at evaluation time, so
    // the field must outlive the binding. A String<N> reads with its padding, as the runtime
    // reads a fixed-width text; a CString<N> reads its characters.
    template <std::size_t N>
    void BindField(std::string_view name, const values::CString<N>& field) {
        Bind(name, [&field] { return Value(field.View()); });
    }
    template <std::size_t N>
    void BindField(std::string_view name, const values::String<N>& field) {
        Bind(name, [&field] { return Value(field.View()); });
    }
    // Exact types only, so a field is never copied into a temporary that the getter would
    // outlive (a float passed for a double, a char pointer for a std::string).
    template <std::same_as<std::string> S>
    void BindField(std::string_view name, const S& field) {
        Bind(name, [&field] { return Value(field); });
    }
    template <std::derived_from<values::Decimal> D>
    void BindField(std::string_view name, const D& field) {
        const values::Decimal& d = field;
        Bind(name, [&d] { return Value(d); });
    }
    template <std::floating_point F>
    void BindField(std::string_view name, const F& field) {
        Bind(name, [&field] { return Value(static_cast<double>(field)); });
    }
    template <std::same_as<values::Date> D>
    void BindField(std::string_view name, const D& field) {
        Bind(name, [&field] { return Value(field); });
    }
    template <std::integral T>
    void BindField(std::string_view name, const T& field) {
        Bind(name, [&field] { return Value(field); });
    }
    template <class T>
    void BindField(std::string_view, const T&&) = delete;  // a temporary would dangle

    // The getter of `name` here or in a parent; null when the name is not bound anywhere.
    const Getter* Find(std::string_view name) const;
    bool IsBound(std::string_view name) const { return Find(name) != nullptr; }

    void SetParent(const Bindings* parent) { parent_ = parent; }

    // The date TODAY() answers: the one set here or in a parent, else the system's date. Tests
    // pin it.
    void SetToday(std::optional<values::Date> today) { today_ = today; }
    values::Date Today() const;

  private:
    std::unordered_map<std::string, Getter> names_;  // key: name in upper case
    const Bindings* parent_ = nullptr;
    std::optional<values::Date> today_;
};

// The calling thread's names: record-buffer fields and globals that any window of the thread may
// name in its expressions. A window's own scope takes this one as its parent.
Bindings& ThreadBindings();

}  // namespace expr
