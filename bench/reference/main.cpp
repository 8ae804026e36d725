// The reference scene (bench/reference_scene.h) as a program of its own, so that whole-process
// figures (start to first frame, peak resident memory) are taken on the scene itself:
//   build/release/reference_scene [--frames N]   (default 1: it exits after the first frame)
// Each frame is 1/60 s of game time, headless, nothing drawn. Prints the trigger contacts the
// bullets began.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../reference_scene.h"
#include "engine/runtime/make_engine.h"

int main(int argc, char** argv) {
    long frames = 1;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames < 1 || frames > 100000000) {
                std::fprintf(stderr,
                             "reference_scene: --frames takes a whole number from 1, "
                             "got '%s'\n",
                             argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "reference_scene: unknown argument '%s' (expected --frames N)\n",
                         argv[i]);
            return 2;
        }
    }
    refscene::registerTypes();
    auto engine = eng::makeEngine();
    refscene::buildRings(*engine);
    refscene::buildBullets(*engine);
    for (long f = 0; f < frames; ++f) engine->frame(1.0 / 60.0);
    std::printf("frames %ld contacts %ld\n", frames, refscene::contacts());
    return 0;
}
