// Velmora_V runs as edition V.
#include "saver/edition_table.h"

const EditionTable& ProgramEdition() {
    return kEditionV;
}
