// The LCB image archive: an index of images, each a width, a height and a
// stream of run-length coded 16-bit RGB 5-6-5 pixels. The decoder loads one
// image for the game; the encoder builds archives for the tools and tests.
#ifndef ZX_ASSETS_LCB_H
#define ZX_ASSETS_LCB_H

#include <SDL/SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Word codes of the pixel stream.
enum { LCB_SKIP = 1, LCB_RUN = 2 };

// Where the index starts: 25 leading bytes and a 32-bit count come first.
enum { LCB_INDEX_START = 29, LCB_ENTRY_SIZE = 8, LCB_RECORD_HEADER = 12 };

// The largest image the decoder takes, in pixels: thirteen times the full
// screen the game draws, and a 2 MB buffer at most, so that a damaged header
// cannot claim a large part of the console's 64 MB.
enum { LCB_PIXELS_MAX = 1024 * 1024 };

// One decoded image: width x height pixels, rows packed without padding.
struct LcbImage {
    Uint32 width;
    Uint32 height;
    Uint16* pixels;  // malloc'd, zero-filled before decoding
    size_t end;      // file offset just past the image's last code
};

enum LcbResult { LCB_OK, LCB_BAD, LCB_NO_MEMORY };

// Decodes image `index` of an archive held in memory. On LCB_BAD, `why` names
// what is wrong; nothing outside `file` is read and nothing outside the new
// pixel buffer is written. An image whose sides its record's data cannot
// fill, or larger than LCB_PIXELS_MAX, is refused before any allocation.
LcbResult DecodeLcb(const unsigned char* file, size_t size, int index, LcbImage* image, const char** why);

// Loads image `index` of the archive at `path` as a 16-bit surface over a
// pixel buffer of its own (the surface does not own it: see FreeImage). A
// missing or malformed archive ends the program with status 1, no memory
// with status 2, with one line on stderr naming the file and the image.
SDL_Surface* LoadImage(const char* path, int index);

// An image to be packed: width x height pixels in row order.
struct LcbPicture {
    Uint32 width;
    Uint32 height;
    std::vector<Uint16> pixels;
};

// Codes one image's pixels as a valid stream: runs for repeated pixels, skips
// for black stretches, values 1 and 2 as runs of length 1, never crossing a row.
std::vector<Uint16> EncodeLcbPixels(const LcbPicture& picture);

// Builds a whole archive holding `pictures` in index order.
std::vector<unsigned char> EncodeLcb(const std::vector<LcbPicture>& pictures);

// The number of index entries an archive holds, read from offset 25.
Uint32 LcbCount(const unsigned char* file, size_t size);

#endif
