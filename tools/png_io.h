// PNG files for the art tools, through libpng, and the conversion between
// 8-bit RGBA and the game's 16-bit RGB 5-6-5 pixels.
#ifndef ZX_TOOLS_PNG_IO_H
#define ZX_TOOLS_PNG_IO_H

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGBA picture, rows packed top to bottom, 4 bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Reads any PNG (palette, grey, 16-bit and interlaced ones included) as RGBA.
// On failure returns false with `why` saying what went wrong.
bool ReadPng(const std::string& path, RgbaImage* image, std::string* why);

// Writes an RGBA PNG. On failure returns false with `why` set.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* why);

// The darkest pixel that is not transparent: what an opaque black becomes.
enum { NEAR_BLACK_565 = 0x0841 };

// One RGBA pixel as 5-6-5. Alpha below 128 is transparent (0); an opaque
// colour that would round to 0 becomes NEAR_BLACK_565, so it still shows.
uint16_t RgbaTo565(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// One 5-6-5 pixel as RGBA: 0 is fully transparent, anything else opaque with
// its channels widened to 8 bits.
void Rgb565ToRgba(uint16_t pixel, uint8_t* out);

// Whole-picture conversions.
std::vector<uint16_t> ImageTo565(const RgbaImage& image);
RgbaImage ImageFrom565(int width, int height, const uint16_t* pixels);

#endif
