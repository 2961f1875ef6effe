// The block melody (its steps across the whole run, then round again), the
// sound files, and which sample each cue plays.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "headless/headless.h"
#include "view/sound_bank.h"

using namespace glimmora;

TEST(SoundBank, MelodyStepsThroughFourNotesInFourVariantGroups)
{
    // Each group of four plays f, c, ciss, fiss; the groups take the variants
    // 01, 02, 03 and then 02 again.
    const std::string notes[4] = {"f", "c", "ciss", "fiss"};
    const std::string variants[4] = {"01", "02", "03", "02"};
    int32_t counter = 0;
    for (int hit = 0; hit < 2 * MELODY_STEPS + 1; hit++) {
        SCOPED_TRACE(hit);
        const int step = hit % MELODY_STEPS;
        EXPECT_EQ(counter, step);
        const SampleId note = next_melody_note(counter);
        EXPECT_EQ(std::string(SAMPLES[note].file),
                  "audio/plopp_hi_" + notes[step % 4] + "_" + variants[step / 4] + ".ogg");
    }
}

TEST(SoundBank, EveryFileIsItsOwnOggUnderAudioAndTheSongComesLast)
{
    std::set<std::string> seen;
    for (int i = 0; i < NUM_SAMPLES; i++) {
        SCOPED_TRACE(i);
        const std::string file = SAMPLES[i].file;
        EXPECT_EQ(file.rfind("audio/", 0), 0u);
        EXPECT_EQ(file.substr(file.size() - 4), ".ogg");
        EXPECT_TRUE(seen.insert(file).second) << file << " twice";
    }
    // The twelve melody notes come first; the song is loaded, and destroyed, last.
    for (int i = 0; i < NUM_SAMPLES; i++) {
        const bool plop = std::string(SAMPLES[i].file).find("plopp_hi_") != std::string::npos;
        EXPECT_EQ(plop, i < 12) << SAMPLES[i].file;
    }
    EXPECT_STREQ(SAMPLES[SONG01].file, "audio/song01.ogg");
    EXPECT_EQ(SONG01, NUM_SAMPLES - 1);
    EXPECT_STREQ(SAMPLES[SHORT_BASS].file, "audio/short_bass.ogg");
    EXPECT_STREQ(SAMPLES[TOPP].file, "audio/topp.ogg");
}

TEST(SoundBank, EachCuePlaysItsSampleThroughTheSpeakers)
{
    // The melody's next note for a block, the bass for a bounce, the cash-in's own.
    const struct {
        SoundCue cue;
        SampleId sample;
    } cases[] = {{SOUND_BLOCK, MELODY[5]}, {SOUND_BOUNCE, SHORT_BASS}, {SOUND_CASH_IN, TOPP}};
    static_assert(std::size(cases) == NUM_SOUND_CUES, "a sample for every cue");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cue);
        clear_recording();
        SpeakersTold told;
        told.melody_step = 5;
        SoundOut out{};
        add_cue(out, c.cue);
        play_sounds(told, out);
        ASSERT_EQ(recording().speakers.size(), 1u);
        EXPECT_EQ(recording().speakers[0].kind, SpeakerCall::PLAY);
        EXPECT_EQ(recording().speakers[0].sample, c.sample);
        EXPECT_EQ(told.melody_step, c.cue == SOUND_BLOCK ? 6 : 5);  // only a block moves the melody on
    }
}
