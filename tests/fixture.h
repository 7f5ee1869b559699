// A headless world over the real engine for tests: fixed frame time, seeded random, temporary
// data and preferences folders, scenes from JSON text, frame stepping and log capture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/world.h"

namespace testing_support {

struct FixtureOptions {
    double frameTime = 1.0 / 60.0;  // real seconds per frame
    bool gameComponents = true;     // register every game component type and static reset
    unsigned long long seed = 1;
    std::string inputFile;  // scripted input, as --input
};

class TestWorld {
  public:
    explicit TestWorld(FixtureOptions options = {});
    ~TestWorld();

    engine::World& World() { return *world_; }
    engine::ComponentRegistry& Registry() { return world_->Registry(); }
    engine::TimeState& Time() { return world_->Time(); }
    const std::string& DataDir() const { return dataDir_; }
    const std::string& ConfigDir() const { return configDir_; }

    // Builds the objects of a scene given as JSON text (fails the test on bad data).
    void LoadJson(const std::string& sceneJson, const std::string& name = "test-scene");
    // Scene list entries for LoadScene tests: index -> JSON text.
    void AddScene(int index, const std::string& sceneJson);
    // Loads a scene of the real asset list (or one added with AddScene) at once.
    bool LoadScene(int index);
    // Switches scenes as the game does: the load is asked for during a frame of the running
    // scene and happens at that frame's end. True when the scene is the active one after it.
    bool SwitchScene(int index);

    void Step(int frames = 1);
    // Steps until cond holds; false when the budget ran out first.
    bool StepUntil(const std::function<bool()>& cond, int maxFrames);

    engine::GameObject* Find(std::string_view name) { return world_->Find(name); }
    engine::GameObject& Require(std::string_view name);
    bool LogHas(std::string_view fragment) const { return engine::Log::Contains(fragment); }

  private:
    std::string dataDir_, configDir_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::LevelData> levels_;
    std::map<int, std::string> extraScenes_;
};

}  // namespace testing_support
