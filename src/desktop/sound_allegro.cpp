// sound_allegro.cpp — desktop (Allegro audio and acodec add-ons): the
// speakers of view/speakers.h, on a bank of the game's sounds (view/samples.h).
//
// Sound is optional: with no sound device, or a sound file missing, the game
// plays on silently. Debian's Allegro aborts when samples are reserved or an
// instance attached without a working device, so every call is guarded.
//
// The sound thread (sound_watch.cpp) opens the device and loads the bank,
// takes it down when the sound server goes away, brings it up when one
// answers again, and lets it go at the end: the drivers may wait on a server
// without limit, and the game must not. The tick never waits for any of
// that: while the thread holds the bank, samples are dropped, and a loop
// started or stopped meanwhile is applied as soon as the thread lets go.
#include "desktop/sound_allegro.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include "desktop/sound_watch.h"
#include "desktop/system.h"
#include "view/sound_bank.h"
#include "view/speakers.h"

using namespace glimmora;

namespace {

constexpr int RESERVED_SLOTS = 10;  // shared by the one-shot cues

// The device and everything on it. The main thread only ever try-locks it;
// the sound thread holds it while it opens, takes down, brings up or closes.
std::mutex bank_lock;
ALLEGRO_SAMPLE* bank[NUM_SAMPLES];  // by SampleId
ALLEGRO_SAMPLE_INSTANCE* instance;  // the loop (the song), once one was asked for
int instance_sample = -1;           // the sample the instance plays
int instances_made;                 // for the sound tests: one for the whole run
bool device_ready;                  // audio installed and the default mixer up

std::atomic<int> looping{-1};  // the sample asked to loop, or -1: what comes back with the sound
// A loop started or stopped while the watch held the bank: applied when it lets go.
std::atomic<bool> loop_pending{false};
bool missing_said;  // the missing files are named once a run

// Runs f with nothing said on stderr: probing the sound drivers makes the
// unused ones print pages of errors, where one line of our own says enough.
template <typename F>
auto quietly(F f)
{
    QuietStderr quiet;
    return f();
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

// With bank_lock held: the sounds, from their files.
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
        bank[i] = al_load_sample(SAMPLES[i].file);
        if (bank[i]) {
            continue;
        }
        if (missing < NAMED) {
            named += (missing ? ", " : "") + std::string(SAMPLES[i].file);
        }
        missing++;
    }
    if (missing > NAMED) {
        char more[32];
        snprintf(more, sizeof more, " and %d more", missing - NAMED);
        named += more;
    }
    if (missing && !missing_said) {
        fprintf(stderr, "glimmora: %d of %d sound files could not be loaded (%s); their cues stay silent\n", missing,
                int(NUM_SAMPLES), named.c_str());
        missing_said = true;
    }
}

// With bank_lock held: the loop's instance let go.
void free_instance()
{
    if (instance) {
        al_destroy_sample_instance(instance);
        instance = nullptr;
        instance_sample = -1;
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
    // (al_get_sample gives the instance's own copy of the sample, never the
    // bank's pointer: which sample it plays is kept here.)
    if (instance && instance_sample != sample) {
        free_instance();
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
        instance_sample = sample;
        instances_made++;
        al_set_sample_instance_playmode(instance, ALLEGRO_PLAYMODE_LOOP);
    }
    al_set_sample_instance_position(instance, 0);
    al_play_sample_instance(instance);
}

// With bank_lock held: the loop as last asked for, started or stopped.
void apply_loop()
{
    if (looping >= 0) {
        play_loop();
    } else if (instance) {
        al_stop_sample_instance(instance);
    }
}

// The speakers' loop commands from the main thread: applied at once when the
// bank is free, or left for the watch to apply when it lets go.
void ask_loop()
{
    std::unique_lock<std::mutex> hold(bank_lock, std::try_to_lock);
    if (hold) {
        apply_loop();
    } else {
        loop_pending = true;
    }
}

// With bank_lock held: the sounds and the loop's instance let go.
void free_sounds()
{
    free_instance();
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
    apply_loop();
    return true;
}

}  // namespace

void hold_sound_bank(const std::function<void()>& meanwhile)
{
    {
        std::lock_guard<std::mutex> hold(bank_lock);
        meanwhile();
    }
    // What the speakers were asked meanwhile, and while this ran (the loop
    // takes a command that comes in the middle of it too).
    while (loop_pending.exchange(false)) {
        std::lock_guard<std::mutex> hold(bank_lock);
        apply_loop();
    }
}

namespace {

// The sound thread's calls, from its thread.
bool watched_open()
{
    bool up = false;
    hold_sound_bank([&up] {
        install_device(true);
        load_sounds();
        up = device_ready;
        if (up) {
            apply_loop();  // a song the game asked for while the sound was opening
        }
    });
    return up;
}

void watched_take_down()
{
    hold_sound_bank(take_down);
}

bool watched_bring_up()
{
    bool up = false;
    hold_sound_bank([&up] { up = bring_up(); });
    return up;
}

void watched_close()
{
    std::lock_guard<std::mutex> hold(bank_lock);
    free_sounds();
    device_ready = false;
    if (al_is_audio_installed()) {
        al_uninstall_audio();
    }
}

}  // namespace

void start_sound()
{
    start_sound_watch({watched_open, watched_take_down, watched_bring_up, watched_close});
}

bool sound_opened(int wait_ms)
{
    return sound_watch_opened(wait_ms);
}

void glimmora::speaker_play(SampleId sample)
{
    std::unique_lock<std::mutex> hold(bank_lock, std::try_to_lock);
    if (hold && device_ready && bank[sample]) {
        al_play_sample(bank[sample], 1.0f, 0.0f, 1.0f, ALLEGRO_PLAYMODE_ONCE, nullptr);
    }
}

void glimmora::speaker_loop(SampleId sample)
{
    looping = sample;
    ask_loop();
}

void glimmora::speaker_stop_loop()
{
    looping = -1;
    ask_loop();
}

bool speaker_looping()
{
    std::unique_lock<std::mutex> hold(bank_lock, std::try_to_lock);
    return hold && instance && al_get_sample_instance_playing(instance);
}

int speaker_loop_instances()
{
    return instances_made;
}

bool stop_sound(int wait_ms)
{
    if (!stop_sound_watch(wait_ms)) {
        return false;
    }
    // Held only by a thread left running in a driver before: not waited on.
    std::unique_lock<std::mutex> hold(bank_lock, std::try_to_lock);
    if (!hold) {
        return false;
    }
    looping = -1;
    loop_pending = false;
    missing_said = false;
    instances_made = 0;
    return true;
}
