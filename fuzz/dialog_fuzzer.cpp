// The dialog and menu template texts of the resources: any text is read or refused without
// harm, and a dialog template that was read is written as text that reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "user32/dialogs/dialog_template.h"
#include "user32/dialogs/menu_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    const char* text = reinterpret_cast<const char*>(data);
    hosted::user32::DialogTemplate dialog;
    if (hosted::user32::ParseDialogTemplate(text, size, &dialog)) {
        const std::string written = hosted::user32::FormatDialogTemplate(dialog);
        hosted::user32::DialogTemplate again;
        std::string error;
        if (!hosted::user32::ParseDialogTemplate(written.data(), written.size(), &again, &error) ||
            hosted::user32::FormatDialogTemplate(again) != written) {
            std::fprintf(stderr, "written:\n%s\nread back: %s\n%s\n", written.c_str(),
                         error.c_str(), hosted::user32::FormatDialogTemplate(again).c_str());
            std::abort();  // the text written does not read back
        }
    }
    if (HMENU menu = hosted::user32::ParseMenu(text, size)) {
        DestroyMenu(menu);
    }
    fuzz::ForgetRecords();
    return 0;
}
