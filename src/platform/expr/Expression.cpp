// Parser and evaluator of the runtime's expression language: a text becomes a small tree once,
// and each evaluation walks it over the caller's bindings. The fixed function set lives in
// Functions.cpp; value conversions in Value.cpp.
#include "platform/expr/Expression.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>
#include <utility>

#include "platform/expr/Functions.h"

namespace expr {

// Turns an expression text into tokens, the tokens into a tree, and the tree into a value. Parse
// runs Tokenize and then Parser, whose methods call one another from the loosest operator down to
// the tightest. Evaluate first lets CheckNames confirm that the names are bound, then Eval walks
// the tree; the order matters because reading a name dereferences its lookup without testing it.
// Syntax errors carry the position of a token, evaluation errors that of the node that failed.
Error::Error(const std::string& message, std::size_t position)
    : std::runtime_error(message + " at position " + std::to_string(position)),
      position_(position) {}

namespace {

// Deeper trees are refused when parsed, so evaluation can never exhaust the stack.
constexpr int kMaxDepth = 200;

std::string Upper(std::string_view s) {
    std::string u(s);
    // The cast to unsigned char matters for bytes above 127: toupper is undefined for the negative
    // values a signed char would give.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// A colon may stand inside a name but not start it, so INI26:Description is one name.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class Tok { End, Number, Text, Picture, Name, LParen, RParen, Comma, Op };

struct Token {
    Tok kind = Tok::End;
    std::string text;     // the number's digits, the text's value, the name, the operator
    std::size_t pos = 0;  // 1-based
};

// The tokens copy their characters out of s, so they do not depend on it afterwards.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        Token t;
        t.pos = i + 1;
        if (i >= s.size()) {
            // The End token closes the list even for blank text. The parser relies on it to stop,
            // and Parse knows a blank text by a list of one token.
            out.push_back(t);
            return out;
        }
        const char c = s[i];
        // A point starts a number only when a digit follows, so .5 is a number while a lone point
        // ends in the unexpected character error. Digits after the point are optional: 5. is
        // accepted too.
        if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
            const std::size_t b = i;
            while (i < s.size() && IsDigit(s[i])) ++i;
            if (i < s.size() && s[i] == '.') {
                ++i;
                while (i < s.size() && IsDigit(s[i])) ++i;
            }
            // Refuses 12abc and 1.2.3 as a whole, reported at their first character, instead of
            // splitting them into two tokens.
            if (i < s.size() && (IsNameChar(s[i]) || s[i] == '.'))
                throw Error("Malformed number", b + 1);
            t.kind = Tok::Number;
            t.text = std::string(s.substr(b, i - b));
        } else if (c == '\'' || c == '"') {
            // A quote of the same kind doubled stands for itself.
            std::size_t j = i + 1;
            std::string value;
            while (true) {
                // Reported at the opening quote, since the end of the text would not show which
                // quote was left open.
                if (j >= s.size()) throw Error("Text not closed", t.pos);
                if (s[j] == c) {
                    // Looks one character ahead: in 'it''s' the pair adds a single quote to the
                    // value and the scan goes on, while a quote standing alone ends the text.
                    if (j + 1 < s.size() && s[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += s[j++];
            }
            i = j;
            t.kind = Tok::Text;
            t.text = std::move(value);
        } else if (c == '@') {
            // The picture keeps its '@' and runs to the next blank, comma or parenthesis, so the
            // sign and point in @n-25.4 are not read as operators. An operator after a picture
            // therefore needs a blank before it.
            const std::size_t b = i++;
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != ',' &&
                   s[i] != ')' && s[i] != '(')
                ++i;
            if (i == b + 1) throw Error("Picture expected after '@'", t.pos);
            t.kind = Tok::Picture;
            t.text = std::string(s.substr(b, i - b));
        } else if (IsNameStart(c)) {
            const std::size_t b = i;
            while (i < s.size() && IsNameChar(s[i])) ++i;
            t.kind = Tok::Name;
            t.text = std::string(s.substr(b, i - b));
        } else if (c == '(' || c == ')' || c == ',') {
            t.kind = c == '(' ? Tok::LParen : (c == ')' ? Tok::RParen : Tok::Comma);
            t.text = std::string(1, c);
            ++i;
        } else if (c == '<' || c == '>') {
            t.kind = Tok::Op;
            t.text = std::string(1, c);
            ++i;
            if (i < s.size() && (s[i] == '=' || (c == '<' && s[i] == '>'))) t.text += s[i++];
        } else if (c == '=' || c == '&' || c == '+' || c == '-' || c == '*' || c == '/') {
            t.kind = Tok::Op;
            t.text = std::string(1, c);
            ++i;
        } else {
            throw Error(std::string("Unexpected character '") + c + "'", t.pos);
        }
        out.push_back(std::move(t));
    }
}

}  // namespace

// A tree node owns its operands in source order: one for Negate and Not, two for the binary
// operators, the arguments for Call. The evaluator indexes args by these counts without checking
// them.
struct Node {
    enum class Type { Literal, Name, Negate, Not, And, Or, Compare, Concat, Arith, Call };
    Type type = Type::Literal;
    std::size_t pos = 0;
    // 1 for a leaf, otherwise one more than the deepest child; Adopt keeps it up to date.
    int depth = 1;
    Value literal;
    std::string name;  // upper-case name, function name, or operator
    // Set for Call only; points into the constant function table, so the node does not own it.
    const Function* function = nullptr;
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

std::unique_ptr<Node> MakeNode(Node::Type type, std::size_t pos, std::string name = {}) {
    auto n = std::make_unique<Node>();
    n->type = type;
    n->pos = pos;
    n->name = std::move(name);
    return n;
}

// Must be used for every child, since it enforces the depth limit that the recursive walks over
// the tree rely on. Operator chains deepen the tree without nesting the parser: 1+1+1 has depth 3,
// so a plain chain of 199 operators fits and the 200th is refused here.
void Adopt(Node& parent, std::unique_ptr<Node> child) {
    parent.depth = std::max(parent.depth, child->depth + 1);
    if (parent.depth > kMaxDepth) throw Error("Expression nested too deeply", parent.pos);
    parent.args.push_back(std::move(child));
}

// Recursive descent: a binary level reads its operands from the next tighter level and folds its
// own operators to the left, so 10-4-3 becomes (10-4)-3.
class Parser {
  public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    std::unique_ptr<Node> ParseAll() {
        auto root = Or();
        // A complete expression followed by anything else, as in 1 2, is an error rather than
        // being cut short.
        if (Peek().kind != Tok::End) throw Error("Unexpected '" + Peek().text + "'", Peek().pos);
        return root;
    }

  private:
    // Bounds the parser's own recursion (parentheses, NOT, signs) before any node is built.
    struct Nest {
        // Counts the levels open at the moment, not their total: the destructor gives the level
        // back, so (1)+(2) reaches 1 while ((1)) reaches 2.
        Nest(Parser& p, std::size_t pos) : p_(p) {
            if (++p_.nesting_ > kMaxDepth) throw Error("Expression nested too deeply", pos);
        }
        ~Nest() { --p_.nesting_; }
        Parser& p_;
    };

    const Token& Peek() const { return t_[i_]; }
    // Stays on the End token instead of stepping past it, so Peek always has a valid index.
    const Token& Next() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }
    // Keywords arrive as ordinary Name tokens and are matched in any case; word itself must be
    // given in upper case.
    bool IsKeyword(const char* word) const {
        return Peek().kind == Tok::Name && Upper(Peek().text) == word;
    }
    bool IsOp(std::string_view op) const { return Peek().kind == Tok::Op && Peek().text == op; }

    // The operator's text becomes the node's name, from which evaluation later picks the operation
    // of Compare and Arith nodes.
    std::unique_ptr<Node> Binary(Node::Type type, const Token& op, std::unique_ptr<Node> left,
                                 std::unique_ptr<Node> right) {
        auto n = MakeNode(type, op.pos, op.text);
        Adopt(*n, std::move(left));
        Adopt(*n, std::move(right));
        return n;
    }

    std::unique_ptr<Node> Or() {
        auto left = And();
        while (IsKeyword("OR")) {
            const Token op = Next();
            left = Binary(Node::Type::Or, op, std::move(left), And());
        }
        return left;
    }
    std::unique_ptr<Node> And() {
        auto left = Not();
        while (IsKeyword("AND")) {
            const Token op = Next();
            left = Binary(Node::Type::And, op, std::move(left), Not());
        }
        return left;
    }
    // NOT binds looser than a comparison, so NOT a = b negates the whole comparison. It is not
    // accepted as the right side of one: a = NOT b needs parentheses.
    std::unique_ptr<Node> Not() {
        if (!IsKeyword("NOT")) return Comparison();
        const Token op = Next();
        Nest guard(*this, op.pos);
        auto n = MakeNode(Node::Type::Not, op.pos);
        Adopt(*n, Not());
        return n;
    }
    // Comparisons chain to the left as well: 1 < 2 < 3 compares the result of 1 < 2 with 3.
    std::unique_ptr<Node> Comparison() {
        auto left = Concat();
        while (Peek().kind == Tok::Op &&
               (IsOp("=") || IsOp("<>") || IsOp("<") || IsOp(">") || IsOp("<=") || IsOp(">="))) {
            const Token op = Next();
            left = Binary(Node::Type::Compare, op, std::move(left), Concat());
        }
        return left;
    }
    std::unique_ptr<Node> Concat() {
        auto left = Additive();
        while (IsOp("&")) {
            const Token op = Next();
            left = Binary(Node::Type::Concat, op, std::move(left), Additive());
        }
        return left;
    }
    std::unique_ptr<Node> Additive() {
        auto left = Multiplicative();
        while (IsOp("+") || IsOp("-")) {
            const Token op = Next();
            left = Binary(Node::Type::Arith, op, std::move(left), Multiplicative());
        }
        return left;
    }
    std::unique_ptr<Node> Multiplicative() {
        auto left = Unary();
        while (IsOp("*") || IsOp("/")) {
            const Token op = Next();
            left = Binary(Node::Type::Arith, op, std::move(left), Unary());
        }
        return left;
    }
    // Signs bind tighter than * and /, so -2*3 is (-2)*3, and they may be repeated.
    std::unique_ptr<Node> Unary() {
        if (IsOp("-") || IsOp("+")) {
            const Token op = Next();
            Nest guard(*this, op.pos);
            auto operand = Unary();
            if (op.text == "+") {
                // Unary plus makes a number of its operand, as 0 + x would.
                auto zero = MakeNode(Node::Type::Literal, op.pos);
                zero->literal = Value(0);
                return Binary(Node::Type::Arith, op, std::move(zero), std::move(operand));
            }
            auto n = MakeNode(Node::Type::Negate, op.pos);
            Adopt(*n, std::move(operand));
            return n;
        }
        return Primary();
    }
    std::unique_ptr<Node> Primary() {
        const Token& t = Peek();
        switch (t.kind) {
            case Tok::Number: {
                auto n = MakeNode(Node::Type::Literal, t.pos);
                try {
                    // A failed conversion carries no place in the expression, so it is replaced by
                    // an Error at the number.
                    n->literal = Value(LeadingNumber(t.text));
                } catch (const std::exception&) {
                    throw Error("Number too large", t.pos);
                }
                Next();
                return n;
            }
            // A picture becomes a plain text value, so @n5 and '@n5' mean the same to a function.
            case Tok::Text:
            case Tok::Picture: {
                auto n = MakeNode(Node::Type::Literal, t.pos);
                n->literal = Value(t.text);
                Next();
                return n;
            }
            case Tok::LParen: {
                const std::size_t pos = t.pos;
                Next();
                // Parentheses add no node, so the tree's depth does not show them; this guard is
                // what bounds a text like ((((1)))).
                Nest guard(*this, pos);
                auto inner = Or();
                Expect(Tok::RParen, "')'");
                return inner;
            }
            case Tok::Name:
                return NameOrCall();
            case Tok::End:
                throw Error("Value expected at the end", t.pos);
            default:
                throw Error("Value expected before '" + t.text + "'", t.pos);
        }
    }
    // What follows decides the meaning: with '(' the name is a function, otherwise a bound name.
    // LEFT can thus be both, and a blank before the parenthesis makes no difference.
    std::unique_ptr<Node> NameOrCall() {
        const Token name = Next();
        const std::string upper = Upper(name.text);
        if (upper == "AND" || upper == "OR" || upper == "NOT")
            throw Error("Value expected before '" + name.text + "'", name.pos);
        if (Peek().kind != Tok::LParen) return MakeNode(Node::Type::Name, name.pos, upper);

        const Function* f = FindFunction(upper);
        if (f == nullptr) throw Error("Unknown function '" + name.text + "'", name.pos);
        auto call = MakeNode(Node::Type::Call, name.pos, upper);
        call->function = f;
        Next();  // (
        {
            Nest guard(*this, name.pos);
            // An empty list is allowed, as in TODAY(). After a comma an argument must follow, so
            // DATE(1,) fails at the closing parenthesis.
            if (Peek().kind != Tok::RParen) {
                Adopt(*call, Or());
                while (Peek().kind == Tok::Comma) {
                    Next();
                    Adopt(*call, Or());
                }
            }
        }
        Expect(Tok::RParen, "')' or ','");
        const int n = static_cast<int>(call->args.size());
        // Checked while parsing so that function bodies and the lazy branch of the evaluator can
        // index their arguments without testing the count.
        if (n < f->minArgs || n > f->maxArgs) {
            const std::string count =
                f->minArgs == f->maxArgs
                    ? std::to_string(f->minArgs)
                    : std::to_string(f->minArgs) + " to " + std::to_string(f->maxArgs);
            throw Error(std::string(f->name) + " takes " + count +
                            (f->maxArgs == 1 ? " argument" : " arguments"),
                        name.pos);
        }
        return call;
    }
    void Expect(Tok kind, const char* what) {
        if (Peek().kind != kind) {
            throw Error(std::string(what) + " expected" +
                            (Peek().kind == Tok::End ? std::string(" at the end")
                                                     : " before '" + Peek().text + "'"),
                        Peek().pos);
        }
        Next();
    }

    std::vector<Token> t_;
    std::size_t i_ = 0;
    int nesting_ = 0;
};

// Texts compare without their trailing blanks, as fixed-width fields do; a number against a text
// that holds a number compares the numbers.
int Compare(const Value& a, const Value& b) {
    // Two texts are never compared as numbers: '10' against '9' goes by characters and is lower,
    // while the number 10 against '9' is higher.
    const bool numeric = (!a.IsText() && !b.IsText()) || (!a.IsText() && b.TextIsNumber()) ||
                         (!b.IsText() && a.TextIsNumber());
    if (numeric) {
        const auto c = a.AsNumber() <=> b.AsNumber();
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    auto clip = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    // Only trailing blanks are ignored; leading blanks and upper or lower case still make texts
    // differ.
    const int c = clip(a.AsText()).compare(clip(b.AsText()));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Visits the tree in source order, so of several unbound names the leftmost is reported.
void CheckNames(const Node& n, const Bindings& b) {
    if (n.type == Node::Type::Name && !b.IsBound(n.name))
        throw Error("Unknown name '" + n.name + "'", n.pos);
    for (const auto& a : n.args) CheckNames(*a, b);
}

// The set drops repeats and leaves the names sorted, not in the order of the text.
void CollectNames(const Node& n, std::set<std::string>& out) {
    if (n.type == Node::Type::Name) out.insert(n.name);
    for (const auto& a : n.args) CollectNames(*a, out);
}

// Declared ahead because Eval and EvalChecked call each other.
Value Eval(const Node& n, const Bindings& b);

// Children are evaluated through Eval, not directly, so that a failure gets the position of the
// innermost node it arose in.
Value EvalChecked(const Node& n, const Bindings& b) {
    switch (n.type) {
        case Node::Type::Literal:
            return n.literal;
        case Node::Type::Name:
            // Find cannot return null here after CheckNames, provided no getter unbinds a name
            // meanwhile. The getter runs at each occurrence, so a name used twice is read twice.
            return (*b.Find(n.name))();
        case Node::Type::Negate:
            return Value(-Eval(*n.args[0], b).AsNumber());
        case Node::Type::Not:
            return Value(!Eval(*n.args[0], b).AsBool());
        case Node::Type::And:
            // The right side is not evaluated when the left is false, so x <> 0 AND 10 / x > 1
            // does not divide when x is 0.
            return Value(Eval(*n.args[0], b).AsBool() && Eval(*n.args[1], b).AsBool());
        case Node::Type::Or:
            return Value(Eval(*n.args[0], b).AsBool() || Eval(*n.args[1], b).AsBool());
        case Node::Type::Compare: {
            // The two sides are evaluated in no fixed order, so when both fail either error may be
            // the one reported.
            const int c = Compare(Eval(*n.args[0], b), Eval(*n.args[1], b));
            const std::string& op = n.name;
            if (op == "=") return Value(c == 0);
            if (op == "<>") return Value(c != 0);
            if (op == "<") return Value(c < 0);
            if (op == ">") return Value(c > 0);
            if (op == "<=") return Value(c <= 0);
            return Value(c >= 0);
        }
        case Node::Type::Concat:
            return Value(Eval(*n.args[0], b).AsText() + Eval(*n.args[1], b).AsText());
        case Node::Type::Arith: {
            // Separate statements fix the order, left operand before right.
            const values::Decimal l = Eval(*n.args[0], b).AsNumber();
            const values::Decimal r = Eval(*n.args[1], b).AsNumber();
            switch (n.name[0]) {
                case '+':
                    return Value(l + r);
                case '-':
                    return Value(l - r);
                case '*':
                    return Value(l * r);
                default:
                    // Tested before dividing so that the error names the cause and points at the
                    // operator.
                    if (r.IsZero()) throw Error("Division by zero", n.pos);
                    return Value(l / r);
            }
        }
        case Node::Type::Call: {
            if (n.function->lazy) {
                // CHOOSE evaluates the branch it takes and no other.
                return Eval(*n.args[Eval(*n.args[0], b).AsBool() ? 1 : 2], b);
            }
            std::vector<Value> args;
            args.reserve(n.args.size());
            // Arguments are evaluated from left to right, all before the body runs.
            for (const auto& a : n.args) args.push_back(Eval(*a, b));
            return n.function->body(args, b);
        }
    }
    return {};
}

// Error must be caught first, because it is a std::exception too and would otherwise be wrapped
// again at each level up. In 2 + ROUND(5, 0) the refused step is reported at position 5, where
// ROUND starts, and passes the + unchanged.
Value Eval(const Node& n, const Bindings& b) {
    try {
        return EvalChecked(n, b);
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        // A failure inside a value (overflow, a bad picture, a getter's own error) is reported
        // where in the expression it arose.
        const std::string what = n.type == Node::Type::Name ? n.name + ": " + e.what() : e.what();
        throw Error(what, n.pos);
    }
}

}  // namespace

Expression::Expression(std::string text, std::unique_ptr<Node> root)
    : text_(std::move(text)), root_(std::move(root)) {}
// The move operations and the destructor are defined here because unique_ptr needs the complete
// Node to delete it, and the header only declares that type.
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

// The Expression keeps its own copy of the text, so the caller's may go away after the call.
Expression Expression::Parse(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    // A blank expression (an unset configuration key) is the empty text.
    if (tokens.size() == 1) return Expression(std::string(text), nullptr);
    return Expression(std::string(text), Parser(std::move(tokens)).ParseAll());
}

Value Expression::Evaluate(const Bindings& bindings) const {
    if (!root_) return Value(std::string());
    CheckNames(*root_, bindings);
    return Eval(*root_, bindings);
}

std::vector<std::string> Expression::Names() const {
    std::set<std::string> names;
    if (root_) CollectNames(*root_, names);
    return {names.begin(), names.end()};
}

// Parses on each call; for a text evaluated repeatedly, keep the Expression from Parse instead.
Value Evaluate(std::string_view text, const Bindings& bindings) {
    return Expression::Parse(text).Evaluate(bindings);
}

Value Evaluate(std::string_view text) { return Evaluate(text, ThreadBindings()); }

}  // namespace expr
