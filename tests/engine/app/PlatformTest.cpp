// Desktop events as SDL delivers them, into the app loop: the back key and the window's state.
#include "engine/app/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AppEvents.h"
#include "engine/core/World.h"

namespace {

// No window is created. The id only has to be the same in the pushed events and in the call to
// Pump.
constexpr uint32_t kWindow = 7;

// SDL copies the event into its queue, so a local one is enough. It waits there until Pump reads
// it.
void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

void PushWindow(SDL_WindowEventID event, uint32_t window = kWindow) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = window;
    SDL_PushEvent(&e);
}

TEST(Platform, EscapeAndThePhonesBackKeyAreTheBackKeyOncePerPress) {
    engine::Platform platform;
    engine::World world;
    // Four key events are queued and one Pump handles them together. Escape and the phone's key
    // count once each, while the repeat and the letter add nothing, which makes 2.
    int backs = 0;
    world.Get<engine::AppEvents>().OnBack([&] { ++backs; });
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_ESCAPE, true);  // held down: the repeats are not new presses
    PushKey(SDLK_AC_BACK);
    PushKey(SDLK_a);
    platform.Pump(world, kWindow, 540, 960, 0);
    EXPECT_EQ(backs, 2);
}

// Every event after which the window's pixels are gone asks for a new frame.
TEST(Platform, UncoveredRestoredOrShownTheWindowNeedsDrawingAgain) {
    engine::Platform platform;
    engine::World world;
    struct Case {
        const char* name;
        std::vector<SDL_WindowEventID> events;
        uint32_t window;
        bool exposed, hidden;
    };
    // The cases share one platform and one world, so their order tests something too: the result
    // must describe only the events of its own Pump. "restored" comes after a hidden window and
    // expects hidden to be false, and "focus only" comes after an exposed one and expects exposed
    // to be false.
    for (const Case& c : std::vector<Case>{
             {"exposed", {SDL_WINDOWEVENT_EXPOSED}, kWindow, true, false},
             {"another window's", {SDL_WINDOWEVENT_EXPOSED}, kWindow + 1, false, false},
             {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, kWindow, false, true},
             {"restored", {SDL_WINDOWEVENT_RESTORED}, kWindow, true, false},
             {"hidden", {SDL_WINDOWEVENT_HIDDEN}, kWindow, false, true},
             {"shown", {SDL_WINDOWEVENT_SHOWN}, kWindow, true, false},
             {"focus only", {SDL_WINDOWEVENT_FOCUS_GAINED}, kWindow, false, false}}) {
        SCOPED_TRACE(c.name);
        for (SDL_WindowEventID e : c.events) PushWindow(e, c.window);
        engine::Platform::Pumped p = platform.Pump(world, kWindow, 540, 960, 0);
        EXPECT_EQ(p.exposed, c.exposed);
        EXPECT_EQ(p.hidden, c.hidden);
    }
}

}  // namespace
