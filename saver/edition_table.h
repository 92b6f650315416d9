// The edition table: everything that tells the two saver programs apart, apart from their
// resources. Both programs are built from the same sources; each links the table of its own
// edition and names it in ProgramEdition().
#pragma once

#include "platform/windows.h"

struct EditionTable {
    const char* name;         // "Velmora_IV": the program's name
    const char* registryKey;  // under HKEY_CURRENT_USER
    LONG sprite1Default;      // "sprite 1 count"
    LONG sprite1Max;
    LONG sprite2Default;  // "sprite 2 count"
    LONG sprite2Max;
    LONG countCap;           // a larger sum of both counts resets both to their defaults
    LONG slotCount;          // sprite slots of the scene
    LONG previewBudget;      // sprites of both kinds together in a small (preview) window
    DWORD framePeriod;       // ms per frame of the saver's frame loop
    DWORD dialogPeriod;      // ms: the settings dialog's start timer and preview frame period
    DWORD aboutStartDelay;   // ms: the About box's start timer
    DWORD aboutFramePeriod;  // ms per frame of the About box
    WORD aboutAnimation;     // "flic" resource of the About box's animation
    BOOL centreDialogs;      // the settings dialog and the About box are centred on the desktop
    DWORD startDelay;        // ms from the saver window's creation to its first frame
    LONG speedDefault;
    LONG speedMin;
    LONG speedMax;
};

// "flic" resources of both editions.
constexpr WORD kFlicSprite1 = 116;     // sprites of kind 1
constexpr WORD kFlicSprite2 = 118;     // sprites of kind 2
constexpr WORD kFlicThumbnail1 = 122;  // the settings dialog's thumbnail of kind 1
constexpr WORD kFlicThumbnail2 = 124;  // and of kind 2

// The most sprite slots any edition has.
constexpr LONG kMaxSpriteSlots = 14;

extern const EditionTable kEditionIV;
extern const EditionTable kEditionV;

// The edition of this program; each program (and each test program) defines it once.
const EditionTable& ProgramEdition();

// The edition the saver runs as: ProgramEdition().
inline const EditionTable& Edition() {
    return ProgramEdition();
}
