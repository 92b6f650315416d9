// Writes the settings description of one edition for XScreenSaver's settings program: the
// speed slider and the two counts as spin buttons, with the edition table's limits and
// defaults, so that the description and the programs never disagree.
// Usage: hack_config iv|v FILE.xml
#include <cstdio>
#include <cstring>
#include <string>

#include "saver/edition_table.h"

namespace {

// Pairs an edition's table, which supplies the numbers, with the wording for its settings page.
// Write puts these strings into the XML unescaped, so they must not contain characters such as &
// or <.
struct Description {
    const EditionTable* edition;
    const char* label;
    const char* kind1;
    const char* kind2;
    const char* text;
};

// The order matters: main picks index 0 for "iv" and index 1 for "v".
const Description kDescriptions[] = {
    {&kEditionIV, "Velmora IV", "coats of arms", "ships",
     "Heraldry and the sea: palette-animated coats of arms and sailing ships drift across the "
     "screen and bounce off its edges. A screen saver of the Windows 95 era, with its 8-bit "
     "look kept: one screen pixel for each pixel of the art."},
    {&kEditionV, "Velmora V", "jewels", "butterflies",
     "Jewels and wings: palette-animated jewels and butterflies drift across the screen and "
     "bounce off its edges. A screen saver of the Windows 95 era, with its 8-bit look kept: "
     "one screen pixel for each pixel of the art."},
};

// Changes only A to Z, whatever the locale: 'V' - 'A' + 'a' gives 'v', while digits, spaces and
// other characters pass through.
std::string LowerName(const char* name) {
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

void Write(std::FILE* out, const Description& d) {
    const EditionTable& e = *d.edition;
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n");
    std::fprintf(out, "<screensaver name=\"%s\" _label=\"%s\">\n\n", LowerName(e.name).c_str(),
                 d.label);
    std::fprintf(out, "  <command arg=\"--root\"/>\n\n");
    // A doubled %% prints one %, the place where the settings program puts the chosen value. The
    // long{} braces make each argument match %ld and refuse a narrowing conversion at compile
    // time.
    std::fprintf(out,
                 "  <number id=\"speed\" type=\"slider\" arg=\"--speed %%\"\n"
                 "          _label=\"Speed\" _low-label=\"Slower\" _high-label=\"Faster\"\n"
                 "          low=\"%ld\" high=\"%ld\" default=\"%ld\"/>\n\n",
                 long{e.speedMin}, long{e.speedMax}, long{e.speedDefault});
    // Each option name serves as both the id and the switch: "count1" gives id="count1" and
    // arg="--count1 %".
    const struct {
        const char* option;
        const char* kind;
        LONG max;
        LONG def;
    } counts[] = {{"count1", d.kind1, e.sprite1Max, e.sprite1Default},
                  {"count2", d.kind2, e.sprite2Max, e.sprite2Default}};
    for (const auto& c : counts) {
        std::fprintf(
            out,
            "  <number id=\"%s\" type=\"spinbutton\" arg=\"--%s %%\"\n"
            "          _label=\"Number of %s\" low=\"0\" high=\"%ld\" default=\"%ld\"/>\n\n",
            c.option, c.option, c.kind, long{c.max}, long{c.def});
    }
    // Each spin button limits only its own count, so the cap on their sum is stated in the text.
    std::fprintf(out,
                 "  <_description>\n%s\n\nAt most %ld sprites fly at once; when the two counts "
                 "together are more, the saved settings give way.\n  </_description>\n"
                 "</screensaver>\n",
                 d.text, long{e.countCap});
}

}  // namespace

int main(int argc, char** argv) {
    // argc is tested first, so argv[1] is read only when it exists.
    if (argc != 3 || (std::strcmp(argv[1], "iv") != 0 && std::strcmp(argv[1], "v") != 0)) {
        std::fprintf(stderr, "usage: %s iv|v FILE.xml\n", argc > 0 ? argv[0] : "hack_config");
        return 2;
    }
    const Description& d = kDescriptions[std::strcmp(argv[1], "iv") == 0 ? 0 : 1];
    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    Write(out, d);
    // fclose writes out what is still buffered, so a disk that fills up at that point gives exit
    // code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
