// The dialog layout of a Windows saver: velmora_dialog_layout.exe <saver.scr>
#include <cstdio>

#include "platform/windows/tests/dialog_layout.h"

// Maps the given module as data, so its resources are readable without its code running, and frees
// it only after printing; exits 2 on a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_dialog_layout <saver.scr>\n");
        return 2;
    }
    HMODULE module = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    const int result = PrintDialogLayout(module);
    FreeLibrary(module);
    return result;
}
