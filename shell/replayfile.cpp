// The recording file. Every number is little-endian; the frames are packed
// with variable-length numbers, so a game frame usually takes two bytes.
#include "shell/replayfile.h"

#include "shell/globals.h"
#include "shell/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The four bytes every recording starts with; ParseRecording refuses any file whose first four
// bytes differ before it reads anything else.
static const Uint8 MAGIC[4] = {'Z', 'X', 'R', 'P'};

// CRC-32 (the polynomial of zip and PNG), from a table built on first use.
static Uint32 Crc32(Uint32 crc, const Uint8* data, size_t size)
{
    static Uint32 table[256];
    // Entry 0 is zero even after the table is built, but entry 1 is not, so a zero there means the
    // table has not been filled yet.
    if (table[1] == 0) {
        for (Uint32 n = 0; n < 256; n++) {
            Uint32 c = n;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    // The running value is inverted on entry and again on return, so a caller can pass one call's
    // result straight into the next, as DataIdentity does file after file, and a start of 0 gives
    // the usual CRC-32.
    crc = ~crc;
    for (size_t i = 0; i < size; i++)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// One CRC-32 over the listed data files read back to back in this order; a changed byte in any of
// them, or a different order, gives a different identity, which a recording stores and
// LoadRecording compares.
Uint32 DataIdentity()
{
    static const char* const FILES[] = {"l1.dat",        "zentarix1.lcb", "zentarix2.lcb", "zentarix3.lcb",
                                        "zentarix4.lcb", "zentarix5.lcb", "zentarix.ttf"};
    Uint32 crc = 0;
    for (const char* file : FILES) {
        size_t size = 0;
        unsigned char* bytes = ReadWholeFile(DataPath(file).c_str(), &size);
        crc = Crc32(crc, bytes, size);
        std::free(bytes);
    }
    return crc;
}

// ---- writing

static Uint8* PutU16(Uint8* out, Uint32 value)
{
    out[0] = static_cast<Uint8>(value);
    out[1] = static_cast<Uint8>(value >> 8);
    return out + 2;
}

static Uint8* PutU32(Uint8* out, Uint32 value)
{
    for (int b = 0; b < 4; b++)
        out[b] = static_cast<Uint8>(value >> (8 * b));
    return out + 4;
}

// Seven bits a byte, lowest first; the top bit says another byte follows.
static Uint8* PutNumber(Uint8* out, Uint32 value)
{
    while (value >= 0x80) {
        *out++ = static_cast<Uint8>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<Uint8>(value);
    return out;
}

// A frame is laid out as the tick's distance from the previous frame, then eventCount * 2 plus 1
// when repeats follow, then the repeat count only if it is nonzero, then two bytes per event.
// Twenty ticks on with no events and no repeats gives the two bytes 0x14, 0x00. When the frame
// would not fit, nothing is written and false is returned, so the stream never holds part of a
// frame.
bool AppendFrame(Recording* recording, const FrameRecord& frame, Uint32 previousTick)
{
    Uint8 bytes[REPLAY_FRAME_MAX_BYTES];
    // Unsigned subtraction, so a tick that wrapped past zero still gives the right distance;
    // ReadFrame adds it back to the previous tick.
    Uint8* out = PutNumber(bytes, frame.tick - previousTick);
    out = PutNumber(out, frame.eventCount * 2 + (frame.repeats > 0 ? 1 : 0));
    if (frame.repeats > 0)
        out = PutNumber(out, frame.repeats);
    for (Uint32 e = 0; e < frame.eventCount; e++)
        out = PutU16(out, frame.events[e]);
    size_t size = static_cast<size_t>(out - bytes);
    if (recording->streamBytes + size > REPLAY_STREAM_BYTES)
        return false;
    std::memcpy(recording->stream + recording->streamBytes, bytes, size);
    recording->streamBytes += static_cast<Uint32>(size);
    return true;
}

// Eight one-byte values, eight four-byte values, then the score bytes as they are, in the order
// ReadCarried reads them back. The one-byte values are truncated here; the ranges ReadCarried
// accepts, volume up to 128 at most, all fit in a byte.
static Uint8* PutCarried(Uint8* out, const CarriedState& c)
{
    const int small[8] = {c.iOption, c.iWaveOffset, c.iOptionRow, c.iVolume,
                          c.iCommsFrame, c.bDoStatic, c.bShield, c.bShieldReady};
    for (int value : small)
        *out++ = static_cast<Uint8>(value);
    const Uint32 wide[8] = {static_cast<Uint32>(c.iCurrentTrack), c.lLastWave, c.lLastHighScoreScroll,
                            c.lLastPause, c.lLastBGScroll, c.lMissileLastFrame,
                            static_cast<Uint32>(c.iLastCommsStatic), static_cast<Uint32>(c.iLastCommsFrame)};
    for (Uint32 value : wide)
        out = PutU32(out, value);
    std::memcpy(out, c.scores, sizeof c.scores);
    return out + sizeof c.scores;
}

// Twenty bytes. The signed fields travel as their two's-complement bits and ReadCheckpoints casts
// them back, so lives of -1 is written as 0xFFFF and read as -1.
static Uint8* PutCheckpoint(Uint8* out, const Checkpoint& c)
{
    out = PutU32(out, c.frame);
    out = PutU32(out, static_cast<Uint32>(c.score));
    out = PutU16(out, static_cast<Uint32>(c.lives));
    out = PutU16(out, static_cast<Uint32>(c.wave));
    out = PutU16(out, static_cast<Uint32>(c.shipX));
    out = PutU16(out, static_cast<Uint32>(c.mode));
    return PutU32(out, c.screenHash);
}

// Must match FormatRecording's layout: header, carried state, stream, checkpoints, and a four-byte
// CRC at the end.
size_t RecordingFileSize(const Recording& recording)
{
    return REPLAY_HEADER_BYTES + REPLAY_CARRIED_BYTES + recording.streamBytes +
           static_cast<size_t>(recording.checkpointCount) * REPLAY_CHECKPOINT_BYTES + 4;
}

// `out` must hold RecordingFileSize(recording) bytes. The header written here is the magic plus
// seven four-byte numbers, 32 bytes in all.
void FormatRecording(const Recording& recording, Uint8* out)
{
    Uint8* start = out;
    std::memcpy(out, MAGIC, 4);
    out = PutU32(out + 4, REPLAY_VERSION);
    out = PutU32(out, recording.dataIdentity);
    out = PutU32(out, recording.seed);
    out = PutU32(out, recording.startTick);
    out = PutU32(out, recording.frames);
    out = PutU32(out, recording.streamBytes);
    out = PutU32(out, recording.checkpointCount);
    out = PutCarried(out, recording.carried);
    std::memcpy(out, recording.stream, recording.streamBytes);
    out += recording.streamBytes;
    for (Uint32 c = 0; c < recording.checkpointCount; c++)
        out = PutCheckpoint(out, recording.checkpoints[c]);
    // The CRC covers every byte before it, magic included, just as ParseRecording checks the first
    // size - 4 bytes.
    PutU32(out, Crc32(0, start, static_cast<size_t>(out - start)));
}

// ---- reading

// Reads numbers from a span of bytes; running past its end sets `bad`.
struct Reader {
    const Uint8* data;
    size_t size;
    size_t at;
    // Once set, `bad` stays set: Has then says no to everything and every later read returns 0, so
    // a caller may read several values and test `bad` once.
    bool bad;

    // size - at cannot wrap, because `at` only moves forward after Has has confirmed there is
    // room.
    bool Has(size_t count) const { return !bad && size - at >= count; }
    Uint32 U8()
    {
        if (!Has(1)) {
            bad = true;
            return 0;
        }
        return data[at++];
    }
    Uint32 U16()
    {
        Uint32 low = U8();
        // The low byte is read in its own statement because the operands of | may be evaluated in
        // either order; this keeps the file little-endian.
        return low | U8() << 8;
    }
    Uint32 U32()
    {
        Uint32 low = U16();
        return low | U16() << 16;
    }
    // At most five bytes; a fifth byte may hold only the top four bits.
    Uint32 Number()
    {
        Uint32 value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            Uint32 byte = U8();
            // At shift 28 only four bits of a 32-bit value are left, so a larger fifth byte would
            // either overflow or ask for a sixth. 0xFFFFFFFF is FF FF FF FF 0F.
            if (bad || (shift == 28 && byte > 0x0F)) {
                bad = true;
                return 0;
            }
            value |= (byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        bad = true;
        return 0;
    }
};

// Returns false, so a check can end with return Fail(...).
static bool Fail(char* why, size_t whySize, const char* what)
{
    std::snprintf(why, whySize, "%s", what);
    return false;
}

static bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// The carried values are checked against what the game itself can hold,
// since screens index tables with some of them.
static bool ReadCarried(Reader& in, CarriedState* c)
{
    // Every field is read before `bad` is tested; a short read sets it, and then Has at the next
    // step fails.
    Uint32 small[8];
    for (Uint32& value : small)
        value = in.U8();
    Uint32 wide[8];
    for (Uint32& value : wide)
        value = in.U32();
    if (!in.Has(sizeof c->scores))
        return false;
    std::memcpy(c->scores, in.data + in.at, sizeof c->scores);
    in.at += sizeof c->scores;
    c->iOption = static_cast<int>(small[0]);
    c->iWaveOffset = static_cast<int>(small[1]);
    c->iOptionRow = static_cast<int>(small[2]);
    c->iVolume = static_cast<int>(small[3]);
    c->iCommsFrame = static_cast<int>(small[4]);
    c->bDoStatic = small[5] != 0;
    c->bShield = small[6] != 0;
    c->bShieldReady = small[7] != 0;
    c->iCurrentTrack = static_cast<int>(wide[0]);
    c->lLastWave = wide[1];
    c->lLastHighScoreScroll = wide[2];
    c->lLastPause = wide[3];
    c->lLastBGScroll = wide[4];
    c->lMissileLastFrame = wide[5];
    c->iLastCommsStatic = static_cast<int>(wide[6]);
    c->iLastCommsFrame = static_cast<int>(wide[7]);
    // Booleans must be exactly 0 or 1, so a recording's bytes round-trip unchanged.
    return InRange(c->iOption, 1, 4) && InRange(c->iWaveOffset, 0, 23) && InRange(c->iOptionRow, 0, 3) &&
           InRange(c->iVolume, 0, 128) && InRange(c->iCommsFrame, 0, 3) && small[5] <= 1 && small[6] <= 1 &&
           small[7] <= 1;
}

// A key the SDL 1.2 API can send, or a joystick button.
static bool KnownEvent(Uint16 code)
{
    bool key = EventKind(code) == EVENT_KEY_DOWN || EventKind(code) == EVENT_KEY_UP;
    // Key codes must be below SDLK_LAST. Any other kind is a joystick button, which
    // NextPlayedEvent narrows to a Uint8, hence 256.
    return EventValue(code) < (key ? static_cast<Uint32>(SDLK_LAST) : 256u);
}

// Walks the whole stream once: every frame must be whole, and together they
// must make exactly the frame count of the header.
static bool CheckStream(const Recording& r)
{
    Reader in{r.stream, r.streamBytes, 0, false};
    // 64 bits, so a huge repeat count cannot wrap the total back under the header's frame count.
    Uint64 frames = 0;
    while (in.at < in.size) {
        // The tick distance is read only to step over it; any value is allowed.
        in.Number();
        Uint32 head = in.Number();
        Uint32 repeats = head & 1 ? in.Number() : 0;
        Uint32 events = head >> 1;
        // AppendFrame sets the low bit only when repeats > 0, so an odd head with zero repeats is
        // refused. More events than REPLAY_FRAME_EVENTS would overrun FrameRecord.events when
        // ReadFrame fills it.
        if (in.bad || (head & 1 && repeats == 0) || events > REPLAY_FRAME_EVENTS)
            return false;
        for (Uint32 e = 0; e < events; e++)
            if (!KnownEvent(static_cast<Uint16>(in.U16())) || in.bad)
                return false;
        // A frame with repeats = 3 stands for 4 frames of the pass count.
        frames += 1 + static_cast<Uint64>(repeats);
        if (frames > r.frames)
            return false;
    }
    return frames == r.frames;
}

// CheckFrame in playback only ever compares against the next checkpoint in order, so checkpoints
// must come in rising frame order, each below r->frames.
static bool ReadCheckpoints(Reader& in, Recording* r)
{
    for (Uint32 c = 0; c < r->checkpointCount; c++) {
        Checkpoint& point = r->checkpoints[c];
        point.frame = in.U32();
        point.score = static_cast<Sint32>(in.U32());
        point.lives = static_cast<Sint16>(in.U16());
        point.wave = static_cast<Sint16>(in.U16());
        point.shipX = static_cast<Sint16>(in.U16());
        point.mode = static_cast<Sint16>(in.U16());
        point.screenHash = in.U32();
        // In frame order, one at most per frame, none for the menu's frame 0.
        bool ordered = c == 0 ? point.frame > 0 : point.frame > r->checkpoints[c - 1].frame;
        if (in.bad || !ordered || point.frame >= r->frames)
            return false;
    }
    return true;
}

bool ParseRecording(const Uint8* data, size_t size, Recording* r, char* why, size_t whySize)
{
    if (size < 4 || std::memcmp(data, MAGIC, 4) != 0)
        return Fail(why, whySize, "not a recording of this game");
    if (size < REPLAY_HEADER_BYTES + REPLAY_CARRIED_BYTES + 4)
        return Fail(why, whySize, "truncated");
    // The reader starts after the magic and ends before the stored CRC, so no field read can reach
    // the checksum bytes.
    Reader in{data, size - 4, 4, false};
    Uint32 version = in.U32();
    if (version != REPLAY_VERSION) {
        std::snprintf(why, whySize, "recording format %u, this game reads format %d", version, REPLAY_VERSION);
        return false;
    }
    r->dataIdentity = in.U32();
    r->seed = in.U32();
    r->startTick = in.U32();
    r->frames = in.U32();
    r->streamBytes = in.U32();
    r->checkpointCount = in.U32();
    // Worked in 64 bits, so a huge streamBytes or checkpointCount cannot wrap into a value equal
    // to the file's size.
    Uint64 expected = static_cast<Uint64>(REPLAY_HEADER_BYTES) + REPLAY_CARRIED_BYTES + r->streamBytes +
                      static_cast<Uint64>(r->checkpointCount) * REPLAY_CHECKPOINT_BYTES + 4;
    if (expected > size)
        return Fail(why, whySize, "truncated");
    if (expected < size)
        return Fail(why, whySize, "damaged (bytes after its end)");
    Uint32 stored = static_cast<Uint32>(data[size - 4]) | static_cast<Uint32>(data[size - 3]) << 8 |
                    static_cast<Uint32>(data[size - 2]) << 16 | static_cast<Uint32>(data[size - 1]) << 24;
    if (Crc32(0, data, size - 4) != stored)
        return Fail(why, whySize, "damaged (checksum)");
    // From here on the bytes are as they were written; what follows guards
    // against a writer that got them wrong.
    if (r->streamBytes > REPLAY_STREAM_BYTES || r->checkpointCount > REPLAY_CHECKPOINTS || r->frames == 0)
        return Fail(why, whySize, "damaged (sizes)");
    if (!ReadCarried(in, &r->carried))
        return Fail(why, whySize, "damaged (starting state)");
    // There are enough bytes to copy: streamBytes passed the exact-length check above, and the
    // carried state was read in full.
    std::memcpy(r->stream, in.data + in.at, r->streamBytes);
    in.at += r->streamBytes;
    if (!CheckStream(*r))
        return Fail(why, whySize, "damaged (frames)");
    if (!ReadCheckpoints(in, r))
        return Fail(why, whySize, "damaged (checkpoints)");
    return true;
}

// Does no checks of its own and relies on the recording having passed CheckStream. `previousTick`
// is the last frame's tick. Repeats are only counted here; the playback side serves them as frames
// with no events.
void ReadFrame(const Recording& recording, size_t* position, Uint32 previousTick, FrameRecord* frame)
{
    Reader in{recording.stream, recording.streamBytes, *position, false};
    frame->tick = previousTick + in.Number();
    Uint32 head = in.Number();
    frame->repeats = head & 1 ? in.Number() : 0;
    frame->eventCount = head >> 1;
    for (Uint32 e = 0; e < frame->eventCount; e++)
        frame->events[e] = static_cast<Uint16>(in.U16());
    *position = in.at;
}
