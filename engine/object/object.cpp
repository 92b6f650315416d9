// mObject: reference count and failure reports through message boxes.
#include "engine/object/object.h"

#include <cstring>

namespace {

// Indexed by class number, so the order is part of the contract: entry 3 must stay "mFile". With a
// missing name at the end, the last slot would be a null pointer, which ReportClassName would hand
// on to CopyText.
const char* const kClassNames[kClassCount] = {
    "mObject",      "mBitmap",    "mDirector",   "mFile",     "mImage",
    "mImageBitmap", "mImageBMP",  "mImageFlic",  "mImageAVI", "mRenderer",
    "mRenderSolid", "mRenderBMP", "mRenderFlic", "mSprite",   "mSpriteImage",
    "mAudioWAV",    "mScript",    "mImagePCX",   "mImageDCX", "mSpriteGroup",
};

const char* const kErrorMessages[kErrCount] = {
    "",
    "Out of memory",
    "Mem lock error",
    "No WinG support",
    "Can't get a DC",
    "File open error",
    "File read error",
    "File write error",
    "File seek error",
    "File type error",
    "File not closed",
    "Bitmap error",
    "Bad frame header",
    "Bad chunk type",
    "Not implemented",
    "Not tested",
    "Bad rectangle",
    "Still in use",
    "Label doesn't exist",
    "Missing parameter",
    "Value out of range",
    "Bad ProgInst Value",
};

// Copies at most max characters of source to destination and terminates it.
void CopyText(char* destination, const char* source, size_t max) {
    // A longer source is cut at max without being read further. The terminator comes on top, so
    // the destination needs room for max + 1 characters.
    size_t length = strnlen(source, max);
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

// Loads string resource 4400 + number from the engine's resource module, when one is set.
bool LoadOverride(DWORD number, char* buffer) {
    HINSTANCE module = EngineResourceModule();
    if (module == nullptr) {
        return false;
    }
    // LoadStringA counts the terminator in its limit, so + 1 lets 39 characters through. It
    // returns 0 for an absent string, and the caller then falls back to the built-in table.
    return LoadStringA(module, kReportStringBase + number, buffer, kReportResourceMax + 1) > 0;
}

UINT IconFor(int severity) {
    switch (severity) {
        case kSeverityError:
            return MB_ICONHAND;
        case kSeverityQuestion:
            return MB_ICONQUESTION;
        case kSeverityWarning:
            return MB_ICONEXCLAMATION;
        default:
            return MB_ICONASTERISK;
    }
}

}  // namespace

const char* ReportClassName(DWORD classNumber) {
    // The number is unsigned, so one comparison rejects everything outside the table, 0xFFFFFFFF
    // included.
    return classNumber < kClassCount ? kClassNames[classNumber] : "Unknown Object";
}

const char* ReportErrorMessage(DWORD errorNumber) {
    return errorNumber < kErrCount ? kErrorMessages[errorNumber] : "Unknown Error";
}

void ReportTitle(DWORD classNumber, char* title) {
    // Class and error numbers share one range of resource strings: 4405 replaces both the name of
    // class 5 and the message of error 5.
    if (!LoadOverride(classNumber, title)) {
        CopyText(title, ReportClassName(classNumber), kReportTitleMax);
    }
}

void ReportText(DWORD errorNumber, const char* detail, char* text) {
    if (!LoadOverride(errorNumber, text)) {
        CopyText(text, ReportErrorMessage(errorNumber), kReportMessageMax);
    }
    if (detail != nullptr) {
        size_t length = std::strlen(text);
        if (length != 0) {
            // The colon overwrites the terminator, and CopyText below writes a new one. "File open
            // error" with detail "a.flc" becomes "File open error:a.flc".
            text[length++] = ':';
        }
        // At worst 40 + 1 + 40 characters and the terminator are written, which exactly fills
        // Report's text buffer of kReportTextMax + 1.
        CopyText(text + length, detail, kReportDetailMax);
    }
}

int mObject::Error(DWORD classNumber, DWORD errorNumber, const char* detail) {
    return Report(kSeverityError, classNumber, errorNumber, detail);
}

int mObject::Warning(DWORD classNumber, DWORD errorNumber, const char* detail) {
    return Report(kSeverityWarning, classNumber, errorNumber, detail);
}

int mObject::Report(int severity, DWORD classNumber, DWORD errorNumber, const char* detail) {
    char title[kReportTitleMax + 1];
    char text[kReportTextMax + 1];
    ReportTitle(classNumber, title);
    ReportText(errorNumber, detail, text);
    // The call blocks until the user closes the box. Without an active window the owner is null
    // and the box stands alone.
    return MessageBoxA(GetActiveWindow(), text, title, MB_OK | IconFor(severity));
}

mObject::~mObject() {
    // Any nonzero count warns, a negative one too.
    if (refCount != 0) {
        // Called on the mObject part itself: the derived parts are gone by now.
        mObject::Warning(kClassObject, kErrStillInUse, nullptr);
    }
}
