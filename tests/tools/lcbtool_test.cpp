// lcbtool driven as the build drives it: pictures in, archives out, and back.
#include "assets/lcb.h"
#include "tests/support/tool_run.h"
#include "tools/png_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

ToolRun Lcbtool(const std::string& args)
{
    return RunTool("lcbtool", args);
}

// Reads the whole file; a missing file gives an empty vector.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decodes every slot of an archive file; fails the test on a bad one.
std::vector<LcbPicture> DecodeAll(const std::string& path)
{
    // The slot count comes from the archive's own header. Decoding stops at the first failure, so
    // a shorter vector follows the reported error.
    std::vector<unsigned char> bytes = ReadBytes(path);
    std::vector<LcbPicture> pictures;
    Uint32 count = LcbCount(bytes.data(), bytes.size());
    for (Uint32 i = 0; i < count; i++) {
        LcbImage image;
        const char* why = "";
        LcbResult result = DecodeLcb(bytes.data(), bytes.size(), static_cast<int>(i), &image, &why);
        EXPECT_EQ(result, LCB_OK) << path << " image " << i << ": " << why;
        if (result != LCB_OK)
            break;
        // Copies the pixels into an owned vector so that the buffer DecodeLcb allocated can be
        // freed at once.
        pictures.push_back(LcbPicture{image.width, image.height,
                                      std::vector<Uint16>(image.pixels, image.pixels + image.width * image.height)});
        std::free(image.pixels);
    }
    return pictures;
}

void WritePicture(const std::string& path, const LcbPicture& picture)
{
    // The pixels are copied into uint16_t because ImageFrom565 takes that type rather than Uint16.
    std::vector<uint16_t> pixels(picture.pixels.begin(), picture.pixels.end());
    RgbaImage image = ImageFrom565(static_cast<int>(picture.width), static_cast<int>(picture.height), pixels.data());
    std::string why;
    // A failed ASSERT here ends only this helper; the calling test goes on and fails later when it
    // reads the picture.
    ASSERT_TRUE(WritePng(path, image, &why)) << path << ": " << why;
}

LcbPicture Filled(Uint32 width, Uint32 height, Uint16 value)
{
    return LcbPicture{width, height, std::vector<Uint16>(static_cast<size_t>(width) * height, value)};
}

class LcbtoolTest : public ::testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        // mkdtemp replaces the Xs of the array in place, which is why folder is read from pattern
        // after the call.
        char pattern[] = "/tmp/lcbtool-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // Deletes the folder with everything the tool packed or unpacked into it.
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

    std::string Path(const std::string& name) const { return folder + "/" + name; }
};

// Pictures that trip a careless coder: the values 1 and 2 (the skip and run
// codes), black next to the darkest non-black, a colour filling several whole
// rows, and a row that changes at every pixel.
std::vector<LcbPicture> AwkwardPictures()
{
    // Fifteen values fill five columns and three rows, row by row.
    LcbPicture codes{5, 3, {1, 2, 1, 1, 2, 2, 2, 1, 0, 0, 0, 0x0841, 0, 0xFFFF, 1}};
    // 960 pixels of one colour across three whole rows. The last pixel is set to 2, so the long
    // run ends next to a code value.
    LcbPicture rows = Filled(320, 3, 0x07E0);
    rows.pixels[320 * 3 - 1] = 2;
    // Seven different values fill the first row and fourteen zeros fill the second.
    LcbPicture mixed{7, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234, 3, 0, 0, 0, 0, 0, 0, 0, 0}};
    LcbPicture blank = Filled(9, 4, 0);
    return {codes, rows, mixed, blank};
}

TEST_F(LcbtoolTest, PackAndUnpackKeepEveryPixel)
{
    std::vector<LcbPicture> pictures = AwkwardPictures();
    // pack takes the archive path first, then one picture per slot in slot order.
    std::string args = "pack " + Path("test.lcb");
    for (size_t i = 0; i < pictures.size(); i++) {
        WritePicture(Path("in" + std::to_string(i) + ".png"), pictures[i]);
        args += " " + Path("in" + std::to_string(i) + ".png");
    }
    ToolRun pack = Lcbtool(args);
    ASSERT_EQ(pack.status, 0) << pack.err;

    std::vector<LcbPicture> packed = DecodeAll(Path("test.lcb"));
    ASSERT_EQ(packed.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); i++) {
        EXPECT_EQ(packed[i].width, pictures[i].width) << "image " << i;
        EXPECT_EQ(packed[i].height, pictures[i].height) << "image " << i;
        EXPECT_EQ(packed[i].pixels, pictures[i].pixels) << "image " << i;
    }

    // unpack writes one PNG per slot into the folder, named after the archive with a two-digit
    // slot number.
    ASSERT_EQ(Lcbtool("unpack " + Path("test.lcb") + " " + folder).status, 0);
    for (size_t i = 0; i < pictures.size(); i++) {
        RgbaImage image;
        std::string why;
        char name[32];
        // %02zu gives test-00.png, test-01.png and so on.
        std::snprintf(name, sizeof name, "test-%02zu.png", i);
        ASSERT_TRUE(ReadPng(Path(name), &image, &why)) << name << ": " << why;
        std::vector<uint16_t> pixels = ImageTo565(image);
        EXPECT_EQ(std::vector<Uint16>(pixels.begin(), pixels.end()), pictures[i].pixels) << name;
    }
}

TEST_F(LcbtoolTest, ManifestPacksSlotsInTheirOrder)
{
    WritePicture(Path("a.png"), Filled(4, 4, 0x1111));
    WritePicture(Path("b.png"), Filled(2, 3, 2));
    // Manifest lines read "slot WIDTHxHEIGHT file". The '#' line and the blank line are skipped,
    // and slot numbers rather than line order place the pictures, so b.png lands in slot 0.
    std::ofstream(Path("list.txt")) << "# slots may come in any order\n1 4x4 a.png\n\n0 2x3 b.png\n";
    ToolRun pack = Lcbtool("pack " + Path("out.lcb") + " " + Path("list.txt"));
    ASSERT_EQ(pack.status, 0) << pack.err;
    std::vector<LcbPicture> packed = DecodeAll(Path("out.lcb"));
    ASSERT_EQ(packed.size(), 2u);
    EXPECT_EQ(packed[0].pixels, Filled(2, 3, 2).pixels);
    EXPECT_EQ(packed[1].pixels, Filled(4, 4, 0x1111).pixels);
}

TEST_F(LcbtoolTest, RefusesPicturesThatDoNotFitTheirSlot)
{
    for (int k = 0; k < 6; k++)
        WritePicture(Path("p" + std::to_string(k) + ".png"), Filled(k == 4 ? 17 : 16, 16, 0x4208));
    WritePicture(Path("small.png"), Filled(12, 12, 0x4208));
    // In wrong-size.txt slot 1 is declared 16x16 but small.png is 12x12; gap.txt lists slots 0 and
    // 2 with 1 absent.
    std::ofstream(Path("wrong-size.txt")) << "0 16x16 p0.png\n1 16x16 small.png\n";
    std::ofstream(Path("gap.txt")) << "0 16x16 p0.png\n2 16x16 p1.png\n";

    // Each case holds a description, the tool's arguments and a regular expression that its stderr
    // must match.
    const struct Case {
        const char* what;
        std::string args;
        const char* message;
    } cases[] = {
        {"a power-up one pixel too wide",
         "pack " + Path("zentarix3.lcb") + " " + Path("p0.png") + " " + Path("p1.png") + " " + Path("p2.png") + " " +
             Path("p3.png") + " " + Path("p4.png") + " " + Path("p5.png"),
         "slot 4 \\(power-up: double laser\\).*17x16.*16x16"},
        {"too few power-ups", "pack " + Path("zentarix3.lcb") + " " + Path("p0.png"), "1 pictures given.*6"},
        {"a picture unlike its manifest line", "pack " + Path("any.lcb") + " " + Path("wrong-size.txt"),
         "slot 1.*12x12.*16x16"},
        {"a slot missing from the manifest", "pack " + Path("any.lcb") + " " + Path("gap.txt"), "slot 1 is missing"},
        {"a picture that is not there", "pack " + Path("any.lcb") + " " + Path("none.png"), "slot 0.*none.png"},
    };
    for (const Case& c : cases) {
        // The archive is removed before each run, so the check after it sees only what this run
        // wrote.
        std::remove(Path("zentarix3.lcb").c_str());
        ToolRun run = Lcbtool(c.args);
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_TRUE(::testing::internal::RE::PartialMatch(run.err, ::testing::internal::RE(c.message)))
            << c.what << ": " << run.err;
        EXPECT_FALSE(std::ifstream(Path("zentarix3.lcb")).good()) << c.what << ": an archive was written";
    }
}

TEST(PngPixels, EveryColourSurvivesTheTripThroughRgba)
{
    // Every non-zero 565 value must survive the trip to RGBA and back. 0 is left out because it
    // stands for transparent and returns as transparent rather than as opaque black.
    for (unsigned value = 1; value <= 0xFFFF; value++) {
        uint8_t rgba[4];
        Rgb565ToRgba(static_cast<uint16_t>(value), rgba);
        ASSERT_EQ(RgbaTo565(rgba[0], rgba[1], rgba[2], rgba[3]), value);
    }
}

TEST(PngPixels, TransparencyAndOpaqueBlack)
{
    EXPECT_EQ(RgbaTo565(255, 255, 255, 0), 0);           // see-through, whatever its colour
    // Opaque black becomes NEAR_BLACK_565 rather than 0, which would be read as transparent.
    EXPECT_EQ(RgbaTo565(0, 0, 0, 255), NEAR_BLACK_565);  // a black outline must still be drawn
    EXPECT_EQ(RgbaTo565(3, 1, 2, 255), NEAR_BLACK_565);  // so must anything that rounds to black
    EXPECT_EQ(RgbaTo565(255, 0, 0, 255), 0xF800);
    // Alpha 200 still counts as opaque, so pure blue keeps its value.
    EXPECT_EQ(RgbaTo565(0, 0, 255, 200), 0x001F);
}

}  // namespace
