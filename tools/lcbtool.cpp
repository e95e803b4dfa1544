// lcbtool: packs PNG pictures into the game's LCB archives and looks inside
// them.
//
//   lcbtool pack OUT.lcb MANIFEST          pack the pictures a manifest lists
//   lcbtool pack OUT.lcb A.png B.png ...   pack pictures in slot order
//   lcbtool unpack IN.lcb FOLDER           write every slot as FOLDER/<name>-NN.png
//   lcbtool list IN.lcb                    print every slot's size
//   lcbtool sheet OUT.png FONT.ttf IN.lcb ...
//                                          draw every slot of the archives on one page,
//                                          labelled in the font
//
// A manifest has one line per slot, "<slot> <width>x<height> <file.png>";
// files are found relative to the manifest, '#' starts a comment. Packing
// refuses a picture whose size differs from the one its line states, and for
// the five game archives (known by their file names) one that does not fit
// its slot in the game, or a wrong number of slots.
#include "assets/image_slots.h"
#include "assets/lcb.h"
#include "shell/platform.h"
#include "tools/art.h"
#include "tools/png_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// What the game expects in each slot of its archives.

struct SlotRule {
    // Inclusive pixel bounds; equal minimum and maximum mean one exact size, as Fixed builds.
    int minWidth, maxWidth, minHeight, maxHeight;
    // Shown after the slot number in error messages, in list output and in sheet-free labels from
    // SlotLabel.
    std::string name;
};

struct ArchiveRules {
    // Inclusive range for the number of pictures; Pack checks it only when slots is non-empty,
    // that is, for the archives RulesFor knows.
    int minSlots, maxSlots;
    std::vector<SlotRule> slots;  // the last rule stands for every slot beyond
};

static SlotRule Fixed(int width, int height, const std::string& name)
{
    return SlotRule{width, width, height, height, name};
}

// Puts `rule` at `slot`, growing the list; the slots are laid out in
// assets/image_slots.h, so a rule placed at the wrong slot shows as a gap.
static void Place(ArchiveRules& rules, int slot, const SlotRule& rule)
{
    // resize value-initialises the new rules, so a slot nothing is placed at keeps zero bounds and
    // an empty name, and any picture packed there fails CheckSize.
    if (rules.slots.size() <= static_cast<size_t>(slot))
        rules.slots.resize(slot + 1);
    rules.slots[slot] = rule;
}

// Places rules on `frames` consecutive slots from `first`; numberFrom only shifts the label count,
// so first 3, frames 2, numberFrom 1 names slots 3 and 4 "... 1" and "... 2".
static void PlaceFrames(ArchiveRules& rules, int first, int frames, int width, int height, const std::string& name,
                        int numberFrom)
{
    for (int k = 0; k < frames; k++)
        Place(rules, first + k, Fixed(width, height, name + " " + std::to_string(numberFrom + k)));
}

// The archive is matched by exact file name; any other name gets empty rules, and then Pack checks
// neither the slot count nor the slot sizes.
static ArchiveRules RulesFor(const std::string& archive)
{
    ArchiveRules rules{0, 0, {}};
    if (archive == EFFECTS_ARCHIVE) {
        PlaceFrames(rules, MISSILE_FIRST_IMAGE, MISSILE_FRAMES, MISSILE_WIDTH, MISSILE_HEIGHT, "missile frame", 0);
        Place(rules, SHIELD_IMAGE, Fixed(SHIELD_SIZE, SHIELD_SIZE, "shield bubble"));
        Place(rules, UPGRADED_SHIELD_IMAGE, Fixed(SHIELD_SIZE, SHIELD_SIZE, "upgraded shield bubble"));
        Place(rules, ICON_SHIELD_NOT_READY, Fixed(ICON_SIZE, ICON_SIZE, "status icon: shield not ready"));
        Place(rules, ICON_SHIELD_READY, Fixed(ICON_SIZE, ICON_SIZE, "status icon: shield ready"));
        Place(rules, ICON_SHIELD_UPGRADED, Fixed(ICON_SIZE, ICON_SIZE, "status icon: upgraded shield ready"));
        Place(rules, ICON_MISSILES, Fixed(ICON_SIZE, ICON_SIZE, "status icon: missiles"));
        Place(rules, ICON_SPEED, Fixed(ICON_SIZE, ICON_SIZE, "status icon: speed"));
        Place(rules, ENEMY_SHOT_IMAGE, Fixed(ENEMY_SHOT_SIZE, ENEMY_SHOT_SIZE, "enemy aimed shot"));
        PlaceFrames(rules, EXPLOSION_FIRST_IMAGE, EXPLOSION_FRAMES, EXPLOSION_WIDTH, EXPLOSION_HEIGHT,
                    "explosion frame", 0);
        Place(rules, ICON_FIRE_RATE, Fixed(ICON_SIZE, ICON_SIZE, "status icon: fire rate"));
        // Fixed-count archives set minimum and maximum equal, so exactly that many pictures are
        // accepted.
        rules.minSlots = rules.maxSlots = EFFECT_IMAGES;
    } else if (archive == COMMS_ARCHIVE) {
        Place(rules, PORTRAIT_IMAGE, Fixed(COMMS_SIZE, COMMS_SIZE, "alien portrait"));
        // The talking frames run inclusive of both ends, hence the + 1.
        PlaceFrames(rules, FIRST_TALK_IMAGE, LAST_TALK_IMAGE - FIRST_TALK_IMAGE + 1, COMMS_SIZE, COMMS_SIZE,
                    "talking frame", 1);
        PlaceFrames(rules, FIRST_STATIC_IMAGE, STATIC_FRAMES, COMMS_SIZE, COMMS_SIZE, "static frame", 1);
        Place(rules, HOMEWORLD_IMAGE, Fixed(COMMS_SIZE, COMMS_SIZE, "spare picture"));
        rules.minSlots = rules.maxSlots = COMMS_IMAGES;
    } else if (archive == POWERUPS_ARCHIVE) {
        // In the order of the power-up kinds.
        const char* names[POWERUP_IMAGES] = {"power-up: fire rate", "power-up: shield", "power-up: spread laser",
                                             "power-up: missiles", "power-up: double laser", "power-up: speed"};
        // names is indexed by slot, so slot k must hold the k-th power-up kind.
        for (int k = 0; k < POWERUP_IMAGES; k++)
            Place(rules, k, Fixed(POWERUP_SIZE, POWERUP_SIZE, names[k]));
        rules.minSlots = rules.maxSlots = POWERUP_IMAGES;
    } else if (archive == PICTURES_ARCHIVE) {
        Place(rules, TITLE_PICTURE, Fixed(SCREEN_WIDTH, SCREEN_HEIGHT, "title picture"));
        Place(rules, CONTROLS_PICTURE, Fixed(SCREEN_WIDTH, SCREEN_HEIGHT, "controls page"));
        Place(rules, NEW_HIGH_SCORE_PICTURE, Fixed(SCREEN_WIDTH, SCREEN_HEIGHT, "new high score screen"));
        Place(rules, HIGH_SCORE_TABLE_PICTURE, Fixed(SCREEN_WIDTH, SCREEN_HEIGHT, "high score table"));
        Place(rules, SPLASH_PICTURE, Fixed(SCREEN_WIDTH, SCREEN_HEIGHT, "splash picture"));
        // The backdrop rule is the last one placed, so it also covers every later slot; the count
        // may run from FIRST_BACKDROP_PICTURE up to 65535.
        Place(rules, FIRST_BACKDROP_PICTURE, Fixed(SCREEN_WIDTH, SCREEN_HEIGHT, "backdrop"));
        rules.minSlots = FIRST_BACKDROP_PICTURE;
        rules.maxSlots = 65535;
    } else if (archive == SHIPS_ARCHIVE) {
        Place(rules, PLAYER_SHIP_IMAGE, Fixed(PLAYER_SHIP_SIZE, PLAYER_SHIP_SIZE, "player ship"));
        // Enemy ship slots take a size range instead of one size, so CheckSize reports them in the
        // range form.
        for (int k = FIRST_ENEMY_SHIP_IMAGE; k < SHIP_IMAGES; k++)
            Place(rules, k, SlotRule{ENEMY_SHIP_MIN_WIDTH, ENEMY_SHIP_MAX_WIDTH, ENEMY_SHIP_MIN_HEIGHT,
                                     ENEMY_SHIP_MAX_HEIGHT, "enemy ship type " + std::to_string(k)});
        rules.minSlots = rules.maxSlots = SHIP_IMAGES;
    }
    return rules;
}

// Only '/' separates folders: "a/b/c.lcb" gives "c.lcb", and "c.lcb" comes back unchanged.
static std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a/b/m.txt" gives "a/b"; a path with no slash gives ".", so relative files are looked up from
// the working folder.
static std::string Folder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

static std::string SlotLabel(const std::string& archive, const ArchiveRules& rules, size_t slot)
{
    std::string label = archive + " slot " + std::to_string(slot);
    if (!rules.slots.empty()) {
        // Slots past the end of the rule list take the last rule, the same clamp CheckSize and
        // List use.
        const SlotRule& rule = rules.slots[slot < rules.slots.size() ? slot : rules.slots.size() - 1];
        label += " (" + rule.name + ")";
    }
    return label;
}

// ---------------------------------------------------------------------------
// pack

struct PackItem {
    // Taken from the manifest line; pictures given directly on the command line keep 0, so
    // CheckSize skips the stated-size test for them.
    int expectWidth, expectHeight;  // 0 when nothing states a size
    // Already joined with the manifest's folder when read from a manifest.
    std::string file;
};

// Reads "<slot> <w>x<h> <file>" lines into items indexed by slot.
static bool ReadManifest(const std::string& path, std::vector<PackItem>* items)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open the manifest\n", path.c_str());
        return false;
    }
    // Runs parallel to items and marks slots that have a line, so duplicates and gaps can be
    // found.
    std::vector<bool> seen;
    std::string line;
    // number counts every line, blank and comment lines included, so messages match the file.
    for (int number = 1; std::getline(in, line); number++) {
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        // A line holding only whitespace once the comment is cut off adds nothing.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream words(line);
        std::string size, file, extra;
        int slot = -1, width = 0, height = 0;
        char x = 0;
        std::istringstream sizeWords;
        // Exactly three words are allowed: a fourth makes the read into extra succeed and is
        // refused. The slot cap of 65534 keeps the picture count at most 65535.
        if (!(words >> slot >> size >> file) || (words >> extra) || slot < 0 || slot > 65534) {
            std::fprintf(stderr, "%s:%d: expected \"<slot> <width>x<height> <file.png>\"\n", path.c_str(), number);
            return false;
        }
        sizeWords.str(size);
        // "32x24" reads as 32, 'x', 24; "32X24", a missing height or a zero or negative side is
        // refused.
        if (!(sizeWords >> width >> x >> height) || x != 'x' || width <= 0 || height <= 0) {
            std::fprintf(stderr, "%s:%d: size \"%s\" is not <width>x<height>\n", path.c_str(), number, size.c_str());
            return false;
        }
        // Both vectors grow together; slots skipped over stay empty and unseen until their own
        // line arrives.
        if (static_cast<size_t>(slot) >= items->size()) {
            items->resize(slot + 1, PackItem{0, 0, ""});
            seen.resize(slot + 1, false);
        }
        if (seen[slot]) {
            std::fprintf(stderr, "%s:%d: slot %d is listed twice\n", path.c_str(), number, slot);
            return false;
        }
        seen[slot] = true;
        (*items)[slot] = PackItem{width, height, file[0] == '/' ? file : Folder(path) + "/" + file};
    }
    // Every slot from 0 to the highest listed needs a line: a manifest naming slots 0, 1 and 3
    // fails on slot 2.
    for (size_t slot = 0; slot < seen.size(); slot++) {
        if (!seen[slot]) {
            std::fprintf(stderr, "%s: slot %zu is missing\n", path.c_str(), slot);
            return false;
        }
    }
    // Only a manifest of blank or comment lines gets this far with no items.
    if (items->empty()) {
        std::fprintf(stderr, "%s: the manifest lists no pictures\n", path.c_str());
        return false;
    }
    return true;
}

static bool CheckSize(const std::string& archive, const ArchiveRules& rules, size_t slot, const PackItem& item,
                      const RgbaImage& image)
{
    std::string label = SlotLabel(archive, rules, slot);
    // The stated size is tested first, so a mismatch with the manifest is reported even for
    // archives that have no rules.
    if (item.expectWidth && (image.width != item.expectWidth || image.height != item.expectHeight)) {
        std::fprintf(stderr, "%s: %s is %dx%d, the manifest says %dx%d\n", label.c_str(), item.file.c_str(),
                     image.width, image.height, item.expectWidth, item.expectHeight);
        return false;
    }
    if (rules.slots.empty())
        return true;
    // Same clamp as SlotLabel: slots past the list use the last rule.
    const SlotRule& rule = rules.slots[slot < rules.slots.size() ? slot : rules.slots.size() - 1];
    if (image.width < rule.minWidth || image.width > rule.maxWidth || image.height < rule.minHeight ||
        image.height > rule.maxHeight) {
        // The message form follows the rule: one exact size, or the allowed ranges.
        if (rule.minWidth == rule.maxWidth && rule.minHeight == rule.maxHeight)
            std::fprintf(stderr, "%s: %s is %dx%d, the slot needs %dx%d\n", label.c_str(), item.file.c_str(),
                         image.width, image.height, rule.minWidth, rule.minHeight);
        else
            std::fprintf(stderr, "%s: %s is %dx%d, the slot needs %d-%d x %d-%d\n", label.c_str(),
                         item.file.c_str(), image.width, image.height, rule.minWidth, rule.maxWidth,
                         rule.minHeight, rule.maxHeight);
        return false;
    }
    return true;
}

static int Pack(const std::string& out, const std::vector<std::string>& inputs)
{
    std::vector<PackItem> items;
    // A single argument longer than four characters that does not end in ".png" is a manifest;
    // "x.png" alone, or several files, is a picture list in slot order.
    bool isManifest = inputs.size() == 1 && inputs[0].size() > 4 &&
                      inputs[0].compare(inputs[0].size() - 4, 4, ".png") != 0;
    if (isManifest) {
        if (!ReadManifest(inputs[0], &items))
            return 1;
    } else {
        for (const std::string& file : inputs)
            items.push_back(PackItem{0, 0, file});
    }
    std::string archive = BaseName(out);
    ArchiveRules rules = RulesFor(archive);
    // The count is checked before any picture is read, so a wrong count fails at once; unknown
    // archives skip the check. " or more" is added only when the maximum exceeds the minimum.
    if (!rules.slots.empty() && (items.size() < static_cast<size_t>(rules.minSlots) ||
                                 items.size() > static_cast<size_t>(rules.maxSlots))) {
        std::fprintf(stderr, "%s: %zu pictures given, the game needs %d%s\n", archive.c_str(), items.size(),
                     rules.minSlots, rules.maxSlots > rules.minSlots ? " or more" : "");
        return 1;
    }
    std::vector<LcbPicture> pictures;
    // Pictures are read, checked and converted in slot order; the first failure returns before
    // anything is written to the output path.
    for (size_t slot = 0; slot < items.size(); slot++) {
        RgbaImage image;
        std::string why;
        if (!ReadPng(items[slot].file, &image, &why)) {
            std::fprintf(stderr, "%s: %s: %s\n", SlotLabel(archive, rules, slot).c_str(), items[slot].file.c_str(),
                         why.c_str());
            return 1;
        }
        if (!CheckSize(archive, rules, slot, items[slot], image))
            return 1;
        // ImageTo565 returns uint16_t pixels, copied into the Uint16 vector LcbPicture holds.
        std::vector<uint16_t> pixels = ImageTo565(image);
        pictures.push_back(LcbPicture{static_cast<Uint32>(image.width), static_cast<Uint32>(image.height),
                                      std::vector<Uint16>(pixels.begin(), pixels.end())});
    }
    // The whole archive is encoded in memory and written with one call.
    std::vector<unsigned char> bytes = EncodeLcb(pictures);
    return WriteFileSafely(out.c_str(), bytes.data(), bytes.size()) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Reading archives back.

// Loads an archive and decodes every slot; complains and returns false on
// any fault.
static bool LoadArchive(const std::string& path, std::vector<LcbImage>* images)
{
    // Opened in binary mode so the bytes reach the decoder unchanged.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot open the archive\n", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t got;
    // The file is read whole, in 64 KiB chunks, because LcbCount and DecodeLcb work on one buffer
    // of its bytes.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    Uint32 count = LcbCount(bytes.data(), bytes.size());
    // A count of zero, or more index entries than the bytes after the index start can hold, is
    // refused before any image is decoded.
    if (count == 0 || count > (bytes.size() - LCB_INDEX_START) / LCB_ENTRY_SIZE) {
        std::fprintf(stderr, "%s: the image count at offset 25 (%u) does not fit the file\n", path.c_str(), count);
        return false;
    }
    for (Uint32 index = 0; index < count; index++) {
        LcbImage image;
        const char* why = "";
        // Each decoded image owns a pixel buffer that the caller must release with FreeArchive.
        if (DecodeLcb(bytes.data(), bytes.size(), static_cast<int>(index), &image, &why) != LCB_OK) {
            std::fprintf(stderr, "%s: image %u: %s\n", path.c_str(), index, why);
            // On a fault, images already decoded are freed and the vector emptied, so a false
            // return leaves the caller nothing to free.
            for (LcbImage& done : *images)
                std::free(done.pixels);
            images->clear();
            return false;
        }
        images->push_back(image);
    }
    return true;
}

// Pairs with LoadArchive: each successful load must end here to release the pixel buffers.
static void FreeArchive(std::vector<LcbImage>& images)
{
    for (LcbImage& image : images)
        std::free(image.pixels);
    images.clear();
}

static int List(const std::string& path)
{
    std::vector<LcbImage> images;
    if (!LoadArchive(path, &images))
        return 1;
    // Rules are picked from the archive's file name, as Pack picks them, so names appear only for
    // the known archives.
    ArchiveRules rules = RulesFor(BaseName(path));
    for (size_t slot = 0; slot < images.size(); slot++) {
        std::string name;
        if (!rules.slots.empty())
            name = rules.slots[slot < rules.slots.size() ? slot : rules.slots.size() - 1].name;
        std::printf("%3zu  %3ux%-3u  %s\n", slot, images[slot].width, images[slot].height, name.c_str());
    }
    FreeArchive(images);
    return 0;
}

static int Unpack(const std::string& path, const std::string& folder)
{
    std::vector<LcbImage> images;
    if (!LoadArchive(path, &images))
        return 1;
    std::string stem = BaseName(path);
    // ".lcb" is stripped only when a name precedes it; "x.lcb" gives the stem "x".
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".lcb") == 0)
        stem.erase(stem.size() - 4);
    int status = 0;
    // Writing stops at the first failed file, but every slot's pixels are still freed below.
    for (size_t slot = 0; slot < images.size() && status == 0; slot++) {
        char name[32];
        // "%02zu" pads to at least two digits: slot 3 gives "-03.png", slot 120 "-120.png".
        std::snprintf(name, sizeof name, "-%02zu.png", slot);
        std::string out = folder + "/" + stem + name;
        RgbaImage image = ImageFrom565(static_cast<int>(images[slot].width), static_cast<int>(images[slot].height),
                                       images[slot].pixels);
        std::string why;
        if (!WritePng(out, image, &why)) {
            std::fprintf(stderr, "%s: %s\n", out.c_str(), why.c_str());
            status = 1;
        }
    }
    FreeArchive(images);
    return status;
}

// ---------------------------------------------------------------------------
// sheet: every slot of every archive on one page, each under its archive's
// name and labelled with its slot number and size.

// The page is drawn on the art kit's canvas, so that the labels are set in
// the game's font through SDL_ttf as artgen sets its text.
struct Page {
    // Holds 0-255 channel values stored as floats, as Put writes them and Image reads them back.
    Canvas canvas;

    void Put(int x, int y, uint8_t r, uint8_t g, uint8_t b) { canvas.Set(x, y, Colour{float(r), float(g), float(b)}); }

    // Transparent pixels show a dark checkerboard so they differ from black.
    void Picture(int x, int y, int scale, const LcbImage& picture)
    {
        // Each source pixel fills a scale-by-scale block: page pixel (px, py) reads source pixel
        // (px / scale, py / scale).
        for (Uint32 py = 0; py < picture.height * scale; py++)
            for (Uint32 px = 0; px < picture.width * scale; px++) {
                Uint16 pixel = picture.pixels[(py / scale) * picture.width + px / scale];
                // Zero-valued pixels draw 4-by-4 checks in shades 32 and 44, with blue raised by
                // 10, counted from the picture's corner in page pixels.
                if (pixel == 0) {
                    uint8_t shade = ((px / 4 + py / 4) & 1) ? 44 : 32;
                    Put(x + px, y + py, shade, shade, static_cast<uint8_t>(shade + 10));
                } else {
                    uint8_t rgba[4];
                    Rgb565ToRgba(pixel, rgba);
                    Put(x + px, y + py, rgba[0], rgba[1], rgba[2]);
                }
            }
    }

    // Adding 0.5 before the cast rounds each channel to the nearest byte; alpha is always 255
    // because the page is opaque.
    RgbaImage Image() const
    {
        RgbaImage image;
        image.width = canvas.width;
        image.height = canvas.height;
        image.rgba.reserve(canvas.colour.size() * 4);
        for (const Colour& c : canvas.colour) {
            image.rgba.push_back(static_cast<uint8_t>(c.r + 0.5f));
            image.rgba.push_back(static_cast<uint8_t>(c.g + 0.5f));
            image.rgba.push_back(static_cast<uint8_t>(c.b + 0.5f));
            image.rgba.push_back(255);
        }
        return image;
    }
};

// Point sizes of the labels and the archives' titles, and the rows each takes.
enum { SHEET_WIDTH = 1340, SHEET_MARGIN = 10, SHEET_GAP = 8, LABEL_SIZE = 12, TITLE_SIZE = 18 };
// Labels take 18 rows and titles 27.
enum { LABEL_HEIGHT = LABEL_SIZE * 3 / 2, TITLE_HEIGHT = TITLE_SIZE * 3 / 2 };
// Channels in 0-255, the scale Page::Put stores.
const Colour LABEL_COLOUR = {190, 200, 220}, TITLE_COLOUR = {255, 230, 120}, SHEET_COLOUR = {20, 20, 26};

// Scale by the longer side: up to 16 tripled, up to 48 doubled, larger left as is, so 16x16 shows
// as 48x48, 40x20 as 80x40 and 320x200 unchanged.
static int SheetScale(const LcbImage& image)
{
    Uint32 side = image.width > image.height ? image.width : image.height;
    if (side <= 16)
        return 3;
    return side <= 48 ? 2 : 1;
}

// Lays out (or, with a page, draws) every archive; returns the height used.
static int LayOut(const std::vector<std::string>& names, const std::vector<std::vector<LcbImage>>& archives,
                  Page* page)
{
    // The arithmetic is the same with or without a page, so the measuring pass (null page) returns
    // exactly the height the drawing pass fills.
    int y = SHEET_MARGIN;
    for (size_t a = 0; a < archives.size(); a++) {
        if (page)
            DrawArtText(page->canvas, names[a] + " - " + std::to_string(archives[a].size()) + " images", SHEET_MARGIN,
                        y, TITLE_SIZE, TITLE_COLOUR, true);
        y += TITLE_HEIGHT + SHEET_GAP;
        int x = SHEET_MARGIN, rowHeight = 0;
        for (size_t slot = 0; slot < archives[a].size(); slot++) {
            const LcbImage& image = archives[a][slot];
            int scale = SheetScale(image);
            std::string label = std::to_string(slot) + " " + std::to_string(image.width) + "x" +
                                std::to_string(image.height);
            // A cell is as wide as the wider of its picture and its label, so a long label never
            // runs into the next cell.
            int labelWidth = ArtTextWidth(label, LABEL_SIZE);
            int cellWidth = static_cast<int>(image.width) * scale;
            if (labelWidth > cellWidth)
                cellWidth = labelWidth;
            int cellHeight = static_cast<int>(image.height) * scale + LABEL_HEIGHT;
            // A cell wraps when it would pass the right margin at 1330: at x 1250 a 100-wide cell
            // starts a new row. The first cell of a row never wraps, so an oversized cell is still
            // placed.
            if (x > SHEET_MARGIN && x + cellWidth > SHEET_WIDTH - SHEET_MARGIN) {
                x = SHEET_MARGIN;
                y += rowHeight + SHEET_GAP;
                rowHeight = 0;
            }
            if (page) {
                page->Picture(x, y, scale, image);
                // The label sits one row below the picture, inside the LABEL_HEIGHT its cell
                // reserves.
                DrawArtText(page->canvas, label, x, y + static_cast<int>(image.height) * scale + 1, LABEL_SIZE,
                            LABEL_COLOUR);
            }
            x += cellWidth + SHEET_GAP;
            if (cellHeight > rowHeight)
                rowHeight = cellHeight;
        }
        // Archives are parted by a double gap.
        y += rowHeight + 2 * SHEET_GAP;
    }
    return y + SHEET_MARGIN;
}

static int Sheet(const std::string& out, const std::string& font, const std::vector<std::string>& inputs)
{
    // The font opens first because LayOut measures labels with it even in the measuring pass.
    if (!OpenArtFont(font)) {
        std::fprintf(stderr, "%s: cannot open the font\n", font.c_str());
        return 1;
    }
    std::vector<std::vector<LcbImage>> archives;
    std::vector<std::string> names;
    int status = 0;
    for (const std::string& path : inputs) {
        std::vector<LcbImage> images;
        if (!LoadArchive(path, &images)) {
            status = 1;
            break;
        }
        // The copy holds the same pixel pointers; they are freed only through archives below,
        // never through images.
        archives.push_back(images);
        names.push_back(BaseName(path));
    }
    if (status == 0) {
        Page page;
        // The first pass only measures the height, the canvas is sized to it and filled, then the
        // second pass draws.
        page.canvas = Canvas(SHEET_WIDTH, LayOut(names, archives, nullptr));
        page.canvas.FillRect(0, 0, page.canvas.width, page.canvas.height, SHEET_COLOUR);
        LayOut(names, archives, &page);
        std::string why;
        if (!WritePng(out, page.Image(), &why)) {
            std::fprintf(stderr, "%s: %s\n", out.c_str(), why.c_str());
            status = 1;
        }
    }
    // Archives loaded before a failed one are freed here too.
    for (std::vector<LcbImage>& images : archives)
        FreeArchive(images);
    CloseArtFont();
    return status;
}

// Exit code 2 marks wrong usage, apart from 1 for failures.
static int Usage()
{
    std::fprintf(stderr,
                 "usage: lcbtool pack OUT.lcb MANIFEST | OUT.lcb A.png B.png ...\n"
                 "       lcbtool unpack IN.lcb FOLDER\n"
                 "       lcbtool list IN.lcb\n"
                 "       lcbtool sheet OUT.png FONT.ttf IN.lcb ...\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    // rest holds the arguments after the archive or output path; each command checks how many it
    // needs.
    std::vector<std::string> rest(argv + 3, argv + argc);
    if (command == "pack" && !rest.empty())
        return Pack(argv[2], rest);
    if (command == "unpack" && rest.size() == 1)
        return Unpack(argv[2], rest[0]);
    if (command == "list" && rest.empty())
        return List(argv[2]);
    // rest[0] is the font and the archives follow it, so at least one archive is required.
    if (command == "sheet" && rest.size() >= 2)
        return Sheet(argv[2], rest[0], std::vector<std::string>(rest.begin() + 1, rest.end()));
    return Usage();
}
