// Corpus file helpers.
#include "testing/corpus.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace fixtures {

namespace fs = std::filesystem;

// Gathers the inputs of oracle comparisons: CorpusFiles finds media files, OracleOf maps a file to
// its expected-result file, and ReadLines loads that text. A missing folder or unreadable text
// file gives an empty vector, so callers decide what absence means.
std::vector<fs::path> CorpusFiles(const fs::path& folder,
                                  std::initializer_list<const char*> extensions) {
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        for (char& ch : ext) {
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        }
        const bool wanted = std::any_of(extensions.begin(), extensions.end(),
                                        [&](const char* e) { return ext == e; });
        if (entry.is_regular_file() && wanted) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration order is unspecified; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

fs::path OracleOf(const fs::path& corpus, const fs::path& file) {
    // The suffix follows the full name, so a.bmp and a.pcx in one folder get separate oracles,
    // a.bmp.crc and a.pcx.crc.
    return corpus / "oracle" / (fs::relative(file, corpus).string() + ".crc");
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace fixtures
