// The runtime's expression language: parsing a text once and evaluating it over bound names.
// Operators by rising precedence: OR; AND; NOT; = <> < > <= >=; & (concatenation); + -; * /;
// unary - +. Literals: numbers, 'text' or "text" (a quote doubled inside), pictures (@n-25.4).
// Functions: CLIP TRIM LEFT RIGHT SUB UPPER LOWER LEN INSTRING FORMAT DEFORMAT INT ROUND ABS
// CHOOSE TODAY DATE YEAR MONTH DAY. An expression reads bound names and nothing else.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/expr/Bindings.h"
#include "platform/expr/Value.h"

namespace expr {

// A syntax error, an unknown name or function, or a failure while evaluating (division by zero,
// a number too large). Position is the 1-based character of the expression where it lies.
class Error : public std::runtime_error {
  public:
    Error(const std::string& message, std::size_t position);
    std::size_t Position() const { return position_; }

  private:
    std::size_t position_;
};

struct Node;

class Expression {
  public:
    // Throws Error for a syntax error or an unknown function. Names are checked at evaluation,
    // against the bindings of that evaluation.
    static Expression Parse(std::string_view text);

    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    ~Expression();

    // Every name of the expression must be bound, including names in a branch that is not taken;
    // an unbound one throws Error before anything is read.
    Value Evaluate(const Bindings& bindings) const;

    const std::string& Text() const { return text_; }
    // The names the expression reads, in upper case, each once.
    std::vector<std::string> Names() const;

  private:
    Expression(std::string text, std::unique_ptr<Node> root);
    std::string text_;
    std::unique_ptr<Node> root_;
};

// Parse and evaluate in one go.
Value Evaluate(std::string_view text, const Bindings& bindings);
// Over the calling thread's names.
Value Evaluate(std::string_view text);

}  // namespace expr
