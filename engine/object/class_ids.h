// Class numbers: the index of each engine class in the class-name table. Reports carry the
// number of the class that failed; the title of the message box is that class's name.
#pragma once

#include <windows.h>

enum ClassId : DWORD {
    kClassObject = 0,
    kClassBitmap = 1,
    kClassDirector = 2,
    kClassFile = 3,
    kClassImage = 4,
    kClassImageBitmap = 5,
    kClassImageBMP = 6,
    kClassImageFlic = 7,
    kClassImageAVI = 8,
    kClassRenderer = 9,
    kClassRenderSolid = 10,
    kClassRenderBMP = 11,
    kClassRenderFlic = 12,
    kClassSprite = 13,
    kClassSpriteImage = 14,
    kClassAudioWAV = 15,
    kClassScript = 16,
    kClassImagePCX = 17,
    kClassImageDCX = 18,
    kClassSpriteGroup = 19,
    kClassCount = 20,  // this number and above title the box "Unknown Object"
};
