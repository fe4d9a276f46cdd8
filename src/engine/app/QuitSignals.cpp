/*
 * Records SIGTERM and SIGINT in a flag that the program polls; Install must run before SDL starts
 * its events, because SDL reads the hint then.
 */
#include "engine/app/QuitSignals.h"

#include <SDL.h>

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t raised = 0;

void OnQuitSignal(int) {
    raised = 1;
}

}  // namespace

void QuitSignals::Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::Raised() {
    return raised != 0;
}

}  // namespace engine
