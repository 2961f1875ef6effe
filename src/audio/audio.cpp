// audio.cpp — the sound bank on Allegro's audio and acodec add-ons.
//
// Sound is optional: with no sound device, or a sound file missing, the game
// plays on silently. Debian's Allegro aborts when samples are reserved or an
// instance attached without a working device, so every call is guarded.
#include "audio/audio.h"

#include <cstdio>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <unistd.h>

#include "audio/sound_bank.h"

ALLEGRO_SAMPLE *plopp_hi_c_01, *plopp_hi_c_02, *plopp_hi_c_03;
ALLEGRO_SAMPLE *plopp_hi_ciss_01, *plopp_hi_ciss_02, *plopp_hi_ciss_03;
ALLEGRO_SAMPLE *plopp_hi_f_01, *plopp_hi_f_02, *plopp_hi_f_03;
ALLEGRO_SAMPLE *plopp_hi_fiss_01, *plopp_hi_fiss_02, *plopp_hi_fiss_03;
ALLEGRO_SAMPLE *short_bass, *topp, *song01;
ALLEGRO_SAMPLE_INSTANCE* instance;
int32_t counter;  // the melody step, 0..15, for the whole run

namespace {

// The sample globals by SampleId, in load order.
ALLEGRO_SAMPLE** const BANK[NUM_SAMPLES] = {
    &plopp_hi_ciss_01, &plopp_hi_ciss_02, &plopp_hi_ciss_03,
    &plopp_hi_c_01,    &plopp_hi_c_02,    &plopp_hi_c_03,
    &plopp_hi_fiss_01, &plopp_hi_fiss_02, &plopp_hi_fiss_03,
    &plopp_hi_f_01,    &plopp_hi_f_02,    &plopp_hi_f_03,
    &short_bass,       &topp,             &song01,
};

constexpr int RESERVED_SLOTS = 10;  // shared by the one-shot cues

bool device_ready;  // audio installed and the default mixer up

void play_once(ALLEGRO_SAMPLE* sample)
{
    if (device_ready && sample) {
        al_play_sample(sample, 1.0f, 0.0f, 1.0f, ALLEGRO_PLAYMODE_ONCE, nullptr);
    }
}

// Runs f with stderr sent to /dev/null: probing the sound drivers makes the
// unused ones print pages of errors, where one line of our own says enough.
template <typename F>
auto quietly(F f)
{
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* null = fopen("/dev/null", "w");
    if (null) {
        dup2(fileno(null), STDERR_FILENO);
    }
    auto result = f();
    fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null) {
        fclose(null);
    }
    return result;
}

}  // namespace

void ini_allegro_audio()
{
    device_ready = false;
    if (!quietly(al_install_audio)) {
        fprintf(stderr, "glimmora: no sound device could be opened; playing without sound\n");
        return;
    }
    al_init_acodec_addon();
    if (!al_reserve_samples(RESERVED_SLOTS) || !al_get_default_mixer()) {
        fprintf(stderr, "glimmora: the sound mixer could not be set up; playing without sound\n");
        return;
    }
    device_ready = true;
}

void ini_allegro_sounds()
{
    // Loading needs the audio system installed, even when the mixer is absent.
    if (!al_is_audio_installed()) {
        return;
    }
    // Named in the warning: the first few that failed, then how many more.
    constexpr int NAMED = 3;
    std::string named;
    int missing = 0;
    for (int i = 0; i < NUM_SAMPLES; i++) {
        *BANK[i] = al_load_sample(SAMPLE_FILES[i]);
        if (*BANK[i]) {
            continue;
        }
        if (missing < NAMED) {
            named += (missing ? ", " : "") + std::string(SAMPLE_FILES[i]);
        }
        missing++;
    }
    if (missing > NAMED) {
        named += " and " + std::to_string(missing - NAMED) + " more";
    }
    if (missing) {
        fprintf(stderr, "glimmora: %d of %d sound files could not be loaded (%s); their cues stay silent\n",
                missing, int(NUM_SAMPLES), named.c_str());
    }
    if (!device_ready || !song01) {
        return;
    }
    instance = al_create_sample_instance(song01);
    if (instance && !al_attach_sample_instance_to_mixer(instance, al_get_default_mixer())) {
        al_destroy_sample_instance(instance);
        instance = nullptr;
    }
    if (instance) {
        al_set_sample_instance_playmode(instance, ALLEGRO_PLAYMODE_LOOP);
    }
}

void ply_sound(int32_t cue)
{
    switch (cue) {
    case SOUND_BLOCK: play_once(*BANK[next_melody_note(counter)]); break;
    case SOUND_BOUNCE: play_once(short_bass); break;
    case SOUND_CLEAR: play_once(topp); break;
    case SOUND_SONG:
        if (instance) {
            al_play_sample_instance(instance);
        }
        break;
    }
}

int32_t song_playing()
{
    return instance && al_get_sample_instance_playing(instance) ? 1 : 0;
}

void stop_song()
{
    if (instance) {
        al_stop_sample_instance(instance);
    }
}

int32_t melody_step()
{
    return counter;
}

void destroy_audio()
{
    for (ALLEGRO_SAMPLE** sample : BANK) {
        if (*sample) {
            al_destroy_sample(*sample);
            *sample = nullptr;
        }
    }
    if (instance) {
        al_destroy_sample_instance(instance);
        instance = nullptr;
    }
}
