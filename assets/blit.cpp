/*
 * Clips blit rectangles exactly as SDL_BlitSurface does, so code that moves 16-bit pixels itself
 * (through PixelRow) touches the same pixels SDL would. drawSpriteOpaque switches the source's key
 * off around one SDL blit and restores it. FillBlack clips an area to the target's clip rectangle
 * and clears each row with one memset. ClearOutside blackens up to four bands around a kept
 * rectangle through ClearBand.
 */
#include "assets/blit.h"

#include "assets/draw.h"

#include <algorithm>
#include <cstring>

bool ClipBlit(const SDL_Surface* source, SDL_Rect* from, const SDL_Surface* target, SDL_Rect* to)
{
    int srcX = from->x, srcY = from->y, w = from->w, h = from->h;
    int dstX = to->x, dstY = to->y;
    // A negative source corner moves the destination by the same amount: srcX -3, w 10, dstX 5
    // becomes srcX 0, w 7, dstX 8.
    if (srcX < 0) {
        w += srcX;
        dstX -= srcX;
        srcX = 0;
    }
    if (source->w - srcX < w)
        w = source->w - srcX;
    if (srcY < 0) {
        h += srcY;
        dstY -= srcY;
        srcY = 0;
    }
    if (source->h - srcY < h)
        h = source->h - srcY;
    // SDL keeps the destination corner in the rectangle's 16-bit fields.
    dstX = static_cast<Sint16>(dstX);
    dstY = static_cast<Sint16>(dstY);
    const SDL_Rect& clip = target->clip_rect;
    // Whatever is cut at the clip rectangle's left or top also advances the source corner, keeping
    // both rectangles aligned.
    int over = clip.x - dstX;
    if (over > 0) {
        w -= over;
        dstX += over;
        srcX += over;
    }
    over = dstX + w - clip.x - clip.w;
    if (over > 0)
        w -= over;
    over = clip.y - dstY;
    if (over > 0) {
        h -= over;
        dstY += over;
        srcY += over;
    }
    over = dstY + h - clip.y - clip.h;
    if (over > 0)
        h -= over;
    // Width or height can go negative here when the rectangle lies wholly outside.
    if (w <= 0 || h <= 0)
        return false;
    *from = MakeRect(srcX, srcY, w, h);
    *to = MakeRect(dstX, dstY, w, h);
    return true;
}

SDL_Rect drawSpriteOpaque(SDL_Surface* source, SDL_Surface* target, int srcX, int srcY, int dstX, int dstY, int width,
                          int height)
{
    // SDL_RLEACCELOK is saved with the key, so setting it back also keeps any requested run-length
    // coding.
    Uint32 keyFlags = source->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK);
    Uint32 key = source->format->colorkey;
    SDL_SetColorKey(source, 0, 0);
    SDL_Rect from = MakeRect(srcX, srcY, width, height);
    SDL_Rect drawn = MakeRect(dstX, dstY, width, height);
    // A failed blit and a fully clipped one both report an empty rectangle.
    if (SDL_BlitSurface(source, &from, target, &drawn) != 0 || drawn.w == 0 || drawn.h == 0)
        drawn = MakeRect(0, 0, 0, 0);
    SDL_SetColorKey(source, keyFlags, key);
    return drawn;
}

void FillBlack(SDL_Surface* target, SDL_Rect area)
{
    const SDL_Rect& clip = target->clip_rect;
    int left = std::max<int>(area.x, clip.x);
    int right = std::min<int>(area.x + area.w, clip.x + clip.w);
    int top = std::max<int>(area.y, clip.y);
    int bottom = std::min<int>(area.y + area.h, clip.y + clip.h);
    if (left >= right || top >= bottom)
        return;
    SDL_LockSurface(target);
    for (int y = top; y < bottom; y++)
        std::memset(PixelRow(target, y) + left, 0, (right - left) * sizeof(Uint16));
    SDL_UnlockSurface(target);
}

static void ClearBand(SDL_Surface* target, int x, int y, int width, int height)
{
    if (width > 0 && height > 0)
        FillBlack(target, MakeRect(x, y, width, height));
}

void ClearOutside(SDL_Surface* target, const SDL_Rect& kept)
{
    // An empty height puts top and bottom at target->h, so the first band covers everything. An
    // empty width sets left and right to 0, so the right band spans the full width of kept's rows.
    int top = kept.h > 0 ? kept.y : target->h;
    int bottom = kept.h > 0 ? kept.y + kept.h : target->h;
    int left = kept.w > 0 ? kept.x : 0;
    int right = kept.w > 0 ? kept.x + kept.w : 0;
    ClearBand(target, 0, 0, target->w, top);
    ClearBand(target, 0, bottom, target->w, target->h - bottom);
    ClearBand(target, 0, top, left, bottom - top);
    ClearBand(target, right, top, target->w - right, bottom - top);
}
