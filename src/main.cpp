/*
 * Parses the command line and hands control to the engine; bad options end with 2 and usage on
 * stderr, help with 0 on stdout.
 */
#include <cstdio>
#include <string>

#include "game/game_setup.h"
#include "platform/app.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::ParseRunOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), engine::RunUsage(argv[0]).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::RunUsage(argv[0]).c_str(), stdout);
        return 0;
    }
    return engine::RunGame(options, game::SetupGame);
}
