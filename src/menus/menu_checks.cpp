/*
 * Walks the live objects of a loaded world and writes one text line for each broken expectation of
 * the menu components on them. CheckMenuData visits the objects, builds the "object 'path'" prefix
 * and tests the smaller components itself, while a MainMenu goes to CheckMenu. Both append to the
 * same list, so a single run reports the problems of the whole world instead of stopping at the
 * first. An empty result means that no check failed.
 */
#include "menus/menu_checks.h"

#include "menus/canvas_joystick_control.h"
#include "menus/main_menu.h"
#include "menus/quick_menu.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

// Counts the handles that no longer lead to an object. An empty list gives 0, so callers that need
// entries test the size as well.
template <class List>
int Missing(const List& list) {
    int n = 0;
    for (auto& e : list)
        if (!e.Valid()) ++n;
    return n;
}

void CheckMenu(const MainMenu& m, const std::set<int>& scenes, const std::string& where,
               std::vector<std::string>& out) {
    auto problem = [&](const std::string& what) { out.push_back(where + ": " + what); };
    if (m.Texts.size() != MainMenu::kLabels || Missing(m.Texts) > 0)
        problem("Texts needs " + std::to_string(MainMenu::kLabels) + " labels");
    if (m.TitlesRus.size() != MainMenu::kParts || m.TitlesEng.size() != MainMenu::kParts)
        problem("TitlesRus and TitlesEng need " + std::to_string(MainMenu::kParts) + " titles");
    if (m.PartsScenes.size() != MainMenu::kParts || Missing(m.PartsScenes) > 0)
        problem("PartsScenes needs " + std::to_string(MainMenu::kParts) + " pictures");
    if (m.MainMenuScenes.empty() || Missing(m.MainMenuScenes) > 0)
        problem("MainMenuScenes needs the menu page's picture");
    // Even with no boss-rush scenes one picture is required: 0 scenes need 1 picture, 5 scenes
    // need 5. Extra pictures pass.
    if (m.BossesScenes.size() < std::max<std::size_t>(1, m.scenes.size()) ||
        Missing(m.BossesScenes) > 0)
        problem("BossesScenes needs a picture per boss-rush scene");
    // PointerBossMax is the last index and not a count, hence the + 1: a maximum of 4 would allow
    // five scenes.
    if (static_cast<int>(m.scenes.size()) > MainMenu::PointerBossMax + 1)
        problem("scenes lists more bosses than the picker reaches");
    for (int s : m.scenes)
        if (!scenes.count(s)) problem("boss-rush scene " + std::to_string(s) + " is not listed");
    // The picker shows BossesScenes[k] for scenes[k]: a picture named for its rush scene
    // ("BossPicture104") must stand at that scene's row.
    for (std::size_t k = 0; k < m.scenes.size() && k < m.BossesScenes.size(); ++k) {
        const engine::GameObject* picture = m.BossesScenes[k].TryGet();
        if (!picture) continue;
        const std::string name(picture->Name());
        const std::string prefix = "BossPicture";
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string number = name.substr(prefix.size());
        // "BossPicture104" leaves "104" here. Names with other characters after the prefix are not
        // tied to a scene and are skipped. At most six digits keep std::stoi within the range of
        // int, so it cannot throw.
        if (number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::stoi(number) != m.scenes[k])
            problem("BossesScenes[" + std::to_string(k) + "] is " + name +
                    ", not the picture of boss-rush scene " + std::to_string(m.scenes[k]));
    }
    if (!m.MenuBlack.Valid()) problem("MenuBlack is missing");
    if (!m.JoystickControl.Valid()) problem("JoystickControl is missing");
    // The tests run from handle to parent to UIElement, each needing the one before it. Every
    // failing arrow adds its own line, so the same text can appear up to four times for one menu.
    for (auto* arrow :
         {&m.MenuPointerArrow, &m.BossesPointerArrow, &m.PartsPointerArrow, &m.OptionsPointerArrow})
        if (!arrow->Valid() || !arrow->Get().Parent() ||
            !arrow->Get().Parent()->GetComponent<UIElement>())
            problem("each page's pointer arrow needs a control with a UIElement above it");
}

}  // namespace

std::vector<std::string> CheckMenuData(const engine::World& world, const std::set<int>& scenes) {
    std::vector<std::string> out;
    for (auto& o : world.AllObjects()) {
        if (!o->Alive()) continue;
        std::string where = "object '" + o->Path() + "'";
        if (auto* m = o->GetComponent<MainMenu>()) CheckMenu(*m, scenes, where, out);
        if (auto* q = o->GetComponent<QuickMenu>()) {
            if (!q->pause_obj.Valid()) out.push_back(where + ": QuickMenu needs pause_obj");
            if (Missing(q->Pointers) > 0) out.push_back(where + ": QuickMenu has missing Pointers");
        }
        // The pad's own pause opens the panel on the selected control: without one the panel
        // cannot be steered.
        if (auto* nav = o->GetComponent<CanvasJoystickControl>())
            if (nav->PauseObject.Valid() && !nav->PointerElement.Valid())
                out.push_back(where + ": a level's CanvasJoystickControl needs a PointerElement");
        if (auto* e = o->GetComponent<UIElement>()) {
            if (!e->Pointer.Valid()) out.push_back(where + ": UIElement needs its Pointer");
            // ThisIsSlider decides which of the two controls must be set; the other may stay
            // empty.
            if (e->ThisIsSlider ? !e->Slider1.Valid() : !e->Button1.Valid())
                out.push_back(where + ": UIElement needs its " +
                              (e->ThisIsSlider ? "Slider1" : "Button1"));
        }
    }
    return out;
}
