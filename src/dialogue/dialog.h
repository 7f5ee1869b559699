// The dialogue box: the typewriter with voice blips, the speaker portrait, the caption line and
// the three-phase Next control (normal, sped up, waiting). One box per scene; its state lives in
// statics that survive scene loads.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class Dialog : public engine::Component {
  public:
    ENGINE_COMPONENT(Dialog)

    static constexpr int kPhaseNormal = 1;
    static constexpr int kPhaseSpedUp = 2;
    static constexpr int kPhaseWaiting = 3;

    // Used only when the language setting cannot be read: 1 Russian, otherwise English.
    int localLang = 0;
    engine::Handle<engine::Image> DialogImage;
    engine::Handle<engine::Text> Titre;

    inline static engine::Handle<engine::Image> _DialogImage;
    inline static engine::Handle<engine::Text> TextArea;
    inline static engine::Handle<engine::Text> _Titre;
    // The built-in tables; masDial is the one of the current language, chosen per scene.
    static const std::vector<std::string>* masDialRus;
    static const std::vector<std::string>* masDialEng;
    inline static std::vector<std::string> masDial;

    inline static int DialoguePhase = kPhaseNormal;
    // Next is ignored while a sped-up line has not been held to its end.
    inline static bool DialoguePhaseLocker = false;
    // Phase 2 doubles the time scale only while true (false during timeline cutscenes).
    inline static bool CanBeSpeedUp = true;

    // Types one line. The sequences only capture their arguments; the caller starts them on its
    // own object, which may stop them.
    static engine::Seq Dialogue(std::string inputText, std::vector<int> masvoice, int massav,
                                float latency, float timeDestroy, bool DisableCutsceneControls,
                                bool ForCutscene);
    // Types mass[numbers[0]], mass[numbers[1]], ... in turn.
    static engine::Seq Dialogue3(std::vector<std::string> mass, std::vector<int> masvoice,
                                 std::vector<int> masav, std::vector<int> numbers, float latency,
                                 float timeDestroy, bool DisableCutsceneControls, bool ForCutscene);
    // Types a caption below an empty row; no box, no voice, no phases.
    static engine::Seq Titres(std::string inputText, float latency, float timeDestroy);

    // Closes the box and frees the hero.
    static void DisableImage();
    // Next.
    static void ChangeDialoguePhase();
    // Called by the cutscene end; nothing to do.
    static void Interrupt() {}

    // Entry `index` of the current table; an index outside it logs an error and reads "".
    static const std::string& Line(int index);
    // The pause menu or the gamepad pause holds the game: the dialogue leaves the time scale be.
    static bool GamePaused();
    // Stops the hero's walk: moveyes off and his body at rest (a body without drag would glide on
    // with its last velocity while the walk is locked). Nothing when there is no hero.
    static void StopHero();
    // The hero's animation playback speed 0 (he stands still on screen).
    static void StopHeroAnimation();
    // Sets the time scale unless the game is paused.
    static void SetTimeScale(double scale);

    static void ResetStatics();

    void Awake() override;
    void Start() override;

  private:
    // Next was shown only to let a held line go on; the dialogue's end hides it again.
    inline static bool nextShownForHold = false;

    static void LineEnd(bool ForCutscene);
    static void HideNextShownForHold();
    static void CloseList(bool DisableCutsceneControls);
};

// The speaker portrait: an image whose animator's int "avatar" picks the speaker.
class avatarevent : public engine::Component {
  public:
    ENGINE_COMPONENT(avatarevent)

    static void avatarchange(int value);
    static void avatardisable();
    static void avatarstop();

    static void ResetStatics();

    void Start() override;

  private:
    inline static engine::Handle<engine::Animator> avatar;
    inline static engine::Handle<engine::Image> ren;
};

// Splits UTF-8 text into code points with their UTF-16 length; voice blips count UTF-16 units.
struct TypedChar {
    std::string bytes;
    int units = 1;
};
std::vector<TypedChar> SplitForTyping(const std::string& text);
