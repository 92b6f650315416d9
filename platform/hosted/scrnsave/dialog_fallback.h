// Whether the program runs without the dialog manager. A stand-in DialogBoxParamA, linked only
// when the platform provides none, fails every call and notes it here.
#pragma once

namespace scrnsave {

// True once the stand-in DialogBoxParamA has been called.
bool DialogsMissing();
void NoteDialogsMissing();

}  // namespace scrnsave
