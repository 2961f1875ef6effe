// sound_allegro.cpp — desktop (Allegro audio and acodec add-ons): the sound
// bank behind the rules' sound cues.
//
// Sound is optional: with no sound device, or a sound file missing, the game
// plays on silently. Debian's Allegro aborts when samples are reserved or an
// instance attached without a working device, so every call is guarded.
#include "desktop/sound_allegro.h"

#include <cstdio>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <unistd.h>

#include "rules/sound.h"
#include "view/sound_bank.h"

namespace {

// The fifteen sounds by SampleId, and the song's looping instance.
ALLEGRO_SAMPLE* bank[NUM_SAMPLES];
ALLEGRO_SAMPLE_INSTANCE* instance;
int32_t counter;  // the melody step, 0..15, for the whole run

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
        bank[i] = al_load_sample(SAMPLE_FILES[i]);
        if (bank[i]) {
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
    if (!device_ready || !bank[SONG01]) {
        return;
    }
    instance = al_create_sample_instance(bank[SONG01]);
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
    case SOUND_BLOCK: play_once(bank[next_melody_note(counter)]); break;
    case SOUND_BOUNCE: play_once(bank[SHORT_BASS]); break;
    case SOUND_CLEAR: play_once(bank[TOPP]); break;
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
    for (ALLEGRO_SAMPLE*& sample : bank) {
        if (sample) {
            al_destroy_sample(sample);
            sample = nullptr;
        }
    }
    if (instance) {
        al_destroy_sample_instance(instance);
        instance = nullptr;
    }
}
