// The generated art of both editions as test resources.
#include "saver/saver_art.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel32/resources.h"

// Loads the generated animation files of an edition and installs them as resources under the ids
// that also form their file names, such as flic_116.flc for kFlicSprite1.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes->empty();
}

bool InstallEditionArt(const EditionTable& edition) {
    const std::string folder = &edition == &kEditionV ? VELMORA_SAVER_ART_V : VELMORA_SAVER_ART_IV;
    hosted::TestResources resources;
    for (WORD id : {kFlicSprite1, kFlicSprite2, kFlicThumbnail1, kFlicThumbnail2}) {
        std::vector<uint8_t> bytes;
        if (!ReadFileBytes(folder + "/flic_" + std::to_string(id) + ".flc", &bytes)) {
            return false;
        }
        resources.Add("flic", MAKEINTRESOURCEA(id), bytes);
    }
    resources.AddString(1, "Halvane");
    // Installs after the loop, so a file that fails to load returns false with none of this set
    // installed.
    resources.Install();
    return true;
}
