// A quiet headless world with every engine service and game component, for the fuzz harnesses.
// It is made again every so many inputs: objects that a harness builds and removes are only
// freed at the end of a frame, and stored templates stay until the world goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/game_setup.h"
#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/world.h"

namespace fuzz {

// Every harness reads the real assets of the source tree (templates, controllers, sprites).
inline std::string AssetRoot() {
    if (const char* root = std::getenv("VESPER_ASSETS"); root && *root) return root;
    return std::string(VESPER_SOURCE_DIR) + "/assets";
}

inline std::string ScratchDir(const char* what) {
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("vesper-fuzz-" + std::string(what) + "-" + std::to_string(::getpid())))
                          .string();
    std::filesystem::create_directories(dir);
    return dir;
}

class FuzzWorld {
  public:
    explicit FuzzWorld(int inputsPerWorld = 256) : inputsPerWorld_(inputsPerWorld) {
        engine::Log::SetEcho(std::getenv("VESPER_FUZZ_LOG") != nullptr);
        dataDir_ = ScratchDir("data");
        setenv("VESPER_DATA_DIR", dataDir_.c_str(), 1);
        setenv("VESPER_CONFIG_DIR", dataDir_.c_str(), 1);
    }

    // The world for the next input.
    engine::World& Next() {
        engine::Log::ClearCapture();
        if (!world_ || ++used_ >= inputsPerWorld_) Make();
        return *world_;
    }
    engine::LevelData& Levels() { return *levels_; }
    const std::string& DataDir() const { return dataDir_; }

  private:
    void Make() {
        levels_.reset();
        world_.reset();
        used_ = 0;
        engine::WorldOptions wo;
        wo.headless = true;
        wo.assetRoot = AssetRoot();
        world_ = std::make_unique<engine::World>(wo);
        engine::RunOptions ro;
        ro.headless = true;
        ro.dataDir = dataDir_;
        engine::InstallServices(*world_, ro);
        levels_ = std::make_unique<engine::LevelData>(*world_);
        levels_->Install();
        game::SetupGame(*world_, ro);
        engine::StaticResets::ResetAll();
    }

    int inputsPerWorld_;
    int used_ = 0;
    std::string dataDir_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::LevelData> levels_;
};

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
