// Many copies kept idle from load and shown in play at once: creating, enabling
// and listing their components grows none of the world's lists, however many
// more there are than the world has ever run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/IdleShelf.h"

using engine::SceneObject;
using test::allocationsIn;

namespace {

// Counts its frame steps and its after-frame steps.
class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker)

  public:
    int frames = 0;
    int afterFrames = 0;

  protected:
    void onFrame() override { ++frames; }
    void onAfterFrame() override { ++afterFrames; }
};

// More copies than the world's lists have room for from the start.
constexpr int kCopies = 600;

}  // namespace

TEST(IdleActivation, ShowingManyCopiesAtOnceGrowsNoListAndEachRunsItsSteps) {
    engine::World world;
    SceneObject& original = world.createTemplate("Coin");
    original.addComponent<Ticker>();
    test::IdleShelf shelf(world);
    std::vector<const Ticker*> tickers;
    for (int i = 0; i < kCopies; ++i) {
        tickers.push_back(shelf.copy(original).getComponent<Ticker>());
    }
    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(allocationsIn([&] {
                      shelf.setActive(true);
                      world.runFrame();
                      shelf.setActive(false);
                  }),
                  0u);
        for (const Ticker* ticker : tickers) {
            EXPECT_EQ(ticker->frames, round);
            EXPECT_EQ(ticker->afterFrames, round);
        }
    }
}
