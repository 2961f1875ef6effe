// main.cpp — the headless platform's program: glimmora-headless SEED TICKS
// plays the seeded key script (rules/key_script.h) through the game's loop on
// the recorded primitives, and prints the game's hash after every tick, one
// hexadecimal line each. The tests hold the other platforms to these lines;
// a new platform starts from this folder, and from this loop.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "headless/headless.h"
#include "rules/key_script.h"

using namespace glimmora;

namespace {

// A whole decimal number in [0, limit], or -1.
long parse_count(const char* text, long limit)
{
    char* end = nullptr;
    errno = 0;
    const long value = strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 0 && value <= limit ? value : -1;
}

void print_hash(const HeadlessFrame& frame, void* user)
{
    if (frame.tick > 0) {  // the frame drawn at the start comes before any tick
        printf("%016llx\n", (unsigned long long)hash_game(static_cast<Loop*>(user)->game));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const long seed = argc == 3 ? parse_count(argv[1], 0xffffffffL) : -1;
    const long ticks = argc == 3 ? parse_count(argv[2], 10'000'000L) : -1;
    if (seed < 0 || ticks < 0) {
        fprintf(stderr, "usage: glimmora-headless SEED TICKS (SEED 0..4294967295, TICKS 0..10000000)\n");
        return 2;
    }
    auto loop = std::make_unique<Loop>();  // the game's record is large for a stack
    start_loop(*loop);
    long ticks_run = 0;
    run_events(*loop, key_script_events(uint32_t(seed), int(ticks)), &ticks_run, print_hash, loop.get());
    return fflush(stdout) == 0 ? 0 : 1;
}
