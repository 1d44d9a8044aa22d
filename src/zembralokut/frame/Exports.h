// A row of the module's registry of exported procedures: a procedure by its name, callable with
// its arguments as texts (a command line's), which are converted to its parameter types. The
// table itself sits at the top of the module (zembralokut/ExportedProcedures.h), above every
// subsystem that lists its rows; loading the library and running a window are not here.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/values/Date.h"
#include "platform/values/Decimal.h"

namespace ZEMBRALOKUT {

using ProcedureArguments = std::vector<std::string>;

// A window procedure returns nothing: its outcome is GLOBALRESPONSE and the rows it leaves. A
// service that answers (INDETAILS) gives its answer as a whole number in text.
struct ExportedProcedure {
    const char* name;
    const char* parameters;  // the parameters' names for a usage line, "" for none
    std::size_t arity;
    std::optional<std::string> (*invoke)(const char* name, const ProcedureArguments& args);

    // Throws std::invalid_argument, naming the procedure, for a wrong number of arguments or one
    // that its parameter's type cannot read; the procedure is not called then. The answer of a
    // service that has one, nullopt for a procedure that returns nothing.
    std::optional<std::string> Call(const ProcedureArguments& args) const {
        return invoke(name, args);
    }
};

namespace detail {

// How a text argument becomes a parameter: whole numbers in decimal, reals, decimals exactly as
// written (at most 12 decimals), texts as given, dates as YYYY-MM-DD.
template <class U>
U FromText(const char* procedure, std::size_t index, const std::string& text) {
    auto bad = [&](const char* what) -> std::invalid_argument {
        return std::invalid_argument(std::string(procedure) + ": argument " +
                                     std::to_string(index + 1) + " \"" + text + "\" is not " +
                                     what);
    };
    if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        return U(text);
    } else if constexpr (std::is_same_v<U, values::Date>) {
        auto d = values::Date::FromIso(text);
        if (!d) throw bad("a date (YYYY-MM-DD)");
        return *d;
    } else if constexpr (std::is_integral_v<U>) {
        U v{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            throw bad("a whole number in range");
        return v;
    } else if constexpr (std::is_same_v<U, values::Decimal>) {
        constexpr std::size_t kMaxDecimals = 12;
        if (text.find_first_not_of("+-.0123456789") != std::string::npos) throw bad("a number");
        const std::size_t point = text.find('.');
        const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
        try {
            return values::Decimal::Parse(text, 16,
                                          static_cast<int>(std::min(decimals, kMaxDecimals)));
        } catch (const std::exception&) {
            throw bad("a number");
        }
    } else if constexpr (std::is_floating_point_v<U>) {
        std::size_t used = 0;
        U v{};
        try {
            v = static_cast<U>(std::stod(text, &used));
        } catch (const std::exception&) {
            throw bad("a number");
        }
        if (used != text.size()) throw bad("a number");
        return v;
    } else {
        static_assert(sizeof(U) == 0, "no text conversion for this parameter type");
    }
}

template <class F>
struct Signature;
template <class R, class... P>
struct Signature<R (*)(P...)> {
    static_assert(std::is_void_v<R> || std::is_integral_v<R>,
                  "an exported service answers with a whole number or nothing");
    static constexpr std::size_t arity = sizeof...(P);
    using Params = std::tuple<P...>;
    using Result = R;
};

// Enter runs before the call: the module attaches the calling thread there.
template <auto Fn, void (*Enter)()>
std::optional<std::string> Invoke(const char* name, const ProcedureArguments& args) {
    using Sig = Signature<decltype(Fn)>;
    if (args.size() != Sig::arity)
        throw std::invalid_argument(std::string(name) + " takes " + std::to_string(Sig::arity) +
                                    " argument(s), " + std::to_string(args.size()) + " given");
    return [&]<std::size_t... I>(std::index_sequence<I...>)->std::optional<std::string> {
        // Converted in full before the call, so a bad argument never half-runs the procedure.
        std::tuple<std::remove_cvref_t<std::tuple_element_t<I, typename Sig::Params>>...> converted{
            FromText<std::remove_cvref_t<std::tuple_element_t<I, typename Sig::Params>>>(
                name, I, args[I])...};
        Enter();
        if constexpr (std::is_void_v<typename Sig::Result>) {
            Fn(std::get<I>(converted)...);
            return std::nullopt;
        } else {
            return std::to_string(Fn(std::get<I>(converted)...));
        }
    }
    (std::make_index_sequence<Sig::arity>{});
}

inline void NoEnter() {}

}  // namespace detail

// One row of a procedure table; `Enter` runs before each call, after the arguments are read.
template <auto Fn, void (*Enter)() = &detail::NoEnter>
constexpr ExportedProcedure Export(const char* name, const char* parameters = "") {
    return ExportedProcedure{name, parameters, detail::Signature<decltype(Fn)>::arity,
                             &detail::Invoke<Fn, Enter>};
}

void EnterLibrary();  // the library's thread attach (Library.h)

// A row of the module: the calling thread attaches to the library before the procedure runs.
// Family files list their rows with it: ModuleExport<&SelectItem2>("SelectItem2").
template <auto Fn>
constexpr ExportedProcedure ModuleExport(const char* name, const char* parameters = "") {
    return Export<Fn, &EnterLibrary>(name, parameters);
}

}  // namespace ZEMBRALOKUT
