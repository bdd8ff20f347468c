// The inline callable: calls what it holds, and destroys what it captured exactly when it lets
// go of it (reset, overwritten, moved from, destroyed), never twice.
#include "engine/InlineFunction.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>

TEST(InlineFunctionTest, CallsLambdasFunctionPointersAndStdFunctions) {
    int sum = 0;
    // The capture is a reference, so the wrapped call writes to the local sum, and add(2) is
    // visible in it afterwards.
    InlineFunction<void(int)> add = [&sum](int v) { sum += v; };
    add(2);
    // The unary plus turns the captureless lambda into a plain int(*)(int), so this line covers
    // function pointers and not closures.
    InlineFunction<int(int)> twice = +[](int v) { return 2 * v; };
    std::function<int(int)> plusOne = [](int v) { return v + 1; };
    InlineFunction<int(int)> wrapped = plusOne;
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(twice(5), 10);
    EXPECT_EQ(wrapped(5), 6);
}

TEST(InlineFunctionTest, EmptyFromNothingNullOrAnEmptyStdFunction) {
    InlineFunction<void()> none;
    InlineFunction<void()> null = nullptr;
    // An empty std::function is itself an object that could be stored, and calling it would throw.
    // The holder has to look at its emptiness when converting, or it would report itself as
    // callable.
    InlineFunction<void()> emptyStd = std::function<void()>{};
    // A typed null pointer is not nullptr_t, so it is a separate case from the nullptr above.
    void (*noPointer)() = nullptr;
    InlineFunction<void()> emptyPointer = noPointer;
    EXPECT_FALSE(none);
    EXPECT_FALSE(null);
    EXPECT_FALSE(emptyStd);
    EXPECT_FALSE(emptyPointer);
}

TEST(InlineFunctionTest, CapturedStateLivesExactlyAsLongAsTheHolder) {
    auto token = std::make_shared<int>(7);
    // use_count includes token itself, hence the minus one. Capturing by reference keeps this
    // helper from adding a count of its own.
    auto holds = [&token] { return token.use_count() - 1; };   // copies besides our own

    InlineFunction<int()> a = [token] { return *token; };
    EXPECT_EQ(holds(), 1);
    InlineFunction<int()> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(b(), 7);
    EXPECT_EQ(holds(), 1) << "a move hands the capture over, it does not copy it";

    b = [] { return 0; };
    EXPECT_EQ(holds(), 0) << "overwriting destroys the old capture";

    b = [token] { return *token + 1; };
    InlineFunction<int()> c = [token] { return *token + 2; };
    EXPECT_EQ(holds(), 2);
    // Two captures are alive before this line. The move assignment destroys the one that adds 2
    // and takes over the one that adds 1, so the count falls to 1 and the call gives 7 + 1 = 8.
    c = std::move(b);
    EXPECT_EQ(c(), 8);
    EXPECT_EQ(holds(), 1);
    c.Reset();
    EXPECT_FALSE(c);
    EXPECT_EQ(holds(), 0);

    {
        InlineFunction<int()> scoped = [token] { return *token; };
        EXPECT_EQ(holds(), 1);
    }
    EXPECT_EQ(holds(), 0);
}

TEST(InlineFunctionTest, AMutableLambdaKeepsItsStateBetweenCalls) {
    InlineFunction<int()> counter = [n = 0]() mutable { return ++n; };
    counter();
    counter();
    EXPECT_EQ(counter(), 3);
    // The counter n is part of the stored closure. After three calls it stands at 3, and the move
    // carries it along, so the next call returns 4 and not 1.
    InlineFunction<int()> moved = std::move(counter);
    EXPECT_EQ(moved(), 4);
}
