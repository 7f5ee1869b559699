// Comment zones, scripted comments and scripted titles: the level data's ways of making the
// dialogue box speak, by line index into the current table.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"

// A trigger zone that speaks a line, a list or a caption, on entering or on use.
class comment1 : public engine::Component {
  public:
    ENGINE_COMPONENT(comment1)

    // True while no dialogue runs; comments start only while it is true.
    inline static bool IsLock = true;

    // 1 line once, 2 line on every use, 3 list once, 4 caption once, 5 list once on use, 6 list
    // on every use; other values do nothing.
    int type = 0;
    std::string tagg = "Player";
    // Holds the hero while it speaks; the use control closes it.
    bool Stay = false;
    bool ForCutscene = true;
    bool checkcomm = true;
    std::vector<int> mas = std::vector<int>(10, 0);
    std::vector<int> masav = std::vector<int>(10, 0);
    std::vector<int> masvoice;
    float t = 0;

    bool InZone() const { return inZone; }

    static void ResetStatics() { IsLock = true; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    void Begin(engine::Seq seq, bool once);
    bool inZone = false;
};

// Speaks a list whenever its object is switched on (by a cutscene or a script).
class activeComment : public engine::Component {
  public:
    ENGINE_COMPONENT(activeComment)

    std::vector<int> mas = std::vector<int>(10, 0);
    std::vector<int> masav = std::vector<int>(10, 0);
    std::vector<int> masvoice;
    float t = 0;
    // The hero may keep walking while it speaks.
    bool move = false;
    bool SceneControls = false;
    bool PhoneControlsAppear = false;
    bool ForCutscene = true;

    void Awake() override;
    void OnEnable() override;
};

// Shows a caption whenever its object is switched on (only the first time with `onetime`).
class activeTitre : public engine::Component {
  public:
    ENGINE_COMPONENT(activeTitre)

    std::vector<int> mas = std::vector<int>(10, 0);
    float t = 0;
    bool onetime = false;

    void OnEnable() override;

  private:
    bool flag = false;
};

// An empty voice list speaks with clip 0 for every portrait entry.
void FillVoices(std::vector<int>& masvoice, const std::vector<int>& masav);
