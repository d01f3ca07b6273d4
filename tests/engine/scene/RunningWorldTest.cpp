// The running world: static events reach only the raising world's handlers, and
// static fields hold one value per world.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldStatic.h"
#include "engine/tween/Tweens.h"

namespace {

engine::Event<> g_ping;                                      // a static event of the game
engine::WorldStatic<int> g_score = 7;                        // a static value of the game
engine::WorldStatic<engine::Ref<engine::Component>> g_solo;  // a scene singleton

// Counts the pings it hears while it lives; registers itself as the world's solo.
class Ear final : public engine::Component {
    ENGINE_COMPONENT(Ear)

  public:
    int heard = 0;
    void hear() { ++heard; }

  protected:
    void onCreate() override {
        g_ping.add(this, &Ear::hear);
        g_solo = this;
    }
    void onDestroy() override { g_ping.remove(this, &Ear::hear); }
};

// Pings from inside a world's frame, once.
void pingDuring(engine::World& world) {
    world.tweens().delayedCall(0.0f, [] {
        g_ping.raise();
        g_score = g_score + 1;
    });
}

}  // namespace

TEST(RunningWorld, TwoWorldsSideBySideNeitherHearNorSeeEachOther) {
    engine::World a;
    engine::World b;
    Ear& earA = a.createObject("Ear").addComponent<Ear>();
    Ear& earB = b.createObject("Ear").addComponent<Ear>();
    EXPECT_EQ(g_solo.in(a).get(), &earA);
    EXPECT_EQ(g_solo.in(b).get(), &earB);

    pingDuring(a);
    for (int i = 0; i < 3; ++i) {  // frames interleaved
        a.runFrame();
        b.runFrame();
    }
    EXPECT_EQ(earA.heard, 1);
    EXPECT_EQ(earB.heard, 0);
    EXPECT_EQ(g_score.in(a), 8);
    EXPECT_EQ(g_score.in(b), 7);

    pingDuring(b);
    b.runFrame();
    a.runFrame();
    EXPECT_EQ(earA.heard, 1);
    EXPECT_EQ(earB.heard, 1);
    EXPECT_EQ(g_score.in(b), 8);

    // Outside every world's calls the world that ran last answers, and a raise
    // reaches every world.
    EXPECT_EQ(engine::World::running(), nullptr);
    EXPECT_EQ(engine::World::current(), &a);
    EXPECT_EQ(g_solo.get(), &earA);
    g_ping.raise();
    EXPECT_EQ(earA.heard + earB.heard, 4);
}

TEST(RunningWorld, AWorldThatGoesTakesItsValuesAndHandlersWithIt) {
    const std::size_t handlers = g_ping.size();
    {
        engine::World gone;
        gone.createObject("Ear").addComponent<Ear>();
        g_score = 40;
        EXPECT_EQ(g_ping.size(), handlers + 1);
        EXPECT_EQ(gone.statics().size(), 2u);
    }
    EXPECT_EQ(g_ping.size(), handlers);
    engine::World next;
    EXPECT_EQ(g_score, 7);
    EXPECT_FALSE(g_solo);
    next.createObject("Ear").addComponent<Ear>();
    EXPECT_TRUE(g_solo);
}

TEST(RunningWorld, WithoutAWorldAStaticFieldKeepsAValueOfItsOwn) {
    ASSERT_EQ(engine::World::current(), nullptr);
    g_score = 3;
    EXPECT_EQ(g_score, 3);
    {
        engine::World world;
        EXPECT_EQ(g_score, 7);
    }
    EXPECT_EQ(g_score, 3);
    g_score = 7;
}
