// Which registered component types the level data uses, and what each is for a level designer.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace game {

// Every component type a scene or template file names: component lists and field overrides,
// through children.
void CollectTypesUsed(const engine::Json& file, std::set<std::string>& used);

// The designer's kind of a type: "monster", "puzzle", "hazard", "heal", "interactable",
// "comment", "music trigger", "gated object", "cutscene" or "other".
std::string_view TypeKind(std::string_view type);

struct UnusedType {
    std::string name;
    std::string kind;
};

// Registered types that no file uses, in name order. A base type counts as used when a type
// derived from it is.
std::vector<UnusedType> UnusedTypes(const engine::ComponentRegistry& registry,
                                    const std::set<std::string>& used);

}  // namespace game
