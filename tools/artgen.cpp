// artgen: renders the game's art from content/art into PNG pictures and one
// pack manifest per archive, for lcbtool to pack.
//
//   artgen CONTENT_FOLDER OUT_FOLDER FONT.ttf
//
// CONTENT_FOLDER/manifest.txt says what fills each slot, one line per slot or
// range of slots: "<archive> <slot>[-<last>] <source>". A source is a text
// pixel map (*.txt, colours named in palette.txt), a PNG picture (*.png) or
// a picture drawn here ("gen:<name>", a range passing each slot its frame).
// OUT_FOLDER receives <archive>-<slot>.png and <archive>.txt, the manifest
// "<slot> <width>x<height> <file>" that "lcbtool pack" reads.
#include "tools/art.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

// Generator ties a "gen:" source name to a drawing function; every function takes the frame
// number, so drawers of one fixed picture are wrapped below to ignore it.
struct Generator {
    const char* name;
    RgbaImage (*draw)(int frame);
};

// These wrappers give the fixed-picture drawers the int-frame signature GENERATORS needs; Backdrop
// is the only wrapper that passes its frame on.
static RgbaImage Shield(int) { return DrawShieldBubble(false); }
static RgbaImage UpgradedShield(int) { return DrawShieldBubble(true); }
static RgbaImage Portrait(int) { return DrawPortrait(); }
static RgbaImage Homeworld(int) { return DrawHomeworld(); }
static RgbaImage Title(int) { return DrawTitle(); }
static RgbaImage ControlsPage(int) { return DrawControlsPage(); }
static RgbaImage NewHighScore(int) { return DrawNewHighScore(); }
static RgbaImage HighScoreTable(int) { return DrawHighScoreTable(); }
static RgbaImage Splash(int) { return DrawSplash(); }
static RgbaImage Backdrop(int frame) { return DrawBackdrop(frame); }

// Render searches this table in order and takes the first match, so each name must appear once;
// "gen:explosion" on slots 10-17 calls DrawExplosion with frames 0 to 7.
static const Generator GENERATORS[] = {
    {"explosion", DrawExplosion},
    {"shield", Shield},
    {"shield-upgraded", UpgradedShield},
    {"static", DrawStatic},
    {"portrait", Portrait},
    {"talking", DrawTalkingFrame},
    {"homeworld", Homeworld},
    {"title", Title},
    {"controls", ControlsPage},
    {"new-high-score", NewHighScore},
    {"high-score-table", HighScoreTable},
    {"splash", Splash},
    {"backdrop", Backdrop},
};

static bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first so a text shorter than its tail never reaches compare: "png" does
    // not end with ".png", while "a.png" does.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Makes the picture for one slot; `frame` is the slot's place in its range.
static bool Render(const std::string& content, const PixelMapPalette& palette, const std::string& source, int frame,
                   RgbaImage* image, std::string* why)
{
    // compare(0, 4, ...) copes with sources shorter than four characters, so "gen" alone fails
    // here, matches neither suffix and is refused below.
    if (source.compare(0, 4, "gen:") == 0) {
        for (const Generator& generator : GENERATORS)
            if (source.substr(4) == generator.name) {
                *image = generator.draw(frame);
                return true;
            }
        *why = "no picture is drawn under the name \"" + source + "\"";
        return false;
    }
    if (EndsWith(source, ".png"))
        return ReadPng(content + "/" + source, image, why);
    if (EndsWith(source, ".txt")) {
        Canvas canvas;
        if (!LoadPixelMap(content + "/" + source, palette, &canvas, why))
            return false;
        *image = Finish(canvas, 0.0f);
        return true;
    }
    *why = "\"" + source + "\" is neither a .txt pixel map, a .png picture nor gen:<name>";
    return false;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: artgen CONTENT_FOLDER OUT_FOLDER FONT.ttf\n");
        return 2;
    }
    // The palette and font are loaded before any manifest line is read, so a bad palette, font or
    // manifest path stops the run before any PNG is written.
    std::string content = argv[1], out = argv[2];
    std::string why;
    PixelMapPalette palette;
    if (!LoadPixelMapPalette(content + "/palette.txt", &palette, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    if (!OpenArtFont(argv[3])) {
        std::fprintf(stderr, "%s: cannot open the font\n", argv[3]);
        return 1;
    }
    std::string manifestPath = content + "/manifest.txt";
    std::ifstream manifest(manifestPath);
    if (!manifest) {
        std::fprintf(stderr, "%s: cannot open the manifest\n", manifestPath.c_str());
        return 1;
    }
    // One block of pack-manifest lines per archive, keyed by archive name; std::map writes the
    // files in name order, each listing slots in the order they were rendered.
    std::map<std::string, std::string> packLists;
    std::string line;
    int status = 0;
    // number counts every line, blanks and comments included, so messages point at the manifest's
    // own lines; the loop ends at the first fault.
    for (int number = 1; status == 0 && std::getline(manifest, line); number++) {
        std::istringstream words(line);
        std::string archive, slots, source;
        // Blank lines and lines whose first word starts with '#' are skipped; a '#' later in a
        // line is not treated as a comment.
        if (!(words >> archive) || archive[0] == '#')
            continue;
        int first = -1, last = -1;
        // "%d-%d" sets only first for "7" (sscanf returns 1) and both for "4-9"; a slot word that
        // is not a number returns 0 and is refused, as is a negative first slot.
        if (!(words >> slots >> source) || std::sscanf(slots.c_str(), "%d-%d", &first, &last) < 1 || first < 0) {
            std::fprintf(stderr, "%s:%d: expected \"<archive> <slot>[-<last>] <source>\"\n", manifestPath.c_str(),
                         number);
            status = 1;
            break;
        }
        // A lone slot, or a reversed range such as "9-4", becomes the single slot 9.
        if (last < first)
            last = first;
        for (int slot = first; slot <= last && status == 0; slot++) {
            RgbaImage image;
            std::string file = archive + "-" + std::to_string(slot) + ".png";
            // The frame is the offset within the range, so "pictures 5-8 gen:backdrop" draws
            // frames 0 to 3.
            if (!Render(content, palette, source, slot - first, &image, &why) ||
                !WritePng(out + "/" + file, image, &why)) {
                std::fprintf(stderr, "%s:%d: %s slot %d: %s\n", manifestPath.c_str(), number, archive.c_str(), slot,
                             why.c_str());
                status = 1;
                break;
            }
            // A slot's line is added only after its PNG was written, and records the size as
            // rendered.
            packLists[archive] += std::to_string(slot) + " " + std::to_string(image.width) + "x" +
                                  std::to_string(image.height) + " " + file + "\n";
        }
    }
    // Pack manifests are written only when every slot succeeded; if one cannot be written, the
    // rest are skipped.
    for (const auto& list : packLists) {
        if (status != 0)
            break;
        std::string path = out + "/" + list.first + ".txt";
        std::ofstream pack(path);
        pack << "# Written by artgen from " << manifestPath << "\n" << list.second;
        // The stream is checked after writing, so a failed open and a failed write are both
        // caught.
        if (!pack) {
            std::fprintf(stderr, "%s: cannot write the pack manifest\n", path.c_str());
            status = 1;
        }
    }
    // Reached on every path after the font opened, success or failure.
    CloseArtFont();
    return status;
}
