// The system's texts of error codes (FormatMessageA), and the detail a hosted service can add
// to its last failure: the registry, for one, names its file and the operating system's reason,
// which a Windows error code alone cannot carry.
#pragma once

#include <string>

#include "windows.h"

namespace hosted {

// Notes `detail` for the calling thread's next text of error `code`; FormatMessageA appends it
// to the code's own text until another detail is noted.
void SetErrorDetail(DWORD code, std::string detail);

}  // namespace hosted
