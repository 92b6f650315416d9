// The edition table of Velmora_V.
#include "saver/edition_table.h"

const EditionTable kEditionV = {
    "Velmora_V",
    "Software\\Brindlemoor\\Velmora_V",
    3,             // sprite1Default
    5,             // sprite1Max
    6,             // sprite2Default
    14,            // sprite2Max
    14,            // countCap
    14,            // slotCount
    5,             // previewBudget
    60,            // framePeriod
    60,            // dialogPeriod
    60,            // aboutStartDelay
    85,            // aboutFramePeriod
    kFlicSprite1,  // aboutAnimation
    TRUE,          // centreDialogs
    500,           // startDelay
    60,            // speedDefault
    10,            // speedMin
    100,           // speedMax
};
