// The title menu: the menu, bosses, parts and options pages with their fades, the language of
// its labels, the story-part, continue and boss-rush starts. Its page and pickers are statics,
// so coming back to the title shows the page the player left from.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace engine {
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class AudioSystem;
class CanvasJoystickControl;

class MainMenu : public engine::Component {
  public:
    ENGINE_COMPONENT(MainMenu)

    static constexpr int kMenuPage = 1;
    static constexpr int kBossesPage = 2;
    static constexpr int kPartsPage = 3;
    static constexpr int kOptionsPage = 4;
    static constexpr int kParts = 4;
    static constexpr int kLabels = 18;
    // Page fades: alpha per second of game time, and the one-frame wait between steps.
    static constexpr float kFadeRate = 3;
    static constexpr float kFadeStep = 0.00001f;

    // The page the menu was left on.
    inline static int category = kMenuPage;
    inline static int PointerBoss = 0;
    inline static int PointerBossMax = 7;
    inline static int PointerPart = 0;
    // One above the last story entry.
    inline static int PointerPartMax = kParts;
    // The title menu's gamepad navigation; none until a menu is created.
    inline static engine::Handle<CanvasJoystickControl> _JoystickControl;

    std::vector<std::string> TitlesRus, TitlesEng;
    std::vector<engine::Handle<engine::Text>> Texts;
    std::vector<engine::ObjectHandle> MainMenuObj, BossesObj, PartsObj, OptionsObj;
    std::vector<engine::ObjectHandle> MainMenuScenes, BossesScenes, PartsScenes;
    engine::ObjectHandle OptionScene;
    engine::Handle<engine::Image> MenuBlack;
    std::vector<int> scenes = std::vector<int>(1, 0);
    engine::ObjectHandle BossButtonLeft, BossButtonRight, PartButtonLeft, PartButtonRight;
    engine::ObjectHandle MenuPointerArrow, BossesPointerArrow, PartsPointerArrow,
        OptionsPointerArrow;
    engine::Handle<CanvasJoystickControl> JoystickControl;
    engine::ObjectHandle PrevUIPointer;
    engine::Handle<engine::Slider> MusicSlider, SoundSlider;

    // Button handlers.
    void BossMenu(std::string b);
    void BossPointerNext();
    void BossPointerPrevious();
    void PartPointerNext();
    void PartPointerPrevious();
    void Play();
    void Load();
    void BossFight();
    void Language();
    void EnableOrDisableJoystickUI1();
    void Exit();

    // The gamepad-mode switch: flips `toggle` when given, shows the title navigation's pointer
    // only in gamepad mode, and stores the mode.
    static void _EnableOrDisableJoystickUI(bool value, engine::Toggle* toggle);

    // The part title of the current language.
    std::string PartTitle() const;
    // The last boss the picker can reach: the table's last arena, at most PointerBossMax.
    int LastBoss() const;

    static void ResetStatics();

    void Awake() override;
    void Start() override;

  private:
    // Switches the language and its labels without storing it.
    void SwitchLanguage();
    engine::Seq AppearanceImg(std::string b);
    engine::Seq DisappearanceImg(std::string b);
    engine::Seq DisappearanceLvl(int lvl);
    engine::Seq FadeOut();
    void StopMusic();
    void SetLabel(int index, const std::string& text, int size);
    void ShowPagePointer(engine::GameObject* pointer);
    static void Arrows(const engine::ObjectHandle& left, const engine::ObjectHandle& right,
                       int pointer, int last);
    engine::Handle<AudioSystem> AudioSystem_;
};
