// make_assets ASSET_DIR: writes the placeholder sprite sheets and the synthesised sounds.
//
//   ASSET_DIR/sprites/SHEET.png + SHEET.json  {"pixelsPerUnit": 32, "sprites": {"name":
//                                              {"rect": [x, y, w, h], "pivot": [0.5, 0.5]}}}
//                                              rect in pixels from the image's top-left corner
//   ASSET_DIR/audio/NAME.wav                   16-bit mono 22050 Hz
//   ASSET_DIR/audio/bank.json                  {"music": [...], "sounds": [...], "voices": [...]}
//                                              clip names by bank index
//
// Everything comes from fixed seeds, so a second run writes the same bytes. Any file can later
// be replaced by a real one of the same name.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace make_assets {

// Every sheet family, in the order they are written. Each is one file of this folder defining
// `bool NAMESheets(const std::filesystem::path& dir)`, true when all its sheets were written;
// a new family is its file plus one line here.
#define MAKE_ASSETS_SHEET_FAMILIES(X) \
    X(Hero)                           \
    X(World)                          \
    X(Interface)                      \
    X(Portrait)                       \
    X(Dialogue)                       \
    X(Monster)                        \
    X(LevelObject)                    \
    X(LevelMonster)                   \
    X(StandAloneBoss)                 \
    X(Duke)                           \
    X(BossWeissProcurator)            \
    X(VortexSilviaNokturne)           \
    X(Village)

#define MAKE_ASSETS_DECLARE(name) bool name##Sheets(const std::filesystem::path& dir);
MAKE_ASSETS_SHEET_FAMILIES(MAKE_ASSETS_DECLARE)
#undef MAKE_ASSETS_DECLARE

// Music, effects and voices under AUDIO_DIR, with the bank that names them by index.
bool WriteSoundBank(const std::filesystem::path& dir);

namespace {

bool MakeSprites(const std::filesystem::path& dir) {
    bool ok = true;
#define MAKE_ASSETS_WRITE(name) ok &= name##Sheets(dir);
    MAKE_ASSETS_SHEET_FAMILIES(MAKE_ASSETS_WRITE)
#undef MAKE_ASSETS_WRITE
    return ok;
}

}  // namespace
}  // namespace make_assets

int main(int argc, char** argv) {
    const std::string arg = argc == 2 ? argv[1] : "";
    if (arg == "--help" || arg == "-h") {
        std::printf(
            "usage: %s ASSET_DIR\n  writes the placeholder sprites and sounds under "
            "ASSET_DIR/sprites and ASSET_DIR/audio\n",
            argv[0]);
        return 0;
    }
    // An option is no folder: "./--help" must not be filled with assets.
    if (argc != 2 || arg.empty() || arg[0] == '-') {
        std::fprintf(stderr, "usage: %s ASSET_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path root = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(root / "sprites", ec);
    std::filesystem::create_directories(root / "audio", ec);
    if (ec) {
        std::fprintf(stderr, "cannot make folders under %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    bool ok = make_assets::MakeSprites(root / "sprites");
    ok &= make_assets::WriteSoundBank(root / "audio");
    if (!ok) {
        std::fprintf(stderr, "some assets could not be written: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("assets written to %s\n", argv[1]);
    return 0;
}
