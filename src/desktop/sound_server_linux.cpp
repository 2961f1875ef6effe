// sound_server_linux.cpp — desktop (libpulse): one client connection to the
// sound server, made and polled without ever blocking for long.
#include <chrono>
#include <thread>

#include <pulse/context.h>
#include <pulse/mainloop.h>

#include "desktop/system.h"

namespace {

pa_mainloop* loop;
pa_context* context;

}  // namespace

bool sound_server_connect(int timeout_ms)
{
    sound_server_disconnect();
    loop = pa_mainloop_new();
    if (!loop) {
        return false;
    }
    context = pa_context_new(pa_mainloop_get_api(loop), "glimmora");
    if (!context || pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        sound_server_disconnect();
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (pa_mainloop_iterate(loop, 0, nullptr) < 0) {
            break;
        }
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) {
            return true;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sound_server_disconnect();
    return false;
}

bool sound_server_still_there()
{
    if (!context) {
        return false;
    }
    // Takes in whatever the server sent (or that it hung up), without waiting.
    while (pa_mainloop_iterate(loop, 0, nullptr) > 0) {
    }
    return pa_context_get_state(context) == PA_CONTEXT_READY;
}

void sound_server_disconnect()
{
    if (context) {
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
    if (loop) {
        pa_mainloop_free(loop);
        loop = nullptr;
    }
}
