// The edition table of Velmora_IV.
#include "saver/edition_table.h"

const EditionTable kEditionIV = {
    "Velmora_IV",
    "Software\\Brindlemoor\\Velmora_IV",
    1,             // sprite1Default
    2,             // sprite1Max
    5,             // sprite2Default
    10,            // sprite2Max
    10,            // countCap
    10,            // slotCount
    4,             // previewBudget
    50,            // framePeriod
    50,            // dialogPeriod
    50,            // aboutStartDelay
    75,            // aboutFramePeriod
    kFlicSprite2,  // aboutAnimation
    FALSE,         // centreDialogs
    500,           // startDelay
    60,            // speedDefault
    10,            // speedMin
    100,           // speedMax
};
