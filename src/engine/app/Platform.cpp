/*
 * Translates SDL events into calls on the world's Input and AppEvents, and wraps SDL's clock and
 * delay. Pump drains the queue once per call, converting positions to screen pixels, and returns
 * what the loop itself must act on. Whether the window is hidden is remembered between calls,
 * because SDL reports only the changes.
 */
#include "engine/app/Platform.h"

#include <SDL.h>

#include "engine/core/AppEvents.h"
#include "engine/input/Input.h"

namespace engine {

Platform::Platform() {
    // Mouse and touch arrive as themselves; SDL's synthesised copies would double every press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

// SDL counts the starts of a subsystem, so this gives back only the constructor's share.
Platform::~Platform() {
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool Platform::WindowIsVisible() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The offscreen driver counts as visible only when SDL_VIDEODRIVER names it, that is, when it
    // was asked for and not fallen back to.
    bool visible = driver && (SDL_strcmp(driver, "offscreen") != 0 ||
                              (asked && SDL_strcmp(asked, "offscreen") == 0));
    // Started once: a visible driver stays up for the window, which stops it when it closes.
    if (!visible) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return visible;
}

// Seconds from an arbitrary start, so only the difference between two readings means anything.
double Platform::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void Platform::Sleep(double seconds) {
    // Fractions of a millisecond are dropped: 0.0168 s sleeps for 16 ms. The test also keeps a
    // negative time from becoming a huge unsigned delay.
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

Platform::Pumped Platform::Pump(World& world, uint32_t windowId, int drawableWidth,
                                int drawableHeight, double waitSeconds) {
    Pumped out;
    Input& input = world.Get<Input>();
    AppEvents& app = world.Get<AppEvents>();
    // These stay at the drawable size when no window has this id, which makes both scales 1.
    int w = drawableWidth, h = drawableHeight;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    // An 800 by 600 window with a 1600 by 1200 drawable scales by 2, so the point (100, 50)
    // becomes the pixel (200, 1100). A zero size falls back to 1 to avoid dividing by zero.
    float sx = w > 0 ? static_cast<float>(drawableWidth) / w : 1;
    float sy = h > 0 ? static_cast<float>(drawableHeight) / h : 1;
    // Window points (top-left origin) to screen pixels (bottom-left origin).
    auto screen = [&](float x, float y) { return Vec2{x * sx, drawableHeight - y * sy}; };
    SDL_Event e;
    // Only the first event may block; the loop then polls, so the rest of the queue drains without
    // further waiting.
    bool have = waitSeconds > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(waitSeconds * 1000))
                                : SDL_PollEvent(&e);
    for (; have; have = SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PointerDown(screen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PointerUp(screen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                input.PointerMove(screen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                // SDL negates the amounts when the system's scroll direction is flipped; this
                // turns them back.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.Wheel(
                    {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
                break;
            }
            case SDL_KEYDOWN:
                // A held key sends repeats; dropping them makes one press of Escape raise back
                // once.
                if (e.key.repeat) break;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        app.RaiseBack();
                        break;
                    case SDLK_LEFT:
                        input.KeyDown(Key::Left);
                        break;
                    case SDLK_RIGHT:
                        input.KeyDown(Key::Right);
                        break;
                    case SDLK_UP:
                        input.KeyDown(Key::Up);
                        break;
                    case SDLK_DOWN:
                        input.KeyDown(Key::Down);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch positions are fractions of the window, so they are scaled to points first:
                // 0.5 of an 800-point width is 400, which `screen` then converts to pixels.
                Vec2 p = screen(e.tfinger.x * w, e.tfinger.y * h);
                // SDL's finger ids are 64 bits wide. The remainder fits an int, and adding 1 keeps
                // finger 0 apart from the mouse.
                int id = static_cast<int>(e.tfinger.fingerId % 1000000) + 1;  // 0 is the mouse
                if (e.type == SDL_FINGERDOWN)
                    input.PointerDown(p, id);
                else if (e.type == SDL_FINGERUP)
                    input.PointerUp(p, id);
                else
                    input.PointerMove(p, id);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.windowID != windowId) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.resized = true;
                        break;
                    // Losing focus pauses the game but leaves `hidden_` alone, since the window
                    // may still be in view.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        app.RaisePause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        app.RaisePause(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        hidden_ = true;
                        app.RaisePause(true);
                        break;
                    // Showing the window clears `hidden_` without ending the pause; the resume is
                    // raised by the focus event.
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        hidden_ = false;
                        out.exposed = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        out.exposed = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    out.hidden = hidden_;
    return out;
}

}  // namespace engine
