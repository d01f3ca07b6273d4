// ScriptSession: runs a script of timed input and queries on a world, headless
// (the language is written down in docs/SCRIPTING.md).
//
//     ScriptSession session(world, std::cout, "Level 1");
//     if (auto problem = session.runFile("assets/scripts/play.script")) { ... }
//
// The world comes set up with its component registry, scene source and build
// list, on the fixed-step clock so a run replays frame for frame. Each query
// prints one JSON line to the output stream. The first line that does not parse,
// names something missing or fails its expect stops the session: the problem
// names the file, the line and its text, and is logged as an error too.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Vec2.h"
#include "engine/script/ScriptCommand.h"
#include "engine/script/ScriptProblem.h"
#include "engine/script/WorldQueries.h"

namespace engine {

class Canvas;
class UIRect;
struct PixelRect;

class World;

class ScriptSession {
  public:
    // A session on `world` printing to `out` (both must outlive it). `startScene`
    // opens before the first line unless the script begins with `load`.
    ScriptSession(World& world, std::ostream& out, std::string startScene);

    // Reads and runs the script file at `path`; the problem that stopped it, if any.
    std::optional<ScriptProblem> runFile(const std::string& path);
    // Runs the script `source`; `file` names it in messages.
    std::optional<ScriptProblem> run(std::string_view source, const std::string& file);

    // Calls made just before and just after every frame the session runs, so a
    // benchmark can measure the frames alone (the script's own work falls outside).
    struct FrameWatch {
        std::function<void()> before;  // may be empty
        std::function<void()> after;   // may be empty
    };
    // Watches every later frame with `watch`.
    void watchFrames(FrameWatch watch) { watch_ = std::move(watch); }

  private:
    std::optional<ScriptProblem> runScript(const Script& script);
    void execute(const ScriptCommand& c);
    void load(const std::string& scene);
    // Writes a settings-store key (`store KEY TYPE VALUE`).
    void storeKey(const ScriptCommand& c);
    // Runs one frame of the world between the watch's calls.
    void frame();
    void runFrames(long long count);
    void runSeconds(double seconds);
    void feedPointer(const ScriptCommand& c);
    void tap(const std::string& path);
    // Taps the text input at `path`, which focuses it, and types `text` at its end
    // as the keyboard does (`type PATH TEXT`).
    void typeInto(const std::string& path, const std::string& text);
    static Vec2 rectCentre(const PixelRect& r);
    // Where an element of a world canvas shows on the screen, through the main camera.
    Vec2 worldElementCentre(const std::string& path, const UIRect& rect,
                            const Canvas& canvas) const;
    void printQuery(const ScriptCommand& c);
    void checkExpect(const ScriptCommand& c);
    std::optional<ScriptProblem> stop(ScriptProblem problem);

    World& world_;
    std::ostream& out_;
    std::string startScene_;
    WorldQueries queries_;
    FrameWatch watch_;
};

}  // namespace engine
