// The archives the build makes from content/art: every slot the game loads is
// there at the size it is drawn, and the pictures keep black where the game
// relies on it being transparent.
#include "assets/lcb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Slot {
    Uint32 width, height;
    std::vector<Uint16> pixels;

    Uint16 At(Uint32 x, Uint32 y) const { return pixels[y * width + x]; }
};

std::vector<Slot> LoadArchive(const char* name)
{
    std::string path = std::string(ZX_DATA_DIR "/") + name;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << path << " is missing";
    std::vector<Slot> slots;
    Uint32 count = LcbCount(bytes.data(), bytes.size());
    for (Uint32 i = 0; i < count; i++) {
        LcbImage image;
        const char* why = "";
        if (DecodeLcb(bytes.data(), bytes.size(), static_cast<int>(i), &image, &why) != LCB_OK) {
            ADD_FAILURE() << path << " image " << i << ": " << why;
            break;
        }
        slots.push_back(Slot{image.width, image.height,
                             std::vector<Uint16>(image.pixels, image.pixels + image.width * image.height)});
        std::free(image.pixels);
    }
    return slots;
}

// Counts the pixels of a rectangle that are not black.
int Drawn(const Slot& slot, Uint32 x0, Uint32 y0, Uint32 x1, Uint32 y1)
{
    int count = 0;
    for (Uint32 y = y0; y < y1 && y < slot.height; y++)
        for (Uint32 x = x0; x < x1 && x < slot.width; x++)
            count += slot.At(x, y) != 0;
    return count;
}

void ExpectSize(const std::vector<Slot>& slots, size_t first, size_t last, Uint32 width, Uint32 height,
                const char* what)
{
    for (size_t i = first; i <= last && i < slots.size(); i++) {
        EXPECT_EQ(slots[i].width, width) << what << " slot " << i;
        EXPECT_EQ(slots[i].height, height) << what << " slot " << i;
        EXPECT_GT(Drawn(slots[i], 0, 0, width, height), 0) << what << " slot " << i << " is empty";
    }
}

TEST(ArtArchives, ShipsHoldThePlayerAndSevenEnemies)
{
    std::vector<Slot> ships = LoadArchive("zentarix5.lcb");
    ASSERT_EQ(ships.size(), 8u);
    ExpectSize(ships, 0, 0, 24, 24, "player ship");
    for (size_t type = 1; type < 8; type++) {
        EXPECT_GE(ships[type].width, 16u) << "enemy type " << type;
        EXPECT_LE(ships[type].width, 48u) << "enemy type " << type;
        EXPECT_GE(ships[type].height, 8u) << "enemy type " << type;
        EXPECT_LE(ships[type].height, 48u) << "enemy type " << type;
        EXPECT_GT(Drawn(ships[type], 0, 0, ships[type].width, ships[type].height), 0) << "enemy type " << type;
    }
    // The ship's box is its picture: the guns at x 5 and 19 sit on the hull.
    EXPECT_GT(Drawn(ships[0], 5, 0, 6, 24), 0);
    EXPECT_GT(Drawn(ships[0], 19, 0, 20, 24), 0);
}

TEST(ArtArchives, EffectsHoldEverySlotAtItsDrawnSize)
{
    std::vector<Slot> effects = LoadArchive("zentarix1.lcb");
    ASSERT_EQ(effects.size(), 53u);
    ExpectSize(effects, 0, 3, 16, 32, "missile");
    ExpectSize(effects, 4, 5, 32, 32, "shield bubble");
    ExpectSize(effects, 6, 10, 12, 12, "status icon");
    ExpectSize(effects, 11, 11, 8, 8, "enemy shot");
    ExpectSize(effects, 12, 51, 32, 24, "explosion");
    ExpectSize(effects, 52, 52, 12, 12, "fire-rate icon");
    // The explosion ends: its last frame shows far less than its fireball.
    EXPECT_LT(Drawn(effects[51], 0, 0, 32, 24) * 3, Drawn(effects[12 + 8], 0, 0, 32, 24));
}

TEST(ArtArchives, PowerUpsAreSixIcons)
{
    std::vector<Slot> powerUps = LoadArchive("zentarix3.lcb");
    ASSERT_EQ(powerUps.size(), 6u);
    ExpectSize(powerUps, 0, 5, 16, 16, "power-up");
    for (size_t a = 0; a < 6; a++)
        for (size_t b = a + 1; b < 6; b++)
            EXPECT_NE(powerUps[a].pixels, powerUps[b].pixels) << "power-ups " << a << " and " << b << " look alike";
}

TEST(ArtArchives, TalkingFramesOnlyCoverThePortraitsMouth)
{
    std::vector<Slot> comms = LoadArchive("zentarix2.lcb");
    ASSERT_EQ(comms.size(), 8u);
    ExpectSize(comms, 0, 7, 96, 96, "transmission picture");
    for (size_t frame = 1; frame <= 3; frame++) {
        // Drawn 40 right of and 69 below the portrait: only the top-left
        // 56x27 lies over it; the rest would cover the text under it.
        EXPECT_GT(Drawn(comms[frame], 0, 0, 56, 27), 0) << "talking frame " << frame;
        EXPECT_EQ(Drawn(comms[frame], 56, 0, 96, 96), 0) << "talking frame " << frame;
        EXPECT_EQ(Drawn(comms[frame], 0, 27, 56, 96), 0) << "talking frame " << frame;
    }
    EXPECT_NE(comms[1].pixels, comms[2].pixels);
    EXPECT_NE(comms[2].pixels, comms[3].pixels);
}

TEST(ArtArchives, PicturesFillTheScreenAndKeepTheirBlackWhereItCounts)
{
    std::vector<Slot> pictures = LoadArchive("zentarix4.lcb");
    ASSERT_GE(pictures.size(), 13u) << "title, controls, two score screens, splash and backdrops 0..7";
    EXPECT_EQ(pictures[12].pixels, pictures[4].pixels) << "backdrop 7 is the splash picture again";
    ExpectSize(pictures, 0, pictures.size() - 1, 320, 240, "picture");
    // Only the title's top 80 rows are shown; the menu's text runs below.
    EXPECT_EQ(Drawn(pictures[0], 0, 80, 320, 240), 0);
    EXPECT_GT(Drawn(pictures[0], 0, 0, 320, 80), 320 * 80 / 10);
    // The splash and the backdrops let the stars show through most of the sky.
    for (size_t i = 4; i < pictures.size(); i++)
        EXPECT_GT(320 * 240 - Drawn(pictures[i], 0, 0, 320, 240), 320 * 240 / 3) << "picture " << i;
}

}  // namespace
