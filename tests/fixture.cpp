/*
 * Gives each test a private headless world and removes its traces afterwards. The constructor
 * points the environment at fresh temporary folders, builds the world with its services and level
 * data, resets the statics and installs a scene builder. Later scene loads by index go through
 * that builder, while LoadJson adds objects to the world directly. Time moves only when a test
 * steps frames or switches scenes.
 */
#include "fixture.h"

#include <cstdlib>
#include <filesystem>

#include "game/game_setup.h"
#include "platform/random.h"
#include "platform/statics.h"

namespace testing_support {
namespace {
std::string MakeTempDir(const char* what) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vesper-").string() + what + "-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, which then
    // holds the finished path.
    std::string buf = pattern;
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    return buf;
}
}  // namespace

TestWorld::TestWorld(FixtureOptions options) {
    dataDir_ = MakeTempDir("data");
    configDir_ = MakeTempDir("config");
    // The last argument overwrites an earlier value; without it a second test would keep the path
    // of a folder already deleted.
    setenv("VESPER_DATA_DIR", dataDir_.c_str(), 1);
    setenv("VESPER_CONFIG_DIR", configDir_.c_str(), 1);
    engine::Log::SetEcho(std::getenv("VESPER_TEST_LOG") != nullptr);
    engine::Log::ClearCapture();
    engine::Random::Seed(options.seed);

    engine::WorldOptions wo;
    wo.headless = true;
    wo.fixedFrameTime = options.frameTime;
    world_ = std::make_unique<engine::World>(wo);
    engine::RunOptions ro;
    ro.headless = true;
    ro.inputFile = options.inputFile;
    ro.dataDir = dataDir_;
    engine::InstallServices(*world_, ro);
    levels_ = std::make_unique<engine::LevelData>(*world_);
    levels_->Install();
    if (options.gameComponents) game::SetupGame(*world_, ro);
    // Every static back to its start value: no test sees another's state.
    engine::StaticResets::ResetAll();
    // Scenes added by the test come first, then the real scene list.
    world_->SetSceneBuilder([this](engine::World& w, int index) {
        // Looked up at load time, so scenes added after construction are found. Exceptions become
        // a log line and false.
        auto it = extraScenes_.find(index);
        try {
            if (it != extraScenes_.end()) {
                engine::LevelData::BuildSceneJson(w, engine::Json::parse(it->second),
                                                  "scene " + std::to_string(index));
                return true;
            }
            auto file = levels_->SceneFile(index);
            if (!file) {
                engine::Log::Line("Scene ", index, " is not in the scene list");
                return false;
            }
            engine::LevelData::BuildSceneFile(w, *file);
            return true;
        } catch (const std::exception& e) {
            engine::Log::Line("Scene ", index, " not loaded: ", e.what());
            return false;
        }
    });
}

TestWorld::~TestWorld() {
    // The world goes first, while the level data and scene map its builder uses still exist.
    // Statics are reset after that, wiping anything written during teardown.
    world_.reset();
    engine::StaticResets::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    std::filesystem::remove_all(configDir_, ec);
}

void TestWorld::LoadJson(const std::string& sceneJson, const std::string& name) {
    try {
        engine::LevelData::BuildSceneJson(*world_, engine::Json::parse(sceneJson), name);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "scene did not load: " << e.what();
    }
}

void TestWorld::AddScene(int index, const std::string& sceneJson) {
    extraScenes_[index] = sceneJson;
}

bool TestWorld::LoadScene(int index) {
    return world_->LoadSceneNow(index);
}

namespace {
// Asks for a scene from its Update, as exits and menus do, and goes with the old scene.
struct SceneAsker : engine::Component {
    ENGINE_COMPONENT(SceneAsker)
    int scene = 0;
    void Update() override {
        // Destroying the asker in the same Update keeps it from asking again.
        GetWorld().LoadScene(scene);
        GetWorld().Destroy(Object());
    }
};
}  // namespace

bool TestWorld::SwitchScene(int index) {
    world_->CreateObject("scene switch").AddComponent<SceneAsker>().scene = index;
    world_->Frame();
    return world_->ActiveScene() == index;
}

void TestWorld::Step(int frames) {
    world_->Frames(frames);
}

bool TestWorld::StepUntil(const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        world_->Frame();
    }
    // Checks once more after the last frame: a budget of 3 allows three frames and four checks.
    return cond();
}

engine::GameObject& TestWorld::Require(std::string_view name) {
    engine::GameObject* o = world_->Find(name);
    if (!o) throw engine::Error("test: no active object '" + std::string(name) + "'");
    return *o;
}

}  // namespace testing_support
