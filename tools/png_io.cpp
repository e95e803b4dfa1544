/*
 * Reads PNG files into packed 8-bit RGBA, writes RGBA back out through libpng, and converts
 * between that RGBA and 16-bit 5-6-5 pixels in which 0 means transparent. Each public file
 * function opens the file, hands it to a static worker that holds the libpng objects and the
 * setjmp target, and then closes the file. This keeps fopen and fclose outside any longjmp.
 */
#include "tools/png_io.h"

#include <png.h>

#include <cstdio>

// libpng reports errors through longjmp; these wrappers keep the jump inside
// one function with nothing to unwind.
static bool ReadPngFile(FILE* file, RgbaImage* image, std::string* why)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A null png leaves info null too, so the one check below covers both allocation failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *why = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *why = "not a readable PNG file";
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // These transforms bring every input to 8-bit RGBA: palette, low-bit grey and tRNS expand,
    // 16-bit channels drop to 8, grey is copied into RGB, a missing alpha becomes 0xFF after each
    // pixel, and interlaced passes are merged by png_read_image.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transforms so that the info reflects the 4-byte output pixels.
    png_read_update_info(png, info);
    image->width = static_cast<int>(png_get_image_width(png, info));
    image->height = static_cast<int>(png_get_image_height(png, info));
    image->rgba.assign(static_cast<size_t>(image->width) * image->height * 4, 0);
    // Each row pointer points straight into rgba, width*4 bytes apart, so png_read_image fills the
    // image in place.
    rows.resize(image->height);
    for (int y = 0; y < image->height; y++)
        rows[y] = image->rgba.data() + static_cast<size_t>(y) * image->width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool ReadPng(const std::string& path, RgbaImage* image, std::string* why)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *why = "cannot open the file";
        return false;
    }
    bool ok = ReadPngFile(file, image, why);
    std::fclose(file);
    return ok;
}

static bool WritePngFile(FILE* file, const RgbaImage& image, std::string* why)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *why = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(image.height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *why = "cannot write the PNG data";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    for (int y = 0; y < image.height; y++)
        rows[y] = const_cast<png_bytep>(image.rgba.data() + static_cast<size_t>(y) * image.width * 4);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePng(const std::string& path, const RgbaImage& image, std::string* why)
{
    // Checked before fopen, so an image of the wrong size never leaves an empty file behind.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        *why = "the picture has no pixels or the wrong number of them";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *why = "cannot create the file";
        return false;
    }
    bool ok = WritePngFile(file, image, why);
    // A close failure replaces the reason only when writing succeeded, so an earlier error message
    // is kept.
    if (std::fclose(file) != 0 && ok) {
        *why = "cannot finish writing the file";
        ok = false;
    }
    return ok;
}

uint16_t RgbaTo565(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (a < 128)
        return 0;
    // Rounds to the nearest level: r=128 gives (3968+127)/255=16, and r=255 gives 31.
    unsigned r5 = (r * 31u + 127u) / 255u;
    unsigned g6 = (g * 63u + 127u) / 255u;
    unsigned b5 = (b * 31u + 127u) / 255u;
    uint16_t pixel = static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
    // Opaque black would encode as 0, which reads as transparent, so it is nudged to the darkest
    // visible value.
    return pixel ? pixel : static_cast<uint16_t>(NEAR_BLACK_565);
}

void Rgb565ToRgba(uint16_t pixel, uint8_t* out)
{
    unsigned r5 = pixel >> 11, g6 = (pixel >> 5) & 63u, b5 = pixel & 31u;
    // Widens back with rounding: r5=16 gives (4080+15)/31=132, and r5=31 gives 255.
    out[0] = static_cast<uint8_t>((r5 * 255u + 15u) / 31u);
    out[1] = static_cast<uint8_t>((g6 * 255u + 31u) / 63u);
    out[2] = static_cast<uint8_t>((b5 * 255u + 15u) / 31u);
    out[3] = pixel ? 255 : 0;
}

std::vector<uint16_t> ImageTo565(const RgbaImage& image)
{
    std::vector<uint16_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < pixels.size(); i++) {
        // Expects rgba to hold width*height*4 bytes, as WritePng checks.
        const uint8_t* p = &image.rgba[i * 4];
        pixels[i] = RgbaTo565(p[0], p[1], p[2], p[3]);
    }
    return pixels;
}

RgbaImage ImageFrom565(int width, int height, const uint16_t* pixels)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    // pixels must hold width*height entries.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; i++)
        Rgb565ToRgba(pixels[i], &image.rgba[i * 4]);
    return image;
}
