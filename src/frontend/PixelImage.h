#pragma once

#include <cstdint>

namespace quillon::frontend {

// A picture in memory: 32-bit ARGB pixels with straight (not premultiplied) alpha, rows from the
// top. It points into pixels someone else keeps (a loaded texture, a render target's frame).
struct PixelImage {
    const std::uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int Pitch = 0;  // pixels from one row to the next

    bool Empty() const { return !Pixels || Width <= 0 || Height <= 0; }
};

}  // namespace quillon::frontend
