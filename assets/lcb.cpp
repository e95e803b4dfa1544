/*
 * Reads and writes LCB archives: 25 leading bytes, a little-endian 32-bit image count, an index of
 * 8-byte entries whose first four bytes give a record's offset, then per record a 12-byte header
 * (index, width, height) and a stream of 16-bit words. DecodeLcb checks the index entry, the
 * record header and the claimed size against the file before allocating, then DecodeStream fills a
 * zeroed buffer through WordReader, which reads nothing beyond `size`. LoadImage wraps the result
 * in an SDL surface or ends the program, and EncodeLcb writes the same layout with streams from
 * EncodeLcbPixels.
 */
#include "assets/lcb.h"

#include "shell/platform.h"

#include <cstdlib>

static Uint32 Read32(const unsigned char* at)
{
    // Little-endian: bytes 01 02 00 00 give 0x0201, or 513. The caller must have four readable
    // bytes at `at`.
    return static_cast<Uint32>(at[0]) | static_cast<Uint32>(at[1]) << 8 | static_cast<Uint32>(at[2]) << 16 |
           static_cast<Uint32>(at[3]) << 24;
}

static void Put16(std::vector<unsigned char>& out, Uint16 value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

static void Put32(std::vector<unsigned char>& out, Uint32 value)
{
    Put16(out, static_cast<Uint16>(value & 0xFFFF));
    Put16(out, static_cast<Uint16>(value >> 16));
}

Uint32 LcbCount(const unsigned char* file, size_t size)
{
    // The count occupies bytes 25 to 28, so a file shorter than 29 bytes reports 0 images.
    return size >= LCB_INDEX_START ? Read32(file + 25) : 0;
}

// Reads the stream word by word, refusing to step past the end of the file.
struct WordReader {
    const unsigned char* file;
    size_t size;
    size_t at;

    bool Next(Uint16* word)
    {
        // Testing `at > size` first keeps `size - at` from wrapping. On failure `at` stays where
        // it was.
        if (at > size || size - at < 2)
            return false;
        *word = static_cast<Uint16>(file[at] | file[at + 1] << 8);
        at += 2;
        return true;
    }
};

// Decodes the code stream into `pixels`. The output position runs on through
// the whole buffer; the column count only says when a row's codes are done,
// and a skip or run that would cross the end of its row is refused.
static LcbResult DecodeStream(WordReader& in, Uint32 width, Uint32 height, Uint16* pixels, const char** why)
{
    size_t p = 0;
    for (Uint32 row = 0; row < height; row++) {
        Uint32 column = 0;
        while (column < width) {
            Uint16 word, count = 1, value;
            if (!in.Next(&word)) {
                *why = "pixel data runs past the end of the file";
                return LCB_BAD;
            }
            // A skip word is followed by a count, a run word by a count and then a value. Any
            // other word is one literal pixel.
            if (word == LCB_SKIP || word == LCB_RUN) {
                if (!in.Next(&count) || (word == LCB_RUN && !in.Next(&value))) {
                    *why = "pixel data runs past the end of the file";
                    return LCB_BAD;
                }
            } else {
                value = word;
            }
            // Width 10, column 8, run of 3: 3 > 2, so the stream is refused. A zero count advances
            // nothing, and the next word is read.
            if (count > width - column) {
                *why = "a run reaches past the end of its row";
                return LCB_BAD;
            }
            // Skipped pixels keep the zeros that calloc put there.
            if (word != LCB_SKIP)
                for (Uint16 k = 0; k < count; k++)
                    pixels[p + k] = value;
            p += count;
            column += count;
        }
    }
    return LCB_OK;
}

// The fewest stream bytes that code a row of `width` pixels. Each row has
// codes of its own; a literal covers one pixel in one word, a skip up to
// 65535 pixels in two.
static size_t LeastRowBytes(Uint32 width)
{
    // Width 0 needs no bytes, and width 1 needs one literal word.
    if (width <= 1)
        return 2 * width;
    // Wider rows can be coded most cheaply as two-word skips. Width 320: (320 + 65534) / 65535 = 1
    // skip, so 4 bytes.
    return 4 * ((static_cast<size_t>(width) + 65534) / 65535);
}

LcbResult DecodeLcb(const unsigned char* file, size_t size, int index, LcbImage* image, const char** why)
{
    image->pixels = nullptr;
    image->end = 0;
    size_t entry = LCB_INDEX_START + static_cast<size_t>(LCB_ENTRY_SIZE) * static_cast<size_t>(index);
    // The cast wraps a negative index, but `index < 0` in the same test refuses it.
    if (index < 0 || entry > size || size - entry < 4) {
        *why = "no such image in the index";
        return LCB_BAD;
    }
    size_t record = Read32(file + entry);
    // `record > size` is tested before the subtraction so it cannot wrap.
    if (record > size || size - record < LCB_RECORD_HEADER) {
        *why = "image record lies past the end of the file";
        return LCB_BAD;
    }
    Uint32 width = Read32(file + record + 4);
    Uint32 height = Read32(file + record + 8);
    // A surface's sides are 16-bit and its pitch a signed 16-bit count of bytes.
    if (width > 16383 || height > 32767) {
        *why = "image is too large";
        return LCB_BAD;
    }
    size_t stream = record + LCB_RECORD_HEADER;
    // This cannot overflow with the sides limited as above. 320 x 240 needs at least 240 * 4 = 960
    // stream bytes, and a header asking for more than the file holds is refused before any
    // allocation.
    if (height * LeastRowBytes(width) > size - stream) {
        *why = "width and height ask for more pixels than its data can fill";
        return LCB_BAD;
    }
    if (static_cast<size_t>(width) * height > LCB_PIXELS_MAX) {
        *why = "image is too large";
        return LCB_BAD;
    }
    image->width = width;
    image->height = height;
    size_t pixelCount = static_cast<size_t>(width) * height;
    // At least one element is allocated so that an empty image still gets a buffer.
    image->pixels = static_cast<Uint16*>(std::calloc(pixelCount ? pixelCount : 1, sizeof(Uint16)));
    if (!image->pixels) {
        *why = "out of memory";
        return LCB_NO_MEMORY;
    }
    WordReader in = {file, size, stream};
    LcbResult result = DecodeStream(in, width, height, image->pixels, why);
    // Recorded even on failure: the offset where reading stopped.
    image->end = in.at;
    if (result != LCB_OK) {
        std::free(image->pixels);
        image->pixels = nullptr;
    }
    return result;
}

SDL_Surface* LoadImage(const char* path, int index)
{
    size_t size = 0;
    unsigned char* file = ReadWholeFile(path, &size);
    LcbImage image;
    const char* why = "";
    LcbResult result = DecodeLcb(file, size, index, &image, &why);
    std::free(file);
    if (result != LCB_OK)
        Fatal(result == LCB_NO_MEMORY ? 2 : 1, path, "image %d: %s", index, why);
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(image.pixels, static_cast<int>(image.width),
                                                    static_cast<int>(image.height), 16,
                                                    static_cast<int>(image.width * 2), 0, 0, 0, 0);
    if (!surface) {
        // The buffer is freed only here. Once a surface exists it points at the buffer without
        // owning it.
        std::free(image.pixels);
        Fatal(2, path, "image %d: out of memory", index);
    }
    return surface;
}

std::vector<Uint16> EncodeLcbPixels(const LcbPicture& picture)
{
    std::vector<Uint16> words;
    for (Uint32 row = 0; row < picture.height; row++) {
        const Uint16* line = picture.pixels.data() + static_cast<size_t>(row) * picture.width;
        Uint32 column = 0;
        while (column < picture.width) {
            Uint16 value = line[column];
            Uint32 length = 1;
            // A run stays within its row and stops at 65535, the most a count word holds.
            while (column + length < picture.width && line[column + length] == value && length < 65535)
                length++;
            // Zero pixels become skips, because the decoder's buffer starts zero-filled.
            if (value == 0) {
                words.insert(words.end(), {LCB_SKIP, static_cast<Uint16>(length)});
            } else if (length > 1 || value == LCB_SKIP || value == LCB_RUN) {
                // A lone pixel of value 2 would be read as a code, so it goes out as the run 2, 1,
                // 2.
                words.insert(words.end(), {LCB_RUN, static_cast<Uint16>(length), value});
            } else {
                words.push_back(value);
            }
            column += length;
        }
    }
    return words;
}

std::vector<unsigned char> EncodeLcb(const std::vector<LcbPicture>& pictures)
{
    // The first 25 bytes hold the tag's text without its terminator, padded with zeros.
    std::vector<unsigned char> out(25, 0);
    const char tag[] = "LCB image archive";
    for (size_t k = 0; k + 1 < sizeof tag; k++)
        out[k] = static_cast<unsigned char>(tag[k]);
    Put32(out, static_cast<Uint32>(pictures.size()));
    size_t indexAt = out.size();
    // The index is reserved zeroed. Only the first four bytes of each entry are filled below.
    out.resize(indexAt + LCB_ENTRY_SIZE * pictures.size(), 0);
    for (size_t i = 0; i < pictures.size(); i++) {
        const LcbPicture& picture = pictures[i];
        // The record starts at the current end of the output, and that offset goes into its entry
        // little-endian.
        Uint32 offset = static_cast<Uint32>(out.size());
        for (int k = 0; k < 4; k++)
            out[indexAt + LCB_ENTRY_SIZE * i + k] = static_cast<unsigned char>(offset >> (8 * k));
        std::vector<Uint16> words = EncodeLcbPixels(picture);
        // Index, width and height: the 12 bytes DecodeLcb skips as LCB_RECORD_HEADER.
        Put32(out, static_cast<Uint32>(i));
        Put32(out, picture.width);
        Put32(out, picture.height);
        for (Uint16 word : words)
            Put16(out, word);
    }
    return out;
}
