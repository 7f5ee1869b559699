/*
 * Runs the title menu: page changes behind a black fade, the boss and part pickers, label
 * languages and the starts into a level. A page change runs AppearanceImg, which fades to black,
 * sets category and prepares the pictures, then starts DisappearanceImg, which shows the page,
 * chooses the gamepad pointer and fades back in. Play, Load and BossFight set up the saved state
 * and end in DisappearanceLvl, which fades out and loads the scene. The static category,
 * PointerBoss and PointerPart link these steps, and they outlive the menu object, so Start can
 * reopen a page from them.
 */
#include "menus/main_menu.h"

#include <algorithm>
#include <exception>

#include "hero/spells.h"
#include "menus/canvas_joystick_control.h"
#include "menus/menu_common.h"
#include "platform/animation.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/options.h"
#include "state/vesper_save_record.h"

using engine::GameObject;
using engine::World;
using menus::Entry;
using menus::SetShown;
using menus::SetSlide;

namespace {

// One story entry: the part whose progress is reset and the scene it starts in.
struct StoryEntry {
    int part;
    int scene;
};
// Indexed by PointerPart, so the order must match the part titles and pictures. Entries 2 and 3
// both reset part 3 and differ only in the scene. With fewer than kParts rows the rest would
// silently be zero.
constexpr StoryEntry kStoryEntries[MainMenu::kParts] = {
    {1, EventSavingSystem::kPart1Scene},
    {2, EventSavingSystem::kPart2Scene},
    {3, EventSavingSystem::kPart3Scene},
    {3, EventSavingSystem::kPart3LateScene},
};

// A label of the language table; size 0 keeps the label's size.
struct Label {
    // Position in MainMenu::Texts, not in this table.
    int index;
    const char* rus;
    int rusSize;
    const char* eng;
    int engSize;
};
// Index 4 is left out because its text depends on the chosen part; 10 and 11 have no row, so a
// language switch leaves them as they are.
constexpr Label kLabelTable[] = {
    {0, "История", 50, "Story", 60},     {1, "Загрузить", 48, "Load", 60},
    {2, "Настройки", 50, "Options", 60}, {3, "Выход", 50, "Exit", 60},
    {5, "Назад", 60, "Back", 60},        {6, "Бой", 60, "Fight", 60},
    {7, "Боссы", 60, "Bosses", 60},      {8, "Начать", 50, "Start", 50},
    {9, "Назад", 60, "Back", 60},        {12, "Назад", 0, "Back", 0},
    {13, "Джойстик", 0, "Joystick", 0},  {14, "Язык", 0, "Language", 0},
    {15, "Музыка", 0, "Music", 0},       {16, "Звуки", 0, "Sounds", 0},
    {17, "Титры", 0, "Credits", 0},
};
constexpr int kPartTitleLabel = 4;

// Scaled game time: at a time scale of 0 the fades would stand still and never end.
float FrameTime() {
    return static_cast<float>(World::Get().Time().deltaTime);
}

// The bool "Eng" of the optional object tagged "flag".
void SetFlag(bool english) {
    GameObject* flag = World::Get().FindWithTag("flag");
    if (!flag) return;
    if (auto* anim = flag->GetComponent<engine::Animator>()) anim->SetBool("Eng", english);
}

// The element of a pointer object: the UIElement on its parent.
UIElement* ElementOf(GameObject* pointer) {
    // Without a pointer or a parent the result is null, and ShowPagePointer then leaves the
    // gamepad with nothing selected.
    if (!pointer || !pointer->Parent()) return nullptr;
    return pointer->Parent()->GetComponent<UIElement>();
}

bool ParentShown(GameObject* pointer) {
    return pointer && pointer->Parent() && pointer->Parent()->ActiveInHierarchy();
}

}  // namespace

void MainMenu::ResetStatics() {
    category = kMenuPage;
    PointerBoss = 0;
    PointerBossMax = 7;
    PointerPart = 0;
    PointerPartMax = kParts;
    _JoystickControl.Reset();
}

// Any Language other than 0 counts as Russian. An index outside the title list is logged and gives
// an empty string, which blanks the label.
std::string MainMenu::PartTitle() const {
    const auto& titles = Options::Language != 0 ? TitlesRus : TitlesEng;
    if (PointerPart < 0 || static_cast<std::size_t>(PointerPart) >= titles.size()) {
        engine::Log::Line("MainMenu: no part title ", PointerPart);
        return {};
    }
    return titles[static_cast<std::size_t>(PointerPart)];
}

// Example: 8 arenas and PointerBossMax 7 give 7, 3 arenas give 2. The size is cast to int before
// the subtraction, so an empty table gives -1, raised to 0, and not a huge unsigned number.
int MainMenu::LastBoss() const {
    return std::max(0, std::min(PointerBossMax, static_cast<int>(scenes.size()) - 1));
}

// A missing label is logged and skipped, so a short Texts list does not stop a language switch
// halfway.
void MainMenu::SetLabel(int index, const std::string& text, int size) {
    engine::Text* label = static_cast<std::size_t>(index) < Texts.size()
                              ? Texts[static_cast<std::size_t>(index)].TryGet()
                              : nullptr;
    if (!label) {
        engine::Log::Line("MainMenu: no label ", index);
        return;
    }
    label->SetText(text);
    if (size > 0) label->fontSize = size;
}

void MainMenu::StopMusic() {
    if (AudioSystem_) AudioSystem_->StopMusic();
}

// Static because CanvasJoystickControl::Update calls it without a menu object; it reaches the
// navigation through _JoystickControl, which Awake fills. The toggle is flipped from its own
// state, not set to value.
void MainMenu::_EnableOrDisableJoystickUI(bool value, engine::Toggle* toggle) {
    if (toggle) toggle->SetIsOn(!toggle->IsOn());
    if (auto* nav = _JoystickControl.TryGet()) SetShown(nav->UIPointer, value);
    Options::EnableOrDisableJoystick(value);
}

void MainMenu::Awake() {
    // Must come before the _EnableOrDisableJoystickUI call at the end of Awake, which reads this
    // static.
    _JoystickControl = JoystickControl;
    try {
        EventSavingSystem::LoadAll();
    } catch (const std::exception& e) {
        engine::Log::Line("MainMenu: the save file was not loaded: ", e.what());
    }
    // Sets the navigation's UIPointer, the object that the mode call below shows or hides.
    ShowPagePointer(MenuPointerArrow.TryGet());
    if (GameObject* audio = World::Get().Find("AudioSystem"))
        AudioSystem_ = engine::Handle<AudioSystem>(audio->GetComponent<AudioSystem>());
    _EnableOrDisableJoystickUI(Options::IsRealJoystick, nullptr);
}

void MainMenu::Start() {
    // The fades advance by deltaTime, so a scale of 0 left by a pause would hold the menu in its
    // first fade.
    menus::SetTimeScale(1);
    try {
        EventSavingSystem::LoadAll();
    } catch (const std::exception& e) {
        engine::Log::Line("MainMenu: the save file was not loaded: ", e.what());
    }
    StopMusic();
    if (auto* s = MusicSlider.TryGet()) s->SetValue(Options::MusicVolume);
    if (auto* s = SoundSlider.TryGet()) s->SetValue(Options::SoundVolume);
    SetShown(MainMenuObj, true);
    SetShown(BossesObj, false);
    SetShown(PartsObj, false);
    SetShown(OptionsObj, false);
    SetShown(OptionScene, false);
    // Example: BossFight leaves category at 2, so on the way back from an arena the bosses page
    // opens, with PointerBoss still on the boss just fought.
    switch (category) {
        case kMenuPage:
            StartCoroutine(AppearanceImg("menu"));
            break;
        case kBossesPage:
            StartCoroutine(AppearanceImg("bosses"));
            break;
        case kPartsPage:
            StartCoroutine(AppearanceImg("parts"));
            break;
        default:
            break;
    }
    // Twice, for the labels of the language as it was; stored once, and only if that changed
    // it (a stored value other than 0 and 1 becomes 1).
    SwitchLanguage();
    SwitchLanguage();
    Options::ChangeLang();
    // SpellsList is static and keeps the last game's spells. Emptied after LoadAll, so the slots
    // are empty here whatever the load put into them.
    Spells::SpellsList.assign(Spells::kSlots, 0);
}

// Replaces the selection without hiding the old pointer. A null pointer clears both fields.
void MainMenu::ShowPagePointer(GameObject* pointer) {
    CanvasJoystickControl* nav = JoystickControl.TryGet();
    if (!nav) return;
    nav->UIPointer = engine::ObjectHandle(pointer);
    if (pointer) pointer->SetActive(Options::IsRealJoystick);
    nav->PointerElement = engine::Handle<UIElement>(ElementOf(pointer));
}

// Takes about a third of a second: at 60 frames per second alpha grows by 3 / 60 = 0.05 a step.
// The loop ends before painting a value of 1 or more, so the last shade is about 0.95 and the code
// that follows has to paint full black itself.
engine::Seq MainMenu::FadeOut() {
    float alpha = 0;
    while (alpha < 1) {
        if (auto* black = MenuBlack.TryGet()) black->color = engine::Color{0, 0, 0, alpha};
        co_await engine::WaitForSeconds{kFadeStep};
        alpha += FrameTime() * kFadeRate;
    }
}

// The page name is taken by value because the sequence goes on after its caller has returned.
engine::Seq MainMenu::AppearanceImg(std::string b) {
    co_await StartCoroutine(FadeOut());
    SetShown(PrevUIPointer, false);
    bool options = b == "options";
    // The pickers are read only now, after the fade, so several taps during it all lead to the
    // entry reached last.
    if (b == "bosses") {
        category = kBossesPage;
        // Hides the whole list first, so that just the picture of PointerBoss is left on.
        SetShown(BossesScenes, false);
        SetShown(engine::ObjectHandle(Entry(BossesScenes, PointerBoss, "boss picture")), true);
        SetSlide(Entry(MainMenuScenes, 0, "menu picture"), 1);
    } else if (b == "menu") {
        category = kMenuPage;
        SetLabel(kPartTitleLabel, PartTitle(), 0);
        SetShown(PartsScenes, false);
        SetSlide(Entry(BossesScenes, PointerBoss, "boss picture"), 1);
    } else if (b == "parts" || options) {
        category = options ? kOptionsPage : kPartsPage;
        SetLabel(kPartTitleLabel, PartTitle(), 0);
        SetShown(PartsScenes, false);
        GameObject* picture = Entry(PartsScenes, PointerPart, "part picture");
        SetShown(engine::ObjectHandle(picture), true);
        SetSlide(picture, 1);
    } else {
        co_return;  // an unknown page leaves the screen black
    }
    SetShown(BossesObj, false);
    SetShown(PartsObj, false);
    SetShown(MainMenuObj, false);
    if (!options) {
        SetShown(OptionsObj, false);
        SetShown(OptionScene, false);
    }
    // Not awaited: this sequence ends here and the fade-in runs on its own.
    StartCoroutine(DisappearanceImg(b));
}

// A picker's arrows follow its entry: no left arrow on the first, no right arrow on the last.
// Fast taps can jump several entries within one fade, so both are set every time.
void MainMenu::Arrows(const engine::ObjectHandle& left, const engine::ObjectHandle& right,
                      int pointer, int last) {
    // Example: pointer 0 with last 7 shows only the right arrow; with a single entry, last 0, both
    // stay hidden.
    SetShown(left, pointer > 0);
    SetShown(right, pointer < last);
}

engine::Seq MainMenu::DisappearanceImg(std::string b) {
    // Remembers the control selected as the page changes. The pickers below may keep it, and the
    // next AppearanceImg hides its pointer.
    PrevUIPointer.Reset();
    if (auto* nav = JoystickControl.TryGet())
        if (auto* element = nav->PointerElement.TryGet()) PrevUIPointer = element->Pointer;
    GameObject* menuPicture = Entry(MainMenuScenes, 0, "menu picture");
    GameObject* bossPicture = Entry(BossesScenes, PointerBoss, "boss picture");
    GameObject* pointer = nullptr;
    // In both helpers SetSlide comes while the picture is switched on: before it is hidden here,
    // after it is shown in slideIn.
    auto slideOut = [](GameObject* picture) {
        SetSlide(picture, 2);
        if (picture) picture->SetActive(false);
    };
    auto slideIn = [](GameObject* picture) {
        if (picture) picture->SetActive(true);
        SetSlide(picture, 1);
    };
    GameObject* prev = PrevUIPointer.TryGet();
    if (b == "bosses") {
        slideOut(menuPicture);
        slideIn(bossPicture);
        SetShown(OptionScene, false);
        SetShown(BossesObj, true);
        SetShown(PartsObj, false);
        SetShown(PartsScenes, false);
        SetShown(MainMenuObj, false);
        SetShown(OptionsObj, false);
        Arrows(BossButtonLeft, BossButtonRight, PointerBoss, LastBoss());
        // Has to follow Arrows and the SetShown calls, since they decide whether the old control
        // is still on view. If so, the selection stays on it through repeated steps; if it has
        // gone, as an arrow does at the end of the list, the page's default pointer takes over.
        pointer = ParentShown(prev) ? prev : BossesPointerArrow.TryGet();
    } else if (b == "menu") {
        slideOut(bossPicture);
        slideIn(menuPicture);
        SetShown(OptionScene, false);
        SetShown(BossesObj, false);
        SetShown(PartsObj, false);
        SetShown(MainMenuObj, true);
        SetShown(OptionsObj, false);
        // The boss picker starts over after a visit to the menu page, while PointerPart is kept.
        // bossPicture was looked up above with the old index, so the right picture has been
        // hidden.
        PointerBoss = 0;
        pointer = MenuPointerArrow.TryGet();
    } else if (b == "parts") {
        slideOut(menuPicture);
        slideIn(Entry(PartsScenes, PointerPart, "part picture"));
        SetShown(OptionScene, false);
        SetShown(BossesObj, false);
        SetShown(PartsObj, true);
        SetShown(MainMenuObj, false);
        SetShown(OptionsObj, false);
        Arrows(PartButtonLeft, PartButtonRight, PointerPart, PointerPartMax - 1);
        pointer = ParentShown(prev) ? prev : PartsPointerArrow.TryGet();
    } else if (b == "options") {
        slideOut(bossPicture);
        slideOut(menuPicture);
        if (GameObject* part = Entry(PartsScenes, PointerPart, "part picture")) {
            SetSlide(part, 1);
            part->SetActive(false);
        }
        SetShown(BossesObj, false);
        SetShown(PartsObj, false);
        SetShown(MainMenuObj, false);
        SetShown(OptionsObj, true);
        // The flag is optional: without it the page still opens.
        SetFlag(Options::Language == 0);
        SetShown(OptionScene, true);
        pointer = OptionsPointerArrow.TryGet();
    }
    ShowPagePointer(pointer);

    float alpha = 1;
    // Closes the gap that FadeOut leaves below full black.
    if (auto* black = MenuBlack.TryGet()) black->color = engine::Color{0, 0, 0, 1};
    for (;;) {
        co_await engine::WaitForSeconds{kFadeStep};
        alpha -= FrameTime() * kFadeRate;
        // Leaves before painting, so a negative alpha never reaches the image; the line after the
        // loop sets exactly 0.
        if (alpha <= 0) break;
        if (auto* black = MenuBlack.TryGet()) black->color = engine::Color{0, 0, 0, alpha};
    }
    if (auto* black = MenuBlack.TryGet()) black->color = engine::Color{0, 0, 0, 0};
}

engine::Seq MainMenu::DisappearanceLvl(int lvl) {
    co_await StartCoroutine(FadeOut());
    // Full black is set before the load, so the last partly faded frame of the menu is not what
    // stays on screen.
    if (auto* black = MenuBlack.TryGet()) black->color = engine::Color{0, 0, 0, 1};
    World::Get().LoadScene(lvl);
}

void MainMenu::BossMenu(std::string b) {
    StartCoroutine(AppearanceImg(std::move(b)));
}

void MainMenu::BossPointerNext() {
    // On the last boss the index stays, but the fade is still played.
    if (PointerBoss < LastBoss()) ++PointerBoss;
    StartCoroutine(AppearanceImg("bosses"));
}

void MainMenu::BossPointerPrevious() {
    if (PointerBoss > 0) --PointerBoss;
    StartCoroutine(AppearanceImg("bosses"));
}

void MainMenu::PartPointerNext() {
    // Bounded by the last entry itself: the right arrow goes only after the fade, so fast taps
    // would otherwise step past it.
    if (PointerPart < PointerPartMax - 1) ++PointerPart;
    // The title changes at once; the picture follows when the fade has reached black.
    SetLabel(kPartTitleLabel, PartTitle(), 0);
    StartCoroutine(AppearanceImg("parts"));
}

void MainMenu::PartPointerPrevious() {
    if (PointerPart > 0) --PointerPart;
    SetLabel(kPartTitleLabel, PartTitle(), 0);
    StartCoroutine(AppearanceImg("parts"));
}

void MainMenu::Play() {
    StopMusic();
    // Guards the table access below: PointerPart is a public static that other code can set.
    if (PointerPart < 0 || PointerPart >= kParts) {
        engine::Log::Line("MainMenu: no story entry ", PointerPart);
        return;
    }
    const StoryEntry& entry = kStoryEntries[PointerPart];
    EventSavingSystem::NewGame(entry.part);
    // Set after NewGame, so the entry's own scene stands whatever NewGame stored. This is what
    // sets entry 3 apart from entry 2, as both reset part 3.
    EventSavingSystem::ThisLvl = entry.scene;
    StartCoroutine(DisappearanceLvl(entry.scene));
}

void MainMenu::Load() {
    // The fresh file of a first start records the title scene: nothing to continue. With no
    // file at all (its reset could not be written) there is nothing either.
    if (EventSavingSystem::ThisLvl <= EventSavingSystem::kTitleScene) return;
    if (!VesperRoraSaving::Exists()) return;
    // A continued game comes back to the menu page, even if the player had browsed another one
    // before.
    category = kMenuPage;
    try {
        EventSavingSystem::LoadAll();
    } catch (const std::exception& e) {
        engine::Log::Line("MainMenu: the save file was not loaded: ", e.what());
        // A failed load leaves the player in the menu, with the music still playing and no fade
        // begun.
        return;
    }
    StopMusic();
    StartCoroutine(DisappearanceLvl(EventSavingSystem::ThisLvl));
}

void MainMenu::BossFight() {
    // scenes comes from the level data and may be shorter than the picker allows; an empty list
    // ends here too.
    if (PointerBoss < 0 || static_cast<std::size_t>(PointerBoss) >= scenes.size()) {
        engine::Log::Line("MainMenu: no boss-rush arena ", PointerBoss);
        return;
    }
    int scene = scenes[static_cast<std::size_t>(PointerBoss)];
    EventSavingSystem::ThisLvl = scene;
    // Clears the saved coordinates, so those of a loaded story game are not carried into the
    // arena.
    EventSavingSystem::LastSaveX = 0;
    EventSavingSystem::LastSaveY = 0;
    StopMusic();
    StartCoroutine(DisappearanceLvl(scene));
}

void MainMenu::Language() {
    SwitchLanguage();
    Options::ChangeLang();
}

void MainMenu::SwitchLanguage() {
    // Only 0 becomes 1, any other value becomes 0: a stored 5 goes to 0, and a second call makes
    // it 1.
    Options::Language = Options::Language == 0 ? 1 : 0;
    bool russian = Options::Language != 0;
    SetFlag(!russian);
    for (const Label& l : kLabelTable)
        SetLabel(l.index, russian ? l.rus : l.eng, russian ? l.rusSize : l.engSize);
    // Comes after Language has changed, because PartTitle picks its list by it.
    SetLabel(kPartTitleLabel, PartTitle(), 0);
}

void MainMenu::EnableOrDisableJoystickUI1() {
    _EnableOrDisableJoystickUI(!Options::IsRealJoystick, nullptr);
}

void MainMenu::Exit() {
    engine::Application::Get().Quit();
}
