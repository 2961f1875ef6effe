// recording_audio.h — a sound bank for the rule tests: it writes down every cue
// the game asks for and keeps the song's on/off state, with no sound device.
#pragma once

#include <cstdint>
#include <vector>

namespace recording_audio {

std::vector<int32_t>& cues();  // every cue asked for, in order
int count(int32_t cue);        // how many times one cue was asked for
int stops();                   // how many times the song was stopped
void reset();                  // forget the cues and stop the song

}  // namespace recording_audio
