// Recording a game, playing it back, and checking a playback against the
// recording. A frame of a recording is one pass of the mode loop that did
// something: every game frame (the game's passes between its frames do
// nothing and are left out) and every pass of the other screens. For each
// the recording keeps the clock, held still through the pass, and the input
// events the screens read; played back at the same ticks with the same
// events from the same seed and the same starting state, the game repeats
// itself exactly.
#include "shell/replay.h"

#include "assets/image_slots.h"
#include "assets/images.h"
#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "scores/highscores.h"
#include "screens/highscore_screens.h"
#include "screens/menu.h"
#include "screens/transmission.h"
#include "shell/controls.h"
#include "shell/datafolder.h"
#include "shell/globals.h"
#include "shell/modeloop.h"
#include "shell/platform.h"
#include "shell/replayfile.h"
#include "sound/sound.h"

#include <cstdio>
#include <cstdlib>
#include <string>

enum Role { ROLE_NONE, ROLE_RECORD, ROLE_PLAY, ROLE_VERIFY };

static Role role = ROLE_NONE;
static Recording recording;  // the one being made, or the one being played

// ---- what a game is measured by

static void TakeCarriedState(CarriedState* c)
{
    c->iOption = iOption;
    c->iWaveOffset = iWaveOffset;
    c->iOptionRow = iOptionRow;
    c->iVolume = iVolume;
    c->iCommsFrame = iCommsFrame;
    c->iCurrentTrack = iCurrentTrack;
    c->bDoStatic = bDoStatic;
    c->bShield = bShield;
    c->bShieldReady = bShieldReady;
    c->lLastWave = lLastWave;
    c->lLastHighScoreScroll = lLastHighScoreScroll;
    c->lLastPause = lLastPause;
    c->lLastBGScroll = lLastBGScroll;
    c->lMissileLastFrame = PlayerMissile.lLastFrame;
    c->iLastCommsStatic = iLastCommsStatic;
    c->iLastCommsFrame = iLastCommsFrame;
    FormatScores(c->scores);
}

static void PutCarriedState(const CarriedState& c)
{
    iOption = c.iOption;
    iWaveOffset = c.iWaveOffset;
    iOptionRow = c.iOptionRow;
    iVolume = c.iVolume;
    ApplyVolume();
    iCommsFrame = c.iCommsFrame;
    iCurrentTrack = c.iCurrentTrack;
    bDoStatic = c.bDoStatic;
    bShield = c.bShield;
    bShieldReady = c.bShieldReady;
    lLastWave = c.lLastWave;
    lLastHighScoreScroll = c.lLastHighScoreScroll;
    lLastPause = c.lLastPause;
    lLastBGScroll = c.lLastBGScroll;
    PlayerMissile.lLastFrame = c.lMissileLastFrame;
    iLastCommsStatic = c.iLastCommsStatic;
    iLastCommsFrame = c.iLastCommsFrame;
    ParseScores(c.scores, sizeof c.scores);
}

// FNV-1a over the pixel values rather than their bytes, so that the hash
// does not depend on the machine's byte order.
Uint32 ScreenChecksum()
{
    Uint32 hash = 2166136261u;
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; y++) {
        const Uint16* row =
            reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < screen->w; x++)
            hash = (hash ^ row[x]) * 16777619u;
    }
    SDL_UnlockSurface(screen);
    return hash;
}

static Checkpoint TakeCheckpoint(Uint32 frame)
{
    return Checkpoint{frame, lScore, iLives, iCurrentWave, Player.iX, PlayMode, ScreenChecksum()};
}

// ---- recording

static const char* sRecordPath;
static Uint32 lDataIdentity;
static bool bRecording;        // a game is being recorded
static bool bNewGameThisPass;  // New Game was chosen in this pass
static bool bPassIdle;         // a game pass between two frames
static bool bPassOverflow;     // more events than a frame holds
static CarriedState menuState; // taken as the last menu pass began
static FrameRecord passFrame;  // this pass: its tick and the events read
// The last frame is held back while passes at its tick that read nothing
// repeat it; it goes into the stream when a different one comes.
static FrameRecord pendingFrame;
static bool bPending;
static Uint32 lStreamTick;  // the tick of the last frame in the stream

void StartRecording(const char* path)
{
    sRecordPath = path;
    lDataIdentity = DataIdentity();
    bRecording = false;
    role = ROLE_RECORD;
}

void StopRecording()
{
    if (role != ROLE_RECORD)
        return;
    role = ROLE_NONE;
    bRecording = false;
}

static void BeginGameRecording()
{
    recording.dataIdentity = lDataIdentity;
    recording.startTick = passFrame.tick;
    recording.frames = 0;
    recording.streamBytes = 0;
    recording.checkpointCount = 0;
    recording.carried = menuState;
    lStreamTick = passFrame.tick;
    bPending = false;
    bRecording = true;
}

static void FlushPendingFrame()
{
    if (!bPending)
        return;
    // Room for it was made sure of before this pass was taken.
    AppendFrame(&recording, pendingFrame, lStreamTick);
    lStreamTick = pendingFrame.tick;
    bPending = false;
}

static void AddFrame()
{
    if (bPending && passFrame.eventCount == 0 && passFrame.tick == pendingFrame.tick) {
        pendingFrame.repeats++;
    } else {
        FlushPendingFrame();
        pendingFrame = passFrame;
        bPending = true;
    }
    recording.frames++;
}

static void AddCheckpoint(Uint32 frame)
{
    recording.checkpoints[recording.checkpointCount++] = TakeCheckpoint(frame);
}

static bool RecordingFull()
{
    return recording.streamBytes + 2 * REPLAY_FRAME_MAX_BYTES > REPLAY_STREAM_BYTES ||
           recording.checkpointCount + 2 > REPLAY_CHECKPOINTS;
}

// Ends the game's recording and writes it. `lastPassKept`: the pass that
// just ran is in the recording, so the game as it stands now is its end.
static void FinishRecording(bool lastPassKept)
{
    bRecording = false;
    FlushPendingFrame();
    if (recording.frames == 0)
        return;
    Uint32 last = recording.frames - 1;
    bool marked = recording.checkpointCount > 0 && recording.checkpoints[recording.checkpointCount - 1].frame == last;
    if (lastPassKept && last > 0 && !marked)
        AddCheckpoint(last);
    size_t size = RecordingFileSize(recording);
    Uint8* bytes = static_cast<Uint8*>(std::malloc(size));
    if (!bytes) {
        std::fprintf(stderr, "%s: out of memory; the game is not recorded\n", sRecordPath);
        return;
    }
    FormatRecording(recording, bytes);
    WriteFileSafely(sRecordPath, bytes, size);
    std::free(bytes);
}

static bool BeginRecordedPass()
{
    HoldClock();
    passFrame.tick = GetTicks();
    passFrame.eventCount = 0;
    passFrame.repeats = 0;
    bPassOverflow = false;
    bPassIdle = PlayMode == MODE_GAME && !GameFrameDue(passFrame.tick);
    bNewGameThisPass = false;
    if (!bRecording && PlayMode == MODE_MENU)
        TakeCarriedState(&menuState);
    return true;
}

static void EndRecordedPass()
{
    ReleaseClock();
    if (bPassIdle)
        return;
    if (!bRecording) {
        if (!bNewGameThisPass)
            return;
        BeginGameRecording();
    }
    if (bPassOverflow) {
        std::fprintf(stderr, "%s: too many presses in one frame; the rest of the game is not recorded\n",
                     sRecordPath);
        FinishRecording(false);
        return;
    }
    AddFrame();
    Uint32 frame = recording.frames - 1;
    if (frame > 0 && frame % REPLAY_CHECKPOINT_GAP == 0)
        AddCheckpoint(frame);
    bool full = RecordingFull();
    if (full)
        std::fprintf(stderr, "%s: the recording is full; the rest of the game is not recorded\n", sRecordPath);
    if (PlayMode == MODE_MENU || bQuit || full)
        FinishRecording(true);
}

void NoteInput(const SDL_Event& event)
{
    if (role != ROLE_RECORD)
        return;
    Uint16 code;
    switch (event.type) {
    case SDL_KEYDOWN: code = EventCode(EVENT_KEY_DOWN, event.key.keysym.sym); break;
    case SDL_KEYUP: code = EventCode(EVENT_KEY_UP, event.key.keysym.sym); break;
    case SDL_JOYBUTTONDOWN: code = EventCode(EVENT_BUTTON_DOWN, event.jbutton.button); break;
    case SDL_JOYBUTTONUP: code = EventCode(EVENT_BUTTON_UP, event.jbutton.button); break;
    default: return;  // no screen reads any other event
    }
    if (passFrame.eventCount == REPLAY_FRAME_EVENTS) {
        bPassOverflow = true;
        return;
    }
    passFrame.events[passFrame.eventCount++] = code;
}

void SeedNewGame()
{
    if (role == ROLE_NONE)
        return;
    // A second New Game in the same pass keeps the seed of the first.
    if (role == ROLE_RECORD && !bNewGameThisPass)
        recording.seed = GetTicks();
    bNewGameThisPass = true;
    srandom(recording.seed);
}

// ---- playback

static const char* sPlayPath;
static size_t streamPosition;
static FrameRecord playFrame;  // the frame of the next (or current) pass
static Uint32 repeatsLeft;
static bool bFrameReady;       // playFrame is read and waits for its pass
static Uint32 feedNext;        // the next of playFrame's events to serve
static Uint32 playedFrames;
static Uint32 nextCheckpoint;
static CarriedState playerState;  // the player's own, put back afterwards
static bool bClockWasDriven;
static Uint32 lRealStart;
static bool bMismatch;
static char mismatch[300];

bool LoadRecording(const char* path)
{
    size_t size = 0;
    unsigned char* data = ReadWholeFile(path, &size);
    char why[128];
    bool ok = ParseRecording(data, size, &recording, why, sizeof why);
    std::free(data);
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", path, why);
        return false;
    }
    if (recording.dataIdentity != DataIdentity()) {
        std::fprintf(stderr, "%s: recorded with other game data\n", path);
        return false;
    }
    sPlayPath = path;
    return true;
}

void StartPlayback(bool verify)
{
    StopRecording();
    TakeCarriedState(&playerState);
    PutCarriedState(recording.carried);
    PlayMode = MODE_MENU;
    bQuit = false;
    streamPosition = 0;
    playFrame.tick = recording.startTick;
    playFrame.eventCount = 0;
    repeatsLeft = 0;
    bFrameReady = false;
    feedNext = 0;
    playedFrames = 0;
    nextCheckpoint = 0;
    bMismatch = false;
    bClockWasDriven = ClockDriven();
    lRealStart = WallClock();
    role = verify ? ROLE_VERIFY : ROLE_PLAY;
}

bool IsPlayingBack()
{
    return role == ROLE_PLAY || role == ROLE_VERIFY;
}

// Back to the main menu as it was before the playback, with the player's
// own high scores and volume.
static void EndPlayback()
{
    bool verify = role == ROLE_VERIFY;
    role = ROLE_NONE;
    if (verify)
        return;
    PutCarriedState(playerState);
    if (!bClockWasDriven)
        UseRealClock();
    PlayMode = MODE_MENU;
    LoadMenu(TITLE_PICTURE);
    StartMusic(music);
}

// The player's keys do nothing during a playback but Escape (Start on the
// console), which ends it; on a desktop closing the window still quits.
static bool PlayerEndsPlayback()
{
    bool end = false;
    SDL_Event event;
    while (NextPlayerEvent(&event)) {
        if ((event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) ||
            (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == BUTTON_START))
            end = true;
    }
    return end || bQuit;
}

static void ReadNextFrame()
{
    if (repeatsLeft > 0) {
        repeatsLeft--;
        playFrame.eventCount = 0;
        return;
    }
    ReadFrame(recording, &streamPosition, playFrame.tick, &playFrame);
    repeatsLeft = playFrame.repeats;
}

static bool BeginPlayedPass()
{
    if (role == ROLE_PLAY && PlayerEndsPlayback()) {
        EndPlayback();
        return true;
    }
    if (!bFrameReady) {
        ReadNextFrame();
        bFrameReady = true;
    }
    if (role == ROLE_PLAY && !bClockWasDriven) {
        Uint32 due = playFrame.tick - recording.startTick;
        Uint32 elapsed = WallClock() - lRealStart;
        if (elapsed < due) {
            Wait(due - elapsed < 10 ? due - elapsed : 10);
            return false;
        }
    }
    DriveClock(playFrame.tick);
    feedNext = 0;
    return true;
}

bool NextPlayedEvent(SDL_Event* event)
{
    if (feedNext >= playFrame.eventCount)
        return false;
    Uint16 code = playFrame.events[feedNext++];
    Uint32 value = EventValue(code);
    *event = SDL_Event();
    switch (EventKind(code)) {
    case EVENT_KEY_DOWN:
    case EVENT_KEY_UP:
        event->type = EventKind(code) == EVENT_KEY_DOWN ? SDL_KEYDOWN : SDL_KEYUP;
        event->key.type = event->type;
        event->key.state = event->type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event->key.keysym.sym = static_cast<SDLKey>(value);
        break;
    default:
        event->type = EventKind(code) == EVENT_BUTTON_DOWN ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event->jbutton.type = event->type;
        event->jbutton.state = event->type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event->jbutton.button = static_cast<Uint8>(value);
        break;
    }
    return true;
}

// Sets the verdict to the first difference found; a real-time playback
// says so on stderr and goes on.
static void ReportMismatch(const char* line)
{
    std::snprintf(mismatch, sizeof mismatch, "%s", line);
    bMismatch = true;
    if (role == ROLE_PLAY)
        std::fprintf(stderr, "%s: %s\n", sPlayPath, mismatch);
}

static void Differs(const char* what, long got, long recorded, std::string* out)
{
    char part[80];
    std::snprintf(part, sizeof part, "%s %s %ld (recorded %ld)", out->empty() ? "" : ",", what, got, recorded);
    *out += part;
}

static void CheckFrame(Uint32 frame)
{
    if (bMismatch || nextCheckpoint >= recording.checkpointCount ||
        recording.checkpoints[nextCheckpoint].frame != frame)
        return;
    const Checkpoint& want = recording.checkpoints[nextCheckpoint++];
    Checkpoint got = TakeCheckpoint(frame);
    std::string how;
    if (got.mode != want.mode)
        Differs("screen", got.mode, want.mode, &how);
    if (got.score != want.score)
        Differs("score", got.score, want.score, &how);
    if (got.lives != want.lives)
        Differs("lives", got.lives, want.lives, &how);
    if (got.wave != want.wave)
        Differs("wave", got.wave, want.wave, &how);
    if (got.shipX != want.shipX)
        Differs("ship x", got.shipX, want.shipX, &how);
    if (got.screenHash != want.screenHash) {
        char part[80];
        std::snprintf(part, sizeof part, "%s picture %08x (recorded %08x)", how.empty() ? "" : ",",
                      got.screenHash, want.screenHash);
        how += part;
    }
    if (how.empty())
        return;
    char line[300];
    std::snprintf(line, sizeof line, "frame %u differs:%s", frame, how.c_str());
    ReportMismatch(line);
}

static void EndPlayedPass()
{
    bFrameReady = false;
    Uint32 frame = playedFrames++;
    CheckFrame(frame);
    bool done = playedFrames == recording.frames;
    bool left = frame > 0 && (PlayMode == MODE_MENU || bQuit);
    // A quit in the recording (chosen in the menu's frame) is not the player's.
    if (role == ROLE_PLAY)
        bQuit = false;
    if (!done && left && !bMismatch) {
        char line[120];
        std::snprintf(line, sizeof line, "frame %u differs: back at the menu %u frames early", frame,
                      recording.frames - playedFrames);
        ReportMismatch(line);
    }
    if (done || left || (role == ROLE_VERIFY && bMismatch))
        EndPlayback();
}

bool PlaybackVerdict(char* line, size_t size)
{
    if (bMismatch) {
        std::snprintf(line, size, "%s", mismatch);
        return false;
    }
    if (playedFrames < recording.frames) {
        std::snprintf(line, size, "stopped after %u of %u frames", playedFrames, recording.frames);
        return false;
    }
    std::snprintf(line, size, "ok, %u frames, score %d", playedFrames, lScore);
    return true;
}

int VerifyRecording(const Options& options)
{
    const char* path = options.verifyPath;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ChooseDataFolder(options.dataDir);
    if (!LoadRecording(path))
        return 1;
    DriveClock(recording.startTick);
    StartUp(options);
    StartPlayback(true);
    while (role == ROLE_VERIFY)
        RunOnePass();
    char line[300];
    bool ok = PlaybackVerdict(line, sizeof line);
    std::printf("%s: %s\n", path, line);
    ReleaseEverything();
    SDL_Quit();
    return ok ? 0 : 1;
}

void ResetReplayGlobals()
{
    role = ROLE_NONE;
    sRecordPath = nullptr;
    bRecording = false;
    bNewGameThisPass = false;
    bPending = false;
    sPlayPath = nullptr;
    bFrameReady = false;
    playedFrames = 0;
    bMismatch = false;
}

// ---- the mode loop's hooks

void EndReplays()
{
    if (role == ROLE_RECORD && bRecording)
        FinishRecording(true);
    else if (role == ROLE_PLAY)
        EndPlayback();
}

bool BeginPass()
{
    switch (role) {
    case ROLE_RECORD: return BeginRecordedPass();
    case ROLE_PLAY:
    case ROLE_VERIFY: return BeginPlayedPass();
    default: return true;
    }
}

void EndPass()
{
    switch (role) {
    case ROLE_RECORD: EndRecordedPass(); break;
    case ROLE_PLAY:
    case ROLE_VERIFY: EndPlayedPass(); break;
    default: break;
    }
}
