// The LCB decoder and encoder: the worked example, the stream's edge cases,
// and malformed archives that must be refused without stepping out of bounds.
#include "assets/lcb.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// An archive with one image whose record sits at `offset`, coded by `words`.
Bytes OneImageArchive(Uint32 width, Uint32 height, const std::vector<Uint16>& words, Uint32 offset = 37)
{
    // The file is `offset` bytes of filler, then a 12-byte record header, then the code words;
    // with the default offset and no words that is 49 bytes, as the size test below expects.
    Bytes file(offset, 0xEE);  // the ignored fields hold rubbish on purpose
    // Image 0's index entry starts at byte 29; its first four bytes hold the record offset, lowest
    // byte first, so 37 becomes 0x25, 0, 0, 0.
    for (int k = 0; k < 4; k++)
        file[29 + k] = static_cast<unsigned char>(offset >> (8 * k));
    auto put32 = [&](Uint32 v) {
        for (int k = 0; k < 4; k++)
            file.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    // The header's first four bytes may hold anything, as the worked example's 9, 9, 9, 9 shows;
    // width and height follow, each little-endian.
    put32(0xDEADBEEF);
    put32(width);
    put32(height);
    // Each code word goes out low byte first.
    for (Uint16 w : words) {
        file.push_back(static_cast<unsigned char>(w & 0xFF));
        file.push_back(static_cast<unsigned char>(w >> 8));
    }
    return file;
}

// The destructor frees the pixel buffer with std::free, so it is released however a test's
// assertions end; refused decodes are expected to leave it null.
struct Decoded {
    LcbResult result;
    LcbImage image;
    const char* why;
    ~Decoded() { std::free(image.pixels); }
};

void Decode(const Bytes& file, int index, Decoded* out)
{
    // The reason starts empty so a refusal that sets none shows up: the malformed-archive test
    // requires it to be non-empty.
    out->why = "";
    out->result = DecodeLcb(file.data(), file.size(), index, &out->image, &out->why);
}

std::vector<Uint16> Pixels(const Decoded& d)
{
    // Copies width × height values, row after row, for comparison with the expected vectors.
    return std::vector<Uint16>(d.image.pixels, d.image.pixels + d.image.width * d.image.height);
}

// The most address space this process has ever had mapped, in kB.
long PeakAddressSpaceKb()
{
    // stol skips the spaces after the field name and stops at the unit; -1 means no VmPeak line
    // was found.
    std::istringstream status(ReadFileBytes("/proc/self/status"));
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 7, "VmPeak:") == 0)
            return std::stol(line.substr(7));
    return -1;
}

// The exact refusal reason for a stream too short for its stated sides; it is compared with STREQ,
// so the wording must match the decoder's.
const char* const CANNOT_FILL = "width and height ask for more pixels than its data can fill";

}  // namespace

TEST(LcbDecode, WorkedExample)
{
    // As little-endian words the stream is 2, 3, 0xF800 (a run of three), 0x07E0 (a literal), 1, 2
    // (a skip of two, left black), 2, 1, 1 (a run of one of value 1) and 0x001F, which fills the 4
    // × 2 image exactly.
    const unsigned char stream[] = {0x02, 0x00, 0x03, 0x00, 0x00, 0xF8, 0xE0, 0x07, 0x01, 0x00,
                                    0x02, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x1F, 0x00};
    Bytes file(37, 0);
    file[29] = 37;
    // Four ignored bytes, then width 4 and height 2, little-endian.
    const unsigned char header[] = {9, 9, 9, 9, 4, 0, 0, 0, 2, 0, 0, 0};
    file.insert(file.end(), header, header + sizeof header);
    file.insert(file.end(), stream, stream + sizeof stream);
    // 37 bytes before the record plus its 12-byte header put the stream at byte 49.
    ASSERT_EQ(file.size(), 49u + sizeof stream);

    Decoded d;
    Decode(file, 0, &d);
    ASSERT_EQ(d.result, LCB_OK) << d.why;
    EXPECT_EQ(d.image.width, 4u);
    EXPECT_EQ(d.image.height, 2u);
    EXPECT_EQ(Pixels(d), (std::vector<Uint16>{0xF800, 0xF800, 0xF800, 0x07E0, 0, 0, 0x0001, 0x001F}));
}

TEST(LcbDecode, StreamEdgeCases)
{
    struct Case {
        const char* name;
        Uint32 width, height;
        std::vector<Uint16> words;
        std::vector<Uint16> pixels;
    };
    // Pixel values 1 and 2 coincide with the skip and run words, as the worked example reads them,
    // so such a pixel can only be coded as a run of one.
    const Case cases[] = {
        {"skip at the end of a row leaves black", 3, 1, {0x1234, LCB_SKIP, 2}, {0x1234, 0, 0}},
        {"zero-length run and skip write nothing", 2, 1, {LCB_RUN, 0, 0x5555, LCB_SKIP, 0, 7, 8}, {7, 8}},
        {"values 1 and 2 as runs of one", 2, 1, {LCB_RUN, 1, 1, LCB_RUN, 1, 2}, {1, 2}},
        {"rows continue where the last ended", 2, 2, {LCB_RUN, 2, 9, LCB_SKIP, 1, 3}, {9, 9, 0, 3}},
        {"words after the last row are ignored", 1, 1, {5, 0xFFFF, 0xFFFF}, {5}},
    };
    for (const Case& c : cases) {
        Decoded d;
        Decode(OneImageArchive(c.width, c.height, c.words), 0, &d);
        ASSERT_EQ(d.result, LCB_OK) << c.name << ": " << d.why;
        EXPECT_EQ(Pixels(d), c.pixels) << c.name;
    }
}

TEST(LcbDecode, RecordsInAnyOrderAndOnlyTheEntryCounts)
{
    LcbPicture first = {2, 1, {10, 11}};
    LcbPicture second = {1, 2, {20, 21}};
    // EncodeLcb writes one index entry per picture, image 0's at byte 29 and image 1's at 37, each
    // beginning with its record's four-byte offset.
    Bytes file = EncodeLcb({first, second});
    // Move image 1's record in front of image 0's by swapping the index entries'
    // offsets and leave junk in the entries' second halves.
    for (int k = 0; k < 4; k++)
        std::swap(file[29 + k], file[37 + k]);
    // Bytes 33 and 41 begin each entry's second half; only the offsets may matter to the decoder.
    file[33] = file[41] = 0xAB;
    Decoded a, b;
    Decode(file, 0, &a);
    Decode(file, 1, &b);
    ASSERT_EQ(a.result, LCB_OK);
    ASSERT_EQ(b.result, LCB_OK);
    EXPECT_EQ(Pixels(a), second.pixels);
    EXPECT_EQ(Pixels(b), first.pixels);
}

TEST(LcbDecode, MalformedArchivesAreRefused)
{
    struct Case {
        const char* name;
        Bytes file;
        int index;
    };
    // Two runs fill the 2 × 2 image in 37 + 12 + 12 = 61 bytes. Dropping three bytes removes the
    // last word and half the one before; 0xF0 at byte 29 points the record at 240, past the end;
    // 45 bytes end the header right after its width.
    Bytes good = OneImageArchive(2, 2, {LCB_RUN, 2, 7, LCB_RUN, 2, 8});
    Bytes truncatedStream(good.begin(), good.end() - 3);
    Bytes recordPastEnd = good;
    recordPastEnd[29] = 0xF0;
    Bytes shortRecord(good.begin(), good.begin() + 37 + 8);
    // Index 5's entry would lie at 29 + 5 × 8 = 69, past the 61 bytes; a 20-byte file ends before
    // the first entry at 29.
    const Case cases[] = {
        {"index entry past the end", good, 5},
        {"negative index", good, -1},
        {"file shorter than its index", Bytes(20, 0), 0},
        {"record offset past the end", recordPastEnd, 0},
        {"record header cut short", shortRecord, 0},
        {"code stream cut short", truncatedStream, 0},
        {"run reaching past its row", OneImageArchive(2, 2, {LCB_RUN, 3, 7, 1}), 0},
        {"skip reaching past the image", OneImageArchive(2, 1, {LCB_SKIP, 65535}), 0},
        {"run word without its count", OneImageArchive(2, 1, {LCB_RUN}), 0},
        {"enormous width", OneImageArchive(0xFFFFFFFF, 0xFFFFFFFF, {}), 0},
    };
    for (const Case& c : cases) {
        Decoded d;
        Decode(c.file, c.index, &d);
        // Every refusal must also leave no buffer and give a reason.
        EXPECT_EQ(d.result, LCB_BAD) << c.name;
        EXPECT_EQ(d.image.pixels, nullptr) << c.name;
        EXPECT_STRNE(d.why, "") << c.name;
    }
}

TEST(LcbDecode, SidesItsDataCannotFillAreRefusedBeforeAnyAllocation)
{
    // 49 bytes whose one record claims 16383 x 32767 pixels: a gigabyte of
    // buffer, and not one code to fill it with.
    Bytes tiny = OneImageArchive(16383, 32767, {});
    // 16383 × 32767 = 536,821,761 pixels, about 1.07 GB at two bytes each, and the expected reason
    // is the fill check's, not the size limit's.
    ASSERT_EQ(tiny.size(), 49u);
    // VmPeak only rises, so its growth across the decode bounds whatever was mapped, even if freed
    // again; it must stay under 64 MB.
    long before = PeakAddressSpaceKb();
    ASSERT_GT(before, 0);
    Decoded d;
    Decode(tiny, 0, &d);
    EXPECT_EQ(d.result, LCB_BAD);
    EXPECT_STREQ(d.why, CANNOT_FILL);
    EXPECT_LT(PeakAddressSpaceKb() - before, 64 * 1024) << "kB of address space taken to refuse 49 bytes";
}

TEST(LcbDecode, TheFewestCodesThatFillAnImageAreEnough)
{
    // A row takes one skip at least, a row of one pixel one literal; the
    // image ends right after its last code. A byte less cannot fill it.
    struct Case {
        Uint32 width, height;
        std::vector<Uint16> words;
    };
    // Each case is the least stream for its sides: three skips of 16383, two skips of 2, four
    // one-pixel literals. image.end must equal the file size, and after pop_back the decoder must
    // give CANNOT_FILL.
    const Case cases[] = {
        {16383, 3, {LCB_SKIP, 16383, LCB_SKIP, 16383, LCB_SKIP, 16383}},
        {2, 2, {LCB_SKIP, 2, LCB_SKIP, 2}},
        {1, 4, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        Bytes file = OneImageArchive(c.width, c.height, c.words);
        Decoded whole;
        Decode(file, 0, &whole);
        EXPECT_EQ(whole.result, LCB_OK) << c.width << " x " << c.height << ": " << whole.why;
        EXPECT_EQ(whole.image.end, file.size()) << c.width << " x " << c.height;
        file.pop_back();
        Decoded cut;
        Decode(file, 0, &cut);
        EXPECT_STREQ(cut.why, CANNOT_FILL) << c.width << " x " << c.height;
    }
    // Literal 5 fills the 1 × 1 image, so image.end stops before the trailing 0xFFFF, two bytes
    // short of the file's end.
    Bytes withTail = OneImageArchive(1, 1, {5, 0xFFFF});
    Decoded d;
    Decode(withTail, 0, &d);
    EXPECT_EQ(d.image.end, withTail.size() - 2) << "the words after the last row are not the image's";
}

TEST(LcbDecode, ImagesAboveTheSizeLimitAreRefused)
{
    // Both fill every row with one skip: only their size differs.
    auto skipRows = [](Uint32 width, Uint32 height) {
        std::vector<Uint16> words;
        for (Uint32 row = 0; row < height; row++)
            words.insert(words.end(), {LCB_SKIP, static_cast<Uint16>(width)});
        return OneImageArchive(width, height, words);
    };
    Decoded atLimit, above;
    // 1024 × 1024 = 1,048,576 pixels decodes and 1025 × 1024 = 1,049,600 is refused, so the limit
    // lies between.
    Decode(skipRows(1024, 1024), 0, &atLimit);
    EXPECT_EQ(atLimit.result, LCB_OK) << atLimit.why;
    Decode(skipRows(1025, 1024), 0, &above);
    EXPECT_EQ(above.result, LCB_BAD);
    EXPECT_STREQ(above.why, "image is too large");
}

TEST(LcbEncode, RoundTripsAndCodesAValidStream)
{
    // Row 0 codes as a skip of 2, value 1 as a run of one and the two 2s as a run of two; row 1 as
    // a run of three 0xF800, a skip of 1 and literal 7; row 2 as four literals and a skip of 1.
    // Every zero here becomes part of a skip.
    LcbPicture picture = {5, 3, {}};
    picture.pixels = {0, 0, 1, 2, 2,                 // skip, then values 1 and 2
                      0xF800, 0xF800, 0xF800, 0, 7,  // a run
                      3, 4, 5, 6, 0};                // literals and a trailing skip
    std::vector<Uint16> words = EncodeLcbPixels(picture);
    std::vector<Uint16> expected = {LCB_SKIP, 2, LCB_RUN, 1, 1, LCB_RUN, 2, 2,  //
                                    LCB_RUN, 3, 0xF800, LCB_SKIP, 1, 7,         //
                                    3, 4, 5, 6, LCB_SKIP, 1};
    EXPECT_EQ(words, expected);

    // Two copies of the picture give two index entries; decoding the second reads a record at a
    // nonzero index.
    Bytes file = EncodeLcb({picture, picture});
    EXPECT_EQ(LcbCount(file.data(), file.size()), 2u);
    Decoded d;
    Decode(file, 1, &d);
    ASSERT_EQ(d.result, LCB_OK) << d.why;
    EXPECT_EQ(Pixels(d), picture.pixels);
}

TEST(LcbEncode, LongRunsSplitAtTheCountLimit)
{
    // A count is a 16-bit word: a longer stretch takes two runs.
    LcbPicture wide = {70000, 1, std::vector<Uint16>(70000, 0x1234)};
    std::vector<Uint16> words = EncodeLcbPixels(wide);
    // 70000 = 65535 + 4465: the first run takes the largest count a word holds, the second the
    // rest.
    EXPECT_EQ(words, (std::vector<Uint16>{LCB_RUN, 65535, 0x1234, LCB_RUN, 4465, 0x1234}));
}
