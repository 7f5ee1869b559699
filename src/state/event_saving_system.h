// The progress of a run (statics shared by every subsystem), the reset for a new story part, and
// the progress holder: the title scene's object that survives scene loads and reloads the save
// file whenever the title scene is entered.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/object.h"

class EventSavingSystem : public engine::Component {
  public:
    ENGINE_COMPONENT(EventSavingSystem)

    static constexpr int kScenes = 120;
    static constexpr int kEvents = 50;
    static constexpr int kKeys = 10;

    // Story entry scenes.
    static constexpr int kTitleScene = 0;
    static constexpr int kPart1Scene = 1;
    static constexpr int kPart2Scene = 27;
    static constexpr int kPart3Scene = 62;
    static constexpr int kPart3LateScene = 82;

    // The hero's health as last loaded or reset.
    inline static int RealHp = 5;
    // Scene being played or about to be loaded.
    inline static int ThisLvl = 1;
    inline static int LastLvl = 1;
    // Return position per scene; an x of exactly 0 means none.
    inline static std::vector<float> LevelCoordsX = std::vector<float>(kScenes, 0.0f);
    inline static std::vector<float> LevelCoordsY = std::vector<float>(kScenes, 0.0f);
    // Progress event flags by event number.
    inline static std::vector<bool> UsedEvents = std::vector<bool>(kEvents, false);
    inline static std::vector<bool> Keys = std::vector<bool>(kKeys, false);
    // Visited mark per scene.
    inline static std::vector<bool> HeroWasHere = std::vector<bool>(kScenes, false);
    // Pending save position, used at the next hero creation when both are non-zero.
    inline static float LastSaveX = 0;
    inline static float LastSaveY = 0;

    // Checked positions in the per-scene arrays and the flag array: engine::Error outside.
    static std::size_t SceneIndex(long long scene);
    static std::size_t EventIndex(long long event);

    // Resets the progress for a new start of story `part` (1, 2 or 3 clear that part's flags;
    // any other value clears none). Writes no file.
    static void NewGame(int part);
    // The position becomes the pending save position, then the whole progress is written.
    static void SaveAll(float X_coord, float Y_coord);
    // The save file into the progress (or a reset and a fresh file when there is none), then
    // the hero's health from it. A file that cannot be read: engine::Error, nothing changed.
    static void LoadAll();
    // A fresh save file and progress, and empty spell slots.
    static void DeleteAll();

    static void ResetStatics();

    void Start() override;
    void OnSceneLoaded(int sceneIndex) override;

  private:
    // The object found under this object's name at the start.
    engine::ObjectHandle sameObjects;
    bool holding_ = false;
};

// Keeps its object across scene loads.
class saving : public engine::Component {
  public:
    ENGINE_COMPONENT(saving)

    void Awake() override;
};
