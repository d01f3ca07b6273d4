/*
 * Plays a parsed script against a world and stops at the first command that fails. run() parses
 * the whole source, runScript() makes sure a scene is loaded, and execute() hands each command to
 * the method for its verb. Those methods change the world, feed the pointer, run frames through
 * frame(), or read values through queries_. They report trouble by throwing ScriptFailure;
 * runScript() catches it, and stop() logs the resulting problem and returns it to the caller.
 */
#include "engine/script/ScriptSession.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/ExpectMatch.h"
#include "engine/script/ScriptParser.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// A `seconds` wait ends this close to its mark, so float frame steps that add up
// to a hair under it do not cost a whole extra frame.
constexpr double kTimeSlack = 1e-4;

// The keys a printed query line gives its words, by query kind.
constexpr std::array<std::array<const char*, 3>, 8> kWordKeys = {{
    {"path"},                        // transform
    {"path"},                        // active
    {"path", "component", "field"},  // field
    {"key", "type"},                 // key
    {"text"},                        // log
    {"path"},                        // state
    {"path"},                        // tag
    {"path", "name"},                // param
}};

// With the replace handler, bytes that are not valid UTF-8 are swapped for a replacement
// character. The default handler would throw a JSON exception, which the catch in runScript() does
// not take, so it would leave the session in place of a ScriptProblem.
std::string dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

ScriptSession::ScriptSession(World& world, std::ostream& out, std::string startScene)
    : world_(world), out_(out), startScene_(std::move(startScene)), queries_(world) {
    world_.log().setCapture(true);  // `query log` reads the captured lines
}

// ==== Running ================================================================

std::optional<ScriptProblem> ScriptSession::runFile(const std::string& path) {
    std::error_code error;
    // Asked before opening, since on some platforms a folder opens like a file and fails only when
    // read. The error_code form does not throw; if the check itself fails, the answer is false and
    // the open below decides.
    if (std::filesystem::is_directory(path, error)) {
        return stop({path, 0, "", "is a folder, not a script file; name a .script file in it"});
    }
    std::ifstream in(path);
    if (!in) {
        return stop({path, 0, "", "cannot read the script file; check the path"});
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return stop({path, 0, "", "the script file could not be read to its end"});
    }
    return run(text.str(), path);
}

std::optional<ScriptProblem> ScriptSession::run(std::string_view source, const std::string& file) {
    Script script;
    if (std::optional<ScriptProblem> problem = ScriptParser::parse(source, file, script)) {
        return stop(std::move(*problem));
    }
    return runScript(script);
}

std::optional<ScriptProblem> ScriptSession::runScript(const Script& script) {
    const std::vector<ScriptCommand>& commands = script.commands;
    // A script that begins with its own load skips the start scene, so that scene is not loaded
    // just to be replaced. An empty script still loads it.
    if (commands.empty() || commands.front().verb != ScriptVerb::Load) {
        try {
            if (startScene_.empty()) {
                throw ScriptFailure("the build list is empty; begin the script with load");
            }
            load(startScene_);
        } catch (const ScriptFailure& e) {
            return stop({script.file, 0, "", std::string("no start scene: ") + e.what()});
        }
    }
    for (const ScriptCommand& c : commands) {
        try {
            execute(c);
        } catch (const ScriptFailure& e) {
            return stop({script.file, c.line, c.text, e.what()});
        }
    }
    return std::nullopt;
}

// The early returns of runFile(), run() and runScript() go through here, so the log has the same
// text the caller can show.
std::optional<ScriptProblem> ScriptSession::stop(ScriptProblem problem) {
    world_.log().error(problem.message());
    return problem;
}

// The fixed indexes into words and numbers rest on the argument lists the parser checked; a Script
// built by hand must fill them the same way. A new verb needs a case here.
void ScriptSession::execute(const ScriptCommand& c) {
    switch (c.verb) {
        case ScriptVerb::Load:
            return load(c.words[0]);
        case ScriptVerb::Frames:
            return runFrames(static_cast<long long>(c.numbers[0]));
        case ScriptVerb::Seconds:
            return runSeconds(c.numbers[0]);
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up:
            return feedPointer(c);
        case ScriptVerb::Tap:
            return tap(c.words[0]);
        case ScriptVerb::Type:
            return typeInto(c.words[0], c.words[1]);
        case ScriptVerb::TimeScale:
            return world_.time().setTimeScale(static_cast<float>(c.numbers[0]));
        case ScriptVerb::Pause:
        case ScriptVerb::Resume:
            return world_.setApplicationPaused(c.verb == ScriptVerb::Pause);
        case ScriptVerb::Store:
            return storeKey(c);
        case ScriptVerb::Query:
            return printQuery(c);
        case ScriptVerb::Expect:
            return checkExpect(c);
    }
}

// ==== Scenes and time ========================================================

void ScriptSession::storeKey(const ScriptCommand& c) {
    SettingsStore& store = world_.store();
    const std::string& key = c.words[0];
    const std::string& type = c.words[1];
    // The parser put the checked value of an int or float key in numbers[0]; a string key has no
    // number.
    if (type == "int") {
        store.setInt(key, static_cast<int>(c.numbers[0]));
    } else if (type == "float") {
        store.setFloat(key, static_cast<float>(c.numbers[0]));
    } else {
        store.setString(key, c.words[2]);
    }
    // Kept like any game write: a session on a store file leaves the key there.
    if (!store.flush()) {
        throw ScriptFailure("the settings store could not write '" + key + "'");
    }
}

void ScriptSession::load(const std::string& scene) {
    const std::vector<std::string>& list = world_.scenes().buildList();
    if (std::find(list.begin(), list.end(), scene) == list.end()) {
        std::string names;
        for (const std::string& name : list) {
            names += (names.empty() ? "" : ", ") + name;
        }
        throw ScriptFailure("scene '" + scene + "' is not in the build list (" +
                            (names.empty() ? "empty" : names) + ")");
    }
    // The length before the load marks where its own messages begin, so an older error is not
    // given as the reason. An index is kept because an iterator may turn invalid when the log
    // grows.
    const std::vector<LogEntry>& log = world_.log().entries();
    std::size_t before = log.size();
    if (world_.loadSceneNow(scene)) {
        return;
    }
    // The first error after the mark is quoted; if the load logged none, the message ends at "did
    // not load".
    auto why = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(before), log.end(),
                            [](const LogEntry& e) { return e.level == LogLevel::Error; });
    throw ScriptFailure("scene '" + scene + "' did not load" +
                        (why == log.end() ? std::string() : ": " + why->message));
}

// Frames of `frames`, `seconds` and `tap` all pass through here, so the watch callbacks surround
// each one. Either callback may be left unset.
void ScriptSession::frame() {
    if (watch_.before) {
        watch_.before();
    }
    world_.runFrame();
    if (watch_.after) {
        watch_.after();
    }
}

void ScriptSession::runFrames(long long count) {
    for (long long i = 0; i < count; ++i) {
        frame();
    }
}

void ScriptSession::runSeconds(double seconds) {
    Time& time = world_.time();
    // With steps of 0.25 from time 0, `seconds 0.5` waits for 0.4999 and ends after two frames,
    // even if the sum comes to 0.49995. `seconds 0` puts the mark just behind the present and runs
    // no frame.
    double until = time.unscaledTime() + seconds - kTimeSlack;
    while (time.unscaledTime() < until) {
        frame();
        // Without this check a clock that adds nothing would keep the loop running forever.
        if (time.unscaledDeltaTime() <= 0.0f) {
            throw ScriptFailure("the clock does not move on; give the world a clock with a step");
        }
    }
}

// ==== Input ==================================================================

void ScriptSession::feedPointer(const ScriptCommand& c) {
    Vec2 at{static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])};
    // A line without a finger has just x and y in numbers and stands for finger 0.
    auto finger = static_cast<int64_t>(c.numbers.size() > 2 ? c.numbers[2] : 0.0);
    Pointer& pointer = Pointer::of(world_);
    if (c.verb == ScriptVerb::Down) {
        pointer.feedDown(at, finger);
    } else if (c.verb == ScriptVerb::Move) {
        pointer.feedMove(at, finger);
    } else {
        pointer.feedUp(at, finger);
    }
}

Vec2 ScriptSession::rectCentre(const PixelRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

Vec2 ScriptSession::worldElementCentre(const std::string& path, const UIRect& rect,
                                       const Canvas& canvas) const {
    const Camera* camera = Camera::main(world_);
    if (camera == nullptr) {
        throw ScriptFailure("'" + path + "' stands on a world canvas and no camera shows it");
    }
    // The centre goes from canvas to world to screen coordinates, starting on the canvas plane at
    // z 0. The same camera serves both steps, so the point is where that camera shows the element.
    const Vec2 inCanvas = rectCentre(rect.canvasRect(canvas));
    const Vec3 world = canvas.worldMatrix(camera).transformPoint({inCanvas.x, inCanvas.y, 0.0f});
    const Vec3 screen = camera->worldToScreenPoint(world);
    // A z of 0 or less means the point is not in front of the camera, and its x and y would then
    // give no usable place to press.
    if (screen.z <= 0.0f) {
        throw ScriptFailure("'" + path + "' stands behind the camera, so it cannot be tapped");
    }
    return {screen.x, screen.y};
}

void ScriptSession::tap(const std::string& path) {
    // All checks come before the first pointer event, so a refused tap leaves no finger down and
    // runs no frame.
    SceneObject& element = queries_.object(path);
    const UIRect* rect = element.getComponent<UIRect>();
    if (rect == nullptr) {
        throw ScriptFailure("'" + path + "' has no UIRect, so it is no UI element to tap");
    }
    if (!element.activeInHierarchy()) {
        throw ScriptFailure("'" + path + "' is inactive; only a shown element can be tapped");
    }
    const Canvas* canvas = element.getComponentInParent<Canvas>();
    if (canvas == nullptr) {
        throw ScriptFailure("'" + path + "' is not under a canvas, so it is not on the screen");
    }
    // A real tap: the finger goes down at the element's centre, stays one frame, lifts.
    UISystem::of(world_).layoutNow();
    const Vec2 centre = canvas->isWorldSpace() ? worldElementCentre(path, *rect, *canvas)
                                               : rectCentre(rect->screenRect());
    Pointer& pointer = Pointer::of(world_);
    pointer.feedDown(centre);
    frame();
    // The finger lifts at the point it went down, even if the element moved in between. The second
    // frame lets the game handle the lift before the next script line runs.
    pointer.feedUp(centre);
    frame();
}

void ScriptSession::typeInto(const std::string& path, const std::string& text) {
    TextInput* input = queries_.object(path).getComponent<TextInput>();
    if (input == nullptr) {
        throw ScriptFailure("'" + path + "' has no TextInput to type into");
    }
    // This goes through the pointer like any tap, so `type` also moves the game on by two frames.
    tap(path);
    // The keyboard types into the focused input; a covered input never got the press.
    if (UISystem::of(world_).focusedInput() != input) {
        throw ScriptFailure("'" + path + "' did not take the focus; something covers it");
    }
    input->type(text);
}

// ==== Queries ================================================================

void ScriptSession::printQuery(const ScriptCommand& c) {
    nlohmann::json value = queries_.value(c);
    nlohmann::ordered_json line = {
        {"line", c.line}, {"frame", world_.time().frameCount()}, {"query", c.queryWord}};
    // Indexed by the enum's number, so the rows of kWordKeys must stay in the order of QueryKind.
    // The parser gives each kind as many words as its row has names, so the empty slots are not
    // read.
    const auto& keys = kWordKeys[static_cast<std::size_t>(c.query)];
    for (std::size_t i = 0; i < c.words.size() && i < keys.size(); ++i) {
        line[keys[i]] = c.words[i];
    }
    line["value"] = nlohmann::ordered_json(value);
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed per line, so a program reading the output gets each answer while the session is
    // still running.
    out_.flush();
}

void ScriptSession::checkExpect(const ScriptCommand& c) {
    nlohmann::json actual = queries_.value(c);
    // `expect log "saved" 2` compares 2 with the number of matching lines; an expected value of
    // another type is compared with the query's value itself.
    if (c.query == QueryKind::Log && c.expected.is_number()) {
        actual = actual.size();  // a number after `expect log TEXT` counts the lines
    }
    if (!expectMatches(c.expected, actual)) {
        throw ScriptFailure("expected " + dumped(c.expected) + ", got " + dumped(actual));
    }
}

}  // namespace engine
