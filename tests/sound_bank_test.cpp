// The block melody: sixteen steps across the whole run, then round again.
#include <gtest/gtest.h>

#include <string>

#include "audio/sound_bank.h"

// Walks the melody through its counter and checks that sample ids match their file names.
// next_melody_note returns the note for the current step and moves the caller's counter on, so the
// caller owns the position in the tune.
TEST(SoundBank, MelodyStepsThroughFourNotesInFourVariantGroups)
{
    const char* want[MELODY_STEPS] = {
        "f_01", "c_01", "ciss_01", "fiss_01", "f_02", "c_02", "ciss_02", "fiss_02",
        "f_03", "c_03", "ciss_03", "fiss_03", "f_02", "c_02", "ciss_02", "fiss_02",
    };
    int32_t counter = 0;
    // Two rounds and one more hit make 33, so the counter is seen returning to 0 twice, before
    // hits 16 and 32.
    for (int hit = 0; hit < 2 * MELODY_STEPS + 1; hit++) {
        SCOPED_TRACE(hit);
        EXPECT_EQ(counter, hit % MELODY_STEPS);
        const SampleId note = next_melody_note(counter);
        EXPECT_EQ(std::string(SAMPLE_FILES[note]),
                  std::string("audio/plopp_hi_") + want[hit % MELODY_STEPS] + ".ogg");
    }
}

TEST(SoundBank, FilesInLoadOrder)
{
    EXPECT_STREQ(SAMPLE_FILES[PLOPP_HI_CISS_01], "audio/plopp_hi_ciss_01.ogg");
    EXPECT_STREQ(SAMPLE_FILES[PLOPP_HI_F_03], "audio/plopp_hi_f_03.ogg");
    EXPECT_STREQ(SAMPLE_FILES[SHORT_BASS], "audio/short_bass.ogg");
    EXPECT_STREQ(SAMPLE_FILES[TOPP], "audio/topp.ogg");
    EXPECT_STREQ(SAMPLE_FILES[SONG01], "audio/song01.ogg");
    EXPECT_EQ(SONG01, NUM_SAMPLES - 1);  // the song is loaded, and destroyed, last
}
