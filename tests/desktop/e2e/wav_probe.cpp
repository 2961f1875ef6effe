// wav_probe — measures a WAV file of the game's mixed output (16-bit PCM, as
// OpenAL Soft's wave backend writes it) for the end-to-end sound test.
//
//   wav_probe rms FILE FROM TO          RMS level of the mix in [FROM, TO) seconds
//   wav_probe onset FILE LEVEL [FROM]   first time (from FROM seconds on) a 10 ms stretch is louder than LEVEL
//   wav_probe match FILE SOUND FROM TO  how closely a game sound (.ogg) appears in
//                                       [FROM, TO): the best normalized correlation
//                                       (1 = exactly there) and where
#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "wave_device.h"

namespace {

struct Pcm {
    std::vector<float> mono;
    unsigned rate = 0;
};

[[noreturn]] void die(const std::string& why)
{
    fprintf(stderr, "wav_probe: %s\n", why.c_str());
    exit(2);
}

uint32_t le32(const unsigned char* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// Reads the data chunk up to the end of the file: a file still being written
// (or closed without its sizes mended) is read just the same.
Pcm read_wav(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        die(std::string("cannot open ") + path);
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || memcmp(bytes.data(), "RIFF", 4) || memcmp(bytes.data() + 8, "WAVE", 4)) {
        die(std::string(path) + " is not a WAV file");
    }
    Pcm pcm;
    unsigned channels = 0, bits = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const uint32_t size = le32(chunk + 4);
        if (!memcmp(chunk, "fmt ", 4)) {
            channels = le16(chunk + 10);
            pcm.rate = le32(chunk + 12);
            bits = le16(chunk + 22);
        } else if (!memcmp(chunk, "data", 4)) {
            if (bits != 16 || channels == 0) {
                die("only 16-bit PCM is read");
            }
            const size_t frames = (bytes.size() - pos - 8) / (2 * channels);
            const unsigned char* s = chunk + 8;
            pcm.mono.resize(frames);
            for (size_t i = 0; i < frames; i++) {
                float sum = 0;
                for (unsigned c = 0; c < channels; c++) {
                    sum += int16_t(le16(s + 2 * (i * channels + c))) / 32768.0f;
                }
                pcm.mono[i] = sum / channels;
            }
            return pcm;
        }
        pos += 8 + size + (size & 1);
    }
    die(std::string(path) + " has no data");
}

// Decodes a game sound through Allegro's acodec; a wave device on /dev/null
// lets the audio system start with no sound card.
std::vector<float> read_sound(const char* path)
{
    const std::string wave_folder = use_wave_device();
    if (wave_folder.empty()) {
        die("cannot write the OpenAL configuration");
    }
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr)) {
        die("Allegro did not start");
    }
    al_set_config_value(al_get_system_config(), "audio", "driver", "openal");
    const bool audio = al_install_audio() && al_init_acodec_addon();
    remove_wave_device(wave_folder);  // OpenAL has read it
    if (!audio) {
        die("the audio add-on did not start");
    }
    ALLEGRO_SAMPLE* sample = al_load_sample(path);
    if (!sample || al_get_sample_depth(sample) != ALLEGRO_AUDIO_DEPTH_INT16) {
        die(std::string("cannot decode ") + path);
    }
    const int channels = al_get_channel_count(al_get_sample_channels(sample));
    const auto* data = static_cast<const int16_t*>(al_get_sample_data(sample));
    std::vector<float> mono(al_get_sample_length(sample));
    for (size_t i = 0; i < mono.size(); i++) {
        float sum = 0;
        for (int c = 0; c < channels; c++) {
            sum += data[i * channels + c] / 32768.0f;
        }
        mono[i] = sum / channels;
    }
    return mono;
}

size_t at(const Pcm& pcm, const char* seconds)
{
    const double s = atof(seconds);
    return std::min(pcm.mono.size(), size_t(std::max(0.0, s) * pcm.rate));
}

double rms(const Pcm& pcm, size_t from, size_t to)
{
    double energy = 0;
    for (size_t i = from; i < to; i++) {
        energy += double(pcm.mono[i]) * pcm.mono[i];
    }
    return to > from ? std::sqrt(energy / double(to - from)) : 0.0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "rms" && argc == 5) {
        const Pcm pcm = read_wav(argv[2]);
        printf("%.5f\n", rms(pcm, at(pcm, argv[3]), at(pcm, argv[4])));
    } else if (mode == "onset" && (argc == 4 || argc == 5)) {
        const Pcm pcm = read_wav(argv[2]);
        const size_t step = pcm.rate / 100;
        for (size_t i = argc == 5 ? at(pcm, argv[4]) : 0; i + step <= pcm.mono.size(); i += step) {
            if (rms(pcm, i, i + step) > atof(argv[3])) {
                printf("%.3f\n", double(i) / pcm.rate);
                return 0;
            }
        }
        printf("none\n");
    } else if (mode == "match" && argc == 6) {
        const Pcm pcm = read_wav(argv[2]);
        const std::vector<float> sound = read_sound(argv[3]);
        double sound_norm = 0;
        for (float v : sound) {
            sound_norm += double(v) * v;
        }
        sound_norm = std::sqrt(sound_norm);
        double best = 0, best_at = 0;
        for (size_t lag = at(pcm, argv[4]); lag < at(pcm, argv[5]); lag++) {
            if (lag + sound.size() > pcm.mono.size()) {
                break;
            }
            double dot = 0, norm = 0;
            for (size_t i = 0; i < sound.size(); i++) {
                const double x = pcm.mono[lag + i];
                dot += x * sound[i];
                norm += x * x;
            }
            const double c = norm > 0 ? dot / (std::sqrt(norm) * sound_norm) : 0.0;
            if (c > best) {
                best = c;
                best_at = double(lag) / pcm.rate;
            }
        }
        printf("%.3f %.3f\n", best, best_at);
        al_uninstall_system();
    } else {
        fprintf(stderr, "usage: wav_probe rms FILE FROM TO | onset FILE LEVEL [FROM] | match FILE SOUND FROM TO\n");
        return 2;
    }
    return 0;
}
