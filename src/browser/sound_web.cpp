// sound_web.cpp — browser (Web Audio): the sound bank behind rules/sound.h: the cues of the rules played by
// the page's sound player (page.js), which decodes the same .ogg files.
// The block melody steps here, on the same table as on the desktop.
#include <emscripten.h>

#include "rules/sound.h"
#include "view/sound_bank.h"
#include "browser/web.h"

// clang-format off
EM_JS(void, js_play, (int sample), { Module.sound.play(sample); });
EM_JS(void, js_start_song, (int sample), { Module.sound.startSong(sample); });
EM_JS(int, js_song_playing, (), { return Module.sound.songPlaying(); });
EM_JS(void, js_stop_song, (), { Module.sound.stopSong(); });
// clang-format on

namespace {

int32_t counter;  // the melody step, 0..15, for the whole visit
bool muted;       // while the page replays the key script

}  // namespace

void mute_sound(bool mute)
{
    muted = mute;
}

void ply_sound(int32_t cue)
{
    if (muted) {
        return;
    }
    switch (cue) {
    case SOUND_BLOCK: js_play(next_melody_note(counter)); break;
    case SOUND_BOUNCE: js_play(SHORT_BASS); break;
    case SOUND_CLEAR: js_play(TOPP); break;
    case SOUND_SONG: js_start_song(SONG01); break;
    }
}

int32_t song_playing()
{
    return muted ? 0 : js_song_playing();
}

void stop_song()
{
    if (!muted) {
        js_stop_song();
    }
}
