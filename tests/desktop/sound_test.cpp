// The real sound files through Allegro's acodec, and the real sound bank.
// With no sound card here, OpenAL Soft's wave-file backend (writing to
// /dev/null) stands in as the device. Runs in the game's run directory.
#include <gtest/gtest.h>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/sound_allegro.h"
#include "desktop/sound_seams.h"
#include "desktop/system.h"
#include "rules/sound.h"
#include "view/sound_bank.h"
#include "view/speakers.h"
#include "wave_device.h"

using namespace glimmora;

namespace {

// A decoded sound as mono floats in [-1, 1].
struct Pcm {
    std::vector<float> data;
    unsigned rate = 0;
    double seconds() const
    {
        return double(data.size()) / rate;
    }
};

Pcm decode(ALLEGRO_SAMPLE* s)
{
    Pcm pcm;
    pcm.rate = al_get_sample_frequency(s);
    const unsigned frames = al_get_sample_length(s);
    const int channels = al_get_channel_count(al_get_sample_channels(s));
    const void* raw = al_get_sample_data(s);
    for (unsigned i = 0; i < frames; i++) {
        float sum = 0;
        for (int c = 0; c < channels; c++) {
            const unsigned k = i * channels + c;
            switch (al_get_sample_depth(s)) {
            case ALLEGRO_AUDIO_DEPTH_INT16: sum += static_cast<const int16_t*>(raw)[k] / 32768.0f; break;
            case ALLEGRO_AUDIO_DEPTH_FLOAT32: sum += static_cast<const float*>(raw)[k]; break;
            default: ADD_FAILURE() << "unexpected sample depth"; return pcm;
            }
        }
        pcm.data.push_back(sum / channels);
    }
    return pcm;
}

// The fundamental by autocorrelation over the note's first 80 ms.
double pitch(const Pcm& pcm)
{
    const size_t n = std::min<size_t>(pcm.data.size(), pcm.rate * 80 / 1000);
    const int min_lag = int(pcm.rate / 2000.0), max_lag = int(pcm.rate / 500.0);
    std::vector<double> r(max_lag + 2, 0.0);
    for (int lag = min_lag - 1; lag <= max_lag + 1; lag++) {
        for (size_t i = 0; i + lag < n; i++) {
            r[lag] += double(pcm.data[i]) * pcm.data[i + lag];
        }
    }
    // The shortest lag that is a local peak nearly as high as the highest:
    // multiples of the period correlate as well as the period itself.
    double top = 0;
    for (int lag = min_lag; lag <= max_lag; lag++) {
        top = std::max(top, r[lag]);
    }
    int best = min_lag;
    for (int lag = min_lag; lag <= max_lag; lag++) {
        if (r[lag] >= 0.9 * top && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            best = lag;
            break;
        }
    }
    // Parabolic interpolation between the neighbouring lags.
    const double a = r[best - 1], b = r[best], c = r[best + 1];
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return pcm.rate / (best + shift);
}

class Sound : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wave_folder = use_wave_device();
        ASSERT_NE(wave_folder, "");
        ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, nullptr));
        al_set_config_value(al_get_system_config(), "audio", "driver", "openal");
    }

    static void TearDownTestSuite()
    {
        // Never beside a sound thread still letting the audio go: Allegro's
        // lists would be torn down twice.
        if (stop_sound(OPEN_WAIT_MS)) {
            al_uninstall_system();
        }
        remove_wave_device(wave_folder);
    }

    // Each test on the sound as the game opens it: from the sound thread.
    void SetUp() override
    {
        ASSERT_TRUE(start_sound());
        ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
        ASSERT_TRUE(sound_heard(OPEN_WAIT_MS).device) << "OpenAL's wave backend should stand in for a device";
    }

    void TearDown() override
    {
        EXPECT_TRUE(stop_sound(OPEN_WAIT_MS));
    }

    // What the device does once the sound thread has taken everything posted.
    static SoundHeard heard()
    {
        const SoundHeard h = sound_heard(OPEN_WAIT_MS);
        EXPECT_TRUE(h.settled) << "the sound thread took nothing for " << OPEN_WAIT_MS << " ms";
        return h;
    }

    // Whether what the sound thread says comes to pass within OPEN_WAIT_MS.
    template <typename Pred>
    static bool comes_to(Pred pred)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(OPEN_WAIT_MS);
        while (!pred(heard())) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    static constexpr int OPEN_WAIT_MS = 10000;
    static inline std::string wave_folder;
};

// A place the sound thread is held at until the test lets it go on (or the
// hold goes out of scope).
class Held {
public:
    explicit Held(SoundPoint point) : point_(point)
    {
        hold_sound_thread(point, [state = state_] {
            std::unique_lock<std::mutex> lock(state->m);
            state->reached = true;
            state->cv.notify_all();
            state->cv.wait(lock, [&] { return state->released; });
        });
    }
    ~Held()
    {
        release();
        hold_sound_thread(point_, {});
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    // Whether the thread got there (within a generous while).
    bool reached()
    {
        std::unique_lock<std::mutex> lock(state_->m);
        return state_->cv.wait_for(lock, std::chrono::seconds(10), [this] { return state_->reached; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(state_->m);
        state_->released = true;
        state_->cv.notify_all();
    }

private:
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool reached = false, released = false;
    };
    SoundPoint point_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace

TEST_F(Sound, EveryFileIsOggVorbisNeitherSilentNorClipped)
{
    struct Expect {
        double min_s, max_s;
    } note{0.08, 0.6}, bass{0.05, 0.5}, tick{0.01, 0.2}, song{4.0, 60.0};
    for (int id = 0; id < NUM_SAMPLES; id++) {
        SCOPED_TRACE(SAMPLES[id].file);
        std::ifstream in(SAMPLES[id].file, std::ios::binary);
        ASSERT_TRUE(in) << "missing";
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.substr(0, 4), "OggS");
        EXPECT_NE(bytes.find("\x01vorbis"), std::string::npos);

        ALLEGRO_SAMPLE* s = al_load_sample(SAMPLES[id].file);
        ASSERT_NE(s, nullptr);
        const Pcm pcm = decode(s);
        al_destroy_sample(s);
        float peak = 0;
        int clipped = 0;
        double energy = 0;
        for (float v : pcm.data) {
            peak = std::max(peak, std::fabs(v));
            clipped += std::fabs(v) >= 0.999f;
            energy += double(v) * v;
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_GT(std::sqrt(energy / pcm.data.size()), 0.01);
        EXPECT_EQ(clipped, 0);
        const Expect e = id == SONG01 ? song : id == SHORT_BASS ? bass : id == TOPP ? tick : note;
        EXPECT_GE(pcm.seconds(), e.min_s);
        EXPECT_LE(pcm.seconds(), e.max_s);
    }
}

TEST_F(Sound, MelodyNotesSoundAtTheirNamedPitch)
{
    // C6, C#6, F6 and F#6, equal temperament from A4 = 440 Hz.
    struct Note {
        SampleId id;
        double hz;
    } notes[] = {
        {PLOPP_HI_C_01, 1046.50},    {PLOPP_HI_C_02, 1046.50},    {PLOPP_HI_C_03, 1046.50},
        {PLOPP_HI_CISS_01, 1108.73}, {PLOPP_HI_CISS_02, 1108.73}, {PLOPP_HI_CISS_03, 1108.73},
        {PLOPP_HI_F_01, 1396.91},    {PLOPP_HI_F_02, 1396.91},    {PLOPP_HI_F_03, 1396.91},
        {PLOPP_HI_FISS_01, 1479.98}, {PLOPP_HI_FISS_02, 1479.98}, {PLOPP_HI_FISS_03, 1479.98},
    };
    for (const Note& n : notes) {
        SCOPED_TRACE(SAMPLES[n.id].file);
        ALLEGRO_SAMPLE* s = al_load_sample(SAMPLES[n.id].file);
        ASSERT_NE(s, nullptr);
        const double hz = pitch(decode(s));
        al_destroy_sample(s);
        // A quarter of a semitone either way.
        EXPECT_NEAR(std::log2(hz / n.hz) * 12.0, 0.0, 0.25) << hz << " Hz";
    }
}

TEST_F(Sound, SongLoopsWithoutAClickAtTheSeam)
{
    ALLEGRO_SAMPLE* s = al_load_sample(SAMPLES[SONG01].file);
    ASSERT_NE(s, nullptr);
    const Pcm pcm = decode(s);
    al_destroy_sample(s);
    // Where the end runs into the start, the wave may not jump more than it
    // does anywhere inside the song.
    float largest_step = 0;
    for (size_t i = 1; i < pcm.data.size(); i++) {
        largest_step = std::max(largest_step, std::fabs(pcm.data[i] - pcm.data[i - 1]));
    }
    const float seam = std::fabs(pcm.data.front() - pcm.data.back());
    EXPECT_LT(seam, 0.02f);
    EXPECT_LE(seam, largest_step);
}

TEST_F(Sound, CuesPlayTheBankAndTheSongLoops)
{
    SpeakersTold player;
    SoundOut out{};
    for (int hit = 0; hit < 17; hit++) {
        add_cue(out, SOUND_BLOCK);
    }
    play_sounds(player, out);
    EXPECT_EQ(player.melody_step, 1);  // sixteen steps came round, the seventeenth stepped on
    out = SoundOut{};
    for (int32_t cue : {0, 5, -1, 1000}) {
        out.cues[out.count++] = cue;
    }
    play_sounds(player, out);
    EXPECT_EQ(player.melody_step, 1);  // numbers that are no cue play nothing
    out = SoundOut{};
    add_cue(out, SOUND_BOUNCE);
    add_cue(out, SOUND_CASH_IN);
    play_sounds(player, out);

    EXPECT_GT(heard().one_shots, 0) << "no cue reached a free slot";

    EXPECT_FALSE(heard().looping);
    out.song_on = 1;
    play_sounds(player, out);
    EXPECT_TRUE(heard().looping);
    out.song_on = 0;
    play_sounds(player, out);
    EXPECT_FALSE(heard().looping);
    out.song_on = 1;
    play_sounds(player, out);
    EXPECT_TRUE(heard().looping);
    ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));  // while the song plays, with no stop first
    EXPECT_FALSE(heard().looping);
    out = SoundOut{};
    add_cue(out, SOUND_BLOCK);  // a cue with nothing loaded is silent, and still steps on
    play_sounds(player, out);
    EXPECT_EQ(player.melody_step, 2);
}

TEST_F(Sound, MissingFilesOnlySilenceTheirCues)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    char empty[] = "/tmp/glimmora-no-sounds-XXXXXX";
    ASSERT_NE(mkdtemp(empty), nullptr);
    ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));
    ASSERT_EQ(chdir(empty), 0);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(start_sound());
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(chdir(here), 0);
    rmdir(empty);
    // One line that names the first three files and counts the rest.
    const std::string all = std::to_string(NUM_SAMPLES);
    EXPECT_EQ(said, "glimmora: " + all + " of " + all + " sound files could not be loaded (" + SAMPLES[0].file + ", " +
                        SAMPLES[1].file + ", " + SAMPLES[2].file + " and " + std::to_string(NUM_SAMPLES - 3) +
                        " more); their cues stay silent\n");

    SpeakersTold player;
    SoundOut out{};
    for (SoundCue cue : {SOUND_BLOCK, SOUND_BOUNCE, SOUND_CASH_IN}) {
        add_cue(out, cue);
    }
    out.song_on = 1;
    play_sounds(player, out);
    EXPECT_EQ(player.melody_step, 1);
    EXPECT_FALSE(heard().looping);  // no song to play
    EXPECT_EQ(heard().one_shots, 0);
    out = SoundOut{};
    play_sounds(player, out);
}

TEST_F(Sound, OneInstanceLoopsTheSongForTheWholeRun)
{
    for (int board = 0; board < 3; board++) {
        speaker_loop(SONG);
        EXPECT_TRUE(heard().looping);
        speaker_stop_loop();
        EXPECT_FALSE(heard().looping);
    }
    EXPECT_EQ(heard().loop_instances, 1);
}

// The game starts while the sound thread opens the sound: a song asked for
// meanwhile (SPACE pressed at once) plays once the sound is open, and cues
// asked for meanwhile are dropped, as late. The thread is held in its
// opening until the game has asked.
TEST_F(Sound, ASongAskedForWhileTheSoundOpensPlaysOnceItIsOpen)
{
    ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));
    Held opening(SoundPoint::PROBING);
    ASSERT_TRUE(start_sound());
    ASSERT_TRUE(opening.reached());
    speaker_play(TOPP);
    speaker_loop(SONG);
    opening.release();
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
    const SoundHeard h = heard();
    EXPECT_TRUE(h.looping);
    EXPECT_EQ(h.one_shots, 0);
}

// Loop commands that come while the sound thread is busy (opening, or taking
// the sound down or up for a server) are not lost: the one asked for last is
// what plays once the thread moves on.
TEST_F(Sound, TheLoopAskedForLastWhileTheThreadIsBusyIsTheOneHeard)
{
    struct Case {
        const char* asked;
        bool heard;
    } cases[] = {{"L", true}, {"LS", false}, {"SL", true}, {"LSL", true}, {"LLS", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));
        Held busy(SoundPoint::PROBING);
        ASSERT_TRUE(start_sound());
        ASSERT_TRUE(busy.reached());
        for (const char* a = c.asked; *a; a++) {
            *a == 'L' ? speaker_loop(SONG) : speaker_stop_loop();
        }
        busy.release();
        ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
        EXPECT_EQ(heard().looping, c.heard);
    }
}

// While the drivers are probed, the whole process's stderr goes nowhere (the
// unused drivers print pages of errors); a line the game says from another
// thread meanwhile (the X server lost, the timer not created) still reaches
// the player.
TEST_F(Sound, TheGamesLinesReachThePlayerWhileTheDriversAreProbed)
{
    ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));
    Held probing(SoundPoint::PROBING);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(start_sound());
    ASSERT_TRUE(probing.reached());
    tell_player("a line from the main thread while the drivers are probed");
    fprintf(stderr, "a driver's page of errors\n");
    probing.release();
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "glimmora: a line from the main thread while the drivers are probed\n");
}

// A still screen (the title, a game over, the pause after a lost ball) keeps
// no voice streaming silence: it is let go once nothing has been heard for a
// while, and brought back for the next cue or song, which is then heard.
TEST_F(Sound, TheVoiceIsLetGoWhileNothingIsHeardAndBackForTheNextSound)
{
    const auto let_go = [](const SoundHeard& h) { return h.device && !h.voice; };
    ASSERT_TRUE(comes_to(let_go)) << "no sound was asked for, and the voice is still there";
    const int shots = heard().one_shots;
    speaker_play(TOPP);
    SoundHeard h = heard();
    EXPECT_TRUE(h.voice);
    EXPECT_EQ(h.one_shots, shots + 1) << "the first cue after the voice came back was not played";
    ASSERT_TRUE(comes_to(let_go)) << "the cue has sounded out, and the voice is still there";
    speaker_loop(SONG);
    h = heard();
    EXPECT_TRUE(h.voice);
    EXPECT_TRUE(h.looping);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // longer than a voice is kept with nothing heard
    EXPECT_TRUE(heard().voice) << "the voice was let go under the song";
    EXPECT_TRUE(heard().looping);
    speaker_stop_loop();
    EXPECT_TRUE(comes_to(let_go)) << "the song stopped, and the voice is still there";
}

// A socket that takes the connection and never answers, as a stopped or hung
// sound server does: the sound is not opened on it (the drivers would wait
// for ever), the start says so in one line and does not wait past the
// server's connect time, and the end is not held up either.
TEST_F(Sound, ASilentServerIsNeitherWaitedForNorOpened)
{
    ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));
    char folder[] = "/tmp/glimmora-silent-server-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/native";
    const int mute = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(mute, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(mute, 4), 0);  // connections queue and are never accepted
    const char* before = getenv("PULSE_SERVER");
    const std::string kept = before ? before : "";
    setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);

    testing::internal::CaptureStderr();
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(start_sound());
    EXPECT_TRUE(sound_opened(OPEN_WAIT_MS));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_LT(took, 2.0);
    EXPECT_FALSE(heard().device);
    EXPECT_TRUE(stop_sound(3000));  // no driver waits on the silent server: the thread ends, even on a busy machine
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "glimmora: the sound server does not answer; playing without sound until it does\n");

    before ? setenv("PULSE_SERVER", kept.c_str(), 1) : unsetenv("PULSE_SERVER");
    close(mute);
    unlink(path.c_str());
    rmdir(folder);
    ASSERT_TRUE(start_sound());  // for TearDown, as every test leaves it
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
}

// A sound thread stuck in a driver at the end (one that waits on a server
// that does not answer) is given up on, not waited for: the stop says so and
// the program ends without Allegro's shutdown. Held here in its close for as
// long as the stop takes. No second thread ever starts beside it, and the
// same thread is waited for again once it goes on.
TEST_F(Sound, AStopThatGaveUpNeverLeavesTwoThreadsOnTheSound)
{
    ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));
    Held closing(SoundPoint::CLOSING);
    ASSERT_TRUE(start_sound());
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
    EXPECT_FALSE(stop_sound(100));
    ASSERT_TRUE(closing.reached());
    EXPECT_FALSE(start_sound()) << "a second thread started beside the one still in its close";
    speaker_loop(SONG);  // nothing takes it: the speakers are silent meanwhile
    closing.release();
    EXPECT_TRUE(stop_sound(OPEN_WAIT_MS));
    hold_sound_thread(SoundPoint::CLOSING, {});  // the next thread closes freely
    ASSERT_TRUE(start_sound());
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
    const SoundHeard h = heard();
    EXPECT_TRUE(h.device);
    EXPECT_FALSE(h.looping) << "a loop asked for while no thread took posts was kept";
}
