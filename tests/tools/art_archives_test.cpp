// The archives the build makes from content/art: every slot the game loads is
// there at the size it is drawn, and the pictures keep black where the game
// relies on it being transparent.
#include "assets/image_slots.h"
#include "assets/lcb.h"

#include <gtest/gtest.h>

#include <cmath>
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

// --- Shots against the backdrops -------------------------------------------

struct Rgb {
    double r, g, b;  // 0..255
};

Rgb FromPixel(Uint16 p)
{
    int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return Rgb{double(r << 3 | r >> 2), double(g << 2 | g >> 4), double(b << 3 | b >> 2)};
}

double Linear(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c)
{
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

struct Lab {
    double l, a, b;
};

Lab ToLab(Rgb c)
{
    double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians)
{
    double d = radians * 180.0 / M_PI;
    return d < 0 ? d + 360 : d;
}

double Radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// The CIEDE2000 colour difference: about 1 is just noticeable side by side,
// above 30 reads as another colour.
double Ciede2000(Lab p, Lab q)
{
    double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    double c7 = std::pow(cBar, 7);
    double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    double h1 = c1 == 0 ? 0 : Degrees(std::atan2(p.b, a1)), h2 = c2 == 0 ? 0 : Degrees(std::atan2(q.b, a2));
    double dh = h2 - h1;
    if (c1 * c2 == 0)
        dh = 0;
    else if (dh > 180)
        dh -= 360;
    else if (dh < -180)
        dh += 360;
    double dL = q.l - p.l, dC = c2 - c1, dH = 2 * std::sqrt(c1 * c2) * std::sin(Radians(dh / 2));
    double lBar = (p.l + q.l) / 2, cBarP = (c1 + c2) / 2;
    double hBar = h1 + h2;
    if (c1 * c2 != 0)
        hBar = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 + (h1 + h2 < 360 ? 360 : -360)) / 2;
    double t = 1 - 0.17 * std::cos(Radians(hBar - 30)) + 0.24 * std::cos(Radians(2 * hBar)) +
               0.32 * std::cos(Radians(3 * hBar + 6)) - 0.20 * std::cos(Radians(4 * hBar - 63));
    double theta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    double cp7 = std::pow(cBarP, 7);
    double rC = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    double sL = 1 + 0.015 * (lBar - 50) * (lBar - 50) / std::sqrt(20 + (lBar - 50) * (lBar - 50));
    double sC = 1 + 0.045 * cBarP, sH = 1 + 0.015 * cBarP * t;
    double rT = -std::sin(Radians(2 * theta)) * rC;
    double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// A shot is a line a pixel wide or a small blob, and the eye finds such a
// thing by its lightness more than by its hue. A backdrop pixel hides a shot
// when the two are nearly as light (a luminance ratio under 1.5), or when
// neither their lightness (a ratio under 3) nor their colour (a CIEDE2000
// difference under 35) sets them well apart.
bool Hides(const Rgb& backdrop, const Rgb& shot)
{
    double a = Luminance(backdrop) + 0.05, b = Luminance(shot) + 0.05;
    double ratio = std::max(a, b) / std::min(a, b);
    return ratio < 1.5 || (ratio < 3 && Ciede2000(ToLab(backdrop), ToLab(shot)) < 35);
}

struct Shot {
    const char* name;
    Rgb colour;     // as drawn over black
    double opacity; // 1, or the aimed shot's alpha
};

// The aimed shot's sprite as the eye takes it in: the mean colour of its
// body, the pixels inside its dark outline.
Rgb BodyColour(const Slot& sprite)
{
    Rgb sum{0, 0, 0};
    int count = 0;
    for (Uint16 p : sprite.pixels) {
        Rgb c = FromPixel(p);
        if (Luminance(c) < 0.05)
            continue;
        sum = Rgb{sum.r + c.r, sum.g + c.g, sum.b + c.b};
        count++;
    }
    return Rgb{sum.r / count, sum.g / count, sum.b / count};
}

// Every backdrop, the first wave's (the splash picture) among them, lets the
// enemies' green shots, their aimed shots and the player's red lasers show
// wherever they fly: no more than a sprinkle of pixels hides one, and no
// patch of 8 x 8 is a quarter made of them.
TEST(ArtArchives, ShotsStandOutAgainstEveryBackdrop)
{
    std::vector<Slot> pictures = LoadArchive(PICTURES_ARCHIVE);
    std::vector<Slot> effects = LoadArchive(EFFECTS_ARCHIVE);
    ASSERT_GT(pictures.size(), size_t(FIRST_BACKDROP_PICTURE));
    ASSERT_GT(effects.size(), size_t(ENEMY_SHOT_IMAGE));
    const Shot shots[] = {
        {"enemy shot", Rgb{0, 255, 0}, 1.0},
        {"player laser", Rgb{255, 0, 0}, 1.0},
        {"aimed shot", BodyColour(effects[ENEMY_SHOT_IMAGE]), 192 / 255.0},  // the game draws it at alpha 192

    };
    const int PATCH = 8, MOST_IN_PATCH = PATCH * PATCH / 4;
    for (size_t slot = SPLASH_PICTURE; slot < pictures.size(); slot++) {
        const Slot& picture = pictures[slot];
        for (const Shot& shot : shots) {
            std::vector<int> hidden(picture.width * picture.height, 0);
            int total = 0;
            for (Uint32 y = 0; y < picture.height; y++)
                for (Uint32 x = 0; x < picture.width; x++) {
                    Rgb back = FromPixel(picture.At(x, y));
                    double k = shot.opacity;
                    Rgb seen{shot.colour.r * k + back.r * (1 - k), shot.colour.g * k + back.g * (1 - k),
                             shot.colour.b * k + back.b * (1 - k)};
                    hidden[y * picture.width + x] = Hides(back, seen);
                    total += hidden[y * picture.width + x];
                }
            EXPECT_LT(total, int(picture.width * picture.height / 100))
                << "picture " << slot << " hides the " << shot.name << " in " << total << " pixels";
            int worst = 0, worstX = 0, worstY = 0;
            for (Uint32 y = 0; y + PATCH <= picture.height; y += PATCH / 2)
                for (Uint32 x = 0; x + PATCH <= picture.width; x += PATCH / 2) {
                    int count = 0;
                    for (int dy = 0; dy < PATCH; dy++)
                        for (int dx = 0; dx < PATCH; dx++)
                            count += hidden[(y + dy) * picture.width + x + dx];
                    if (count > worst) {
                        worst = count;
                        worstX = x;
                        worstY = y;
                    }
                }
            EXPECT_LE(worst, MOST_IN_PATCH) << "picture " << slot << " hides the " << shot.name << " in " << worst
                                            << " of the 64 pixels at (" << worstX << ", " << worstY << ")";
        }
    }
}

// The measure itself: pure green is lost on bright blue-green and on the
// greens of land, red on red and on isoluminant blue; both show on black and
// on the dark navy of the outlines.
TEST(ArtArchives, ShotContrastMeasureKnowsWhatHidesAShot)
{
    struct Case {
        Rgb backdrop, shot;
        bool hides;
    };
    const Case cases[] = {
        {{0x5f, 0xcd, 0xe4}, {0, 255, 0}, true},   // bright blue-green
        {{0x37, 0x94, 0x6e}, {0, 255, 0}, true},   // green land
        {{0xfb, 0xf2, 0x36}, {0, 255, 0}, true},   // yellow
        {{0xac, 0x32, 0x32}, {255, 0, 0}, true},   // lava red
        {{0x5b, 0x6e, 0xe1}, {255, 0, 0}, true},   // a blue as light as the red
        {{0, 0, 0}, {0, 255, 0}, false},
        {{0, 0, 0}, {255, 0, 0}, false},
        {{0x22, 0x20, 0x34}, {0, 255, 0}, false},  // navy
        {{0x22, 0x20, 0x34}, {255, 0, 0}, false},
        {{0x3f, 0x3f, 0x74}, {0, 255, 0}, false},  // deep blue
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hides(c.backdrop, c.shot), c.hides)
            << c.backdrop.r << "," << c.backdrop.g << "," << c.backdrop.b << " against " << c.shot.r << ","
            << c.shot.g << "," << c.shot.b;
    // Pairs from the published CIEDE2000 test data (Sharma, Wu and Dalal).
    EXPECT_NEAR(Ciede2000(Lab{50, 2.6772, -79.7751}, Lab{50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(Ciede2000(Lab{50, 0, 0}, Lab{50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(Ciede2000(Lab{50, 2.5, 0}, Lab{73, 25, -18}), 27.1492, 1e-4);
    EXPECT_NEAR(Ciede2000(Lab{2.0776, 0.0795, -1.135}, Lab{0.9033, -0.0636, -0.5514}), 0.9082, 1e-4);
}

}  // namespace
