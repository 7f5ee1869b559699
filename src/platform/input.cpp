/*
 * Turns SDL events, controllers and scripted commands into the named axes and buttons, keys and
 * pointers that game code asks about. The map is loaded before the script, because script lines
 * are checked against its names. PollInput then runs the frame: it starts new edge states, applies
 * the commands that are due, drains SDL, smooths the axes and records the edges for physics steps.
 * The readings combine the sources of a name when asked. Code that sets input queues a command for
 * a poll and changes no state at once.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/camera.h"
#include "platform/level_data.h"
#include "platform/log.h"

namespace engine {
namespace {

// Indexed by Key value, with None at 0; KeyFromName and KeyName both rely on that order.
const char* const kKeyNames[] = {"None",
#define ENGINE_KEY_NAME(k) #k,
                                 ENGINE_KEYS(ENGINE_KEY_NAME)
#undef ENGINE_KEY_NAME
};

// SDL scancodes (layout-independent positions) in Key order.
const SDL_Scancode kScancodes[] = {
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_A,         SDL_SCANCODE_B,      SDL_SCANCODE_C,
    SDL_SCANCODE_D,       SDL_SCANCODE_E,         SDL_SCANCODE_F,      SDL_SCANCODE_G,
    SDL_SCANCODE_H,       SDL_SCANCODE_I,         SDL_SCANCODE_J,      SDL_SCANCODE_K,
    SDL_SCANCODE_L,       SDL_SCANCODE_M,         SDL_SCANCODE_N,      SDL_SCANCODE_O,
    SDL_SCANCODE_P,       SDL_SCANCODE_Q,         SDL_SCANCODE_R,      SDL_SCANCODE_S,
    SDL_SCANCODE_T,       SDL_SCANCODE_U,         SDL_SCANCODE_V,      SDL_SCANCODE_W,
    SDL_SCANCODE_X,       SDL_SCANCODE_Y,         SDL_SCANCODE_Z,      SDL_SCANCODE_0,
    SDL_SCANCODE_1,       SDL_SCANCODE_2,         SDL_SCANCODE_3,      SDL_SCANCODE_4,
    SDL_SCANCODE_5,       SDL_SCANCODE_6,         SDL_SCANCODE_7,      SDL_SCANCODE_8,
    SDL_SCANCODE_9,       SDL_SCANCODE_SPACE,     SDL_SCANCODE_TAB,    SDL_SCANCODE_RETURN,
    SDL_SCANCODE_ESCAPE,  SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_DELETE, SDL_SCANCODE_INSERT,
    SDL_SCANCODE_HOME,    SDL_SCANCODE_END,       SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEDOWN,
    SDL_SCANCODE_UP,      SDL_SCANCODE_DOWN,      SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_LSHIFT,  SDL_SCANCODE_RSHIFT,    SDL_SCANCODE_LCTRL,  SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LALT,    SDL_SCANCODE_RALT,      SDL_SCANCODE_MINUS,  SDL_SCANCODE_EQUALS,
    SDL_SCANCODE_COMMA,   SDL_SCANCODE_PERIOD,    SDL_SCANCODE_SLASH,  SDL_SCANCODE_F1,
    SDL_SCANCODE_F2,      SDL_SCANCODE_F3,        SDL_SCANCODE_F4,     SDL_SCANCODE_F5,
    SDL_SCANCODE_F6,      SDL_SCANCODE_F7,        SDL_SCANCODE_F8,     SDL_SCANCODE_F9,
    SDL_SCANCODE_F10,     SDL_SCANCODE_F11,       SDL_SCANCODE_F12,
};
constexpr int kKeyCount = static_cast<int>(Key::Count);
// These compare lengths and not order: two swapped scancodes would still compile and report each
// other's key.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == kKeyCount);
static_assert(sizeof(kScancodes) / sizeof(kScancodes[0]) == kKeyCount);

// The search starts at 1, so SDL's unknown scancode never matches an entry. A key outside the
// table gives None, which PollSdl drops.
Key KeyFromScancode(SDL_Scancode sc) {
    for (int i = 1; i < kKeyCount; ++i)
        if (kScancodes[i] == sc) return static_cast<Key>(i);
    return Key::None;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Any value outside the table becomes 0, the None slot, so the result can index the key arrays and
// also serves as a test for a real key.
int KeyIndex(Key k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCount ? i : 0;
}

// Keeps the sign of the stronger value: 0.4 and -0.7 give -0.7. On a tie the first one wins, so
// 0.5 and -0.5 give 0.5.
float MaxMagnitude(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

// The pieces are views into the line, so its text must outlive them. A carriage return counts as
// space, so Windows line ends leave nothing behind.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
            ++j;
        // Trailing space leaves i and j both at the end; without this test it would add an empty
        // token.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

template <class T>
bool ParseNum(std::string_view s, T& out) {
    // The whole token has to be used up: "12" parses, while "12x", an empty token and "+5" fail.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Ignores case and accepts two other spellings: a bare digit and "Enter". "7" becomes Alpha0 + 7,
// so the ten digit keys must stay consecutive in Key. Anything else gives None, which callers
// treat as an error or as no key.
Key KeyFromName(std::string_view name) {
    for (int i = 1; i < kKeyCount; ++i)
        if (EqualsNoCase(name, kKeyNames[i])) return static_cast<Key>(i);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    if (EqualsNoCase(name, "Enter")) return Key::Return;
    return Key::None;
}

const char* KeyName(Key key) {
    return kKeyNames[KeyIndex(key)];
}

// One opened SDL game controller.
struct Input::Pad {
    // Null once the device is unplugged; the entry then stays until the next poll so that its
    // button releases can still be read.
    SDL_GameController* controller = nullptr;
    int instanceId = -1;
    std::array<Digital, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
};

Input::Input(World& world, InputOptions options) : world_(world), options_(std::move(options)) {
    // Map and script may throw, so they come before SDL is started: a constructor that fails here
    // has no subsystem to shut down, and the destructor would not run.
    std::string map = options_.mapFile.empty() ? world_.AssetPath("input.json") : options_.mapFile;
    SetMap(LevelData::ReadJsonFile(map), map);
    if (!options_.scriptFile.empty()) LoadScript(options_.scriptFile);
    // A headless run never starts SDL input, and PollInput skips PollSdl. A failed start is logged
    // and not thrown: input then comes from commands alone.
    if (!options_.headless) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0)
            sdl_ = true;
        else
            Log::Line("Input: no game controller support: ", SDL_GetError());
    }
}

Input::~Input() {
    // Controllers are closed before the subsystem that owns them quits. Pads already unplugged
    // hold null and are passed over.
    for (auto& p : pads_)
        if (p->controller) SDL_GameControllerClose(p->controller);
    if (sdl_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Throws when the current world has no such service, so callers need no null check.
Input& Input::Get() {
    auto* s = World::Get().GetService<Input>();
    if (!s) throw Error("no Input service in this world");
    return *s;
}

// ---- map ----

void Input::SetMap(const Json& map, const std::string& source) {
    // Always throws, so the code after a failed check can count on the checked form. The source
    // name and the entry's place lead the message.
    auto fail = [&](const std::string& where, const std::string& why) -> void {
        throw Error(source + ": " + where + ": " + why);
    };
    if (!map.is_object()) fail("map", "expected an object with \"axes\" and \"buttons\"");
    // A list item that is not a string takes the same path as an unknown name, and the message
    // shows the item as it was written.
    auto keyList = [&](const std::string& where, const Json& j) {
        std::vector<Key> out;
        if (!j.is_array()) fail(where, "expected a list of key names, got " + j.dump());
        for (auto& k : j) {
            Key key = k.is_string() ? KeyFromName(k.get<std::string>()) : Key::None;
            if (key == Key::None) fail(where, "unknown key " + k.dump());
            out.push_back(key);
        }
        return out;
    };
    // Buttons go by SDL's own names, such as "a". The numbers kept are valid SDL buttons, which
    // lets PadButton index its array without a check.
    auto padButtons = [&](const std::string& where, const Json& j) {
        std::vector<int> out;
        if (!j.is_array()) fail(where, "expected a list of controller buttons, got " + j.dump());
        for (auto& b : j) {
            int v = b.is_string()
                        ? SDL_GameControllerGetButtonFromString(b.get<std::string>().c_str())
                        : SDL_CONTROLLER_BUTTON_INVALID;
            if (v == SDL_CONTROLLER_BUTTON_INVALID)
                fail(where, "unknown controller button " + b.dump());
            out.push_back(v);
        }
        return out;
    };
    auto padAxis = [&](const std::string& where, const Json& j) {
        int v = j.is_string() ? SDL_GameControllerGetAxisFromString(j.get<std::string>().c_str())
                              : SDL_CONTROLLER_AXIS_INVALID;
        if (v == SDL_CONTROLLER_AXIS_INVALID) fail(where, "unknown controller axis " + j.dump());
        return v;
    };
    // The test is written as "not inside" so that a value that compares false with everything is
    // refused too.
    auto number = [&](const std::string& where, const Json& j, float lo, float hi) {
        // Compared as double: a huge number must not be squeezed into a float first.
        if (!j.is_number() || !(j.get<double>() >= lo && j.get<double>() <= hi))
            fail(where, "expected a number in [" + std::to_string(lo) + ", " + std::to_string(hi) +
                            "], got " + j.dump());
        return j.get<float>();
    };
    auto boolean = [&](const std::string& where, const Json& j) {
        if (!j.is_boolean()) fail(where, "expected true or false, got " + j.dump());
        return j.get<bool>();
    };

    // Everything is built in these locals first, so an error anywhere in the map leaves the axes
    // and buttons in use as they were.
    std::map<std::string, AxisDef, std::less<>> axes;
    std::map<std::string, ButtonDef, std::less<>> buttons;
    // An unknown section is an error, not ignored; otherwise a misspelt "axes" would silently
    // leave the game without any.
    for (auto& [key, value] : map.items()) {
        if (key != "axes" && key != "buttons") fail("map", "unknown entry '" + key + "'");
        if (!value.is_object()) fail(key, "expected an object of names");
    }
    if (map.contains("axes")) {
        for (auto& [name, def] : map["axes"].items()) {
            std::string where = "axis '" + name + "'";
            if (!def.is_object()) fail(where, "expected an object");
            AxisDef a;
            // Entries left out keep the defaults of AxisDef. The dead zone stops at 0.99 because
            // ApplyDeadZone divides by 1 minus it.
            for (auto& [k, v] : def.items()) {
                std::string w = where + ", " + k;
                if (k == "positive")
                    a.positive = keyList(w, v);
                else if (k == "negative")
                    a.negative = keyList(w, v);
                else if (k == "controllerPositive")
                    a.controllerPositive = padButtons(w, v);
                else if (k == "controllerNegative")
                    a.controllerNegative = padButtons(w, v);
                else if (k == "controllerAxis")
                    a.controllerAxis = padAxis(w, v);
                else if (k == "invert")
                    a.invert = boolean(w, v);
                else if (k == "deadZone")
                    a.deadZone = number(w, v, 0, 0.99f);
                else if (k == "sensitivity")
                    a.sensitivity = number(w, v, 0, 1000);
                else if (k == "gravity")
                    a.gravity = number(w, v, 0, 1000);
                else if (k == "snap")
                    a.snap = boolean(w, v);
                else
                    fail(where, "unknown entry '" + k + "'");
            }
            axes[name] = std::move(a);
        }
    }
    if (map.contains("buttons")) {
        for (auto& [name, def] : map["buttons"].items()) {
            std::string where = "button '" + name + "'";
            if (!def.is_object()) fail(where, "expected an object");
            ButtonDef b;
            // The threshold starts at 0.01, not 0: the test is "at least", so with 0 an axis at
            // rest would hold the button down.
            for (auto& [k, v] : def.items()) {
                std::string w = where + ", " + k;
                if (k == "keys")
                    b.keys = keyList(w, v);
                else if (k == "controller")
                    b.controller = padButtons(w, v);
                else if (k == "controllerAxis")
                    b.controllerAxis = padAxis(w, v);
                else if (k == "threshold")
                    b.threshold = number(w, v, 0.01f, 1);
                else
                    fail(where, "unknown entry '" + k + "'");
            }
            buttons[name] = std::move(b);
        }
    }
    // Smoothed values, scripted states and latches live inside these entries, so a new map also
    // starts them afresh: a button held by a script is no longer held.
    axes_ = std::move(axes);
    buttons_ = std::move(buttons);
}

// ---- frame ----

void Input::PollInput(World& world) {
    // Edge flags belong to one frame, so each source starts its new frame before anything below
    // sets it.
    for (auto& k : keys_)
        k.NewFrame();
    for (auto& m : mouse_)
        m.NewFrame();
    // Pads closed during the last poll were kept for that frame's releases; now they can go.
    std::erase_if(pads_, [](const std::unique_ptr<Pad>& p) { return !p->controller; });
    for (auto& p : pads_)
        for (auto& b : p->buttons)
            b.NewFrame();
    for (auto& [n, b] : buttons_) {
        b.analog.NewFrame();
        b.scripted.NewFrame();
    }
    pointerEvents_.clear();

    // The queue is sorted by frame, so the commands due are a prefix: with frames 3, 5, 5 and 9
    // waiting, frame 5 takes three. Late ones count as due too, so a command queued after this
    // poll with the current frame number is taken by the next.
    long long frame = world.Time().frameCount;
    size_t n = 0;
    while (n < pending_.size() && pending_[n].frame <= frame)
        ++n;
    std::vector<Command> due(pending_.begin(), pending_.begin() + static_cast<long>(n));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(n));
    for (auto& c : due)
        Apply(c);

    if (sdl_) PollSdl(world);

    // Comes after the SDL events, so the button follows the stick's position of this frame. A
    // negative axis number means the button has none.
    for (auto& [n2, b] : buttons_)
        if (b.controllerAxis >= 0) b.analog.Set(PadAxis(b.controllerAxis) >= b.threshold);
    // Runs on unscaled time, so slowing the game's clock does not slow the response of the axes.
    UpdateAxes(world.Time().unscaledDeltaTime);
    // Has to be last: it records the edges that all the steps above have produced.
    LatchEdges();
}

// A frame can contain no physics step or several, so step code that read the frame's own flags
// could miss a press or see it twice. Each edge is therefore noted together with the count of
// steps so far, for the readings made inside a step.
void Input::LatchEdges() {
    const long long steps = world_.Time().physicsStepCount;
    for (size_t i = 0; i < keys_.size(); ++i)
        keyLatches_[i].Note(keys_[i].down, keys_[i].up, steps);
    for (size_t i = 0; i < mouse_.size(); ++i)
        mouseLatches_[i].Note(mouse_[i].down, mouse_[i].up, steps);
    for (auto& [name, b] : buttons_)
        b.latch.Note(FrameButtonDown(b), FrameButtonUp(b), steps);
    // No release is noted, since this latch is only asked about presses.
    anyKeyLatch_.Note(FrameAnyKeyDown(), false, steps);
}

// Zero stands for "not in a physics step" and sends the edge readings to the frame's flags. Inside
// a step the count itself is returned and they ask the latches instead.
long long Input::StepReading() const {
    const TimeState& t = world_.Time();
    return t.inFixedStep ? t.physicsStepCount : 0;
}

// Moves each axis towards its key and pad-button value, by sensitivity while something is pressed
// and by gravity once nothing is. At sensitivity 3 and 0.1 s a frame, a press gives 0.3, 0.6, 0.9,
// then 1. Sticks and scripted values are not smoothed; GetAxis adds them.
void Input::UpdateAxes(double realDt) {
    for (auto& [name, a] : axes_) {
        float target = DigitalAxis(a);
        // With snap, a reversal starts from the centre: going from 1 to -1 at sensitivity 3 takes
        // a third of a second instead of two thirds.
        if (a.snap && target != 0 && a.smoothed != 0 && (target > 0) != (a.smoothed > 0))
            a.smoothed = 0;
        float rate = target != 0 ? a.sensitivity : a.gravity;
        // A rate of zero means no smoothing: the axis jumps to its target.
        if (rate <= 0) {
            a.smoothed = target;
        } else {
            // The min and max below stop the last step at the target; without them the value would
            // swing around it.
            float step = static_cast<float>(rate * realDt);
            if (a.smoothed < target)
                a.smoothed = std::min(target, a.smoothed + step);
            else
                a.smoothed = std::max(target, a.smoothed - step);
        }
    }
}

// Empties SDL's queue on each poll, so several events for one key or button can land in the same
// frame.
void Input::PollSdl(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                world.Quit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system repeats key-down events while a key is held; they are not new
                // presses.
                if (e.key.repeat) break;
                if (Key k = KeyFromScancode(e.key.keysym.scancode); k != Key::None)
                    keys_[KeyIndex(k)].Set(e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. Fingers have their own cases below,
                // so letting these through would count each touch twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                mousePosition_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                // Pointer 0 is the mouse. Motion is a drag only while its left button holds the
                // pointer down.
                if (pointers_.count(0)) AddPointer({PointerEvent::Kind::Drag, 0, mousePosition_});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Our numbering is left 0, right 1, middle 2, whereas SDL counts the middle button
                // before the right. Other buttons are ignored.
                int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_RIGHT  ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
                if (b < 0) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                mouse_[b].Set(down);
                mousePosition_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                // Only the left button acts as a pointer; right and middle are seen through the
                // mouse button readings.
                if (b == 0)
                    AddPointer({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                                mousePosition_});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL's renderer has already mapped finger positions to 0..1 over the
                // letterboxed logical area (clamped at its edges, so a finger lifted outside
                // still ends on the border); scaling by the window again would count the bars
                // twice.
                Vec2 logical = LogicalScreenSize();
                float x = e.tfinger.x * logical.x, y = e.tfinger.y * logical.y;
                long long finger = static_cast<long long>(e.tfinger.fingerId);
                auto it = fingerIds_.find(finger);
                if (e.type == SDL_FINGERDOWN) {
                    if (it != fingerIds_.end()) break;
                    // SDL's finger ids can be any number, so each finger gets the smallest free id
                    // from 1 up, 0 being the mouse. With fingers 1 and 2 down, lifting the first
                    // lets the next touch be 1 again.
                    int id = 1;
                    while (std::any_of(fingerIds_.begin(), fingerIds_.end(),
                                       [&](const auto& f) { return f.second == id; }))
                        ++id;
                    fingerIds_[finger] = id;
                    AddPointer({PointerEvent::Kind::Down, id, {x, y}});
                } else if (it != fingerIds_.end()) {
                    // Copied before the erase below, which makes the iterator invalid.
                    int id = it->second;
                    if (e.type == SDL_FINGERUP) {
                        fingerIds_.erase(it);
                        AddPointer({PointerEvent::Kind::Up, id, {x, y}});
                    } else {
                        AddPointer({PointerEvent::Kind::Drag, id, {x, y}});
                    }
                }
                break;
            }
            case SDL_WINDOWEVENT:
                // Switched away (another app, a system dialog): ups that happen there never
                // arrive, so every held pointer and mouse button ends here.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // A copy, because each Up sent through AddPointer erases its entry from
                    // pointers_, which would break a loop over the map itself.
                    const std::map<int, Vec2> held = pointers_;
                    for (auto& [id, at] : held)
                        AddPointer({PointerEvent::Kind::Up, id, at});
                    fingerIds_.clear();
                    for (auto& m : mouse_)
                        m.Set(false);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device SDL gives a device index; for a removed one and for button
                // and axis events it gives the instance id. The two must not be mixed.
                OpenController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ClosePad(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                for (auto& p : pads_)
                    if (p->controller && p->instanceId == static_cast<int>(e.cbutton.which) &&
                        e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
                        p->buttons[e.cbutton.button].Set(e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // SDL's axis range is -32768 to 32767, so full left divides to slightly below -1;
                // the clamp brings it back.
                for (auto& p : pads_)
                    if (p->controller && p->instanceId == static_cast<int>(e.caxis.which) &&
                        e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
                        p->axes[e.caxis.axis] =
                            std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
                break;
            default:
                break;
        }
    }
}

void Input::OpenController(int deviceIndex) {
    // Joysticks that SDL has no controller mapping for are ignored.
    if (!SDL_IsGameController(deviceIndex)) return;
    int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The same device can be announced more than once; a second entry for it would be a duplicate
    // pad.
    for (auto& p : pads_)
        if (p->controller && p->instanceId == instance) return;  // already open
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    // A controller that cannot be opened is logged and the game carries on without it.
    if (!gc) {
        Log::Line("Input: cannot open game controller ", deviceIndex, ": ", SDL_GetError());
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->controller = gc;
    pad->instanceId = instance;
    pads_.push_back(std::move(pad));
    Log::Line("Input: game controller connected: ", SDL_GameControllerName(gc));
}

// Closes the device but leaves the entry in pads_ with a null controller, so that PadButtonUp
// still finds the releases this frame.
void Input::ClosePad(int instanceId) {
    for (auto& p : pads_) {
        if (!p->controller || p->instanceId != instanceId) continue;
        // Held buttons go up this frame; the entry goes at the next poll.
        for (auto& b : p->buttons)
            b.Set(false);
        p->axes.fill(0);
        SDL_GameControllerClose(p->controller);
        p->controller = nullptr;
        Log::Line("Input: game controller disconnected");
    }
}

void Input::AddPointer(PointerEvent e) {
    // Drags and ups only follow a pointer that is down: a stray one (a script's, a mouse button
    // pressed outside the window) would otherwise leave a pointer held for ever.
    if (e.kind != PointerEvent::Kind::Down && !pointers_.count(e.id)) return;
    // The event list keeps the Up for this frame's readers even though the pointer leaves
    // pointers_ just below. That map holds the last position of each pointer still down, which
    // focus loss and a scripted up without a position use.
    pointerEvents_.push_back(e);
    if (e.kind == PointerEvent::Kind::Up)
        pointers_.erase(e.id);
    else
        pointers_[e.id] = e.screen;
}

// ---- reading ----

float Input::DigitalAxis(const AxisDef& a) const {
    // Several keys on one side count once, and both sides together cancel: left and right held
    // give 0.
    bool pos = false, neg = false;
    for (Key k : a.positive)
        pos = pos || GetKey(k);
    for (Key k : a.negative)
        neg = neg || GetKey(k);
    for (int b : a.controllerPositive)
        pos = pos || PadButton(b);
    for (int b : a.controllerNegative)
        neg = neg || PadButton(b);
    return (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
}

// The dead zone and invert apply to the controller only; a scripted value is used as given. The
// stronger of the two wins: a stick at 0.3 and a script at -0.8 give -0.8.
float Input::AnalogAxis(const AxisDef& a) const {
    float v = 0;
    if (a.controllerAxis >= 0) {
        v = ApplyDeadZone(PadAxis(a.controllerAxis), a.deadZone);
        if (a.invert) v = -v;
    }
    return MaxMagnitude(v, a.scripted);
}

// Rescales what lies beyond the dead zone to the full range, so the output grows from 0 at its
// edge without a jump. With a dead zone of 0.2, an input of 0.2 gives 0, 0.6 gives 0.5 and 1 gives
// 1.
float Input::ApplyDeadZone(float value, float deadZone) {
    float m = std::fabs(value);
    if (m <= deadZone) return 0;
    float out = std::min(1.f, (m - deadZone) / (1.f - deadZone));
    return value < 0 ? -out : out;
}

// All connected pads act as one: a button counts when it is held on any of them. The index is not
// checked here; SetMap lets in only valid ones.
bool Input::PadButton(int button) const {
    for (auto& p : pads_)
        if (p->buttons[button].held) return true;
    return false;
}
bool Input::PadButtonDown(int button) const {
    for (auto& p : pads_)
        if (p->buttons[button].down) return true;
    return false;
}
bool Input::PadButtonUp(int button) const {
    for (auto& p : pads_)
        if (p->buttons[button].up) return true;
    return false;
}

// With several pads the stick pushed furthest decides, whichever way it points.
float Input::PadAxis(int axis) const {
    float v = 0;
    for (auto& p : pads_)
        v = MaxMagnitude(v, p->axes[axis]);
    return v;
}

// One named button has many sources: stick threshold, script, keys and pad buttons. It is held
// while any of them is.
bool Input::ButtonHeld(const ButtonDef& b) const {
    if (b.analog.held || b.scripted.held) return true;
    for (Key k : b.keys)
        if (keys_[KeyIndex(k)].held) return true;
    for (int c : b.controller)
        if (PadButton(c)) return true;
    return false;
}

// Together with ButtonAnyDown this lets FrameButtonDown tell a new press from a second source
// joining one already held.
bool Input::ButtonPrev(const ButtonDef& b) const {
    if (b.analog.prev || b.scripted.prev) return true;
    for (Key k : b.keys)
        if (keys_[KeyIndex(k)].prev) return true;
    for (int c : b.controller)
        for (auto& p : pads_)
            if (p->buttons[c].prev) return true;
    return false;
}

// Edges of single sources, not yet of the named button; FrameButtonDown and FrameButtonUp make
// that distinction.
bool Input::ButtonAnyDown(const ButtonDef& b) const {
    if (b.analog.down || b.scripted.down) return true;
    for (Key k : b.keys)
        if (keys_[KeyIndex(k)].down) return true;
    for (int c : b.controller)
        if (PadButtonDown(c)) return true;
    return false;
}

bool Input::ButtonAnyUp(const ButtonDef& b) const {
    if (b.analog.up || b.scripted.up) return true;
    for (Key k : b.keys)
        if (keys_[KeyIndex(k)].up) return true;
    for (int c : b.controller)
        if (PadButtonUp(c)) return true;
    return false;
}

// Logs each kind and name once, since a wrong name is usually asked for every frame. The kind is
// part of the key, so an axis and a button of the same name are reported separately.
void Input::Unknown(const char* what, std::string_view name) {
    std::string key = std::string(what) + ":" + std::string(name);
    if (reported_.insert(key).second) Log::Line("Input: unknown ", what, " '", name, "'");
}

// Null for an unknown name, after reporting it. Readings then answer 0 or false, and setters do
// nothing.
Input::AxisDef* Input::FindAxis(std::string_view name) {
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    Unknown("axis", name);
    return nullptr;
}

Input::ButtonDef* Input::FindButton(std::string_view name) {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    Unknown("button", name);
    return nullptr;
}

// Does not throw: an unknown name is reported and comes back as None, for which the key readings
// answer false and SetKey does nothing.
Key Input::RequireKey(std::string_view name) {
    Key k = KeyFromName(name);
    if (k == Key::None) Unknown("key", name);
    return k;
}

// Keys and pad buttons come in smoothed, sticks and scripted values directly; the stronger is
// returned, not the sum, so the result stays within -1 to 1.
float Input::GetAxis(std::string_view name) {
    AxisDef* a = FindAxis(name);
    return a ? MaxMagnitude(a->smoothed, AnalogAxis(*a)) : 0.f;
}

// As GetAxis, but keys and pad buttons count at once as -1, 0 or 1, without the smoothing.
float Input::GetAxisRaw(std::string_view name) {
    AxisDef* a = FindAxis(name);
    return a ? MaxMagnitude(DigitalAxis(*a), AnalogAxis(*a)) : 0.f;
}

bool Input::GetButton(std::string_view name) {
    ButtonDef* b = FindButton(name);
    return b && ButtonHeld(*b);
}

// With two keys bound to one button, pressing the second while the first is held is not a new
// press.
bool Input::FrameButtonDown(const ButtonDef& b) const {
    return ButtonAnyDown(b) && !ButtonPrev(b);
}

// The counterpart for releases: letting go of one key is not a release while another source still
// holds the button.
bool Input::FrameButtonUp(const ButtonDef& b) const {
    return ButtonAnyUp(b) && !ButtonHeld(b);
}

bool Input::GetButtonDown(std::string_view name) {
    ButtonDef* b = FindButton(name);
    if (!b) return false;
    // Inside a physics step the latch answers, so a press in a frame that ran no step still
    // reaches the step code. GetButtonUp, the key, the mouse and the any-key edge readings follow
    // the same pattern.
    if (long long step = StepReading()) return Latch::Since(b->latch.down, step);
    return FrameButtonDown(*b);
}

bool Input::GetButtonUp(std::string_view name) {
    ButtonDef* b = FindButton(name);
    if (!b) return false;
    if (long long step = StepReading()) return Latch::Since(b->latch.up, step);
    return FrameButtonUp(*b);
}

// Held states need no latch, so they read the same inside and outside a physics step. None has
// index 0 and is never held.
bool Input::GetKey(Key key) const {
    return KeyIndex(key) && keys_[KeyIndex(key)].held;
}
bool Input::GetKeyDown(Key key) const {
    if (!KeyIndex(key)) return false;
    if (long long step = StepReading()) return Latch::Since(keyLatches_[KeyIndex(key)].down, step);
    return keys_[KeyIndex(key)].down;
}
bool Input::GetKeyUp(Key key) const {
    if (!KeyIndex(key)) return false;
    if (long long step = StepReading()) return Latch::Since(keyLatches_[KeyIndex(key)].up, step);
    return keys_[KeyIndex(key)].up;
}
bool Input::GetKey(std::string_view name) {
    return GetKey(RequireKey(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(RequireKey(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(RequireKey(name));
}

// 0 is left, 1 right and 2 middle, as set in PollSdl; any other number reads as not pressed.
bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && mouse_[button].held;
}
bool Input::GetMouseButtonDown(int button) const {
    if (button < 0 || button >= 3) return false;
    if (long long step = StepReading()) return Latch::Since(mouseLatches_[button].down, step);
    return mouse_[button].down;
}
bool Input::GetMouseButtonUp(int button) const {
    if (button < 0 || button >= 3) return false;
    if (long long step = StepReading()) return Latch::Since(mouseLatches_[button].up, step);
    return mouse_[button].up;
}

// Scripted buttons are checked by themselves because they press no key or pad button. Fingers
// count through pointers_. A stick does not count, not even one that holds a named button by its
// threshold.
bool Input::AnyKey() const {
    for (auto& k : keys_)
        if (k.held) return true;
    for (auto& m : mouse_)
        if (m.held) return true;
    for (auto& p : pads_)
        for (auto& b : p->buttons)
            if (b.held) return true;
    for (auto& [n, b] : buttons_)
        if (b.scripted.held) return true;
    return !pointers_.empty();
}

bool Input::AnyKeyDown() const {
    if (long long step = StepReading()) return Latch::Since(anyKeyLatch_.down, step);
    return FrameAnyKeyDown();
}

// Unlike a named button, this is true for each new press even while other keys are held. A new
// touch counts through its Down event.
bool Input::FrameAnyKeyDown() const {
    for (auto& k : keys_)
        if (k.down) return true;
    for (auto& m : mouse_)
        if (m.down) return true;
    for (auto& p : pads_)
        for (auto& b : p->buttons)
            if (b.down) return true;
    for (auto& [n, b] : buttons_)
        if (b.scripted.down) return true;
    for (auto& e : pointerEvents_)
        if (e.kind == PointerEvent::Kind::Down) return true;
    return false;
}

// A script can turn this on with no device present, but turning it off does not hide a pad that is
// plugged in. A pad just unplugged has a null controller and no longer counts.
bool Input::JoystickConnected() const {
    if (scriptedJoystick_) return true;
    for (auto& p : pads_)
        if (p->controller) return true;
    return false;
}

// ---- scripted source ----

Input::Command Input::ParseLine(std::string_view line, const std::string& where) const {
    // Gives the script's place and quotes the line; like the one in SetMap it always throws, so
    // checks below need no return.
    auto fail = [&](const std::string& why) -> void {
        throw Error(where + ": " + why + " in '" + std::string(line) + "'");
    };
    auto t = Tokens(line);
    Command c;
    if (t.size() < 2) fail("expected 'FRAME command ...'");
    if (!ParseNum(t[0], c.frame) || c.frame < 0)
        fail("bad frame number '" + std::string(t[0]) + "'");
    std::string_view cmd = t[1];
    // The limits count the frame and the command too: "12 down Jump" is three tokens.
    auto count = [&](size_t lo, size_t hi) {
        if (t.size() < lo || t.size() > hi)
            fail("wrong number of arguments for '" + std::string(cmd) + "'");
    };
    // The number parser also accepts "nan" and "inf"; the finite test refuses them, as a NaN would
    // pass both range comparisons.
    auto number = [&](std::string_view s, float lo, float hi) {
        float v = 0;
        if (!ParseNum(s, v) || !std::isfinite(v) || v < lo || v > hi)
            fail("bad number '" + std::string(s) + "'");
        return v;
    };
    if (cmd == "down" || cmd == "up") {
        count(3, 3);
        c.kind = Command::Kind::Button;
        c.name = t[2];
        c.down = cmd == "down";
        // Names are checked while parsing, so a misspelt one fails when the script loads and not
        // when its frame comes.
        if (!buttons_.count(c.name)) fail("unknown button '" + c.name + "'");
    } else if (cmd == "axis") {
        count(4, 4);
        c.kind = Command::Kind::Axis;
        c.name = t[2];
        if (!axes_.count(c.name)) fail("unknown axis '" + c.name + "'");
        c.value = number(t[3], -1, 1);
    } else if (cmd == "key") {
        count(4, 4);
        c.kind = Command::Kind::Key;
        c.key = KeyFromName(t[2]);
        if (c.key == Key::None) fail("unknown key '" + std::string(t[2]) + "'");
        if (t[3] != "down" && t[3] != "up") fail("expected 'down' or 'up' after the key");
        c.down = t[3] == "down";
    } else if (cmd == "pointer") {
        if (t.size() < 4) fail("expected 'pointer down|drag|up ID [X Y]'");
        c.kind = Command::Kind::Pointer;
        std::string_view what = t[2];
        if (what == "down")
            c.pointer.kind = PointerEvent::Kind::Down;
        else if (what == "drag")
            c.pointer.kind = PointerEvent::Kind::Drag;
        else if (what == "up")
            c.pointer.kind = PointerEvent::Kind::Up;
        else
            fail("expected down, drag or up after 'pointer'");
        // Pointer ids start at 0, the mouse.
        if (!ParseNum(t[3], c.pointer.id) || c.pointer.id < 0)
            fail("bad pointer id '" + std::string(t[3]) + "'");
        // "pointer up 1" may leave out the position. The negative value marks this for Apply,
        // which fills in the place where the pointer was last held.
        if (c.pointer.kind == PointerEvent::Kind::Up && t.size() == 4) {
            c.value = -1;  // up where it last was
        } else {
            count(6, 6);
            c.pointer.screen = {number(t[4], -1e6f, 1e6f), number(t[5], -1e6f, 1e6f)};
        }
    } else if (cmd == "joystick") {
        count(3, 3);
        c.kind = Command::Kind::Joystick;
        if (t[2] != "on" && t[2] != "off") fail("expected 'on' or 'off' after 'joystick'");
        c.down = t[2] == "on";
    } else {
        fail("unknown command '" + std::string(cmd) + "'");
    }
    return c;
}

void Input::Script(std::string_view text, const std::string& source) {
    std::vector<Command> parsed;
    int lineNo = 0;
    size_t pos = 0;
    // The "<=" lets text without a final newline end normally: its last line sets pos one past the
    // size. Text that does end in a newline gives one more empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // The rest of a line after '#' is a comment, so a line holding nothing else is skipped but
        // still counted in lineNo.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (Tokens(line).empty()) continue;
        parsed.push_back(ParseLine(line, source + ":" + std::to_string(lineNo)));
    }
    // All or nothing: a bad line queues none of the file.
    for (auto& c : parsed)
        Queue(std::move(c));
}

void Input::LoadScript(const std::string& path) {
    // A folder opens as a stream but reads nothing: read it whole, so that is an error too.
    std::vector<std::uint8_t> bytes;
    // A read failure of whatever kind is turned into the engine's Error, with the script named as
    // the thing that failed.
    try {
        bytes = ReadWholeFile(path);
    } catch (const std::exception& e) {
        throw Error("cannot read input script: " + std::string(e.what()));
    }
    // The text is only a view of bytes; that is enough, since the commands keep their own copies
    // of names.
    Script(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

// Inserts after the commands of the same frame, so they run in the order they were queued: a
// "down" followed by an "up" for frame 5 stays that way round.
void Input::Queue(Command c) {
    auto it = std::upper_bound(pending_.begin(), pending_.end(), c.frame,
                               [](long long f, const Command& x) { return f < x.frame; });
    pending_.insert(it, std::move(c));
}

void Input::Apply(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Button:
            // Looked up again because SetMap may have replaced the map since the command was
            // queued; a name that is gone is passed over.
            if (auto it = buttons_.find(c.name); it != buttons_.end())
                it->second.scripted.Set(c.down);
            break;
        case Command::Kind::Axis:
            // The value stays until another axis command changes it, so a script must set 0 to let
            // go.
            if (auto it = axes_.find(c.name); it != axes_.end()) it->second.scripted = c.value;
            break;
        case Command::Kind::Key:
            keys_[KeyIndex(c.key)].Set(c.down);
            break;
        case Command::Kind::Pointer: {
            // A copy, since the position may have to be filled in and the command is const.
            PointerEvent e = c.pointer;
            if (e.kind == PointerEvent::Kind::Up && c.value < 0) {
                auto it = pointers_.find(e.id);
                if (it != pointers_.end()) e.screen = it->second;
            }
            // Pointer 0 is the mouse: it moves the mouse and holds its left button.
            if (e.id == 0) {
                mousePosition_ = e.screen;
                if (e.kind != PointerEvent::Kind::Drag)
                    mouse_[0].Set(e.kind == PointerEvent::Kind::Down);
            }
            AddPointer(e);
            break;
        }
        case Command::Kind::Joystick:
            scriptedJoystick_ = c.down;
            break;
    }
}

// Queues for the current frame number instead of changing the state now, so the edge starts in a
// poll and lasts a full frame for its readers. Called after this frame's poll, it shows in the
// next frame. The other setters work the same way.
void Input::SetButton(std::string_view name, bool down) {
    if (!FindButton(name)) return;
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Button;
    c.name = std::string(name);
    c.down = down;
    Queue(std::move(c));
}

void Input::SetAxis(std::string_view name, float value) {
    if (!FindAxis(name)) return;
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Axis;
    c.name = std::string(name);
    // Out-of-range values are clamped here, where a script line with one is refused.
    c.value = std::clamp(value, -1.f, 1.f);
    Queue(std::move(c));
}

void Input::SetKey(Key key, bool down) {
    // None is dropped here; its index 0 is a real slot in keys_, and pressing it would make AnyKey
    // true.
    if (!KeyIndex(key)) return;
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Key;
    c.key = key;
    c.down = down;
    Queue(std::move(c));
}

void Input::SetKey(std::string_view name, bool down) {
    SetKey(RequireKey(name), down);
}

void Input::QueuePointer(PointerEvent event) {
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Pointer;
    c.pointer = event;
    Queue(std::move(c));
}

// Queued like the rest, so the change arrives in order with other commands for the same frame.
void Input::SetJoystickConnected(bool connected) {
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Joystick;
    c.down = connected;
    Queue(std::move(c));
}

}  // namespace engine
