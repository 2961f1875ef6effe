// state_hashes SEED TICKS — plays the seeded key script on the desktop build's
// rules and prints the game's hash after every tick, one hexadecimal line each:
// what the browser build must print too.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "rules/key_script.h"

using namespace glimmora;

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: state_hashes SEED TICKS\n");
        return 2;
    }
    auto g = std::make_unique<Game>();
    const auto each = [](int, uint64_t hash, void*) { printf("%016llx\n", (unsigned long long)hash); };
    play_key_script(*g, uint32_t(strtoul(argv[1], nullptr, 10)), atoi(argv[2]), each, nullptr);
    return 0;
}
