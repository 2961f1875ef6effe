// sound_server.h — desktop (libpulse): whether a PulseAudio-speaking sound
// server (PulseAudio or PipeWire's) is there, the way the sound drivers find
// it (PULSE_SERVER, the user's runtime folder, the X root window). Allegro's
// drivers ignore a server that goes away and come back for none; the sound
// bank watches with this.
#pragma once

struct pa_mainloop;
struct pa_context;

class SoundServerWatch {
public:
    SoundServerWatch() = default;
    SoundServerWatch(const SoundServerWatch&) = delete;
    SoundServerWatch& operator=(const SoundServerWatch&) = delete;
    ~SoundServerWatch();

    // Connects to the server, waiting at most timeout_ms; true once connected.
    // Never starts a server.
    bool connect(int timeout_ms);
    // True while the connection made by connect() holds; never waits.
    bool still_there();
    void disconnect();

private:
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};
