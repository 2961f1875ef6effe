// bench_first_frame.cpp — for the benchmark (make bench): preloaded into a
// program (LD_PRELOAD), it writes the wall-clock time of the program's first
// buffer swap, its first frame handed to the X server, in nanoseconds since
// the epoch, to the file FIRST_FRAME_FILE names. Never installed.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void glXSwapBuffers(void* display, unsigned long drawable)
{
    using Swap = void (*)(void*, unsigned long);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static bool told = false;
    real(display, drawable);
    if (!told) {
        told = true;
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        if (const char* name = getenv("FIRST_FRAME_FILE")) {
            if (FILE* file = fopen(name, "w")) {
                fprintf(file, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                fclose(file);
            }
        }
    }
}
