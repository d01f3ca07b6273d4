/*
 * Checks a callable wrapper that keeps small callables in its own storage and accepts larger ones
 * as well. What fits inline is checked at compile time with static_assert, while the other tests
 * call, move, reset and destroy wrappers at run time, using a captured counter or a weak_ptr to
 * see what became of the captures.
 */
#include "engine/tween/SmallFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Tweens.h"

using engine::SmallFunction;
using engine::TweenCallback;

TEST(SmallFunction, TypicalCapturesStayInline) {
    int* counter = nullptr;
    float amount = 1.0f;
    void* other = nullptr;
    auto onePointer = [counter] { (void)counter; };
    auto twoPointersAndAFloat = [counter, other, amount] {
        (void)counter, (void)other, (void)amount;
    };
    auto aStdFunction = std::function<void()>([] {});
    static_assert(TweenCallback::fitsInline<decltype(onePointer)>());
    static_assert(TweenCallback::fitsInline<decltype(twoPointersAndAFloat)>());
    static_assert(TweenCallback::fitsInline<decltype(aStdFunction)>());
    static_assert(TweenCallback::fitsInline<void (*)()>());
    // Eight doubles take 64 bytes with the usual 8-byte double, more than the inline storage
    // accepts.
    auto tooBig = [a = std::array<double, 8>{}] { (void)a; };
    static_assert(!TweenCallback::fitsInline<decltype(tooBig)>());
}

TEST(SmallFunction, CallsMovesAndResets) {
    int calls = 0;
    SmallFunction<int(int)> f = [&calls](int v) {
        ++calls;
        return v * 2;
    };
    ASSERT_TRUE(f);
    EXPECT_EQ(f(21), 42);
    SmallFunction<int(int)> g = std::move(f);
    EXPECT_FALSE(f);
    EXPECT_EQ(g(1), 2);
    EXPECT_EQ(calls, 2);
    g.reset();
    EXPECT_FALSE(g);
}

TEST(SmallFunction, LargeAndNonTrivialCallablesWorkAndAreDestroyed) {
    auto alive = std::make_shared<int>(7);
    std::weak_ptr<int> watch = alive;
    {
        std::array<double, 8> big{};
        big[3] = 2.5;
        SmallFunction<double()> heap = [big, alive] { return big[3] + *alive; };
        SmallFunction<double()> inlineShared = [alive] { return static_cast<double>(*alive); };
        // Drops the local owner, so that from here only the captured copies keep the int alive and
        // watch can tell when the last of them is gone.
        alive.reset();
        EXPECT_EQ(heap(), 9.5);
        SmallFunction<double()> moved = std::move(heap);
        EXPECT_EQ(moved(), 9.5);
        // Assigning over a filled wrapper replaces its callable: the result changes from 2.5 + 7 =
        // 9.5 to plain 7.
        moved = std::move(inlineShared);
        EXPECT_EQ(moved(), 7.0);
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(SmallFunction, NullCallablesGiveAnEmptyFunction) {
    void (*none)() = nullptr;
    SmallFunction<void()> a = none;
    SmallFunction<void()> b = std::function<void()>{};
    SmallFunction<void()> c = nullptr;
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
}
