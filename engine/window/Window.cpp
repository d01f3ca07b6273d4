/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into calls on
 * the world. Events enter through pumpEvents, which drains the queue into handle; that sorts them
 * by type into the window, key, text, mouse and finger handlers. Keys and text go to the focused
 * TextInput if there is one, and mouse and touch end up as pixel positions in Pointer. Pictures
 * leave through swap, whose timestamp lastShown_ also paces the redraws during scene loading. Two
 * flags outlive a pump: escapePaused_, the player's own pause, and open_, which SDL_QUIT clears
 * for good.
 */
#include "engine/window/Window.h"

#include <exception>

#include "engine/input/Pointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// The input the keyboard types into; a world without UI has none (and gets no UI).
TextInput* focusedInput(World& world) {
    UISystem* ui = world.system<UISystem>();
    return ui != nullptr ? ui->focusedInput() : nullptr;
}

// SDL's text input runs exactly while an input is focused.
void followFocus(World& world) {
    bool wanted = focusedInput(world) != nullptr;
    // Comparing with SDL's own state makes repeated calls harmless: SDL is started or stopped only
    // when the two disagree.
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) {
        return;
    }
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Runs `edit` on the focused input; a handler of its events that throws is logged.
template <class Edit>
void editFocused(World& world, const char* what, Edit edit) {
    TextInput* input = focusedInput(world);
    // Text still queued when an earlier event of the same pump ended the edit finds no input and
    // is dropped here.
    if (input == nullptr) {
        return;
    }
    // Copied before the edit runs, so the log lines below need nothing from the input even if one
    // of its handlers removed it.
    std::string name = input->object().name();
    try {
        edit(*input);
    } catch (const std::exception& e) {
        world.log().error(std::string("TextInput.") + what + " threw: " + e.what(), name);
    } catch (...) {
        world.log().error(std::string("TextInput.") + what + " threw a non-standard exception",
                          name);
    }
}
}  // namespace

// Each failure undoes the steps already taken, in reverse, because no Window exists yet whose
// destructor could do it. The problem text is built before that cleanup, since further SDL calls
// may replace the message SDL_GetError returns.
std::unique_ptr<Window> Window::open(const Options& options, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no display for a window (") + SDL_GetError() +
                  "); run with --headless or under xvfb-run";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window == nullptr) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        problem = std::string("no OpenGL 3.3 core context (") + SDL_GetError() +
                  "); install libgl1-mesa-dri for software rendering";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Vsync where the driver has it; the app's own pacing covers the rest.
    SDL_GL_SetSwapInterval(1);
    // The constructor is private, so std::make_unique could not call it. From here the Window owns
    // both handles.
    return std::unique_ptr<Window>(new Window(window, context));
}

// Reverse of the opening order: the context goes before the window it was made for, and the video
// subsystem last.
Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The first followFocus catches focus changes made since the last pump, the second those made by
// the events just handled. The queue is drained to its end even after SDL_QUIT; only the return
// value reports the closing.
bool Window::pumpEvents(World& world) {
    followFocus(world);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(world, event);
    }
    followFocus(world);
    return open_;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    lastShown_ = std::chrono::steady_clock::now();
}

void Window::resizeScreen(World& world) const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    Screen& screen = Screen::of(world);
    // A zero size keeps the last usable one, and an unchanged size does not reach setSize.
    if (width > 0 && height > 0 && (width != screen.width() || height != screen.height())) {
        screen.setSize(width, height);
    }
}

void Window::toggleFullscreen() {
    // The desktop fullscreen flag contains the bit of plain fullscreen, so a nonzero result means
    // either kind.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::keepAliveWhileLoading(World& world, std::function<void()> draw,
                                   std::chrono::steady_clock::duration interval) {
    world.scenes().setLoadingStep([this, draw = std::move(draw), interval] {
        // swap below renews lastShown_, so the wait starts over after each picture. With an
        // interval of 16 ms, a step 10 ms after the last frame returns here and one after 20 ms
        // draws.
        if (std::chrono::steady_clock::now() - lastShown_ < interval) {
            return;
        }
        SDL_PumpEvents();
        draw();
        swap();
    });
}

void Window::handle(World& world, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(world, event.window);
            break;
        case SDL_KEYDOWN:
            handleKey(world, event.key);
            break;
        case SDL_TEXTINPUT:
            handleText(world, event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(world, event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            handleFinger(world, event.tfinger);
            break;
        default:
            break;
    }
}

void Window::handleWindowEvent(World& world, const SDL_WindowEvent& event) {
    switch (event.event) {
        // SDL sends this for size changes made by the program as well as by the user, so toggling
        // fullscreen is covered too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resizeScreen(world);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world.setApplicationPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Not simply false: a game the player paused with Escape before switching away must
            // still be paused on return.
            world.setApplicationPaused(escapePaused_);
            break;
        default:
            break;
    }
}

void Window::handleKey(World& world, const SDL_KeyboardEvent& event) {
    // The edit keys come first so that Escape ends an edit instead of pausing, and so that a held
    // Backspace gets past the repeat test. For the other keys that test stops a held Escape or F11
    // from toggling back and forth.
    if (handleEditKey(world, event) || event.repeat != 0) {
        return;
    }
    if (event.keysym.sym == SDLK_ESCAPE) {
        escapePaused_ = !escapePaused_;
        world.setApplicationPaused(escapePaused_);
    } else if (event.keysym.sym == SDLK_F11) {
        toggleFullscreen();
    }
}

// The editing keys while an input is focused; false for every other key.
bool Window::handleEditKey(World& world, const SDL_KeyboardEvent& event) {
    if (focusedInput(world) == nullptr) {
        return false;
    }
    switch (event.keysym.sym) {
        case SDLK_BACKSPACE:
            editFocused(world, "erase", [](TextInput& input) { input.erase(); });
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
            if (event.repeat == 0) {
                editFocused(world, "endEdit", [&](TextInput&) { UISystem::of(world).endEdit(); });
            }
            // Repeats are consumed without ending the edit again. Once no input is focused, they
            // fall to handleKey, which ignores repeats, so holding Escape does not also pause.
            return true;
        default:
            // Keys not listed go on to handleKey, which is why F11 works while typing.
            return false;
    }
}

void Window::handleText(World& world, const char* typed) {
    editFocused(world, "type", [typed](TextInput& input) { input.type(typed); });
}

// Window coordinates run top-down in window points; the pointer wants pixels bottom-up.
void Window::handleMouse(World& world, const SDL_Event& event) {
    // SDL_Event is a union, so the type decides whether the motion or the button member may be
    // read.
    bool motion = event.type == SDL_MOUSEMOTION;
    Uint32 which = motion ? event.motion.which : event.button.which;
    if (which == SDL_TOUCH_MOUSEID || (!motion && event.button.button != SDL_BUTTON_LEFT)) {
        return;
    }
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    const Screen& screen = Screen::of(world);
    // Pixels per window point. A 540x960 window on a 1080x1920 screen gives 2 for both, so a click
    // at (100, 100) becomes (200, 1720). The fallback of 1 avoids dividing by zero.
    float sx = pointsW > 0 ? static_cast<float>(screen.width()) / pointsW : 1.0f;
    float sy = pointsH > 0 ? static_cast<float>(screen.height()) / pointsH : 1.0f;
    int x = motion ? event.motion.x : event.button.x;
    int y = motion ? event.motion.y : event.button.y;
    Vec2 at{static_cast<float>(x) * sx, static_cast<float>(screen.height()) - y * sy};
    Pointer& pointer = Pointer::of(world);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        pointer.feedDown(at);
    } else if (event.type == SDL_MOUSEBUTTONUP) {
        pointer.feedUp(at);
    } else if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
        pointer.feedMove(at);
    }
}

void Window::handleFinger(World& world, const SDL_TouchFingerEvent& event) {
    const Screen& screen = Screen::of(world);
    // SDL gives touch positions as fractions of the window from the top left, so y = 0.25 on a
    // 1920 pixel high screen becomes 1440.
    Vec2 at{event.x * static_cast<float>(screen.width()),
            (1.0f - event.y) * static_cast<float>(screen.height())};
    // The shift keeps SDL's touch id 0 apart from the mouse, which is finger 0.
    int64_t id = static_cast<int64_t>(event.fingerId) + 1;
    Pointer& pointer = Pointer::of(world);
    if (event.type == SDL_FINGERDOWN) {
        pointer.feedDown(at, id);
    } else if (event.type == SDL_FINGERUP) {
        pointer.feedUp(at, id);
    } else {
        pointer.feedMove(at, id);
    }
}

}  // namespace engine
