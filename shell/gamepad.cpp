/*
 * Translates a desktop gamepad's raw joystick events into the console's joystick button numbers,
 * following a text layout with one line per input. SetPadLayout parses the built-in layout or the
 * player's pad.txt into padInputs; FeedPadEvent then updates the held state of each input the
 * event touches, and a change that presses or releases a console button is queued in a
 * sixteen-slot ring that TakePadEvent empties, oldest first. Counting the held inputs per console
 * button lets several inputs share one button.
 */
#include "shell/gamepad.h"

#include "shell/controls.h"
#include "shell/platform.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

// Each line names a control and then one input; click is listed twice, so either of two pad
// buttons gives the console's click button.
const char* const DEFAULT_PAD_LAYOUT =
    "# control  input\n"
    "a        button 0\n"
    "b        button 1\n"
    "x        button 2\n"
    "y        button 3\n"
    "l        button 4\n"
    "r        button 5\n"
    "select   button 6\n"
    "start    button 7\n"
    "click    button 9\n"
    "click    button 10\n"
    "left     axis 0 -\n"
    "right    axis 0 +\n"
    "up       axis 1 -\n"
    "down     axis 1 +\n"
    "left     hat 0 left\n"
    "right    hat 0 right\n"
    "up       hat 0 up\n"
    "down     hat 0 down\n"
    "voldown  axis 2 +\n"
    "volup    axis 5 +\n"
    "deadzone 8000\n";

enum { PAD_BUTTON, PAD_AXIS, PAD_HAT };
// Nineteen console buttons cover every BUTTON_ number from 0 to 18, so iHeldInputs can be indexed
// by any button CONTROL_NAMES yields.
enum { MAX_PAD_INPUTS = 64, CONSOLE_BUTTONS = 19, PENDING_EVENTS = 16, AXIS_LIMIT = 32767 };
enum { DEFAULT_DEAD_ZONE = 8000 };  // what a layout without a deadzone line gets

// One pad input behind one console control. An axis input is held past the
// dead zone on its side (`direction` -1 or +1); a hat input while the hat
// points its way (`direction` is an SDL_HAT_ bit).
struct PadInput {
    int kind;
    int number;
    int direction;
    int button;  // the console's joystick button
    bool bHeld;
};

struct ControlName {
    const char* name;
    int button;
};

static const ControlName CONTROL_NAMES[] = {
    {"up", BUTTON_UP},         {"down", BUTTON_DOWN},     {"left", BUTTON_LEFT},   {"right", BUTTON_RIGHT},
    {"start", BUTTON_START},   {"select", BUTTON_SELECT}, {"l", BUTTON_L},         {"r", BUTTON_R},
    {"a", BUTTON_A},           {"b", BUTTON_B},           {"x", BUTTON_X},         {"y", BUTTON_Y},
    {"volup", BUTTON_VOLUP},   {"voldown", BUTTON_VOLDOWN}, {"click", BUTTON_CLICK},
};

static const ControlName HAT_DIRECTIONS[] = {
    {"up", SDL_HAT_UP}, {"down", SDL_HAT_DOWN}, {"left", SDL_HAT_LEFT}, {"right", SDL_HAT_RIGHT}};

static PadInput padInputs[MAX_PAD_INPUTS];
static int iPadInputs = 0;
static int iDeadZone = DEFAULT_DEAD_ZONE;
static int iHeldInputs[CONSOLE_BUTTONS];  // per console button, how many of its inputs are held
// A ring of queued button events: iPendingFirst is the oldest slot and iPendingCount the number
// waiting.
static SDL_Event pending[PENDING_EVENTS];
static int iPendingFirst = 0;
static int iPendingCount = 0;

// Gives -1 for an unknown name; the button field carries a hat bit when the hat directions are
// searched.
static int FindName(const ControlName* names, size_t count, const std::string& name)
{
    for (size_t i = 0; i < count; i++)
        if (name == names[i].name)
            return names[i].button;
    return -1;
}

// Reads one line's input into `input`; false when it is not one.
static bool ParseInput(std::istringstream& words, PadInput* input)
{
    std::string kind, extra;
    // A missing number, a non-numeric one or one outside 0..255 rejects the line.
    if (!(words >> kind >> input->number) || input->number < 0 || input->number > 255)
        return false;
    if (kind == "button") {
        input->kind = PAD_BUTTON;
        input->direction = 0;
    } else if (kind == "axis" && words >> extra && (extra == "-" || extra == "+")) {
        input->kind = PAD_AXIS;
        input->direction = extra == "-" ? -1 : 1;
    } else if (kind == "hat" && words >> extra) {
        input->kind = PAD_HAT;
        input->direction = FindName(HAT_DIRECTIONS, sizeof HAT_DIRECTIONS / sizeof HAT_DIRECTIONS[0], extra);
        if (input->direction < 0)
            return false;
    } else {
        return false;
    }
    // Any word left over rejects the line, e.g. "button 3 x".
    return !(words >> extra);
}

// Counts and held flags from a former layout would no longer match the new inputs, so they are
// cleared together with any queued events.
static void ForgetHeldInputs()
{
    for (int& held : iHeldInputs)
        held = 0;
    for (int i = 0; i < iPadInputs; i++)
        padInputs[i].bHeld = false;
    iPendingFirst = iPendingCount = 0;
}

void SetPadLayout(const char* text, const std::string& name)
{
    // Each call replaces the whole layout, and a layout without a deadzone line gets the default
    // zone back.
    iPadInputs = 0;
    iDeadZone = DEFAULT_DEAD_ZONE;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++) {
        std::istringstream words(line);
        std::string control;
        // Blank and # lines are skipped but still counted, so the line numbers in messages match
        // the file.
        if (!(words >> control) || control[0] == '#')
            continue;
        std::string where = name + ":" + std::to_string(number);
        if (control == "deadzone") {
            std::string rest;
            // Since an axis is held only when value times direction exceeds the zone, a zone of
            // 32767 would never let an axis be held on its + side.
            if (!(words >> iDeadZone) || iDeadZone < 0 || iDeadZone >= AXIS_LIMIT || words >> rest)
                Fatal(1, where.c_str(), "the dead zone is a number from 0 to 32766");
            continue;
        }
        PadInput input = {};
        input.button = FindName(CONTROL_NAMES, sizeof CONTROL_NAMES / sizeof CONTROL_NAMES[0], control);
        if (input.button < 0)
            Fatal(1, where.c_str(), "unknown control (up down left right a b x y l r start select volup voldown click)");
        if (!ParseInput(words, &input))
            Fatal(1, where.c_str(), "expected 'button N', 'axis N -' or 'axis N +', or 'hat N up|down|left|right'");
        // A 65th input line is fatal rather than dropped.
        if (iPadInputs == MAX_PAD_INPUTS)
            Fatal(1, where.c_str(), "too many lines (64 at most)");
        padInputs[iPadInputs++] = input;
    }
    ForgetHeldInputs();
}

void LoadPadLayout()
{
    std::string folder = PlayerConfigFolder();
    std::string path = folder + "pad.txt";
    // Without a player config folder or a pad.txt in it, the built-in layout is used.
    if (folder.empty() || !IsFile(path)) {
        SetPadLayout(DEFAULT_PAD_LAYOUT, "built-in pad layout");
        return;
    }
    size_t size = 0;
    unsigned char* bytes = ReadWholeFile(path.c_str(), &size);
    std::string text(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    SetPadLayout(text.c_str(), path);
}

static void QueueButton(int button, bool down)
{
    // With sixteen events waiting, the new one is dropped, so a press or release can be lost.
    if (iPendingCount == PENDING_EVENTS)
        return;
    // The slot wraps round the ring, e.g. with the first at 14 and 3 waiting the new event goes
    // into slot (14 + 3) % 16 = 1.
    SDL_Event& event = pending[(iPendingFirst + iPendingCount++) % PENDING_EVENTS];
    event = SDL_Event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
}

// A console button is pressed when its first input is held and released when
// its last one lets go, so the stick and the D-pad can share a direction.
static void SetHeld(PadInput& input, bool held)
{
    // Repeated reports of the same state, such as axis motion that stays past the zone, change
    // nothing, which keeps the counts balanced.
    if (input.bHeld == held)
        return;
    input.bHeld = held;
    int& count = iHeldInputs[input.button];
    count += held ? 1 : -1;
    // E.g. with the stick and the hat both left, the first to be held queues the press; releasing
    // the hat takes the count from 2 to 1 and queues nothing, and releasing the stick queues the
    // release.
    if ((held && count == 1) || (!held && count == 0))
        QueueButton(input.button, held);
}

void FeedPadEvent(const SDL_Event& event)
{
    // Every input is checked, so one raw event can move several console buttons.
    for (int i = 0; i < iPadInputs; i++) {
        PadInput& input = padInputs[i];
        if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) {
            if (input.kind == PAD_BUTTON && input.number == event.jbutton.button)
                SetHeld(input, event.jbutton.state == SDL_PRESSED);
        } else if (event.type == SDL_JOYAXISMOTION) {
            if (input.kind == PAD_AXIS && input.number == event.jaxis.axis)
                SetHeld(input, event.jaxis.value * input.direction > iDeadZone);
        } else if (event.type == SDL_JOYHATMOTION) {
            if (input.kind == PAD_HAT && input.number == event.jhat.hat)
                SetHeld(input, (event.jhat.value & input.direction) != 0);
        }
    }
}

bool TakePadEvent(SDL_Event* event)
{
    if (iPendingCount == 0)
        return false;
    *event = pending[iPendingFirst];
    iPendingFirst = (iPendingFirst + 1) % PENDING_EVENTS;
    iPendingCount--;
    return true;
}
