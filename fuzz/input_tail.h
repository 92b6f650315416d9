// Control values taken from an input's last bytes: the bytes a seed file ends with, so that
// seeds stay whole files of their format while the harness still has choices to make.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Control bytes read backwards from the end of an input: 0 once they run out.
class Tail {
public:
    Tail(const uint8_t* data, size_t size) : data_(data), left_(size) {}
    uint8_t Byte() { return left_ > 0 ? data_[--left_] : 0; }

private:
    const uint8_t* data_;
    size_t left_;
};

}  // namespace fuzz
