/*
 * Feeds a controller loader JSON that parses but breaks one rule of the format, and checks that it
 * returns null and logs a single message. Each message must open with the file name given to the
 * loader and the path of the offending field, so that whoever wrote the file can find the place.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::AnimatorController;

TEST(AnimatorController, RefusesBadFilesNamingTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text has one fault, so one message is due. In the third, a parameter called On does
    // exist but is a bool: the name alone is not enough for speedParameter, the type must match
    // too.
    const Case cases[] = {
        {R"({"clips": []})", "hand.json: states: a controller needs at least one state"},
        {R"({"states": [{"name": "Run", "clip": "Rn"}]})",
         "hand.json: states[0].clip: no clip named \"Rn\""},
        {R"({"parameters": [{"name": "On", "type": "bool"}], "clips": [{"name": "C"}],
             "states": [{"name": "S", "clip": "C", "speedParameter": "On"}]})",
         "hand.json: states[0].speedParameter: no float parameter named \"On\""},
        {R"({"parameters": [{"name": "Speed", "type": "float"}], "clips": [{"name": "C"}],
             "states": [{"name": "S", "clip": "C"}],
             "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "Speed"}]}]})",
         "hand.json: transitions[0].conditions[0]: a float condition needs exactly one of"},
        {R"({"clips": [{"name": "C", "tracks": [{"property": "position",
             "keys": [{"time": 0, "value": [1, 2]}]}]}], "states": [{"name": "S", "clip": "C"}]})",
         "hand.json: clips[0].tracks[0].keys[0].value: expected three numbers"},
        {R"({"clips": [{"name": "C", "length": 0.5, "events": [{"time": 0.8, "name": "E"}]}],
             "states": [{"name": "S", "clip": "C"}]})",
         "hand.json: clips[0].events[0].time: 0.800000 is past the clip's length 0.500000"},
        {R"({"clips": [{"name": "C"}], "states": [{"name": "S", "clip": "C"},
             {"name": "S", "clip": "C"}]})",
         "hand.json: states[1]: the name \"S\" is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new log for each case keeps the count below to that case's own message.
        engine::Log log;
        log.setStderr(false);
        log.setCapture(true);
        EXPECT_EQ(AnimatorController::fromJson(nlohmann::json::parse(c.json), "hand.json", log),
                  nullptr);
        // Stops here if nothing was logged, since the next line reads the first entry.
        ASSERT_EQ(log.entries().size(), 1u);
        // rfind with position 0 can match only at the very start, so this is a prefix test: the
        // message may go on after the expected text, as the one ending in "exactly one of" does.
        EXPECT_EQ(log.entries()[0].message.rfind(c.message, 0), 0u) << log.entries()[0].message;
    }
}
