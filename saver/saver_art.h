// Test and benchmark support: the art that the build's generator drew for each edition,
// installed as the program's resources, so that one test program can run either edition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "saver/edition_table.h"

// Reads a whole file; false when it cannot be read or is empty.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes);

// Installs the edition's four "flic" animations and string 1 as the program's resources
// (until the next host reset). False when an art file cannot be read.
bool InstallEditionArt(const EditionTable& edition);
