// portolan-soundgen: synthesises the game's sounds into a content folder.
//
//   portolan-soundgen --out content/Sounds [--format ogg|wav] [--only NAME] [--list]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sound_catalogue.h"
#include "sound_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: portolan-soundgen --out DIR [--format ogg|wav] [--only NAME] [--list]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out, format = "ogg", only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--format" && i + 1 < argc)
            format = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--list")
            list = true;
        else
            return Usage();
    }
    auto catalogue = soundgen::Catalogue();
    if (list) {
        for (const auto& r : catalogue)
            std::printf("%-28s %s%s\n", r.name.c_str(), r.loop ? "[loop] " : "", r.what.c_str());
        return 0;
    }
    if (out.empty() || (format != "ogg" && format != "wav")) return Usage();
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "portolan-soundgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    int written = 0;
    double seconds = 0;
    std::string readme =
        "# Sounds\n\nMade by `tools/soundgen` (`portolan-soundgen --out content/Sounds`); do not edit by hand.\n"
        "Mono, 44.1 kHz. Loops repeat without a seam. Loudness in dBFS: the RMS of a whole loop, of the\n"
        "loudest 300 ms of a one-shot.\n\n| file | loop | dBFS | what |\n|---|---|---|---|\n";
    for (const auto& recipe : catalogue) {
        if (!only.empty() && recipe.name != only) continue;
        soundgen::Rng rng(soundgen::SeedOf(recipe.name.c_str()));
        soundgen::Buffer samples = recipe.make(rng);
        for (float& v : samples)
            if (!std::isfinite(v)) v = 0;
        soundgen::Level(samples, recipe.level, recipe.loop);
        float loudness = soundgen::LoudnessDb(samples, recipe.loop);
        std::string file = recipe.name + "." + format;
        std::string path = (std::filesystem::path(out) / file).string();
        std::string error;
        bool ok = format == "ogg"
                      ? soundgen::WriteOgg(path, samples, 0.3f, soundgen::SeedOf(recipe.name.c_str()), error)
                      : soundgen::WriteWav(path, samples, error);
        if (!ok) {
            std::fprintf(stderr, "portolan-soundgen: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
        ++written;
        seconds += double(samples.size()) / soundgen::SampleRate;
        char level[16];
        std::snprintf(level, sizeof level, "%.1f", double(loudness));
        readme += "| " + file + " | " + (recipe.loop ? "yes" : "") + " | " + level + " | " + recipe.what + " |\n";
    }
    if (only.empty()) std::ofstream(std::filesystem::path(out) / "README.md") << readme;
    std::printf("portolan-soundgen: wrote %d sounds (%.1f s) to %s\n", written, seconds, out.c_str());
    return written > 0 ? 0 : 1;
}
