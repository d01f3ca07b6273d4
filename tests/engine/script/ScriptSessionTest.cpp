/*
 * Drives a small fixture game with text scripts and checks what the session prints, returns and
 * leaves in the world. MenuGame loads the fixture project with three probe components, binds a
 * ScriptSession to its world and collects the output as one JSON record per line. Walker turns
 * game time into movement, TapCounter turns clicks into a stored count and a log line, and Finger
 * records the pointer, so a script can read back the effect of its own commands. Each test builds
 * its own MenuGame, adds extra objects before it calls run(), and takes a truthy result as the
 * problem that stopped the script.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/ExpectMatch.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIRect.h"

namespace {

// Walks along +z at `speed` units per game second and notes the application pausing.
class Walker : public engine::Component {
    ENGINE_COMPONENT(Walker)

  public:
    float speed = 0.0f;
    bool paused = false;
    engine::Ref<engine::SceneObject> target;
    // Scripts find a field by the name given here, and the message for an unknown field lists the
    // names in this order, so the bad-line test depends on both.
    static void describe(engine::FieldTable<Walker>& f) {
        f.field("speed", &Walker::speed);
        f.field("paused", &Walker::paused);
        f.field("target", &Walker::target);
    }

  protected:
    void onFrame() override {
        engine::Vec3 p = transform().position();
        // deltaTime follows the time scale. The fixture's walker covers 6 units in a second at
        // scale 1, 3 at scale 0.5 and none at scale 0, which is how the drive script arrives at z
        // 9.
        transform().setPosition({p.x, p.y, p.z + speed * world().time().deltaTime()});
    }
    void onApplicationPause(bool on) override { paused = on; }
};

// Counts the clicks of the button on its object, keeps the count in the store, logs each.
class TapCounter : public engine::Component {
    ENGINE_COMPONENT(TapCounter)

  public:
    int taps = 0;
    static void describe(engine::FieldTable<TapCounter>& f) { f.field("taps", &TapCounter::taps); }

  protected:
    void onCreate() override {
        // The Button is used without a check, so it has to be on the object by the time onCreate
        // runs. A test that builds a widget by hand adds the Button before the TapCounter.
        object().getComponent<engine::Button>()->onClick().add(this, &TapCounter::clicked);
    }

  private:
    void clicked() {
        // The count goes up before it is stored, so the first click writes 1 and the field and the
        // stored key agree.
        world().store().setInt("taps", ++taps);
        // The object's name is passed as context; a log query shows the entry as "Play tapped
        // (Play)".
        world().log().info("Play tapped", object().name());
    }
};

// Notes the primary pointer: how often it pressed and where it was last held.
class Finger : public engine::Component {
    ENGINE_COMPONENT(Finger)

  public:
    int presses = 0;
    engine::Vec2 held;
    static void describe(engine::FieldTable<Finger>& f) {
        f.field("presses", &Finger::presses);
        f.field("held", &Finger::held);
    }

  protected:
    void onFrame() override {
        engine::Pointer& pointer = engine::Pointer::of(world());
        // Counts the frame of the press, not the frames of holding: one `down` followed by two
        // held frames adds 1.
        presses += pointer.pressedThisFrame() ? 1 : 0;
        // The position is copied only during a hold, so it outlives the release. A script can lift
        // the finger, run a frame and still read where it was.
        if (pointer.held()) {
            held = pointer.position();
        }
    }
};

// The fixture game: scenes "Menu" (the start) and "Level 1", output captured.
struct MenuGame {
    // The settings store is in memory unless `settings` names a file.
    explicit MenuGame(const std::string& settings = "")
        : game({HOLSTER_SOURCE_DIR "/tests/engine/script/fixtures", settings, 1},
               [](engine::ComponentRegistry& c, engine::AssetRegistry&) {
                   c.add<engine::Canvas>();
                   c.add<engine::UIRect>();
                   c.add<engine::Button>();
                   c.add<Walker>();
                   c.add<TapCounter>();
                   c.add<Finger>();
               }),
          session(game.world(), out, game.firstScene()) {
        game.world().log().setStderr(false);
    }

    // Members are built in the order they are declared. The session takes the game's world and the
    // output stream, so both must stay above it.
    engine::HeadlessGame game;
    std::ostringstream out;
    engine::ScriptSession session;

    // Parses the output so far, one JSON value per line in the order printed. A line that is not
    // JSON makes parse throw, which fails the calling test.
    std::vector<nlohmann::json> printed() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
};

}  // namespace

TEST(ScriptSession, DrivesTheSceneAndPrintsEveryQuery) {
    MenuGame g;
    auto problem = g.session.run(R"(# every command once
query active Hidden
query active "Hidden/Deep"
query field Walker Walker target
seconds 1
query transform Walker
timescale 0.5
seconds 1
timescale 0          # game time stops; frames go on
seconds 0.5
expect transform Walker {"position": [0, 0, 9]}
timescale 1
pause
query field Walker Walker paused
resume
down 100 200
frames 1
move 150 250
frames 1
up 150 250
frames 1
query field Finger Finger held
tap "Canvas/Play"
query field "Canvas/Play" TapCounter taps
query key taps int
query key missing string
query log tapped
query field Finger Finger presses
load "Level 1"
query transform Goal
)",
                                 "drive.script");
    ASSERT_FALSE(problem) << problem->message();

    // Each record names just the keys it cares about, since expectMatches ignores extra ones.
    // Frames add up at 60 per second whatever the time scale: 60 + 60 + 30 gives 150 at the pause,
    // three single frames give 153, and the tap takes two more for 155. Loading a scene adds none.
    // The log record uses the ~ delimiter because its text contains a parenthesis followed by a
    // quote, which would end a plain raw string early.
    std::vector<nlohmann::json> expected = {
        R"({"line": 2, "frame": 0, "query": "active", "path": "Hidden", "value": false})"_json,
        R"({"line": 3, "frame": 0, "path": "Hidden/Deep", "value": false})"_json,
        R"({"line": 4, "query": "field", "path": "Walker", "component": "Walker",
            "field": "target", "value": {"ref": "Hidden/Deep"}})"_json,
        R"({"line": 6, "frame": 60, "query": "transform",
            "value": {"position": [0, 0, 6], "rotation": [0, 0, 0], "scale": [1, 1, 1]}})"_json,
        R"({"line": 14, "frame": 150, "value": true})"_json,
        R"({"line": 22, "frame": 153, "value": [150, 250]})"_json,
        R"({"line": 24, "frame": 155, "value": 1})"_json,
        R"({"line": 25, "query": "key", "key": "taps", "type": "int", "value": 1})"_json,
        R"({"line": 26, "value": null})"_json,
        R"~({"line": 27, "query": "log", "text": "tapped", "value": ["Play tapped (Play)"]})~"_json,
        R"({"line": 28, "value": 2})"_json,
        R"({"line": 30, "frame": 155, "value": {"position": [0, 0, 100], "rotation": [0, 90, 0],
            "scale": [2, 2, 2]}})"_json,
    };
    std::vector<nlohmann::json> printed = g.printed();
    // Equal sizes are asserted before the loop because it indexes both lists. The count also shows
    // that the `expect` line printed nothing when it passed.
    ASSERT_EQ(printed.size(), expected.size()) << g.out.str();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(engine::expectMatches(expected[i], printed[i]))
            << "expected " << expected[i] << "\n     got " << printed[i];
    }
}

TEST(ScriptSession, StoreWritesKeysOfEachTypeBetweenFrames) {
    MenuGame g;
    auto problem = g.session.run(R"(store Level int 4
store Money float -2.5
store Name string "Ann Lee"
expect key Level int 4
expect key Money float -2.5
expect key Name string "Ann Lee"
)",
                                 "store.script");
    ASSERT_FALSE(problem) << problem->message();
    EXPECT_EQ(g.game.world().store().getInt("Level", 0), 4);
    // Neither `store` nor `expect` advances the game, so the values are readable without a single
    // frame having run.
    EXPECT_EQ(g.game.world().time().frameCount(), 0);
}

// A session on a store file leaves what it stored there, as a game write does.
TEST(ScriptSession, StoreKeepsTheKeyInAStoreFile) {
    const std::string file = ::testing::TempDir() + "script-store.db";
    // A file left by an earlier run would already hold the key and let the test pass without a
    // write.
    std::remove(file.c_str());
    {
        // The block destroys the game, and the store with it, before the file is opened again.
        // Nothing here calls flush, so the `store` command itself has to bring the key to the
        // file.
        MenuGame g(file);
        ASSERT_FALSE(g.session.run("store Level int 4\n", "store.script"));
    }
    engine::Log log;
    auto reopened = engine::SettingsStore::open(file, log);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getInt("Level", 0), 4);
    std::remove(file.c_str());
}

TEST(ScriptSession, StateReadsTheStateAnAnimatorPlays) {
    MenuGame g;
    engine::World& world = g.game.world();
    engine::SceneObject& rig = world.createObject("Rig");
    rig.setSurvivesSceneLoad(true);  // the session opens the start scene first
    rig.addComponent<engine::Animator>(engine::AnimatorController::fromJson(
        nlohmann::json::parse(R"({"clips": [{"name": "Still", "length": 1}],
                                  "states": [{"name": "Runner", "clip": "Still"}]})"),
        "rig.json", world.log()));
    auto problem =
        g.session.run("expect state Rig \"Runner\"\nquery state Walker\n", "state.script");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, 2);
    EXPECT_NE(problem->reason.find("'Walker' has no Animator"), std::string::npos);
}

// Tags and animator parameters read as set; a parameter the controller lacks stops
// the session with its name.
TEST(ScriptSession, TagAndParamReadTheObjectAndItsAnimator) {
    MenuGame g;
    engine::World& world = g.game.world();
    engine::SceneObject& rig = world.createObject("Rig");
    rig.setSurvivesSceneLoad(true);
    rig.setTag("Gate");
    auto& animator = rig.addComponent<engine::Animator>(engine::AnimatorController::fromJson(
        nlohmann::json::parse(R"({"parameters": [{"name": "Speed", "type": "float", "default": 1},
                                                 {"name": "Start", "type": "bool"}],
                                  "clips": [{"name": "Still", "length": 1}],
                                  "states": [{"name": "Runner", "clip": "Still"}]})"),
        "rig.json", world.log()));
    // Differs from the default of 1, so the script's 2.5 can only come from the live value.
    // "Start" is given no default and is expected to read false.
    animator.setFloat("Speed", 2.5f);
    auto problem = g.session.run(
        "expect tag Rig \"Gate\"\nexpect param Rig Speed 2.5\nexpect param Rig Start false\n"
        "query param Rig Jump\n",
        "param.script");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, 4);
    EXPECT_NE(problem->reason.find("no parameter 'Jump'"), std::string::npos);
}

// A tap on a widget of a world canvas lands where the main camera shows it.
TEST(ScriptSession, TapsAWorldCanvasWidgetWhereTheCameraShowsIt) {
    MenuGame g;
    engine::World& world = g.game.world();
    engine::SceneObject& eye = world.createObject("Eye");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>();
    engine::SceneObject& panel = world.createObject("Panel");
    // The panel is off the camera's own x and y, so a tap in the middle of the view would not do.
    // At scale 0.01 the 80 by 40 button covers 0.8 by 0.4 world units, and the tap has to be
    // projected to that spot.
    panel.transform().setPosition({2.0f, 1.0f, 10.0f});
    panel.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    auto& canvas = panel.addComponent<engine::Canvas>();
    canvas.setRenderMode(engine::CanvasRenderMode::WorldSpace);
    canvas.setReferenceResolution({200.0f, 100.0f});
    engine::SceneObject& play = world.createObject("Play", &panel.transform());
    play.addComponent<engine::UIRect>().setSize({80.0f, 40.0f});
    play.addComponent<engine::Button>();
    play.addComponent<TapCounter>();
    // The button is a child of the panel and stays with it, so marking the two roots is enough.
    for (engine::SceneObject* o : {&eye, &panel}) {
        o->setSurvivesSceneLoad(true);  // the session opens the start scene first
    }
    // The count of 1 shows that the tap reached the button and that one tap gives one click.
    auto problem = g.session.run("tap Panel/Play\nexpect field Panel/Play TapCounter taps 1\n",
                                 "world-tap.script");
    ASSERT_FALSE(problem) << problem->message();
}

TEST(ScriptSession, ARunawayLineIsRefusedAndCutInTheMessage) {
    MenuGame g;
    // The brackets are balanced, so the value is well-formed JSON and its depth of 100000 is the
    // one thing to refuse. The line is over 200000 characters long, which is why the size of the
    // message is checked as well.
    std::string deep =
        "expect active Walker " + std::string(100000, '[') + std::string(100000, ']');
    auto problem = g.session.run(deep + "\n", "deep.script");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->reason.find("nested deeper than 512 levels"), std::string::npos);
    EXPECT_LT(problem->message().size(), 400u);
}

TEST(ScriptSession, AFolderGivenAsTheScriptIsRefused) {
    MenuGame g;
    auto problem = g.session.runFile(HOLSTER_SOURCE_DIR "/tests");
    ASSERT_TRUE(problem);
    // The message starts with the path and has no line number or quoted command, because no line
    // was read. The frame count of 0 confirms that nothing ran.
    EXPECT_EQ(problem->message(), HOLSTER_SOURCE_DIR
              "/tests: is a folder, not a script file; name a .script file in it");
    EXPECT_EQ(g.game.world().time().frameCount(), 0);
}

// `type` focuses the input with a tap and types through the input's own filter;
// an input under another widget never gets the focus, which stops the session.
TEST(ScriptSession, TypesIntoATextInputThroughItsFilter) {
    MenuGame g;
    engine::World& world = g.game.world();
    engine::SceneObject& form = world.createObject("Form");
    form.addComponent<engine::Canvas>().setSortOrder(1);
    form.setSurvivesSceneLoad(true);  // the session opens the start scene first
    // Adds a 400 by 100 input that takes whole numbers to the form and returns its TextInput, so
    // the test can read the text after the run.
    auto input = [&](const char* name, engine::Vec2 at) -> engine::TextInput& {
        engine::SceneObject& o = world.createObject(name, &form.transform());
        auto& rect = o.addComponent<engine::UIRect>();
        rect.setPosition(at);
        rect.setSize({400.0f, 100.0f});
        o.addComponent<engine::Image>();
        auto& field = o.addComponent<engine::TextInput>();
        field.setKind(engine::TextKind::Whole);
        return field;
    };
    engine::TextInput& amount = input("Amount", {0.0f, 300.0f});
    input("Covered", {0.0f, 600.0f});
    // The cover comes after the input among the form's children and shares its position. At 500 by
    // 200 it reaches 50 units past the input on every side, so a tap on the input's middle lands
    // on the cover.
    engine::SceneObject& cover = world.createObject("Cover", &form.transform());
    cover.addComponent<engine::UIRect>().setPosition({0.0f, 600.0f});
    cover.getComponent<engine::UIRect>()->setSize({500.0f, 200.0f});
    cover.addComponent<engine::Image>();

    auto problem = g.session.run("type Form/Amount 12-3a4\ntype Form/Covered 7\n", "type.script");
    // Of "12-3a4" the filter drops the minus sign, which is not at the start, and the letter; the
    // four digits remain.
    EXPECT_EQ(amount.text(), "1234");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, 2);
    EXPECT_NE(problem->reason.find("'Form/Covered' did not take the focus"), std::string::npos)
        << problem->reason;
}

TEST(ScriptSession, ABadLineStopsTheSessionNamingTheLine) {
    struct Case {
        const char* line;
        const char* reason;  // a part of the reason given
        // True for a mistake found while the script is read, before its first command runs. False
        // for one that shows only when the line is carried out, such as a missing object.
        bool refusedBeforeRunning;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'", true},
        {"frames ten", "expected a whole number from 0 to 1000000, got 'ten'", true},
        {"frames 9223372036854775807", "from 0 to 1000000, got '9223372036854775807'", true},
        {"frames 99999999999999999999", "from 0 to 1000000", true},
        {"seconds 1e300", "expected at most 10000 seconds, got '1e300'", true},
        {"down 1 2 100", "expected a whole number from 0 to 99, got '100'", true},
        {"expect key Money float 1e999", "not JSON that can be read (number overflow", true},
        {"expect key Money float -1e999", "not JSON that can be read (number overflow", true},
        {"down 10", "too few arguments; write `down X Y [FINGER]`", true},
        {"timescale 1 2", "'2' is one too many", true},
        {"tap \"Canvas/Play", "a quoted name is not closed", true},
        {"type Canvas/Play", "too few arguments; write `type PATH TEXT`", true},
        {"type Canvas/Play 1 2", "('2' is one too many); write `type PATH TEXT`", true},
        {"query speed Walker", "unknown query 'speed'", true},
        {"query key taps bool", "a key type is int, float or string, got 'bool'", true},
        {"expect active Walker maybe", "the expected value is not JSON", true},
        {"store Level int 2.5", "an int key takes a whole number that fits an int", true},
        {"store Level int 1e10", "an int key takes a whole number that fits an int", true},
        {"store Money float lots", "expected a number, got 'lots'", true},
        {"query transform Nobody",
         "no object 'Nobody' (the roots are Canvas, Walker, Finger, Hidden)", false},
        {"tap Canvas/Nope", "'Canvas' has no child 'Nope' (its children are Play)", false},
        {"query field Walker Runner speed", "'Walker' has no component 'Runner' (it has Walker)",
         false},
        {"query field Walker Walker pace", "no field 'pace' (its fields are speed, paused, target)",
         false},
        {"query key taps float", "key 'taps' holds a value of another type than float", false},
        {"tap Walker", "'Walker' has no UIRect", false},
        {"type Canvas/Play 12", "'Canvas/Play' has no TextInput to type into", false},
        {"load Nowhere", "scene 'Nowhere' is not in the build list (Menu, Level 1)", false},
        {"expect active Walker false", "expected false, got true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new game for each row gives it an empty log, empty output and a frame count of 0; the
        // checks below rely on all three.
        MenuGame g;
        auto problem =
            g.session.run(std::string("tap \"Canvas/Play\"\n") + c.line + "\nquery active Walker\n",
                          "bad.script");
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->line, 2);
        EXPECT_EQ(problem->text, c.line);
        EXPECT_NE(problem->reason.find(c.reason), std::string::npos) << problem->reason;
        EXPECT_TRUE(
            problem->message().starts_with(std::string("bad.script:2: `") + c.line + "`: "));
        // The problem is both returned and logged, with the same text.
        EXPECT_TRUE(g.game.world().log().contains(problem->message()));
        EXPECT_EQ(g.out.str(), "");  // the line after the bad one never ran
        EXPECT_EQ(g.game.world().time().frameCount(), c.refusedBeforeRunning ? 0 : 2);
    }
}
