// velmora_artgen: draws one edition's sprite animations and icons and writes them as files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "edition_art.h"
#include "indexed_png.h"

namespace {

void PrintUsage(FILE* to) {
    std::fputs(
        "usage: velmora_artgen <iv|v> <outdir> [--previews]\n"
        "Writes flic_116.flc, flic_118.flc, flic_122.flc, flic_124.flc, icon_100.ico,\n"
        "icon_113.ico and icon_100.png for the edition into outdir; --previews adds PNG\n"
        "pictures of every twelfth frame and of both icons.\n",
        to);
}

// Returns false if opening, writing or closing failed. The stream is closed before it is tested,
// because buffered bytes may not be written until then.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Only a fourth argument that is exactly --previews gets past here, so argc == 4 alone stands
    // for the option below. Wrong usage exits with 2, a failure while working with 1.
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--previews")) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string which = argv[1];
    if (which != "iv" && which != "v") {
        PrintUsage(stderr);
        return 2;
    }
    const artgen::Edition edition = which == "iv" ? artgen::Edition::kIV : artgen::Edition::kV;
    const std::filesystem::path outdir = argv[2];
    try {
        // Everything is drawn and checked in memory first, so an exception from the drawing leaves
        // no directory or files behind.
        const artgen::EditionArt art = artgen::MakeEditionArt(edition, argc == 4);
        std::filesystem::create_directories(outdir);
        for (const artgen::ArtFile& f : art.files) {
            // Stops at the first file that fails; the ones written before it stay in outdir.
            if (!WriteFile(outdir / f.name, f.bytes)) {
                std::fprintf(stderr, "velmora_artgen: cannot write %s\n",
                             (outdir / f.name).c_str());
                return 1;
            }
        }
        for (const artgen::RgbaPicture& p : art.pictures) {
            flc::WriteRgbaPng((outdir / p.name).string(), p.width, p.height, p.rgba);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
