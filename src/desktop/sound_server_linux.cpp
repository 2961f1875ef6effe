// sound_server_linux.cpp — desktop (libpulse): one client connection to the
// sound server, made and polled without ever blocking for long. Every
// function here is called from the sound thread only.
#include <chrono>
#include <thread>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

#include "desktop/system.h"

namespace {

using Clock = std::chrono::steady_clock;

pa_mainloop* loop;
pa_context* context;
pa_operation* ping;  // the request in flight that tells whether the server answers
Clock::time_point ping_sent;

// The answer to the ping: that it came is all that counts.
void pinged(pa_context*, const pa_server_info*, void*) {}

// Takes in whatever the server sent (or that it hung up), without waiting.
void take_in()
{
    while (pa_mainloop_iterate(loop, 0, nullptr) > 0) {
    }
}

}  // namespace

ServerAnswer sound_server_connect(int timeout_ms)
{
    sound_server_disconnect();
    loop = pa_mainloop_new();
    if (!loop) {
        return ServerAnswer::NONE;
    }
    context = pa_context_new(pa_mainloop_get_api(loop), "glimmora");
    if (!context || pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        sound_server_disconnect();
        return ServerAnswer::NONE;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < deadline) {
        if (pa_mainloop_iterate(loop, 0, nullptr) < 0) {
            sound_server_disconnect();
            return ServerAnswer::NONE;
        }
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) {
            return ServerAnswer::ANSWERED;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            sound_server_disconnect();
            return ServerAnswer::NONE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still connecting: a socket took the connection and nothing answered it.
    sound_server_disconnect();
    return ServerAnswer::SILENT;
}

bool sound_server_still_there()
{
    if (!context) {
        return false;
    }
    take_in();
    return pa_context_get_state(context) == PA_CONTEXT_READY;
}

bool sound_server_answering(int limit_ms)
{
    if (!context) {
        return false;
    }
    take_in();
    const auto now = Clock::now();
    if (ping && pa_operation_get_state(ping) != PA_OPERATION_RUNNING) {
        pa_operation_unref(ping);
        ping = nullptr;
    }
    if (!ping) {
        ping = pa_context_get_server_info(context, pinged, nullptr);
        ping_sent = now;
        return ping != nullptr;
    }
    return now - ping_sent <= std::chrono::milliseconds(limit_ms);
}

bool sound_server_answers_within(int timeout_ms)
{
    if (!context) {
        return false;
    }
    pa_operation* asked = pa_context_get_server_info(context, pinged, nullptr);
    if (!asked) {
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    bool answered = false;
    while (Clock::now() < deadline) {
        take_in();
        if (pa_operation_get_state(asked) != PA_OPERATION_RUNNING) {
            answered = pa_operation_get_state(asked) == PA_OPERATION_DONE;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (pa_operation_get_state(asked) == PA_OPERATION_RUNNING) {
        pa_operation_cancel(asked);
    }
    pa_operation_unref(asked);
    return answered;
}

void sound_server_disconnect()
{
    if (ping) {
        pa_operation_cancel(ping);
        pa_operation_unref(ping);
        ping = nullptr;
    }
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
