// sound_web.cpp — browser (Web Audio): the speakers of view/speakers.h, played
// by the page's sound bank (page/sound_web.js), which decodes the same .ogg files.
#include <emscripten.h>

#include "view/speakers.h"

using namespace glimmora;

// clang-format off
EM_JS(void, js_play, (int sample), { Module.sound.play(sample); });
EM_JS(void, js_loop, (int sample), { Module.sound.loop(sample); });
EM_JS(void, js_stop_loop, (), { Module.sound.stopLoop(); });
// clang-format on

void glimmora::speaker_play(SampleId sample)
{
    js_play(sample);
}

void glimmora::speaker_loop(SampleId sample)
{
    js_loop(sample);
}

void glimmora::speaker_stop_loop()
{
    js_stop_loop();
}
