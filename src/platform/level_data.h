// Level data: the scene list, scene files and template files (JSON under the asset root).
//
// Scene list  assets/scenes/scenes.json  {"scenes": {"0": "000_title.json", "1": "001_field.json"}}
// Scene file  {"objects": [ OBJECT, ... ]}
// Template    assets/templates/NAME.json  OBJECT (its root), referenced as "template:NAME"
// OBJECT      {"name", "tag", "layer", "active", "position": [x, y(, z)], "rotation": deg,
//              "scale": [sx, sy], "components": [{"type": "Name", "Field": value, ...}],
//              "children": [OBJECT...]}
//             or an instance: {"template": "NAME", ...the keys above as overrides...,
//              "fields": {"ComponentType": {"Field": value}}}  (a field named "type" too)
// Object references are paths "Root/child" (within the file first, then the scene's objects).
// A bad file is an engine::Error naming the file, the object and the field; loading a scene
// logs it and builds nothing of that file.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/world.h"

namespace engine {

class LevelData {
  public:
    // Reads the scene list under the world's asset root. Missing or bad list: logged, empty.
    explicit LevelData(World& world);

    // Installs itself as the world's scene builder and template loader.
    void Install();

    const std::map<int, std::string>& Scenes() const { return scenes_; }
    std::optional<std::string> SceneFile(int index) const;

    // Builds every object of a file into the world. Throws Error (nothing built) on bad data.
    static void BuildSceneJson(World& world, const Json& scene, const std::string& fileName);
    // Builds and resolves a file without running any entry point, then removes it again.
    // Throws Error on bad data (used by the asset validator).
    static void CheckSceneJson(World& world, const Json& scene, const std::string& fileName);
    static void BuildSceneFile(World& world, const std::string& path);
    // Loads a template tree (never active). Throws Error on bad data.
    static std::shared_ptr<GameObject> BuildTemplateJson(World& world, const Json& object,
                                                         const std::string& fileName);
    // Reads a data file; a file that is no JSON, or nests deeper than any level needs, throws
    // Error naming it.
    static Json ReadJsonFile(const std::string& path);
    static Json ParseJson(const std::string& text, const std::string& name);

  private:
    World& world_;
    std::map<int, std::string> scenes_;
};

}  // namespace engine
