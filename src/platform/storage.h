// The persistent data folder (saves): $VESPER_DATA_DIR (the --data-dir option sets it), else
// $XDG_DATA_HOME/vesper, else ~/.local/share/vesper. File names are relative to the folder and
// must stay inside it: an empty or absolute name, a ".." part or a backslash is an Error.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace engine {

struct StorageOptions {
    // The data folder; empty (default) takes the environment as above.
    std::string folder;
};

class Storage : public Service {
  public:
    explicit Storage(StorageOptions options = {});

    // The running world's data folder; throws Error when there is none.
    static Storage& Get();

    const std::string& Folder() const { return folder_; }
    // The full path of a file in the folder. Throws Error for a name that would leave it.
    std::string PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    // A new empty file (replacing an old one) open for writing; the folder is made when
    // missing. Throws Error when it cannot be created.
    std::ofstream Create(std::string_view name);
    // The file open for reading. Throws Error when it is missing or cannot be opened.
    std::ifstream Open(std::string_view name) const;
    // Whole-file forms; the write is atomic (temporary file, flush, rename).
    std::vector<std::uint8_t> ReadAll(std::string_view name) const;
    void WriteAll(std::string_view name, std::span<const std::uint8_t> bytes);
    // False when there was no such file.
    bool Delete(std::string_view name);

    static std::string DefaultFolder();

  private:
    void MakeFolderFor(const std::string& path) const;
    std::string folder_;
};

}  // namespace engine
