#include "game/helper/KeptSnapshots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A walk whose steps change the list and walk it again, as a panel's show step
// may show another panel: each walk sees the list as it was when it began.
TEST(KeptSnapshots, EveryWalkSeesTheListAsItWasWhenItBegan) {
    game::KeptSnapshots<int> walks;
    walks.reserve(1, 3);
    std::vector<int> list{1, 2, 3};
    std::vector<std::string> seen;
    for (int outer : walks.take(list)) {
        list.push_back(outer * 10);
        if (outer == 2) {
            for (int inner : walks.take(list)) {
                seen.push_back("inner " + std::to_string(inner));
                list.clear();
            }
        }
        seen.push_back("outer " + std::to_string(outer));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"outer 1", "inner 1", "inner 2", "inner 3",
                                              "inner 10", "inner 20", "outer 2", "outer 3"}));
    list = {7};
    std::vector<int> again;
    for (int item : walks.take(list)) {
        again.push_back(item);
    }
    EXPECT_EQ(again, std::vector<int>{7}) << "an ended walk leaves nothing behind";
}

}  // namespace
