// The note that the stand-in DialogBoxParamA was used.
#include "scrnsave/dialog_fallback.h"

namespace scrnsave {
namespace {

bool missing = false;

}  // namespace

bool DialogsMissing() {
    return missing;
}
void NoteDialogsMissing() {
    missing = true;
}

}  // namespace scrnsave
