// The savers' command line: the input is the arguments, separated by NUL bytes; after a
// second separator of two NULs the rest is the value of $XSCREENSAVER_WINDOW.
#include <cstdint>
#include <string>
#include <vector>

#include "scrnsave/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string arguments = input;
    std::string window;
    bool hasWindow = false;
    if (size_t split = input.find(std::string("\0\0", 2)); split != std::string::npos) {
        arguments = input.substr(0, split);
        window = input.substr(split + 2);
        hasWindow = true;
    }
    std::vector<std::string> words{"Velmora_IV"};
    size_t start = 0;
    while (start <= arguments.size() && words.size() < 64) {
        const size_t end = std::min(arguments.find('\0', start), arguments.size());
        words.push_back(arguments.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    argv.push_back(nullptr);
    scrnsave::CommandLine line;
    std::string error;
    scrnsave::ParseCommandLine(int(words.size()), argv.data(), hasWindow ? window.c_str() : nullptr,
                               &line, &error);
    return 0;
}
