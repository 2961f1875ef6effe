// wave_device.h — OpenAL Soft's wave backend on /dev/null as the sound
// device, for tests that need the audio system up with no sound card. The
// configuration goes into a folder of the process's own, since tests run side
// by side and one process must never rewrite another's file under its OpenAL.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

// Writes the configuration into a new temporary folder and points
// ALSOFT_CONF at it; returns the folder ("" on failure), which the caller
// removes with remove_wave_device once the audio system is down.
inline std::string use_wave_device()
{
    char folder[] = "/tmp/glimmora-wave-XXXXXX";
    if (!mkdtemp(folder)) {
        return "";
    }
    const std::string conf = std::string(folder) + "/alsoft.conf";
    FILE* f = fopen(conf.c_str(), "w");
    if (!f) {
        rmdir(folder);
        return "";
    }
    fputs("[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n", f);
    fclose(f);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    return folder;
}

inline void remove_wave_device(const std::string& folder)
{
    if (!folder.empty()) {
        unlink((folder + "/alsoft.conf").c_str());
        rmdir(folder.c_str());
    }
}
