// sound_server.cpp — desktop (libpulse): one client connection to the sound
// server, made and polled without ever blocking for long.
#include "desktop/sound_server.h"

#include <chrono>
#include <thread>

#include <pulse/context.h>
#include <pulse/mainloop.h>

SoundServerWatch::~SoundServerWatch()
{
    disconnect();
}

// Drops any earlier connection first. On true, the loop and context stay for still_there to poll;
// on false, both are freed and null again.
bool SoundServerWatch::connect(int timeout_ms)
{
    disconnect();
    loop_ = pa_mainloop_new();
    if (!loop_) {
        return false;
    }
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "glimmora");
    // This call only begins the connection; the handshake advances as the loop below runs the main
    // loop.
    if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        // The 0 makes this return at once when nothing is pending, so the deadline holds. With the
        // 5 ms sleep, a 100 ms timeout gives at most about twenty looks.
        if (pa_mainloop_iterate(loop_, 0, nullptr) < 0) {
            break;
        }
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) {
            return true;
        }
        // A failed or terminated context cannot recover, so the rest of the timeout is not waited
        // out.
        if (!PA_CONTEXT_IS_GOOD(state)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    disconnect();
    return false;
}

// A lost connection is only reported, not freed: disconnect or the next connect does that.
bool SoundServerWatch::still_there()
{
    if (!context_) {
        return false;
    }
    // Takes in whatever the server sent (or that it hung up), without waiting.
    while (pa_mainloop_iterate(loop_, 0, nullptr) > 0) {
    }
    return pa_context_get_state(context_) == PA_CONTEXT_READY;
}

// The context goes before the main loop whose API it uses. Nulling both makes repeated calls
// harmless.
void SoundServerWatch::disconnect()
{
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    if (loop_) {
        pa_mainloop_free(loop_);
        loop_ = nullptr;
    }
}
