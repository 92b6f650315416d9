// Velmora_IV runs as edition IV.
#include "saver/edition_table.h"

const EditionTable& ProgramEdition() {
    return kEditionIV;
}
