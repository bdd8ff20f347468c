// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
// (Not called Image: that name belongs to the UI image component.)
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4 bytes
    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};
