/*
 * Pins down how an event treats its handlers: call order, removal, changes made while a raise is
 * running, and receivers that have been destroyed. The handlers append their name and the raised
 * value to one global list, so comparing that list checks which ones ran, in what order and with
 * which argument.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

std::vector<std::string> g_calls;

void freeHandler(int v) {
    g_calls.push_back("free" + std::to_string(v));
}

struct Listener {
    std::string name;
    void onValue(int v) { g_calls.push_back(name + std::to_string(v)); }
};

class ListeningComponent : public engine::Component {
    ENGINE_COMPONENT(ListeningComponent)

  public:
    void onValue(int v) { g_calls.push_back("component" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
  protected:
    // The list is global and outlives each fixture, so calls left by an earlier test would spoil
    // the comparison.
    void SetUp() override { g_calls.clear(); }
    engine::Event<int> event;
};

}  // namespace

TEST_F(EventTest, HandlersRunInOrderAddedAndAreRemovedByIdentity) {
    Listener a{"a"}, b{"b"};
    event.add(&a, &Listener::onValue);
    event.add(&freeHandler);
    event.add(&b, &Listener::onValue);
    event.raise(1);
    event.remove(&a, &Listener::onValue);
    event.remove(&freeHandler);
    event.remove(&a, &Listener::onValue);  // absent now: no effect
    event.raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "free1", "b1", "b2"}));
}

TEST_F(EventTest, RaiseCallsTheSnapshotTakenWhenItBegan) {
    Listener late{"late"};
    Listener second{"second"};
    // The first handler removes the second and adds a third while the raise runs.
    event.addOwned(&g_calls, [&](int v) {
        // Neither change below touches the running raise, whose list of handlers is already fixed.
        g_calls.push_back("first" + std::to_string(v));
        event.remove(&second, &Listener::onValue);
        event.add(&late, &Listener::onValue);
    });
    event.add(&second, &Listener::onValue);
    event.raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first1", "second1"}))
        << "removed during the raise: still called; added during it: not yet";
    g_calls.clear();
    // A lambda cannot be named again for removal, so it goes by the owner address it was added
    // with. Left in place, it would log "first2" as well.
    event.removeOwner(&g_calls);
    event.raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late2"}));
}

TEST_F(EventTest, NestedRaiseSeesItsOwnSnapshot) {
    Listener a{"a"};
    int depth = 0;
    event.addOwned(&depth, [&](int v) {
        // Only the outermost call raises again, which ends the recursion. The inner raise(11)
        // starts after a was added and logs "a11"; the outer raise(1) began before that, so no
        // "a1" follows.
        if (depth++ == 0) {
            event.add(&a, &Listener::onValue);
            event.raise(v + 10);
        }
    });
    event.raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a11"}));
}

TEST_F(EventTest, HandlerOfADestroyedComponentIsSkipped) {
    engine::World world;
    engine::SceneObject& o = world.createObject("Listener");
    auto& c = o.addComponent<ListeningComponent>();
    event.add(&c, &ListeningComponent::onValue);
    event.raise(1);
    // From here on o and c dangle; the event still holds its entry for the component.
    world.destroyImmediate(o);
    event.raise(2);  // would touch freed memory if not skipped (the sanitizer build checks)
    EXPECT_EQ(g_calls, (std::vector<std::string>{"component1"}));
    EXPECT_EQ(event.size(), 1u) << "the stale entry stays until removed; it is only skipped";
}
