// Each reader of outside data as the game uses it, one input at a time: shared by the fuzz
// harnesses and by the test that replays their kept crash inputs. A refused input throws
// (engine::Error or another std::exception); a wrong result that is no crash aborts.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace fuzz {

// Parsed, built and resolved as the asset validator does, then removed.
void ReadScene(engine::World& world, const std::string& text);
// The input is the template "Fuzz" (other names load from the assets), then one instance of
// it is built and removed. It replaces the world's template loader, so the world should go
// with the input; it must not hold a template "Fuzz" yet.
void ReadTemplate(engine::World& world, const std::string& text);
void ReadController(engine::World& world, const std::string& text);
void ReadTimeline(engine::World& world, const std::string& text);
// A record that reads back must write and read back the same.
void ReadSave(const std::string& bytes);
// The preferences file of `folder`, as the game finds it there.
void ReadPrefs(const std::string& folder, const std::string& text);
// A fresh scripted input, the script applied over a few polls.
void ReadInputScript(engine::World& world, const std::string& text);
// A script file with as many entries as it has lines; what it accepts must come out as
// literals that read back as the entries, with nothing a compiler takes as a trigraph.
void ReadLineTable(const std::string& text);

}  // namespace fuzz
