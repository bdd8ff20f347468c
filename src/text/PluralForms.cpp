/*
 * Parses the plural rule of a catalogue header into a small expression tree and evaluates it to
 * choose a form for a number. The tree is a flat vector of nodes that name their operands by
 * index, and the parser adds operands before the node that uses them, so the root comes last.
 * Parse finds the count and the rule and runs the parser over the rule's line; FormFor then
 * evaluates from the root and keeps the result within the count.
 */
#include "text/PluralForms.h"

#include <cctype>
#include <charconv>

// Recursive descent over the C operators a plural rule may use, by their C precedence.
class PluralParser {
public:
    // Both the text and the target are only referred to, so they must outlive the parser.
    PluralParser(std::string_view text, PluralForms& into) : s(text), f(into) {}

    bool ParseAll() {
        f.root = Ternary();
        Skip();
        if (pos < s.size() && s[pos] == ';') ++pos;
        Skip();
        // Leftover text fails the parse, so "n != 1 x" is refused rather than read as "n != 1".
        return ok && f.root >= 0 && pos == s.size();
    }

private:
    using Op = PluralForms::Node::Op;

    void Skip() {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    }
    // Skips spaces even when the token does not match; otherwise pos moves only on a match.
    bool Eat(std::string_view token) {
        Skip();
        if (s.substr(pos, token.size()) != token) return false;
        // "<" must not take the first half of "<=", nor "!" of "!=", nor "=" stand alone.
        if (token.size() == 1 && pos + 1 < s.size() && s[pos + 1] == '=' && (token == "<" || token == ">" || token == "!"))
            return false;
        pos += token.size();
        return true;
    }
    // Returns the new node's index, or -1 once parsing has failed. ok never turns true again, so a
    // -1 operand cannot end up in an accepted rule.
    int Add(Op op, int a = -1, int b = -1, int c = -1, uint64_t value = 0) {
        if (!ok) return -1;
        if (f.nodes.size() > 512) { ok = false; return -1; }   // no rule is this long
        f.nodes.push_back({op, a, b, c, value});
        return static_cast<int>(f.nodes.size()) - 1;
    }
    int Ternary() {
        // Parentheses and both branches of a conditional come back through here, so this bounds
        // the recursion on nested input.
        if (++depth > 64) { ok = false; return -1; }
        int cond = Or();
        if (Eat("?")) {
            const int yes = Ternary();
            if (!Eat(":")) ok = false;
            // Recursing here groups to the right: in "n==1 ? 0 : n==2 ? 1 : 2" the second
            // conditional is the first one's else branch.
            const int no = Ternary();
            cond = Add(Op::Cond, cond, yes, no);
        }
        --depth;
        return cond;
    }
    int Or() {
        int left = And();
        while (Eat("||")) left = Add(Op::Or, left, And());
        return left;
    }
    int And() {
        int left = Equality();
        while (Eat("&&")) left = Add(Op::And, left, Equality());
        return left;
    }
    int Equality() {
        int left = Relation();
        while (true) {
            if (Eat("==")) left = Add(Op::Eq, left, Relation());
            else if (Eat("!=")) left = Add(Op::Ne, left, Relation());
            else return left;
        }
    }
    int Relation() {
        int left = Sum();
        while (true) {
            if (Eat("<=")) left = Add(Op::Le, left, Sum());
            else if (Eat(">=")) left = Add(Op::Ge, left, Sum());
            else if (Eat("<")) left = Add(Op::Lt, left, Sum());
            else if (Eat(">")) left = Add(Op::Gt, left, Sum());
            else return left;
        }
    }
    // Looping with the result as the next left operand groups to the left, as the other binary
    // levels do: 10 - 3 - 2 is (10 - 3) - 2 = 5.
    int Sum() {
        int left = Product();
        while (true) {
            if (Eat("+")) left = Add(Op::Add, left, Product());
            else if (Eat("-")) left = Add(Op::Sub, left, Product());
            else return left;
        }
    }
    int Product() {
        int left = Unary();
        while (true) {
            if (Eat("*")) left = Add(Op::Mul, left, Unary());
            else if (Eat("/")) left = Add(Op::Div, left, Unary());
            else if (Eat("%")) left = Add(Op::Mod, left, Unary());
            else return left;
        }
    }
    int Unary() {
        if (Eat("!")) {
            // A run of "!" recurses without passing through Ternary, so it counts against the same
            // depth.
            if (++depth > 64) { ok = false; return -1; }
            const int operand = Unary();
            --depth;
            return Add(Op::Not, operand);
        }
        return Primary();
    }
    int Primary() {
        Skip();
        if (pos >= s.size()) { ok = false; return -1; }
        if (s[pos] == 'n') {
            ++pos;
            return Add(Op::N);
        }
        if (std::isdigit(static_cast<unsigned char>(s[pos]))) {
            uint64_t value = 0;
            const auto [end, error] = std::from_chars(s.data() + pos, s.data() + s.size(), value);
            // A number too large for 64 bits fails the parse.
            if (error != std::errc{}) { ok = false; return -1; }
            pos = static_cast<std::size_t>(end - s.data());
            return Add(Op::Const, -1, -1, -1, value);
        }
        if (Eat("(")) {
            // Parentheses add no node; the inner expression's index stands for them.
            const int inner = Ternary();
            if (!Eat(")")) ok = false;
            return inner;
        }
        ok = false;
        return -1;
    }

    std::string_view s;
    PluralForms& f;
    std::size_t pos = 0;
    int depth = 0;
    bool ok = true;
};

PluralForms::PluralForms() {
    // plural = n != 1
    nodes = {{Node::Op::N}, {Node::Op::Const, -1, -1, -1, 1}, {Node::Op::Ne, 0, 1}};
    root = 2;
}

std::optional<PluralForms> PluralForms::Parse(std::string_view header) {
    const auto count = header.find("nplurals=");
    // The search starts past "nplurals=", so the rule must follow the count.
    const auto rule = header.find("plural=", count == std::string_view::npos ? 0 : count + 9);
    if (count == std::string_view::npos || rule == std::string_view::npos) return std::nullopt;
    PluralForms f;
    const std::string_view digits = header.substr(count + 9);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), f.nplurals);
    if (error != std::errc{} || f.nplurals < 1 || f.nplurals > 6) return std::nullopt;
    std::string_view expr = header.substr(rule + 7);
    // The header may go on with other fields; the rule ends with its line.
    if (const auto eol = expr.find('\n'); eol != std::string_view::npos) expr = expr.substr(0, eol);
    // Drops the default rule's nodes, which would otherwise take up room under the node limit.
    f.nodes.clear();
    PluralParser parser(expr, f);
    if (!parser.ParseAll()) return std::nullopt;
    return f;
}

int PluralForms::FormFor(uint64_t n) const {
    const uint64_t form = Eval(root, n);
    // Compared as 64-bit before narrowing, so a huge result also falls back to form 0: "n - 1" for
    // n = 0 wraps to the largest value.
    return form < static_cast<uint64_t>(nplurals) ? static_cast<int>(form) : 0;
}

uint64_t PluralForms::Eval(int i, uint64_t n) const {
    const Node& node = nodes[static_cast<std::size_t>(i)];
    // Operands are evaluated only when called, so &&, || and ?: skip the side they do not need, as
    // in C. Operands have lower indices than their node, so the recursion ends.
    auto a = [&] { return Eval(node.a, n); };
    auto b = [&] { return Eval(node.b, n); };
    switch (node.op) {
    case Node::Op::N: return n;
    case Node::Op::Const: return node.value;
    case Node::Op::Not: return !a();
    case Node::Op::Mul: return a() * b();
    // Dividing by zero gives 0 here, as does the remainder below, where C++ would leave it
    // undefined.
    case Node::Op::Div: { const uint64_t d = b(); return d ? a() / d : 0; }
    case Node::Op::Mod: { const uint64_t d = b(); return d ? a() % d : 0; }
    case Node::Op::Add: return a() + b();
    case Node::Op::Sub: return a() - b();
    case Node::Op::Lt: return a() < b();
    case Node::Op::Gt: return a() > b();
    case Node::Op::Le: return a() <= b();
    case Node::Op::Ge: return a() >= b();
    case Node::Op::Eq: return a() == b();
    case Node::Op::Ne: return a() != b();
    case Node::Op::And: return a() && b();
    case Node::Op::Or: return a() || b();
    case Node::Op::Cond: return a() ? b() : Eval(node.c, n);
    }
    return 0;
}
