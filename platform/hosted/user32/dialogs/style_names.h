// The symbolic names that dialog and menu resource texts may use for numbers: window, dialog
// and control styles (WS_, WS_EX_, DS_, SS_, BS_, ES_, SBS_, UDS_) and the standard command
// ids (IDOK, IDCANCEL, ..., IDC_STATIC for -1).
#pragma once

#include <cstdint>
#include <string>

namespace hosted::user32 {

// The value of `name` (any letter case); false for a name that is not known.
bool LookupStyleName(const std::string& name, int64_t* value);

}  // namespace hosted::user32
