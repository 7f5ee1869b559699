// Checks of level data that the loader cannot make by itself: progress event numbers against the
// event table, and the references a heart, a monster or a step zone cannot work without.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace world {

// Reads {"events": {"16": {"meaning", "setBy", "readBy"}}}. Problems (bad shape, numbers outside
// 0..49) go to `problems`, each naming `source`.
std::map<int, std::string> ReadEventTable(const engine::Json& table, const std::string& source,
                                          std::vector<std::string>& problems);

// Every object of a scene file ({"objects": [...]}) or a template file (one object), with
// template instances seen through their template's components (`templates` by name).
// Appends one line per problem, naming the file and the object.
void CheckLevelFile(const engine::Json& file, const std::string& source,
                    const std::map<std::string, engine::Json>& templates,
                    const std::map<int, std::string>& events, std::vector<std::string>& problems);

// The components of an object of a scene or template file as type -> fields: its template's
// first, then its own, with the instance's field overrides applied.
std::vector<std::pair<std::string, engine::Json>> ObjectComponents(
    const engine::Json& object, const std::map<std::string, engine::Json>& templates);

}  // namespace world
