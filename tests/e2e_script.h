// The scripted playthrough of scenes 1 and 2 on the touch controls (logical 1280 x 720 screen).
#pragma once

#include <sstream>
#include <string>

namespace e2e {

class Script {
  public:
    // Movement stick, use and spell buttons, aim stick centres in top-left pixels.
    static constexpr int kMoveX = 140, kMoveY = 580, kRadius = 100;
    static constexpr int kAimX = 1140, kAimY = 580;
    static constexpr int kActionX = 970, kActionY = 658;
    static constexpr int kSpellX = 850, kSpellY = 658;

    long long frame = 10;
    std::ostringstream out;

    void Wait(int frames) { frame += frames; }
    // Holds the movement stick towards (dx, dy) for `frames`, then lets it go.
    void Walk(int dx, int dy, int frames) {
        Line("pointer down 1 " + Pt(kMoveX, kMoveY));
        Line("pointer drag 1 " + Pt(kMoveX + dx * kRadius, kMoveY - dy * kRadius));
        Wait(frames);
        Line("pointer up 1");
        Wait(2);
    }
    void Tap(int x, int y) {
        Line("pointer down 2 " + Pt(x, y));
        Wait(1);
        Line("pointer up 2 " + Pt(x, y));
        Wait(3);
    }
    void Use() {
        Tap(kActionX, kActionY);
        Wait(6);
    }
    void NextSpell() { Tap(kSpellX, kSpellY); }
    // Aims right with the aim stick, holds, releases.
    void Cast(int holdFrames) {
        Line("pointer down 3 " + Pt(kAimX, kAimY));
        Line("pointer drag 3 " + Pt(kAimX + kRadius, kAimY));
        Wait(holdFrames);
        Line("pointer up 3");
        Wait(40);  // the spell flies and the mana comes back
    }
    std::string Text() const { return out.str(); }
    // The last frame of the script.
    void End() { out << "# ends at frame " << frame << "\n"; }

  private:
    static std::string Pt(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    void Line(const std::string& s) { out << frame << " " << s << "\n"; }
};

// Scene 1 from the spawn (-5, 0): the heart shrine beside the path, the six pick-ups along y = 2.2
// casting each spell, the spikes, the exit to scene 2 and straight back to scene 1's return
// position (5.5, 0), then scene 2 again at its own return position and its save point.
inline std::string Playthrough() {
    Script s;
    s.Walk(1, 0, 14);  // right to (-3.6, 0), beside the heart shrine
    s.Use();
    s.Walk(-1, 0, 14);  // back to the spawn
    s.Wait(78);         // 120 frames in all: the walk below meets the spikes' 2 s cycle as before
    s.Walk(0, 1, 22);   // up to (-5, 2.2): fire blast pick-up
    s.Use();
    s.Cast(12);
    for (int i = 0; i < 4; ++i) {  // sword, wand, ancient sword, time stop
        s.Walk(1, 0, 20);
        s.Use();
        s.Cast(12);
    }
    s.Walk(1, 0, 20);  // candle fire blast into slot 0, which the pick-up selects
    s.Use();
    s.Cast(12);
    s.Walk(0, -1, 47);  // down to y = -2.5
    s.Walk(-1, 0, 44);  // left into the spikes at x = 0
    s.Walk(0, 1, 25);   // up to y = 0
    s.Walk(1, 0, 90);   // right into the exit
    s.Wait(90);         // fade and scene 2
    s.Walk(-1, 0, 20);  // left into scene 2's exit
    s.Wait(90);         // back in scene 1 at the return position
    s.Walk(1, 0, 20);   // and into scene 2 again
    s.Wait(90);         // at scene 2's return position (-5.5, 0)
    s.Walk(1, 0, 75);   // right to x = 2
    s.Walk(0, -1, 25);  // down onto the save point
    s.Use();
    s.Wait(30);
    s.End();
    return s.Text();
}

}  // namespace e2e
