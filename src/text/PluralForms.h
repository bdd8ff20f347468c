// The plural rule of a message catalogue: the C expression of n from its "Plural-Forms" header
// ("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);"), parsed once and evaluated per count.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class PluralForms {
public:
    // English's rule: one form for 1, the other for everything else.
    PluralForms();
    // The rule of a header line's value; nullopt when it is not a rule this parser reads.
    static std::optional<PluralForms> Parse(std::string_view header);

    int Count() const { return nplurals; }
    // The form for n, always in [0, Count()).
    int FormFor(uint64_t n) const;

private:
    struct Node {
        enum class Op { N, Const, Not, Mul, Div, Mod, Add, Sub, Lt, Gt, Le, Ge, Eq, Ne, And, Or, Cond } op;
        int a = -1, b = -1, c = -1;
        uint64_t value = 0;
    };
    friend class PluralParser;
    uint64_t Eval(int node, uint64_t n) const;

    int nplurals = 2;
    std::vector<Node> nodes;
    int root = -1;
};
