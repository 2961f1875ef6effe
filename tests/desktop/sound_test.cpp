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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/sound_allegro.h"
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
        al_uninstall_system();
        remove_wave_device(wave_folder);
    }

    // Each test on the sound as the game opens it: from the sound thread.
    void SetUp() override
    {
        start_sound();
        ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
        ASSERT_TRUE(al_is_audio_installed()) << "OpenAL's wave backend should stand in for a device";
        ASSERT_NE(al_get_default_mixer(), nullptr);
    }

    void TearDown() override
    {
        EXPECT_TRUE(stop_sound(OPEN_WAIT_MS));
    }

    static constexpr int OPEN_WAIT_MS = 10000;
    static inline std::string wave_folder;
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

    EXPECT_FALSE(speaker_looping());
    out.song_on = 1;
    play_sounds(player, out);
    EXPECT_TRUE(speaker_looping());
    out.song_on = 0;
    play_sounds(player, out);
    EXPECT_FALSE(speaker_looping());
    out.song_on = 1;
    play_sounds(player, out);
    ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));  // while the song plays, with no stop first
    EXPECT_FALSE(speaker_looping());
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
    start_sound();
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
    EXPECT_FALSE(speaker_looping());  // no song to play
    out = SoundOut{};
    play_sounds(player, out);
}

TEST_F(Sound, OneInstanceLoopsTheSongForTheWholeRun)
{
    for (int board = 0; board < 3; board++) {
        speaker_loop(SONG);
        EXPECT_TRUE(speaker_looping());
        speaker_stop_loop();
        EXPECT_FALSE(speaker_looping());
    }
    EXPECT_EQ(speaker_loop_instances(), 1);
}

// The game starts while the sound thread opens the sound: a song asked for
// meanwhile (SPACE pressed at once) plays once the sound is open.
TEST_F(Sound, ASongAskedForWhileTheSoundOpensPlaysOnceItIsOpen)
{
    ASSERT_TRUE(stop_sound(OPEN_WAIT_MS));
    start_sound();
    speaker_loop(SONG);
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
    EXPECT_TRUE(speaker_looping());
}

// The sound thread holds the bank while a server leaves or comes back; a song
// started or stopped meanwhile must not be lost.
TEST_F(Sound, LoopCommandsWhileTheWatchHoldsTheBankAreApplied)
{
    std::mutex m;
    std::condition_variable cv;
    const auto asked_meanwhile = [&](void (*ask)()) {
        bool held = false, asked = false;
        std::thread watch([&] {
            hold_sound_bank([&] {
                std::unique_lock<std::mutex> lock(m);
                held = true;
                cv.notify_all();
                cv.wait(lock, [&] { return asked; });
            });
        });
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return held; });
        }
        ask();
        {
            std::lock_guard<std::mutex> lock(m);
            asked = true;
        }
        cv.notify_all();
        watch.join();
    };
    speaker_loop(SONG);
    ASSERT_TRUE(speaker_looping());
    asked_meanwhile([] { speaker_stop_loop(); });
    EXPECT_FALSE(speaker_looping()) << "the stop asked while the bank was held";
    asked_meanwhile([] { speaker_loop(SONG); });
    EXPECT_TRUE(speaker_looping()) << "the start asked while the bank was held";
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
    start_sound();
    EXPECT_TRUE(sound_opened(OPEN_WAIT_MS));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_LT(took, 2.0);
    EXPECT_FALSE(al_is_audio_installed());
    EXPECT_TRUE(stop_sound(3000));  // no driver waits on the silent server: the thread ends, even on a busy machine
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "glimmora: the sound server does not answer; playing without sound until it does\n");

    before ? setenv("PULSE_SERVER", kept.c_str(), 1) : unsetenv("PULSE_SERVER");
    close(mute);
    unlink(path.c_str());
    rmdir(folder);
    start_sound();  // for TearDown, as every test leaves it
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
}

TEST_F(Sound, AStopThatGaveUpNeverLeavesTwoThreadsOnTheSound)
{
    // Not waited for: the thread is left to end by itself, as when a driver is stuck.
    EXPECT_FALSE(stop_sound(0));
    // The next start waits for it to end, then opens the sound afresh on one thread.
    start_sound();
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
    EXPECT_TRUE(al_is_audio_installed());
    EXPECT_NE(al_get_default_mixer(), nullptr);
    EXPECT_TRUE(stop_sound(OPEN_WAIT_MS));
    EXPECT_FALSE(al_is_audio_installed());
    start_sound();  // for TearDown, as every test leaves it
    ASSERT_TRUE(sound_opened(OPEN_WAIT_MS));
}
