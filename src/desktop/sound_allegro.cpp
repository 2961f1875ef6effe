// sound_allegro.cpp — desktop (Allegro audio and acodec add-ons, libpulse):
// the speakers of view/speakers.h, on a bank of the fifteen sounds.
//
// Sound is optional: with no sound device, or a sound file missing, the game
// plays on silently. Debian's Allegro aborts when samples are reserved or an
// instance attached without a working device, so every call is guarded.
//
// Sound servers come and go (a headset connects, a server restarts). Allegro
// 5.2's drivers neither notice a server that went away (their voice thread
// then spins on failed writes, a whole core) nor find one that comes back or
// starts late. So a watch thread keeps a connection of its own to the server:
// when it breaks, the bank takes the audio system down; when a server
// answers again, it brings it up, reloads the sounds and resumes the song.
// The tick never waits for that: while the watch holds the bank, samples are
// dropped, and the loop asked for is remembered and started when it can be.
#include "desktop/sound_allegro.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <unistd.h>

#include "desktop/sound_server.h"
#include "view/sound_bank.h"
#include "view/speakers.h"

namespace {

constexpr int RESERVED_SLOTS = 10;  // shared by the one-shot cues

// The device and everything on it. The main thread only ever try-locks it;
// the watch thread holds it while it takes the sound down or brings it up.
std::mutex bank_lock;
ALLEGRO_SAMPLE* bank[NUM_SAMPLES];  // by SampleId
ALLEGRO_SAMPLE_INSTANCE* instance;  // the loop (the song), once one was asked for
bool device_ready;                  // audio installed and the default mixer up

std::atomic<int> looping{-1};       // the sample asked to loop, or -1: what comes back with the sound
bool missing_said;                  // the missing files are named once a run

// The watch on the sound server.
SoundServerWatch server;
bool server_at_start;               // a server answered when the sound came up
std::thread watch_thread;
std::mutex watch_mutex;
std::condition_variable watch_wake;
bool watch_stop;

constexpr auto WATCH_PERIOD = std::chrono::milliseconds(250);  // how often the connection is looked at
constexpr int LOOKS_PER_RETRY = 4;                            // a server is looked for once a second
constexpr int CONNECT_TIMEOUT_MS = 500;

// Runs f with stderr sent to /dev/null: probing the sound drivers makes the
// unused ones print pages of errors, where one line of our own says enough.
template <typename F>
auto quietly(F f)
{
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* null = fopen("/dev/null", "w");
    if (null) {
        dup2(fileno(null), STDERR_FILENO);
    }
    auto result = f();
    fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null) {
        fclose(null);
    }
    return result;
}

// With bank_lock held: the audio system, its codecs and the default mixer.
// Says why not, once, when loud.
bool install_device(bool loud)
{
    device_ready = false;
    if (!quietly(al_install_audio)) {
        if (loud) {
            fprintf(stderr, "glimmora: no sound device could be opened; playing without sound\n");
        }
        return false;
    }
    al_init_acodec_addon();
    if (!al_reserve_samples(RESERVED_SLOTS) || !al_get_default_mixer()) {
        if (loud) {
            fprintf(stderr, "glimmora: the sound mixer could not be set up; playing without sound\n");
        }
        return false;
    }
    device_ready = true;
    return true;
}

// With bank_lock held: the fifteen sounds.
void load_sounds()
{
    // Loading needs the audio system installed, even when the mixer is absent.
    if (!al_is_audio_installed()) {
        return;
    }
    // Named in the warning: the first few that failed, then how many more.
    constexpr int NAMED = 3;
    std::string named;
    int missing = 0;
    for (int i = 0; i < NUM_SAMPLES; i++) {
        bank[i] = al_load_sample(SAMPLE_FILES[i]);
        if (bank[i]) {
            continue;
        }
        if (missing < NAMED) {
            named += (missing ? ", " : "") + std::string(SAMPLE_FILES[i]);
        }
        missing++;
    }
    if (missing > NAMED) {
        char more[32];
        snprintf(more, sizeof more, " and %d more", missing - NAMED);
        named += more;
    }
    if (missing && !missing_said) {
        fprintf(stderr, "glimmora: %d of %d sound files could not be loaded (%s); their cues stay silent\n",
                missing, int(NUM_SAMPLES), named.c_str());
        missing_said = true;
    }
}

// With bank_lock held: the sample asked to loop, from its start, on an
// instance of its own on the default mixer.
void play_loop()
{
    const int sample = looping;
    if (sample < 0 || !device_ready || !bank[sample]) {
        return;
    }
    if (instance && al_get_sample(instance) != bank[sample]) {
        al_destroy_sample_instance(instance);
        instance = nullptr;
    }
    if (!instance) {
        instance = al_create_sample_instance(bank[sample]);
        if (instance && !al_attach_sample_instance_to_mixer(instance, al_get_default_mixer())) {
            al_destroy_sample_instance(instance);
            instance = nullptr;
        }
        if (!instance) {
            return;
        }
        al_set_sample_instance_playmode(instance, ALLEGRO_PLAYMODE_LOOP);
    }
    al_play_sample_instance(instance);
}

// With bank_lock held: the sounds and the loop's instance let go.
void free_sounds()
{
    if (instance) {
        al_destroy_sample_instance(instance);
        instance = nullptr;
    }
    for (ALLEGRO_SAMPLE*& sample : bank) {
        if (sample) {
            al_destroy_sample(sample);
            sample = nullptr;
        }
    }
}

// Allegro 5.2.8's PulseAudio driver cannot be opened a second time in one
// run (it keeps a freed device list and crashes on it), so a loss under it
// only lets the voice go, and a return makes a new one on the same mixer.
// The OpenAL driver holds its device from the start, so it is reopened whole.
bool reopens_whole()
{
    const char* driver = al_get_config_value(al_get_system_config(), "audio", "driver");
    return driver && std::string(driver) == "openal";
}

// With bank_lock held: the sound down, the driver's voice thread (the one
// that spins on a dead server) included.
void take_down()
{
    device_ready = false;
    if (!al_is_audio_installed()) {
        return;
    }
    if (reopens_whole()) {
        free_sounds();
        al_uninstall_audio();
    } else {
        al_set_default_voice(nullptr);
    }
}

// With bank_lock held: the sound up again, and the loop if one was playing.
bool bring_up()
{
    if (al_is_audio_installed() && !reopens_whole()) {
        device_ready = al_restore_default_mixer() && al_get_default_mixer();
    } else {
        free_sounds();
        if (al_is_audio_installed()) {
            al_uninstall_audio();
        }
        if (install_device(false)) {
            load_sounds();
        }
    }
    if (!device_ready) {
        take_down();
        return false;
    }
    play_loop();
    return true;
}

// The watch thread: while the sound stands on a server, looks at the
// connection four times a second; while it does not, looks for a server once
// a second and brings the sound up when one answers.
void watch(bool sound_up)
{
    int looks = 0;
    std::unique_lock<std::mutex> wait(watch_mutex);
    while (!watch_wake.wait_for(wait, WATCH_PERIOD, [] { return watch_stop; })) {
        if (sound_up) {
            if (server.still_there()) {
                continue;
            }
            server.disconnect();
            {
                std::lock_guard<std::mutex> hold(bank_lock);
                take_down();
            }
            sound_up = false;
            fprintf(stderr, "glimmora: the sound server went away; playing without sound until it is back\n");
            continue;
        }
        if (++looks < LOOKS_PER_RETRY) {
            continue;
        }
        looks = 0;
        if (!server.connect(CONNECT_TIMEOUT_MS)) {
            continue;
        }
        {
            std::lock_guard<std::mutex> hold(bank_lock);
            sound_up = bring_up();
        }
        if (sound_up) {
            fprintf(stderr, "glimmora: the sound server is there; playing with sound\n");
        } else {
            server.disconnect();
        }
    }
}

void stop_watch()
{
    if (!watch_thread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(watch_mutex);
        watch_stop = true;
    }
    watch_wake.notify_all();
    watch_thread.join();
    server.disconnect();
}

}  // namespace

void start_audio()
{
    std::lock_guard<std::mutex> hold(bank_lock);
    // Asked first, so that a sound that stands on a server can be watched.
    server_at_start = server.connect(CONNECT_TIMEOUT_MS);
    install_device(true);
}

void load_sound_bank()
{
    bool watch_for_loss;
    {
        std::lock_guard<std::mutex> hold(bank_lock);
        load_sounds();
        watch_for_loss = device_ready && server_at_start;
        if (!watch_for_loss) {
            server.disconnect();
        }
    }
    // A device of its own (no server under it) needs no watch; a sound that
    // stands on a server, or no sound at all yet, does.
    if (watch_for_loss || !device_ready) {
        watch_stop = false;
        watch_thread = std::thread(watch, watch_for_loss);
    }
}

void speaker_play(SampleId sample)
{
    std::unique_lock<std::mutex> hold(bank_lock, std::try_to_lock);
    if (hold && device_ready && bank[sample]) {
        al_play_sample(bank[sample], 1.0f, 0.0f, 1.0f, ALLEGRO_PLAYMODE_ONCE, nullptr);
    }
}

void speaker_loop(SampleId sample)
{
    looping = sample;
    std::unique_lock<std::mutex> hold(bank_lock, std::try_to_lock);
    if (hold) {
        play_loop();
    }
}

void speaker_stop_loop()
{
    looping = -1;
    std::unique_lock<std::mutex> hold(bank_lock, std::try_to_lock);
    if (hold && instance) {
        al_stop_sample_instance(instance);
    }
}

bool speaker_looping()
{
    std::unique_lock<std::mutex> hold(bank_lock, std::try_to_lock);
    return hold && instance && al_get_sample_instance_playing(instance);
}

void destroy_audio()
{
    stop_watch();
    std::lock_guard<std::mutex> hold(bank_lock);
    free_sounds();
    looping = -1;
    missing_said = false;
}
