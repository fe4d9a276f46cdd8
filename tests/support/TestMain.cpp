// The test programs' main: SDL runs on its dummy drivers (no window, no sound device) unless the
// caller chose others.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
    // Process-lifetime caches inside system libraries; not ours to free.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libX11.so\n";
}

extern "C" const char* __asan_default_options() {
    // Sequences and callbacks outliving the frame that made them are the faults to catch here.
    return "detect_stack_use_after_return=1";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
