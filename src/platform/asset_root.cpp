/*
 * Probes folders for a scene list and settles for the source tree when none has one.
 */
#include "platform/asset_root.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {

namespace {
bool HoldsScenes(const std::filesystem::path& dir) {
    // With the error code, a path that cannot be examined counts as not found instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "scenes" / "scenes.json", ec);
}
}  // namespace

std::string FindAssetRoot(const std::string& basePath, const std::string& sourceDir) {
    namespace fs = std::filesystem;
    if (!basePath.empty()) {
        const fs::path base(basePath);
        for (const fs::path& dir : {base / "assets", base / ".." / "share" / "vesper" / "assets"})
            if (HoldsScenes(dir)) return dir.lexically_normal().string();
    }
    return (fs::path(sourceDir) / "assets").string();
}

std::string DefaultAssetRoot() {
    std::string base;
    // SDL hands over ownership of this string, hence the free; null leaves the base empty, which
    // skips both executable-relative folders.
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    return FindAssetRoot(base, VESPER_SOURCE_DIR);
}

}  // namespace engine
