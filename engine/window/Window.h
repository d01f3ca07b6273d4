// Window: the desktop window with its OpenGL 3.3 core context, and the pump that
// turns its events into the engine's input.
//
// Design note. Mouse and touch both feed the world's primary pointer (Pointer,
// pixels from the bottom-left corner): the mouse as finger 0, each touch as its
// own finger (SDL's touch id + 1); the touch-emulated mouse events are skipped so
// a tap is not fed twice. Escape toggles an application pause, and losing focus
// pauses the application until it comes back; resizing resizes the Screen.
//
// The keyboard types into the UI's focused text input (UISystem::focusedInput).
// SDL's text input runs only while an input is focused, so the desktop's input
// method (and a platform's on-screen keyboard) shows only then; pumpEvents starts
// or stops it before and after taking the events in. Typed text goes to the
// input's type() unchanged: its own filter is the one place characters are
// refused. Backspace erases (and repeats while held); Enter, and Escape while an
// input is focused, end the edit as a press elsewhere does. Escape with no input
// focused keeps its meaning, the application pause. A handler of the input's
// events that throws is logged and the pump goes on.
//
// While a scene file is built the frame loop stands still. keepAliveWhileLoading
// hooks the world's loading step: at most once a frame period it lets SDL take
// in the desktop's events (so the desktop never sees a hung window) and shows a
// picture. The events stay in SDL's queue for the next pumpEvents, so the world
// gets them between frames in their order, as always, and a load changes nothing
// the game sees.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;

class Window {
  public:
    // How the window opens.
    struct Options {
        std::string title = "Holster";  // window title
        int width = 540;                // pixels (portrait by default)
        int height = 960;               // pixels
        bool hidden = false;            // off-screen (screenshots)
    };

    // Opens a window with a current context; null, with `problem` saying why, when it cannot.
    static std::unique_ptr<Window> open(const Options& options, std::string& problem);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Handles every pending event; false once the player closes the window.
    bool pumpEvents(World& world);
    // Shows the drawn frame (waits for vsync where the driver has it).
    void swap();
    // Sizes the world's Screen to the drawable area (pixels, after HiDPI scaling).
    void resizeScreen(World& world) const;
    // Switches between a window and the desktop's fullscreen (F11).
    void toggleFullscreen();
    // While `world` builds a scene, once `interval` has passed since the last
    // shown frame: takes in the desktop's events, runs `draw` (which must not
    // change the world) and shows its picture. The window must outlive the world.
    void keepAliveWhileLoading(World& world, std::function<void()> draw,
                               std::chrono::steady_clock::duration interval);

  private:
    Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    void handle(World& world, const SDL_Event& event);
    void handleWindowEvent(World& world, const SDL_WindowEvent& event);
    void handleKey(World& world, const SDL_KeyboardEvent& event);
    void handleText(World& world, const char* typed);
    bool handleEditKey(World& world, const SDL_KeyboardEvent& event);
    void handleMouse(World& world, const SDL_Event& event);
    void handleFinger(World& world, const SDL_TouchFingerEvent& event);

    SDL_Window* window_;
    SDL_GLContext context_;
    std::chrono::steady_clock::time_point lastShown_ = std::chrono::steady_clock::now();
    bool escapePaused_ = false;
    bool open_ = true;
};

}  // namespace engine
