// The real-world media corpus (VELMORA_CORPUS_DIR) for the tests that compare decoded files with
// their oracles: finding files by extension, the oracle lines of a file, and file contents.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace fixtures {

// Regular files under `folder` (recursively) whose extension, in any letter case, is one of
// `extensions` (upper case with the dot: ".BMP"), sorted; empty when the folder is absent.
std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& folder,
                                               std::initializer_list<const char*> extensions);

// The oracle file of a corpus file: <corpus>/oracle/<path inside the corpus>.crc.
std::filesystem::path OracleOf(const std::filesystem::path& corpus,
                               const std::filesystem::path& file);

// The non-empty lines of a text file.
std::vector<std::string> ReadLines(const std::filesystem::path& path);

}  // namespace fixtures
