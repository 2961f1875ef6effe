// recording_audio.cpp — the cue interface, recorded instead of played.
#include "recording_audio.h"

#include <algorithm>

#include "rules/sound.h"

namespace {
// Stands in for the sound functions by keeping cues and song state in variables shared by the
// whole program, so a test must call reset to start from nothing.
std::vector<int32_t> recorded;
int32_t song_on = 0;
int song_stops = 0;
}  // namespace

namespace recording_audio {

std::vector<int32_t>& cues() { return recorded; }

int count(int32_t cue) { return int(std::count(recorded.begin(), recorded.end(), cue)); }

int stops() { return song_stops; }

void reset()
{
    recorded.clear();
    song_on = 0;
    song_stops = 0;
}

}  // namespace recording_audio

void ply_sound(int32_t cue)
{
    recorded.push_back(cue);
    if (cue == SOUND_SONG) {
        song_on = 1;
    }
}

int32_t song_playing() { return song_on; }

void stop_song()
{
    song_on = 0;
    // Each call counts, even when no song is on.
    song_stops++;
}
