// Integer preferences under string keys, kept in a small JSON file in the user's configuration
// folder: $VESPER_CONFIG_DIR, else $XDG_CONFIG_HOME/vesper, else ~/.config/vesper, file
// prefs.json. Every change is written through at once (temporary file, flush, rename), so a
// crash never leaves half a file. A damaged file is logged and read as empty; a write that fails
// is logged and the value is still kept for this run.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/world.h"

namespace engine {

struct PrefsOptions {
    // Folder of prefs.json; empty (default) takes the environment as above.
    std::string folder;
};

class Prefs : public Service {
  public:
    explicit Prefs(PrefsOptions options = {});

    // The running world's preferences; throws Error when there are none.
    static Prefs& Get();

    // The stored value, or `fallback` (0 unless given) when the key was never set.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    const std::string& FilePath() const { return path_; }
    // The folder the environment names (see the header comment).
    static std::string DefaultFolder();

  private:
    void Read();
    void Write();

    std::string folder_;
    std::string path_;
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
