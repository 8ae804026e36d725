// A window program with one leak of its own when asked (--leak): under the checked build it shows
// that the foreign leaks a window leaves are passed over while a leak of ours still fails.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/platform/window.h"

namespace {
// Where the blocks go before they are dropped, so the compiler keeps every allocation.
void* volatile sink = nullptr;

// Blocks no pointer reaches at the exit: a leak in our own code.
[[gnu::noinline]] void leakOfOurs() {
    for (int i = 0; i < 8; ++i) sink = std::malloc(4096);
    sink = nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto window = eng::Window::open("leak probe", std::nullopt, error);
    if (!window) {
        std::fprintf(stderr, "leak_probe: %s\n", error.c_str());
        return 2;
    }
    window->present();
    if (argc > 1 && std::strcmp(argv[1], "--leak") == 0) leakOfOurs();
    return 0;
}
