// samples.h — the sound files the game plays, one row each: the sample's id,
// its file (relative to the working directory) and what it is to the player
// (for a note on missing ones). Every platform loads them in this order and
// its speakers (speakers.h) take these ids. A new sound is one id here and
// one row in SAMPLES; the build refuses a table that does not match the ids.
#pragma once

#include <iterator>

namespace glimmora {

// In the order the files are loaded (and destroyed); named after their files.
enum SampleId : int {
    PLOPP_HI_CISS_01,
    PLOPP_HI_CISS_02,
    PLOPP_HI_CISS_03,
    PLOPP_HI_C_01,
    PLOPP_HI_C_02,
    PLOPP_HI_C_03,
    PLOPP_HI_FISS_01,
    PLOPP_HI_FISS_02,
    PLOPP_HI_FISS_03,
    PLOPP_HI_F_01,
    PLOPP_HI_F_02,
    PLOPP_HI_F_03,
    SHORT_BASS,
    TOPP,
    SONG01,
    NUM_SAMPLES
};

struct Sample {
    SampleId id;
    const char* file;
    const char* role;
};

inline constexpr Sample SAMPLES[] = {
    {PLOPP_HI_CISS_01, "audio/plopp_hi_ciss_01.ogg", "the block notes"},
    {PLOPP_HI_CISS_02, "audio/plopp_hi_ciss_02.ogg", "the block notes"},
    {PLOPP_HI_CISS_03, "audio/plopp_hi_ciss_03.ogg", "the block notes"},
    {PLOPP_HI_C_01, "audio/plopp_hi_c_01.ogg", "the block notes"},
    {PLOPP_HI_C_02, "audio/plopp_hi_c_02.ogg", "the block notes"},
    {PLOPP_HI_C_03, "audio/plopp_hi_c_03.ogg", "the block notes"},
    {PLOPP_HI_FISS_01, "audio/plopp_hi_fiss_01.ogg", "the block notes"},
    {PLOPP_HI_FISS_02, "audio/plopp_hi_fiss_02.ogg", "the block notes"},
    {PLOPP_HI_FISS_03, "audio/plopp_hi_fiss_03.ogg", "the block notes"},
    {PLOPP_HI_F_01, "audio/plopp_hi_f_01.ogg", "the block notes"},
    {PLOPP_HI_F_02, "audio/plopp_hi_f_02.ogg", "the block notes"},
    {PLOPP_HI_F_03, "audio/plopp_hi_f_03.ogg", "the block notes"},
    {SHORT_BASS, "audio/short_bass.ogg", "the bounce"},
    {TOPP, "audio/topp.ogg", "the cash-in"},
    {SONG01, "audio/song01.ogg", "the song"},
};

consteval bool samples_in_id_order()
{
    for (int i = 0; i < int(std::size(SAMPLES)); i++) {
        if (SAMPLES[i].id != i || !SAMPLES[i].file || !SAMPLES[i].role) {
            return false;
        }
    }
    return true;
}
static_assert(std::size(SAMPLES) == NUM_SAMPLES, "one row in SAMPLES for every SampleId");
static_assert(samples_in_id_order(), "SAMPLES in SampleId order, each with its file and role");

}  // namespace glimmora
