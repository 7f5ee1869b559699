// The scripted input source: lines "FRAME command args" fed through the same layer as devices.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/input.h"
#include "platform/level_data.h"
#include "platform/log.h"

namespace engine {
namespace {

// Returns views into `line`, so the text behind it must outlive the result. A run of whitespace is
// one separator and a carriage return counts as whitespace, so files with CRLF line ends parse the
// same. "5  key E " gives "5", "key", "E"; a blank line gives an empty list, which Script uses to
// skip it.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters: std::isspace is undefined for a negative char, which bytes above 127
        // can be.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
            ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole token has to be the number: "12x" fails because from_chars stops before the end, and a
// value too large for T fails through the error code. A leading '+' is not accepted either.
template <class T>
bool ParseNum(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Maps Key::None, Key::Count and values outside the enum to slot 0, so the result can index keys_.
// SetKey reads 0 as "no such key".
int KeyIndex(Key k) {
    int i = static_cast<int>(k);
    return i > 0 && i < static_cast<int>(Key::Count) ? i : 0;
}

}  // namespace

// ---- scripted source ----

Input::Command Input::ParseLine(std::string_view line, const std::string& where) const {
    // Does not return: it throws with the source, the reason and the whole line. The code below
    // depends on that, for instance when it reads t[0] and t[1] right after the size check.
    auto fail = [&](const std::string& why) -> void {
        throw Error(where + ": " + why + " in '" + std::string(line) + "'");
    };
    auto t = Tokens(line);
    Command c;
    if (t.size() < 2) fail("expected 'FRAME command ...'");
    if (!ParseNum(t[0], c.frame) || c.frame < 0)
        fail("bad frame number '" + std::string(t[0]) + "'");
    std::string_view cmd = t[1];
    // The limits include the frame and the command word, so "10 down FireAim" counts as 3.
    auto count = [&](size_t lo, size_t hi) {
        if (t.size() < lo || t.size() > hi)
            fail("wrong number of arguments for '" + std::string(cmd) + "'");
    };
    // from_chars also reads "nan" and "inf". A NaN would pass both range comparisons, hence the
    // separate isfinite test.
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
        // Names are checked against the map as it is now, so the map has to be loaded before a
        // script is parsed.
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
        if (!ParseNum(t[3], c.pointer.id) || c.pointer.id < 0)
            fail("bad pointer id '" + std::string(t[3]) + "'");
        // Four tokens, as in "80 pointer up 0", give no position. A value of -1 marks this for
        // Apply; other pointer commands leave value at 0.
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
    // The <= lets a last line without a newline through and still ends: for "a\nb" pos goes 0, 2,
    // 4 and 4 is past the size of 3. Text that ends in a newline gives one more empty line, which
    // is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Cut before the line is split, so a comment may follow a command. It also means that no
        // name in a script can contain '#'.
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
    try {
        bytes = ReadWholeFile(path);
    } catch (const std::exception& e) {
        throw Error("cannot read input script: " + std::string(e.what()));
    }
    // The view into `bytes` need not outlast this call, because a Command holds its name as a
    // string of its own.
    Script(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

// upper_bound puts a command behind those of the same frame: with frames 5, 5, 8 waiting, a new 5
// goes in at index 2. A down and an up for one frame therefore stay in the order they were queued.
void Input::Queue(Command c) {
    auto it = std::upper_bound(pending_.begin(), pending_.end(), c.frame,
                               [](long long f, const Command& x) { return f < x.frame; });
    pending_.insert(it, std::move(c));
}

// Buttons and axes are looked up again here, and a name that is gone from the map by now is
// ignored without an error.
void Input::Apply(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Button:
            if (auto it = buttons_.find(c.name); it != buttons_.end())
                it->second.scripted.Set(c.down);
            break;
        case Command::Kind::Axis:
            if (auto it = axes_.find(c.name); it != axes_.end()) it->second.scripted = c.value;
            break;
        case Command::Kind::Key:
            keys_[KeyIndex(c.key)].Set(c.down);
            break;
        case Command::Kind::Pointer: {
            PointerEvent e = c.pointer;
            // Fills in the pointer's last known position, before AddPointer gets the event. If the
            // id is not held, the event keeps the position it came with.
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

// Queues instead of setting the state, so the edge shows up in a poll like one from a script. A
// down and an up queued between two polls run in call order: Digital::Set then raises both edges
// and leaves held false.
void Input::SetButton(std::string_view name, bool down) {
    if (!FindButton(name)) return;
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Button;
    c.name = std::string(name);
    c.down = down;
    Queue(std::move(c));
}

// Out-of-range values are clamped, so 2.5 becomes 1, whereas a script line with 2.5 is an error.
void Input::SetAxis(std::string_view name, float value) {
    if (!FindAxis(name)) return;
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Axis;
    c.name = std::string(name);
    c.value = std::clamp(value, -1.f, 1.f);
    Queue(std::move(c));
}

void Input::SetKey(Key key, bool down) {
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

// value stays 0, so an Up queued here keeps its own screen position instead of taking the last
// known one.
void Input::QueuePointer(PointerEvent event) {
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Pointer;
    c.pointer = event;
    Queue(std::move(c));
}

void Input::SetJoystickConnected(bool connected) {
    Command c;
    c.frame = world_.Time().frameCount;
    c.kind = Command::Kind::Joystick;
    c.down = connected;
    Queue(std::move(c));
}

}  // namespace engine
