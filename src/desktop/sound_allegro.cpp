// sound_allegro.cpp — desktop (Allegro audio and acodec add-ons): the
// speakers of view/speakers.h, on a bank of the game's sounds
// (view/samples.h), played by a thread that owns the sound.
//
// Sound is optional: with no sound device, or a sound file missing, the game
// plays on silently. Debian's Allegro aborts when samples are reserved or an
// instance attached without a working device, so every call is guarded.
//
// The sound thread is the only caller of Allegro's audio and, through the
// watch (sound_watch.cpp), of the sound server's library. It opens the device
// and loads the bank, takes it down when the sound server goes away, brings
// it up when one answers again, lets the voice go while nothing is heard and
// brings it back for the next cue, and lets everything go at the end: the
// drivers may wait on a server without limit, and the game must not. The
// main thread's speakers only post to a short queue, under a lock held only
// to copy; the thread takes a post the moment it comes, and otherwise wakes
// to look at the server. Each function says which thread calls it.
#include "desktop/sound_allegro.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include "desktop/sound_seams.h"
#include "desktop/sound_watch.h"
#include "desktop/system.h"
#include "view/samples.h"
#include "view/speakers.h"

using namespace glimmora;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RESERVED_SLOTS = 10;  // shared by the one-shot cues
constexpr int NO_LOOP = -1;
// One-shots posted between two moves of the sound thread; more are dropped,
// as a cue that finds no free slot is.
constexpr int QUEUE_LENGTH = 16;

// ---- The drivers' quirks, one row each.

struct DriverQuirks {
    const char* name;    // Allegro's [audio] driver; "" for its own choice (PulseAudio first)
    bool reopens_whole;  // a lost server: the whole audio system let go and installed again, not only the voice
    bool late_server;    // finds a server that was not there when it first opened
    // Nothing heard for this long lets the voice go (a voice streaming
    // silence costs the game and the sound server as much as one playing):
    // longer than the driver keeps sound buffered, so no cue's end is cut,
    // and where letting it go waits on the server, longer than the pause
    // after a lost ball, so the next serve's song is never held up by it.
    int let_go_after_ms;
};
// Allegro 5.2.8's PulseAudio driver cannot be installed a second time in one
// run (it keeps a freed device list and crashes on it), so a loss under it
// only lets the voice go, and a return makes a new one on the same mixer; and
// its voice, let go, first waits for the server to play out what it holds
// (on a null sink: 1.3 s half a second after the voice started, 70 ms once it
// has played for 2.5 s). The OpenAL driver holds its device from the start,
// so it is reopened whole; OpenAL Soft looks for its backends once a run, so a
// server that starts after the game is never found; its voice goes at once.
constexpr DriverQuirks DRIVERS[] = {
    {"", false, true, 2500},
    {"pulseaudio", false, true, 2500},
    {"openal", true, false, 500},
};

// Sound thread: the configured driver's row; any other has Allegro's own choice's.
const DriverQuirks& driver_quirks()
{
    const char* name = al_get_config_value(al_get_system_config(), "audio", "driver");
    for (const DriverQuirks& row : DRIVERS) {
        if (name && strcmp(name, row.name) == 0) {
            return row;
        }
    }
    return DRIVERS[0];
}

// ---- What the main thread posts, and what the sound thread says back.

struct Posted {
    SampleId plays[QUEUE_LENGTH];
    int count = 0;
    int loop = NO_LOOP;       // the loop asked for last
    bool loop_asked = false;  // a loop started or stopped since the last move
    bool stop = false;
};

// Held only to copy, by either thread: never across a call into Allegro or a driver.
std::mutex post_lock;
std::condition_variable posts_came;   // the sound thread waits on it
std::condition_variable thread_said;  // the main thread waits on it (opened, ended, settled)
Posted posted;
uint64_t posts_made;   // posts since start_sound
uint64_t posts_taken;  // of those, taken by the sound thread
bool accepting;        // a sound thread runs and takes posts
bool opened;
bool ended;
SoundHeard shown;                // what the device does, as the thread last said
uint64_t shown_taken;            // posts taken when it said so
std::function<void()> holds[2];  // the tests' hold at each SoundPoint

std::thread sound_thread;  // main thread only

// Sound thread, post_lock held: what was posted since the last move, taken.
Posted take_posted()
{
    Posted got = posted;
    posted.count = 0;
    posted.loop_asked = false;
    posts_taken = posts_made;
    return got;
}

// Sound thread: the tests' hold at point, if any.
void run_hold(SoundPoint point)
{
    std::function<void()> hold;
    {
        std::lock_guard<std::mutex> lock(post_lock);
        hold = holds[int(point)];
    }
    if (hold) {
        hold();
    }
}

// ---- The device and everything on it. Sound thread only.

class Device {
public:
    // First: the device opened and the sounds loaded, saying why not; true when up.
    explicit Device(const DriverQuirks& quirks) : quirks_(&quirks) {}

    bool open()
    {
        install(true);
        load_sounds();
        heard_until_ = Clock::now();
        return ready_;
    }

    // The server went away: the sound down, the driver's voice thread (the one
    // that spins on a dead server) included.
    void take_down()
    {
        ready_ = false;
        let_go_ = false;
        if (!al_is_audio_installed()) {
            return;
        }
        if (quirks_->reopens_whole) {
            free_sounds();
            al_uninstall_audio();
        } else {
            al_set_default_voice(nullptr);
        }
    }

    // A server answers again: the sound up, and the loop if one was playing.
    bool bring_up()
    {
        let_go_ = false;
        if (al_is_audio_installed() && !quirks_->reopens_whole) {
            ready_ = al_restore_default_mixer() && al_get_default_mixer();
        } else {
            free_sounds();
            if (al_is_audio_installed()) {
                al_uninstall_audio();
            }
            if (install(false)) {
                load_sounds();
            }
        }
        if (!ready_) {
            take_down();
            return false;
        }
        heard_until_ = Clock::now();
        apply_loop();
        return true;
    }

    // Last: the sounds and the audio system let go.
    void close()
    {
        free_sounds();
        ready_ = false;
        let_go_ = false;
        if (al_is_audio_installed()) {
            al_uninstall_audio();
        }
    }

    void play(SampleId sample)
    {
        if (!ready_ || let_go_ || !bank_[sample]) {
            return;
        }
        if (al_play_sample(bank_[sample], 1.0f, 0.0f, 1.0f, ALLEGRO_PLAYMODE_ONCE, nullptr)) {
            one_shots_++;
            const double seconds = double(al_get_sample_length(bank_[sample])) / al_get_sample_frequency(bank_[sample]);
            heard_until_ = std::max(heard_until_, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                                     std::chrono::duration<double>(seconds)));
        }
    }

    // The loop from its start, or stopped (NO_LOOP); kept for when the sound comes up.
    void loop(int sample)
    {
        looping_ = sample;
        if (ready_ && !let_go_) {
            apply_loop();
        }
    }

    // Whether these posts would be heard: the voice is brought back for them.
    bool would_sound(const Posted& got) const
    {
        if (!ready_) {
            return false;
        }
        if (got.loop_asked && got.loop != NO_LOOP && bank_[got.loop]) {
            return true;
        }
        return std::any_of(got.plays, got.plays + got.count, [this](SampleId s) { return bank_[s] != nullptr; });
    }

    bool voice_let_go() const
    {
        return let_go_;
    }

    // When the voice may be let go, nothing having been heard for a while;
    // Clock::time_point::max() while something is heard or there is no voice.
    Clock::time_point let_go_at() const
    {
        if (!ready_ || let_go_ || loop_heard()) {
            return Clock::time_point::max();
        }
        return heard_until_ + std::chrono::milliseconds(quirks_->let_go_after_ms);
    }

    // The voice let go, the mixer and everything on it kept.
    void let_go()
    {
        al_set_default_voice(nullptr);
        let_go_ = true;
    }

    // A voice again under the same mixer, for a cue or the loop about to play.
    void bring_back()
    {
        let_go_ = false;
        ready_ = al_restore_default_mixer() && al_get_default_mixer();
        heard_until_ = Clock::now();
        if (ready_ && looping_ != NO_LOOP) {
            apply_loop();
        }
    }

    SoundHeard heard() const
    {
        SoundHeard h;
        h.device = ready_;
        h.voice = ready_ && !let_go_;
        h.looping = h.voice && loop_heard();
        h.loop_instances = instances_made_;
        h.one_shots = one_shots_;
        return h;
    }

private:
    // The audio system, its codecs and the default mixer. Says why not, once, when loud.
    bool install(bool loud)
    {
        ready_ = false;
        bool installed;
        {
            // Probing the drivers makes the unused ones print pages of errors,
            // where one line of the game's own says enough.
            QuietStderr quiet;
            run_hold(SoundPoint::PROBING);
            installed = al_install_audio();
        }
        if (!installed) {
            if (loud) {
                tell_player("no sound device could be opened; playing without sound");
            }
            return false;
        }
        al_init_acodec_addon();
        if (!al_reserve_samples(RESERVED_SLOTS) || !al_get_default_mixer()) {
            if (loud) {
                tell_player("the sound mixer could not be set up; playing without sound");
            }
            return false;
        }
        ready_ = true;
        return true;
    }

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
            bank_[i] = al_load_sample(SAMPLES[i].file);
            if (bank_[i]) {
                continue;
            }
            if (missing < NAMED) {
                named += (missing ? ", " : "") + std::string(SAMPLES[i].file);
            }
            missing++;
        }
        if (missing > NAMED) {
            named += " and " + std::to_string(missing - NAMED) + " more";
        }
        if (missing && !missing_said_) {
            tell_player("%d of %d sound files could not be loaded (%s); their cues stay silent", missing,
                        int(NUM_SAMPLES), named.c_str());
            missing_said_ = true;
        }
    }

    void free_instance()
    {
        if (instance_) {
            al_destroy_sample_instance(instance_);
            instance_ = nullptr;
            instance_sample_ = NO_LOOP;
        }
    }

    void free_sounds()
    {
        free_instance();
        for (ALLEGRO_SAMPLE*& sample : bank_) {
            if (sample) {
                al_destroy_sample(sample);
                sample = nullptr;
            }
        }
    }

    bool loop_heard() const
    {
        return instance_ && al_get_sample_instance_playing(instance_);
    }

    // The sample asked to loop, from its start, on an instance of its own on
    // the default mixer; or the loop stopped.
    void apply_loop()
    {
        if (looping_ == NO_LOOP) {
            if (instance_) {
                al_stop_sample_instance(instance_);
            }
            return;
        }
        if (!ready_ || !bank_[looping_]) {
            return;
        }
        // (al_get_sample gives the instance's own copy of the sample, never the
        // bank's pointer: which sample it plays is kept here.)
        if (instance_ && instance_sample_ != looping_) {
            free_instance();
        }
        if (!instance_) {
            instance_ = al_create_sample_instance(bank_[looping_]);
            if (instance_ && !al_attach_sample_instance_to_mixer(instance_, al_get_default_mixer())) {
                al_destroy_sample_instance(instance_);
                instance_ = nullptr;
            }
            if (!instance_) {
                return;
            }
            instance_sample_ = looping_;
            instances_made_++;
            al_set_sample_instance_playmode(instance_, ALLEGRO_PLAYMODE_LOOP);
        }
        al_set_sample_instance_position(instance_, 0);
        al_play_sample_instance(instance_);
    }

    const DriverQuirks* quirks_;
    ALLEGRO_SAMPLE* bank_[NUM_SAMPLES] = {};       // by SampleId
    ALLEGRO_SAMPLE_INSTANCE* instance_ = nullptr;  // the loop (the song), once one was asked for
    int instance_sample_ = NO_LOOP;                // the sample the instance plays
    int instances_made_ = 0;
    int one_shots_ = 0;
    int looping_ = NO_LOOP;          // the sample asked to loop: what comes back with the sound
    bool ready_ = false;             // audio installed and the default mixer up
    bool let_go_ = false;            // the voice let go while nothing is heard
    bool missing_said_ = false;      // the missing files are named once a run
    Clock::time_point heard_until_;  // when the last one-shot has sounded out
};

// Sound thread: what the main thread posted, played.
void move(Device& device, ServerWatch& watch, const Posted& got)
{
    if (device.voice_let_go() && device.would_sound(got) && watch.answers_now()) {
        device.bring_back();
    }
    if (got.loop_asked) {
        device.loop(got.loop);
    }
    for (int i = 0; i < got.count; i++) {
        device.play(got.plays[i]);
    }
}

// Sound thread: what the device does, said to the main thread.
void say_heard(const Device& device, uint64_t taken)
{
    const SoundHeard now = device.heard();  // asks Allegro: not under the lock
    {
        std::lock_guard<std::mutex> lock(post_lock);
        shown = now;
        shown_taken = taken;
    }
    thread_said.notify_all();
}

// Sound thread, after the device was changed (opened, taken down, brought
// up): the one-shots posted meanwhile are dropped, as late; the loop asked
// for last is applied. Returns the posts taken so far.
uint64_t after_change(Device& device, ServerWatch& watch)
{
    Posted late;
    uint64_t taken;
    {
        std::lock_guard<std::mutex> lock(post_lock);
        late = take_posted();
        taken = posts_taken;
    }
    late.count = 0;
    move(device, watch, late);
    return taken;
}

// The sound thread.
void run_sound()
{
    Device device(driver_quirks());
    ServerWatch watch;
    if (watch.start(driver_quirks().late_server) == DeviceStep::OPEN) {
        watch.came_up(device.open());
    }
    const uint64_t taken_at_open = after_change(device, watch);
    {
        std::lock_guard<std::mutex> lock(post_lock);
        opened = true;
    }
    say_heard(device, taken_at_open);

    auto next_look = Clock::now() + std::chrono::milliseconds(WATCH_PERIOD_MS);
    for (;;) {
        Posted got;
        uint64_t taken;
        {
            std::unique_lock<std::mutex> lock(post_lock);
            posts_came.wait_until(lock, next_look, [] { return posts_made != posts_taken || posted.stop; });
            got = take_posted();
            taken = posts_taken;
        }
        if (got.stop) {
            break;
        }
        move(device, watch, got);
        const auto now = Clock::now();
        if (now >= next_look) {
            next_look = now + std::chrono::milliseconds(WATCH_PERIOD_MS);
            const DeviceStep step = watch.look();
            if (step == DeviceStep::TAKE_DOWN) {
                device.take_down();
            } else if (step == DeviceStep::BRING_UP) {
                watch.came_up(device.bring_up());
            }
            if (step != DeviceStep::KEEP) {
                taken = after_change(device, watch);
            }
            // Looked at with the server: a voice let go up to a look late costs nothing.
            if (now >= device.let_go_at() && watch.answers_now()) {
                device.let_go();
            }
        }
        say_heard(device, taken);
    }
    run_hold(SoundPoint::CLOSING);
    device.close();
    watch.end();
    const SoundHeard last = device.heard();
    {
        std::lock_guard<std::mutex> lock(post_lock);
        shown = last;
        shown_taken = posts_made;
        ended = true;
    }
    thread_said.notify_all();
}

// Main thread: one post to the sound thread, dropped when none takes posts.
template <typename Change>
void post(Change change)
{
    {
        std::lock_guard<std::mutex> lock(post_lock);
        if (!accepting || !change(posted)) {
            return;
        }
        posts_made++;
    }
    posts_came.notify_one();
}

}  // namespace

// Main thread.
bool start_sound()
{
    if (sound_thread.joinable()) {
        return false;  // the thread before is still ending: it alone has the sound
    }
    {
        std::lock_guard<std::mutex> lock(post_lock);
        posted = Posted{};
        posts_made = posts_taken = shown_taken = 0;
        shown = SoundHeard{};
        opened = ended = false;
        accepting = true;
    }
    try {
        sound_thread = std::thread(run_sound);
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(post_lock);
        accepting = false;
        opened = ended = true;
        return false;
    }
    return true;
}

// Main thread.
bool stop_sound(int wait_ms)
{
    if (!sound_thread.joinable()) {
        return true;
    }
    {
        std::unique_lock<std::mutex> lock(post_lock);
        accepting = false;
        posted.stop = true;
        posts_came.notify_one();
        if (!thread_said.wait_for(lock, std::chrono::milliseconds(wait_ms), [] { return ended; })) {
            return false;  // still in a driver; a later stop may wait for it again
        }
    }
    sound_thread.join();
    return true;
}

// Main thread.
void glimmora::speaker_play(SampleId sample)
{
    post([sample](Posted& p) {
        if (p.count == QUEUE_LENGTH) {
            return false;
        }
        p.plays[p.count++] = sample;
        return true;
    });
}

// Main thread.
void glimmora::speaker_loop(SampleId sample)
{
    post([sample](Posted& p) {
        p.loop = sample;
        p.loop_asked = true;
        return true;
    });
}

// Main thread.
void glimmora::speaker_stop_loop()
{
    post([](Posted& p) {
        p.loop = NO_LOOP;
        p.loop_asked = true;
        return true;
    });
}

// ---- For the sound tests (sound_seams.h).

// Main thread.
bool sound_opened(int wait_ms)
{
    std::unique_lock<std::mutex> lock(post_lock);
    return thread_said.wait_for(lock, std::chrono::milliseconds(wait_ms), [] { return opened; });
}

// Main thread.
SoundHeard sound_heard(int wait_ms)
{
    std::unique_lock<std::mutex> lock(post_lock);
    const uint64_t made = posts_made;
    const bool settled =
        thread_said.wait_for(lock, std::chrono::milliseconds(wait_ms), [made] { return shown_taken >= made || ended; });
    SoundHeard h = shown;
    h.settled = settled && shown_taken >= made;
    return h;
}

// Main thread.
void hold_sound_thread(SoundPoint point, std::function<void()> meanwhile)
{
    std::lock_guard<std::mutex> lock(post_lock);
    holds[int(point)] = std::move(meanwhile);
}
