/*
 * Ties the names used in data to the C++ members of the menu components. Fields and operations are
 * registered under strings, and other code, such as the animation events, reaches them through
 * those strings alone. Renaming a member is caught by the compiler, but changing a string here
 * silently cuts off the data that still uses the old one. The second function registers, per
 * class, the reset that brings its statics back to their start values.
 */
#include "menus/menu_components.h"

#include <string>

#include "menus/canvas_joystick_control.h"
#include "menus/inventory.h"
#include "menus/main_menu.h"
#include "menus/menu_appearance.h"
#include "menus/quick_menu.h"
#include "platform/statics.h"
#include "platform/ui.h"
#include "state/options.h"

void RegisterMenuComponents(engine::ComponentRegistry& reg) {
    // Kept in a variable because the page buttons and the gamepad switch below add further
    // operations to the same type.
    auto menu = reg.Add<MainMenu>();
    menu.Field("TitlesRus", &MainMenu::TitlesRus)
        .Field("TitlesEng", &MainMenu::TitlesEng)
        .Field("Texts", &MainMenu::Texts)
        .Field("MainMenuObj", &MainMenu::MainMenuObj)
        .Field("BossesObj", &MainMenu::BossesObj)
        .Field("PartsObj", &MainMenu::PartsObj)
        .Field("OptionsObj", &MainMenu::OptionsObj)
        .Field("MainMenuScenes", &MainMenu::MainMenuScenes)
        .Field("BossesScenes", &MainMenu::BossesScenes)
        .Field("PartsScenes", &MainMenu::PartsScenes)
        .Field("OptionScene", &MainMenu::OptionScene)
        .Field("MenuBlack", &MainMenu::MenuBlack)
        .Field("scenes", &MainMenu::scenes)
        .Field("BossButtonLeft", &MainMenu::BossButtonLeft)
        .Field("BossButtonRight", &MainMenu::BossButtonRight)
        .Field("PartButtonLeft", &MainMenu::PartButtonLeft)
        .Field("PartButtonRight", &MainMenu::PartButtonRight)
        .Field("MenuPointerArrow", &MainMenu::MenuPointerArrow)
        .Field("BossesPointerArrow", &MainMenu::BossesPointerArrow)
        .Field("PartsPointerArrow", &MainMenu::PartsPointerArrow)
        .Field("OptionsPointerArrow", &MainMenu::OptionsPointerArrow)
        .Field("JoystickControl", &MainMenu::JoystickControl)
        .Field("MusicSlider", &MainMenu::MusicSlider)
        .Field("SoundSlider", &MainMenu::SoundSlider)
        .Op("BossPointerNext", &MainMenu::BossPointerNext)
        .Op("BossPointerPrevious", &MainMenu::BossPointerPrevious)
        .Op("PartPointerNext", &MainMenu::PartPointerNext)
        .Op("PartPointerPrevious", &MainMenu::PartPointerPrevious)
        .Op("Play", &MainMenu::Play)
        .Op("Load", &MainMenu::Load)
        .Op("BossFight", &MainMenu::BossFight)
        .Op("Language", &MainMenu::Language)
        .Op("EnableOrDisableJoystickUI1", &MainMenu::EnableOrDisableJoystickUI1)
        .Op("Exit", &MainMenu::Exit);
    // The page buttons: "BossMenu(menu)" and so on.
    for (const char* page : {"menu", "bosses", "parts", "options"})
        menu.Op((std::string("BossMenu(") + page + ")").c_str(), &MainMenu::BossMenu,
                std::string(page));
    // The options page's switch, which hands over itself.
    menu.Op(
        "_EnableOrDisableJoystickUI", +[] {
            // Each call asks for the opposite of the stored mode: while IsRealJoystick is false it
            // passes true. The sender is looked up during the call because the control is known
            // only while its event is handled.
            MainMenu::_EnableOrDisableJoystickUI(!Options::IsRealJoystick,
                                                 engine::UiEventSenderAs<engine::Toggle>());
        });

    // AttentionEnd sets the flag that Appearance polls while it holds the notice. If this name no
    // longer matches the control's data, only the "StartButton" release still gets the intro past
    // the notice.
    reg.Add<MenuAppearance>()
        .Field("Attention", &MenuAppearance::Attention)
        .Field("Logo1", &MenuAppearance::Logo1)
        .Field("Logo2", &MenuAppearance::Logo2)
        .Field("Kd", &MenuAppearance::Kd)
        .Field("Vs", &MenuAppearance::Vs)
        .Op("AttentionEnd", &MenuAppearance::AttentionEnd);

    // Pause also closes: when the panel is already open it runs Back, so one button can serve both
    // ways. Load and LoadBoss differ in that only Load reads the save file first.
    reg.Add<QuickMenu>()
        .Field("pause_obj", &QuickMenu::pause_obj)
        .Field("Pointers", &QuickMenu::Pointers)
        .Field("QuickMenuHeaderElement", &QuickMenu::QuickMenuHeaderElement)
        .Field("JoystickControl1", &QuickMenu::JoystickControl1)
        .Op("Pause", &QuickMenu::Pause)
        .Op("Back", &QuickMenu::Back)
        .Op("Menu", &QuickMenu::Menu)
        .Op("Load", &QuickMenu::Load)
        .Op("LoadBoss", &QuickMenu::LoadBoss);

    // PauseObject marks a level's navigation for CheckMenuData: once it is set, PointerElement has
    // to be set too.
    reg.Add<CanvasJoystickControl>()
        .Field("MainMenuFlag", &CanvasJoystickControl::MainMenuFlag)
        .Field("UIPointer", &CanvasJoystickControl::UIPointer)
        .Field("PointerElement", &CanvasJoystickControl::PointerElement)
        .Field("PauseObject", &CanvasJoystickControl::PauseObject)
        .Field("PauseDeathPointer", &CanvasJoystickControl::PauseDeathPointer)
        .Op("ChangePointerToDeath", &CanvasJoystickControl::ChangePointerToDeath)
        .Op("DisableAllPointers", &CanvasJoystickControl::DisableAllPointers);
    // ThisIsSlider selects whether CheckMenuData asks for Slider1 or Button1, so the flag and the
    // matching handle have to be filled in together.
    reg.Add<UIElement>()
        .Field("Pointer", &UIElement::Pointer)
        .Field("Button1", &UIElement::Button1)
        .Field("ThisIsSlider", &UIElement::ThisIsSlider)
        .Field("Slider1", &UIElement::Slider1)
        .Field("Left", &UIElement::Left)
        .Field("Right", &UIElement::Right)
        .Field("Top", &UIElement::Top)
        .Field("Bottom", &UIElement::Bottom);
    reg.Add<UIEnableOrDisable>().Field("ToDisableSensorButtons",
                                       &UIEnableOrDisable::ToDisableSensorButtons);

    // Registered without fields so that the type can still be found by its name.
    reg.Add<InvSys>();
    reg.Add<TextboxInv>().Field("ImgObj", &TextboxInv::ImgObj);
    reg.Add<ActiveInv>().Field("InventoryObject", &ActiveInv::InventoryObject);
}

// Registers the functions only; nothing is reset by this call itself. A class that gains a new
// static has to restore it in its own ResetStatics, or the value outlives a reset. For
// MenuAppearance the reset makes the intro hold its notice again, and for QuickMenu it allows
// pausing and clears the paused flag.
void RegisterMenuStatics() {
    using engine::StaticResets;
    StaticResets::Register("CanvasJoystickControl", CanvasJoystickControl::ResetStatics);
    StaticResets::Register("QuickMenu", QuickMenu::ResetStatics);
    StaticResets::Register("MainMenu", MainMenu::ResetStatics);
    StaticResets::Register("MenuAppearance", MenuAppearance::ResetStatics);
    StaticResets::Register("InvSys", InvSys::ResetStatics);
    StaticResets::Register("TextboxInv", TextboxInv::ResetStatics);
}
