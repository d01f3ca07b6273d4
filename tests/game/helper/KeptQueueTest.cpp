#include "game/helper/KeptQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Drain(game::KeptQueue<std::string>& queue) {
    std::vector<std::string> out;
    while (!queue.empty()) {
        out.push_back(queue.front());
        queue.pop_front();
    }
    return out;
}

TEST(KeptQueue, ItemsLeaveInTheOrderTheyCameAndAReturnedOneLeavesFirst) {
    game::KeptQueue<std::string> queue;
    queue.emplace_back("b");
    queue.emplace_back("c");
    queue.push_front("a");  // nothing taken yet: no slot before the front
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[1], "b");
    queue.pop_front();
    queue.push_front("a again");  // into the slot just left
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"a again", "b", "c"}));
    EXPECT_TRUE(queue.empty());
    queue.emplace_back("d");
    EXPECT_EQ(Drain(queue), std::vector<std::string>{"d"}) << "an emptied queue starts afresh";
}

// A queue that never drains fully: the storage slides its items to the front
// instead of growing, and the order holds across every slide.
TEST(KeptQueue, AQueueThatNeverEmptiesKeepsItsOrder) {
    game::KeptQueue<std::string> queue;
    queue.reserve(4);
    int next = 0;
    std::vector<std::string> taken;
    for (int round = 0; round < 20; ++round) {
        queue.emplace_back(std::to_string(next++));
        queue.emplace_back(std::to_string(next++));
        taken.push_back(queue.front());
        queue.pop_front();
    }
    for (std::string& rest : Drain(queue)) {
        taken.push_back(rest);
    }
    ASSERT_EQ(taken.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(taken[static_cast<std::size_t>(i)], std::to_string(i));
    }
}

}  // namespace
