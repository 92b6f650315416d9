// FormatMessageA over a table of the error codes the platform returns.
#include "kernel32/error_text.h"

#include <cstring>

namespace {

// Builds the text of a system error code from a fixed table and adds a detail that a service noted
// earlier for that code. SetErrorDetail and FormatMessageA share one thread-local record, so a
// detail must be noted on the same thread that later asks for the text. Reading does not use the
// detail up: it stays until the next SetErrorDetail on that thread.
struct ErrorDetail {
    DWORD code = ERROR_SUCCESS;
    std::string text;
};

thread_local ErrorDetail lastDetail;

const char* CodeText(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS:
            return "The operation completed successfully.";
        case ERROR_FILE_NOT_FOUND:
            return "The system cannot find the file specified.";
        case ERROR_ACCESS_DENIED:
            return "Access is denied.";
        case ERROR_INVALID_HANDLE:
            return "The handle is invalid.";
        case ERROR_NOT_ENOUGH_MEMORY:
            return "Not enough memory resources are available to process this command.";
        case ERROR_INVALID_PARAMETER:
            return "The parameter is incorrect.";
        case ERROR_MORE_DATA:
            return "More data is available.";
        case ERROR_REGISTRY_CORRUPT:
            return "The configuration registry database is corrupt.";
        case ERROR_INVALID_WINDOW_HANDLE:
            return "Invalid window handle.";
        default:
            return nullptr;
    }
}

}  // namespace

namespace hosted {

void SetErrorDetail(DWORD code, std::string detail) {
    lastDetail.code = code;
    lastDetail.text = std::move(detail);
}

}  // namespace hosted

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer,
                            DWORD size, va_list*) {
    const char* base = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? CodeText(messageId) : nullptr;
    if (base == nullptr || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string text = base;
    // The code must match, so a detail of one failure is not attached to the text of another. The
    // empty check avoids a trailing space.
    if (lastDetail.code == messageId && !lastDetail.text.empty()) {
        text += " " + lastDetail.text;
    }
    // `size` must also hold the terminator: "Access is denied." has 17 characters, so 17 fails
    // with the buffer untouched, while 18 succeeds and returns 17.
    if (text.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}
