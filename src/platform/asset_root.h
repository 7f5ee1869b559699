// Where the game's asset folder is: beside the executable when the game was installed or
// copied, otherwise in the source tree the game was built from.
#pragma once

#include <string>

namespace engine {

// The first folder that holds a scene list (scenes/scenes.json), in this order:
//   <basePath>assets, <basePath>../share/vesper/assets, <sourceDir>/assets.
// basePath is the executable's folder with its trailing slash (may be empty: not known).
// When none of them holds one, <sourceDir>/assets, so the error names the source tree's folder.
std::string FindAssetRoot(const std::string& basePath, const std::string& sourceDir);

// FindAssetRoot for this executable (SDL's base path) and the source tree it was built from.
std::string DefaultAssetRoot();

}  // namespace engine
