// Test and benchmark support: the art that the build's generator drew for each edition,
// installed as the program's resources, so that one test program can run either edition.
#pragma once

#include "saver/edition_table.h"

// Installs the edition's four "flic" animations and string 1 as the program's resources
// (until the next host reset). False when an art file cannot be read.
bool InstallEditionArt(const EditionTable& edition);
