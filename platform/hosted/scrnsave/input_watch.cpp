// Which input ends the saver.
#include "input_watch.h"

#include <cstdlib>

namespace scrnsave {

// Keys end the saver in either mode, buttons and motion only with pointerEnds_. Distance is
// measured from the first reported point, not the previous one, so slow drift adds up: starting at
// x 100, 104 is tolerated and 105 ends it.
bool InputWatch::Ends(UINT msg, LPARAM lParam) {
    switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return pointerEnds_;
        case WM_MOUSEMOVE: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (!haveReference_) {
                haveReference_ = true;
                reference_ = point;
                return false;
            }
            return pointerEnds_ && (std::labs(point.x - reference_.x) > kMoveThreshold ||
                                    std::labs(point.y - reference_.y) > kMoveThreshold);
        }
        default:
            return false;
    }
}

}  // namespace scrnsave
