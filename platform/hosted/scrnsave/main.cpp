// The program entry of every screen saver: the framework's, as on Windows.
#include "scrnsave/run_screen_saver.h"

int main(int argc, char** argv) {
    return scrnsave::RunScreenSaver(argc, argv);
}
