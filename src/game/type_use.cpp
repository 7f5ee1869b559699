/*
 * Finds the registered component types that no level data uses. CollectTypesUsed adds to a set
 * owned by the caller, so it has to be run over all scene and template files before UnusedTypes
 * compares that set with the registry. TypeKind then labels what is left over.
 */
#include "game/type_use.h"

#include <map>

namespace game {

using engine::Json;

// The set only grows, so one set can gather many files. Values that are neither list nor object
// add nothing.
void CollectTypesUsed(const Json& file, std::set<std::string>& used) {
    if (file.is_array()) {
        for (const Json& j : file)
            CollectTypesUsed(j, used);
        return;
    }
    if (!file.is_object()) return;
    if (auto cs = file.find("components"); cs != file.end() && cs->is_array())
        for (const Json& c : *cs)
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                used.insert(c["type"].get<std::string>());
    // The keys of "fields" are type names, so an override counts as a use even when it sets no
    // field.
    if (auto f = file.find("fields"); f != file.end() && f->is_object())
        for (auto& [type, fields] : f->items())
            used.insert(type);
    // The whole list is handed on and taken apart by the array branch above, which carries the
    // search to any depth of children.
    for (const char* list : {"objects", "children"})
        if (auto it = file.find(list); it != file.end()) CollectTypesUsed(*it, used);
}

std::string_view TypeKind(std::string_view type) {
    // std::less<> lets a string_view be looked up without building a string. The match is exact,
    // including case.
    static const std::map<std::string, std::string, std::less<>> kinds = {
        // Monsters and what they fire.
        {"Enemy", "monster"},
        {"Nautilus", "monster"},
        {"NebulaSlime", "monster"},
        {"Bush", "monster"},
        {"Slime", "monster"},
        {"Penek", "monster"},
        {"AngryPlant", "monster"},
        {"Ghost", "monster"},
        {"RLEnemy", "monster"},
        {"Attack", "monster"},
        {"MonsterLife", "monster"},
        {"DefaultBullet", "monster"},
        {"DefaultBulletDelete", "monster"},
        {"LeavesBullet", "monster"},
        {"SlimeBullet", "monster"},
        {"BulletTransform", "monster"},
        {"DamageDetail", "monster"},
        // Puzzles.
        {"Wall", "puzzle"},
        {"Totemon", "puzzle"},
        {"Leaver", "puzzle"},
        {"Leavers_lvl3", "puzzle"},
        {"SpellButton", "puzzle"},
        {"RosesEvent", "puzzle"},
        // Interactables and heart shrines.
        {"Event_Heart", "interactable"},
        {"Event_Heart_new", "interactable"},
        {"chestopen", "interactable"},
        {"EnableOnActivate", "interactable"},
        // Hazards, alert zones and breakables; heals.
        {"spikes", "hazard"},
        {"DamageOnStep", "hazard"},
        {"MonsterTrap", "hazard"},
        {"AlertPlayerTrigger", "hazard"},
        {"Vase", "hazard"},
        {"HpOnStep", "heal"},
        // Comment zones and titles.
        {"comment1", "comment"},
        {"activeComment", "comment"},
        {"activeTitre", "comment"},
        {"avatarevent", "comment"},
        // Music and sound triggers.
        {"MusicStep", "music trigger"},
        {"MusicOnStep1", "music trigger"},
        {"MusicOnEnable", "music trigger"},
        {"SoundOnEnable", "music trigger"},
        // Objects shown, hidden or set by progress events.
        {"ActivateOnEvent", "gated object"},
        {"IfEventsTrue", "gated object"},
        {"IsUsedScene", "gated object"},
        {"EnableEventOnEnable", "gated object"},
        {"HeroWasHereScript", "gated object"},
        // Cutscenes.
        {"DirectorCutScene", "cutscene"},
        {"StartCutscene", "cutscene"},
        {"StartCutsceneOnActive", "cutscene"},
        {"FirstCutscene", "cutscene"},
        {"ButtonCutScene", "cutscene"},
        {"DeleteObjects", "cutscene"},
        {"Appear", "cutscene"},
        {"EndingTitre", "cutscene"},
    };
    auto it = kinds.find(type);
    // Both branches are made views explicitly. Mixing the literal with the std::string would
    // create a temporary string, and the returned view would point into it after its end. As
    // written, it points into the static table or the literal.
    return it == kinds.end() ? std::string_view("other") : std::string_view(it->second);
}

std::vector<UnusedType> UnusedTypes(const engine::ComponentRegistry& registry,
                                    const std::set<std::string>& used) {
    std::set<std::string> covered = used;
    // Cover spreads from a derived type up to its bases, not down: a used base leaves an unused
    // derived type in the result. Names the registry does not know are skipped.
    for (const std::string& name : used)
        if (const engine::ComponentType* t = registry.Find(name))
            for (const engine::ComponentType* b = t->base; b; b = b->base)
                covered.insert(b->name);
    std::vector<UnusedType> out;
    for (const std::string& name : registry.Names())
        if (!covered.count(name)) out.push_back({name, std::string(TypeKind(name))});
    return out;
}

}  // namespace game
