// sound.h — what the rules want heard, as data. Each event leaves its sound
// cues, in the order the rules met them, in the game's outbox, and beside them
// whether the looping song is on. The rules call nothing and ask nothing: the
// view turns the outbox into samples (view/sound_bank.h) and each platform
// plays those through its speakers (view/speakers.h).
#pragma once

#include <cstdint>

namespace glimmora {

enum SoundCue : int32_t {
    SOUND_BLOCK = 1,    // the next note of the block melody
    SOUND_BOUNCE = 2,   // a paddle, corner wall or net bounce
    SOUND_CASH_IN = 3,  // a block cashed in after an escape
    SOUND_CUES_END,     // one past the last cue: a new cue goes just above it
};
constexpr int32_t NUM_SOUND_CUES = SOUND_CUES_END - SOUND_BLOCK;  // 0 is no cue: an empty slot
// More than one event can ask for: in one tick, four balls against four
// paddles, eight lines and a block each.
constexpr int MAX_CUES = 64;

struct SoundOut {
    int32_t cues[MAX_CUES];  // SoundCue values, cues[0] first
    int32_t count;
    int32_t song_on;  // 1 from the READY tick that asks for the song until a pause stops it
};
static_assert(sizeof(SoundOut) == (MAX_CUES + 2) * sizeof(int32_t), "flat record of 32-bit fields");

// Appends a cue; once the outbox is full, further cues are dropped.
void add_cue(SoundOut& out, SoundCue cue);
// Empties the cue list (the song stays as it is), zeroing the used slots so
// that the record's bytes are its state.
void clear_cues(SoundOut& out);

}  // namespace glimmora
