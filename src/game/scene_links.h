// The scene graph of the level data: which scenes an exit, a scene switch or the title names,
// and a walk from the title that finds a named scene that does not exist or does not load, and
// a listed scene that nothing reaches.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace game {

// One way from a scene to another.
struct SceneLink {
    int from = 0;
    int to = 0;
    std::string how;  // "object 'Door', Level.NextLvlNum", "the title's story entry 2", ...
};

// The scene list's own note of scenes no way needs to reach:
// {"unreached": {"90": "why"}, "scenes": {...}} in scenes/scenes.json.
std::map<int, std::string> ReadUnreachedNotes(const engine::Json& sceneList,
                                              std::vector<std::string>& problems);

// Every scene a scene file names: exits, scene switches on enable (also inside cutscenes and
// boss endings, which enable them), the title's boss-rush table and a rush's way back to the
// title, with template instances
// seen through their templates and the templates a field names ("template:NAME") followed.
std::vector<SceneLink> SceneLinksOf(const engine::Json& scene, int index,
                                    const std::map<std::string, engine::Json>& templates);

// The ways the game's code opens scenes from the title: the story entries and the credits.
std::vector<SceneLink> TitleCodeLinks();

// Exits whose return position (Level.NextX, NextY: where the hero is placed when he comes back
// to this scene) is not used or not by the exit: an x of 0, which the game reads as none, or a
// point farther than `near` from the exit. Exits to the title are left out.
struct ReturnFault {
    std::string object;  // its path in the scene
    int to = 0;          // the exit's target
    std::string line;    // naming the scene, the object and the fault
};
std::vector<ReturnFault> ReturnPositionFaults(const engine::Json& scene, int index,
                                              const std::map<std::string, engine::Json>& templates,
                                              float near = 4.f);

struct SceneWalkInput {
    std::map<int, std::string> listed;              // the scene list: index -> file
    std::map<int, engine::Json> files;              // every listed scene that reads as JSON
    std::map<int, std::string> broken;              // listed scenes that do not load: why
    std::map<std::string, engine::Json> templates;  // by name
    std::vector<SceneLink> codeLinks;               // ways the code makes (TitleCodeLinks)
    std::map<int, std::string> unreached;           // scenes exempt from the walk: why
    int start = 0;                                  // the title
};

// One line per problem: a way to a scene that is not listed or does not load, a listed scene
// the walk from the title does not reach, a reached scene from which no way leads back to the
// title (through the story's end or a rush's score; the pause menu does not count), an exemption
// with no reason or for a scene that is reached or not listed.
std::vector<std::string> WalkScenes(const SceneWalkInput& in);

}  // namespace game
