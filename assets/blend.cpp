#include "assets/blend.h"

#include "assets/blit.h"
#include "assets/draw.h"

namespace {

enum { PROBE = 64, CHECK = 64 };

// How drawSprite blends a source channel value over a target one at one
// alpha, each result already in its channel's place in a 5-6-5 pixel.
struct BlendTables {
    Uint16 red[32 * 32];  // [source red * 32 + target red]
    Uint16 green[64 * 64];
    Uint16 blue[32 * 32];
};

struct LearnedSprite {
    SDL_Surface* sprite;
    Uint32 flags;  // the key and alpha flags, key and alpha it was learned with
    Uint32 key;
    Uint8 alpha;
    BlendTables tables;
};

LearnedSprite learned[LEARNED_SPRITES];
int learnedCount;

bool Is565(const SDL_PixelFormat* format)
{
    return format->BytesPerPixel == 2 && format->Rmask == 0xF800 && format->Gmask == 0x07E0 && format->Bmask == 0x001F;
}

Uint16 Pixel565(int red, int green, int blue)
{
    return static_cast<Uint16>(red << 11 | green << 5 | blue);
}

SDL_Surface* NewSurface565(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
}

// The probe's source column x holds red and blue x % 32 and green x; column
// 0 would be black, the key, so its blue is 1 (blue 0 is in column 32). Its
// target row y holds red and blue y % 32 and green y. Blended, the probe
// holds every pair of channel values, red and blue four times over.
Uint16 ProbeSource(int x)
{
    return Pixel565(x % 32, x, x == 0 ? 1 : x % 32);
}

Uint16 ProbeTarget(int y)
{
    return Pixel565(y % 32, y, y % 32);
}

// Sets a table entry, or checks it against the value it already has: a
// channel's blend must not depend on the other channels.
bool Note(Uint16* entry, bool* known, Uint16 value)
{
    if (*known)
        return *entry == value;
    *entry = value;
    *known = true;
    return true;
}

bool MeasureTables(const SDL_Surface* sprite, BlendTables* tables)
{
    SDL_Surface* source = NewSurface565(PROBE, PROBE);
    SDL_Surface* target = NewSurface565(PROBE, PROBE);
    bool good = source && target;
    for (int y = 0; good && y < PROBE; y++) {
        for (int x = 0; x < PROBE; x++) {
            PixelRow(source, y)[x] = ProbeSource(x);
            PixelRow(target, y)[x] = ProbeTarget(y);
            good = good && ProbeSource(x) != sprite->format->colorkey;
        }
    }
    if (good) {
        SDL_SetColorKey(source, SDL_SRCCOLORKEY, sprite->format->colorkey);
        SDL_SetAlpha(source, SDL_SRCALPHA, sprite->format->alpha);
        good = drawSprite(source, target, 0, 0, 0, 0, PROBE, PROBE) == 0;
    }
    bool redKnown[32 * 32] = {}, greenKnown[64 * 64] = {}, blueKnown[32 * 32] = {};
    for (int y = 0; good && y < PROBE; y++) {
        for (int x = 0; good && x < PROBE; x++) {
            Uint16 blended = PixelRow(target, y)[x];
            Uint16 from = ProbeSource(x), onto = ProbeTarget(y);
            int red = (from >> 11) * 32 + (onto >> 11);
            int green = ((from >> 5) & 63) * 64 + ((onto >> 5) & 63);
            int blue = (from & 31) * 32 + (onto & 31);
            good = Note(&tables->red[red], &redKnown[red], blended & 0xF800) &&
                   Note(&tables->green[green], &greenKnown[green], blended & 0x07E0) &&
                   Note(&tables->blue[blue], &blueKnown[blue], blended & 0x001F);
        }
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    return good;
}

// Draws `from` of the sprite at `to` (both clipped) by the tables.
void DrawByTables(const LearnedSprite& sprite, SDL_Surface* target, const SDL_Rect& from, const SDL_Rect& to)
{
    const BlendTables& t = sprite.tables;
    const Uint16 key = static_cast<Uint16>(sprite.key);
    SDL_LockSurface(sprite.sprite);
    SDL_LockSurface(target);
    for (int row = 0; row < from.h; row++) {
        const Uint16* source = PixelRow(sprite.sprite, from.y + row) + from.x;
        Uint16* onto = PixelRow(target, to.y + row) + to.x;
        for (int x = 0; x < from.w; x++) {
            unsigned s = source[x];
            if (s == key)
                continue;
            unsigned d = onto[x];
            onto[x] =
                static_cast<Uint16>(t.red[(s >> 11) << 5 | d >> 11] | t.green[((s >> 5) & 63) << 6 | ((d >> 5) & 63)] |
                                    t.blue[(s & 31) << 5 | (d & 31)]);
        }
    }
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(sprite.sprite);
}

// The sprite over a background of many shades, tile by tile, drawn by
// drawSprite's own blend and by the tables: the same pixels, or the tables
// are not used.
bool TablesAgree(const LearnedSprite& sprite)
{
    SDL_Surface* byBlend = NewSurface565(CHECK, CHECK);
    SDL_Surface* byTables = NewSurface565(CHECK, CHECK);
    bool agree = byBlend && byTables;
    for (int y = 0; agree && y < CHECK; y++) {
        for (int x = 0; x < CHECK; x++) {
            Uint16 shade = Pixel565((x * 5 + y) % 32, (x * 3 + y * 7) % 64, (x + y * 9) % 32);
            PixelRow(byBlend, y)[x] = PixelRow(byTables, y)[x] = shade;
        }
    }
    SDL_Surface* image = sprite.sprite;
    for (int y = 0; agree && y < CHECK; y += image->h) {
        for (int x = 0; x < CHECK; x += image->w) {
            drawSprite(image, byBlend, 0, 0, x, y, image->w, image->h);
            SDL_Rect from = MakeRect(0, 0, image->w, image->h), to = MakeRect(x, y, image->w, image->h);
            if (ClipBlit(image, &from, byTables, &to))
                DrawByTables(sprite, byTables, from, to);
        }
    }
    for (int y = 0; agree && y < CHECK; y++) {
        for (int x = 0; agree && x < CHECK; x++)
            agree = PixelRow(byBlend, y)[x] == PixelRow(byTables, y)[x];
    }
    SDL_FreeSurface(byBlend);
    SDL_FreeSurface(byTables);
    return agree;
}

const Uint32 KEY_AND_ALPHA = SDL_SRCCOLORKEY | SDL_SRCALPHA;
const Uint32 RUN_LENGTHS = SDL_RLEACCEL | SDL_RLEACCELOK;  // coded, or to be coded at the next blit

}  // namespace

bool LearnBlending(SDL_Surface* sprite, SDL_Surface* target)
{
    if (learnedCount == LEARNED_SPRITES || !Is565(sprite->format) || !Is565(target->format) ||
        (sprite->flags & KEY_AND_ALPHA) != KEY_AND_ALPHA || (sprite->flags & RUN_LENGTHS))
        return false;
    LearnedSprite& entry = learned[learnedCount];
    entry.sprite = sprite;
    entry.flags = sprite->flags & KEY_AND_ALPHA;
    entry.key = sprite->format->colorkey;
    entry.alpha = sprite->format->alpha;
    if (!MeasureTables(sprite, &entry.tables) || !TablesAgree(entry))
        return false;
    learnedCount++;
    return true;
}

void ForgetBlending()
{
    learnedCount = 0;
}

bool drawLearned(SDL_Surface* source, SDL_Surface* target, int srcX, int srcY, int dstX, int dstY, int width,
                 int height)
{
    if (!(source->flags & SDL_SRCALPHA))
        return false;
    for (int i = 0; i < learnedCount; i++) {
        const LearnedSprite& sprite = learned[i];
        if (sprite.sprite != source)
            continue;
        // Anything changed since the learning: the library draws it.
        if ((source->flags & (KEY_AND_ALPHA | RUN_LENGTHS)) != sprite.flags || source->format->colorkey != sprite.key ||
            source->format->alpha != sprite.alpha || !Is565(target->format))
            return false;
        SDL_Rect from = MakeRect(srcX, srcY, width, height);
        SDL_Rect to = MakeRect(dstX, dstY, width, height);
        if (ClipBlit(source, &from, target, &to))
            DrawByTables(sprite, target, from, to);
        return true;
    }
    return false;
}
