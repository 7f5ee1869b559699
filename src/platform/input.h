// Input: keyboard, mouse and touch as pointers, SDL game controllers, and a scripted source, all
// merged into one per-frame state. Polled at frame step 1, so edges (went down / went up this
// frame) and pointer events also work at time scale 0.
//
// Named axes and buttons come from assets/input.json:
//   {"axes": {"Horizontal": {"positive": ["D", "RightArrow"], "negative": ["A", "LeftArrow"],
//                            "controllerAxis": "leftx", "invert": false, "deadZone": 0.2,
//                            "controllerPositive": ["dpright"], "controllerNegative": ["dpleft"],
//                            "sensitivity": 3, "gravity": 3, "snap": true}},
//    "buttons": {"FireAim": {"keys": ["Space"], "controller": ["rightshoulder"],
//                            "controllerAxis": "righttrigger", "threshold": 0.5}}}
// Key names are the Key table below (case-insensitive); controller names are SDL's
// ("a", "start", "dpup", "leftx", "righttrigger", ...).
//
// Axis values:
//   GetAxisRaw  the largest in magnitude of: keys / controller buttons (-1, 0 or 1), the controller
//               axis after its dead zone, a scripted value.
//   GetAxis     the same, but the digital part (keys, buttons) moves towards its target at
//               `sensitivity` units per real second and back to 0 at `gravity` (0 = at once);
//               with `snap` a reversal jumps through 0. Analog parts are not smoothed.
//   Dead zone: |v| <= deadZone reads 0; above it the rest is rescaled so full tilt still reads 1.
// Buttons are held while any source holds them (keys, controller buttons, an analog axis beyond
// its threshold, the script). A press and release inside one frame reports both edges that
// frame and is not held.
// Edges read inside a physics step (FixedUpdate, contact entries, sequences resumed by the
// step) mean "since the previous step": a frame may run no step (60 frames to 50 steps), so the
// edges of the frames between two steps are latched until the next step reads them, and a step
// after the first in one frame sees none. Reads outside a step stay per frame.
// AnyKey / AnyKeyDown cover keys, mouse buttons, controller buttons, named buttons held by the
// script and touch pointers (a tap on a phone counts as "any key").
// Unknown axis, button or key names log one line each and read 0 / false.
//
// Scripted input (tests, replays, --input FILE): lines "FRAME command args", '#' comments.
//   10 down FireAim          named button down / up
//   40 up FireAim
//   5 axis Horizontal 1      named axis value (held until set again; 0 releases)
//   5 key E down             key by name, down / up
//   70 pointer down 0 640 360    pointer id x y in logical pixels (id 0 is the mouse)
//   72 pointer drag 0 700 360
//   80 pointer up 0 [x y]
//   3 joystick on            pretend a game controller is (on) or is not (off) connected
// FRAME is the world's frameCount at which the command applies (frame 1 is the first frame);
// commands of past frames apply at the next poll. A bad line is an engine::Error naming the
// source and the line.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/pointer.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace engine {

#define ENGINE_KEYS(KEY)                                                                           \
    KEY(A)                                                                                         \
    KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M) KEY(N)     \
        KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)        \
            KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6)    \
                KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) KEY(Space) KEY(Tab) KEY(Return) KEY(Escape)    \
                    KEY(Backspace) KEY(Delete) KEY(Insert) KEY(Home) KEY(End) KEY(PageUp)          \
                        KEY(PageDown) KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)   \
                            KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl)      \
                                KEY(LeftAlt) KEY(RightAlt) KEY(Minus) KEY(Equals) KEY(Comma)       \
                                    KEY(Period) KEY(Slash) KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) \
                                        KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)

enum class Key : int {
    None = 0,
#define ENGINE_KEY_ENUM(k) k,
    ENGINE_KEYS(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
        Count
};

// "E", "space", "UpArrow", "Alpha1" or "1", "Enter" for Return; Key::None when unknown.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

struct InputOptions {
    bool headless = true;    // true: never touches SDL (scripted input only)
    std::string mapFile;     // input map JSON ("" = the asset root's input.json)
    std::string scriptFile;  // scripted input file ("" = none)
};

class Input : public Service {
  public:
    // Throws engine::Error for a bad map or script file.
    Input(World& world, InputOptions options);
    ~Input() override;
    static Input& Get();

    void PollInput(World& world) override;

    // Replaces the map with the given JSON (tests). Throws Error naming `source`.
    void SetMap(const Json& map, const std::string& source = "input map");

    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name);
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool GetKey(std::string_view name);
    bool GetKeyDown(std::string_view name);
    bool GetKeyUp(std::string_view name);
    // 0 left, 1 right, 2 middle. Pointer id 0 from the script drives button 0.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;

    // This frame's pointer events in logical pixels, in arrival order.
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    // Pointers held down now, by id, with their last position.
    const std::map<int, Vec2>& Pointers() const { return pointers_; }
    Vec2 MousePosition() const { return mousePosition_; }
    bool JoystickConnected() const;

    // Scripted source. Commands are parsed like the file's lines; throws Error naming source.
    void Script(std::string_view text, const std::string& source = "script");
    void LoadScript(const std::string& path);
    // Direct setters: take effect at the next poll (a set-and-clear before it is a tap).
    void SetButton(std::string_view name, bool down);
    void SetAxis(std::string_view name, float value);
    void SetKey(Key key, bool down);
    void SetKey(std::string_view name, bool down);
    void QueuePointer(PointerEvent event);
    void SetJoystickConnected(bool connected);

    // Applies a controller axis dead zone: 0 inside, the rest rescaled to reach 1.
    static float ApplyDeadZone(float value, float deadZone);

  private:
    struct Digital {
        bool held = false, prev = false, down = false, up = false;
        void NewFrame() {
            prev = held;
            down = up = false;
        }
        void Set(bool on) {
            if (on == held) return;
            held = on;
            (on ? down : up) = true;
        }
    };
    // The physics step count at the polls that last saw an edge: a read inside step S takes
    // the edges polled after step S - 1 ended.
    struct Latch {
        long long down = -1, up = -1;
        void Note(bool wentDown, bool wentUp, long long steps) {
            if (wentDown) down = steps;
            if (wentUp) up = steps;
        }
        static bool Since(long long polledAt, long long step) { return polledAt == step - 1; }
    };
    struct AxisDef {
        std::vector<Key> positive, negative;
        std::vector<int> controllerPositive, controllerNegative;  // SDL controller buttons
        int controllerAxis = -1;
        bool invert = false;
        float deadZone = 0.2f;
        float sensitivity = 3, gravity = 3;
        bool snap = true;
        // state
        float smoothed = 0;
        float scripted = 0;
    };
    struct ButtonDef {
        std::vector<Key> keys;
        std::vector<int> controller;
        int controllerAxis = -1;
        float threshold = 0.5f;
        Digital analog;    // the axis beyond its threshold
        Digital scripted;  // the script's press
        Latch latch;       // of the whole button
    };
    struct Command {
        long long frame = 0;
        enum class Kind { Button, Axis, Key, Pointer, Joystick } kind = Kind::Button;
        std::string name;
        Key key = Key::None;
        bool down = false;
        float value = 0;
        PointerEvent pointer;
    };
    struct Pad;

    Command ParseLine(std::string_view line, const std::string& where) const;
    void Queue(Command c);
    void Apply(const Command& c);
    void PollSdl(World& world);
    void OpenController(int deviceIndex);
    void ClosePad(int instanceId);
    void AddPointer(PointerEvent e);
    void UpdateAxes(double realDt);
    float DigitalAxis(const AxisDef& a) const;
    float AnalogAxis(const AxisDef& a) const;
    bool PadButton(int button) const;
    bool PadButtonDown(int button) const;
    bool PadButtonUp(int button) const;
    float PadAxis(int axis) const;
    bool ButtonHeld(const ButtonDef& b) const;
    bool ButtonPrev(const ButtonDef& b) const;
    bool ButtonAnyDown(const ButtonDef& b) const;
    bool ButtonAnyUp(const ButtonDef& b) const;
    bool FrameButtonDown(const ButtonDef& b) const;
    bool FrameButtonUp(const ButtonDef& b) const;
    bool FrameAnyKeyDown() const;
    void LatchEdges();
    // Inside a physics step: the step's number, else 0.
    long long StepReading() const;
    AxisDef* FindAxis(std::string_view name);
    ButtonDef* FindButton(std::string_view name);
    Key RequireKey(std::string_view name);
    void Unknown(const char* what, std::string_view name);

    World& world_;
    InputOptions options_;
    bool sdl_ = false;
    std::map<std::string, AxisDef, std::less<>> axes_;
    std::map<std::string, ButtonDef, std::less<>> buttons_;
    std::array<Digital, static_cast<int>(Key::Count)> keys_{};
    std::array<Digital, 3> mouse_{};
    std::array<Latch, static_cast<int>(Key::Count)> keyLatches_{};
    std::array<Latch, 3> mouseLatches_{};
    Latch anyKeyLatch_;
    std::vector<std::unique_ptr<Pad>> pads_;
    std::vector<Command> pending_;  // sorted by frame (stable)
    std::vector<PointerEvent> pointerEvents_;
    std::map<int, Vec2> pointers_;
    std::map<long long, int> fingerIds_;  // SDL finger id -> pointer id (1, 2, ...)
    Vec2 mousePosition_;
    bool scriptedJoystick_ = false;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
