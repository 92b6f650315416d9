// mObject: the root of the engine's class tree. It carries the reference count shared by
// every holder of an object and the uniform failure report (a message box titled with the
// failing class's name, showing the error's message and an optional detail).
#pragma once

#include <windows.h>

#include "engine/object/class_ids.h"
#include "engine/object/engine_modules.h"
#include "engine/object/error_ids.h"

// Report severities: they choose the icon of the message box.
enum Severity : int {
    kSeverityError = 0,     // stop sign
    kSeverityQuestion = 1,  // question mark
    kSeverityWarning = 2,   // exclamation mark
    kSeverityInfo = 3,      // any other value: information
};

// Resource strings 4400 + n replace the name of class n and the message of error n while the
// engine's resource module handle is set.
constexpr UINT kReportStringBase = 4400;

// Length limits of a report's parts (characters, without the terminator).
constexpr int kReportTitleMax = 80;
constexpr int kReportResourceMax = 39;  // a title or message loaded from a string resource
constexpr int kReportMessageMax = 40;   // a message taken from the built-in table
constexpr int kReportDetailMax = 40;
constexpr int kReportTextMax = kReportMessageMax + 1 + kReportDetailMax;

class mObject {
public:
    mObject() = default;
    mObject(const mObject&) = delete;
    mObject& operator=(const mObject&) = delete;

    // The three reporting operations stay the first virtual functions of the class, in this
    // order. Error and Warning call Report through the virtual table with severity 0 and 2.
    // Each returns the message box's result (IDOK). The class number is passed explicitly,
    // so an object may report in the name of another class.
    virtual int Error(DWORD classNumber, DWORD errorNumber, const char* detail = nullptr);
    virtual int Warning(DWORD classNumber, DWORD errorNumber, const char* detail = nullptr);
    virtual int Report(int severity, DWORD classNumber, DWORD errorNumber, const char* detail);

    // Warns "Still in use" (class 0) when holders are left, and is destroyed all the same.
    virtual ~mObject();

    // Number of holders that keep a pointer to the object; the creator's own pointer is not
    // counted. A holder adds 1 on taking the pointer and subtracts 1 on letting go; the one
    // that brings it to 0 deletes the object.
    LONG refCount = 0;
};

// The texts a report is made of, without showing anything: the title and the message text
// (message, ":" and detail) exactly as Report would show them. Buffers must hold
// kReportTitleMax + 1 and kReportTextMax + 1 characters.
void ReportTitle(DWORD classNumber, char* title);
void ReportText(DWORD errorNumber, const char* detail, char* text);

// The built-in table entries ("Unknown Object" / "Unknown Error" beyond the tables).
const char* ReportClassName(DWORD classNumber);
const char* ReportErrorMessage(DWORD errorNumber);
