// The fixed set of functions an expression may call: texts, numbers, pictures, dates. None has a
// side effect or reads anything beyond its arguments (and today's date).
#pragma once

#include <span>
#include <string_view>

#include "platform/expr/Bindings.h"
#include "platform/expr/Value.h"

namespace expr {

struct Function {
    const char* name;
    int minArgs;
    int maxArgs;
    Value (*body)(std::span<const Value> args, const Bindings& bindings);
    bool lazy = false;  // the evaluator picks the arguments to evaluate (CHOOSE)
};

// By upper-case name; null for a name that is not a function.
const Function* FindFunction(std::string_view upperName);

}  // namespace expr
