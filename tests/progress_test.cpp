// Progress state, new game per story part, the save file operations and the progress holder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "game/game_setup.h"
#include "hero/character1.h"
#include "hero/spells.h"
#include "platform/atomic_file.h"
#include "platform/nrbf.h"
#include "platform/statics.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using P = EventSavingSystem;

class Progress : public ::testing::Test {
  protected:
    testing_support::TestWorld tw;

    static void SetAllFlags(bool v) { P::UsedEvents.assign(P::kEvents, v); }
    static std::string SavePath() { return VesperRoraSaving::Path(); }
    static VesperRoraSaving OnDisk() { return VesperRoraSaving::ReadFile(SavePath()); }

    // A distinctive progress in memory.
    static void MakeProgress() {
        Character1::HP = 7;
        P::RealHp = 7;
        P::ThisLvl = 30;
        P::LastLvl = 29;
        P::LevelCoordsX[29] = 4.5f;
        P::LevelCoordsY[29] = -2.0f;
        P::UsedEvents[5] = true;
        P::UsedEvents[15] = true;
        P::Keys[3] = true;
        P::HeroWasHere[29] = true;
        Spells::SpellsList = {1, 2, 0, 0, 6};
    }
};

// ---- new game ----

TEST_F(Progress, NewGameClearsOnlyThePartsFlags) {
    struct Case {
        int part;
        int first, last;  // cleared range; first > last: none
    };
    const Case cases[] = {{1, 0, 11}, {2, 12, 18}, {3, 19, 39}, {0, 1, 0}, {4, 1, 0}, {-1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.part));
        MakeProgress();
        // Mixed flags: cleared in place, the others keep their own values, true or false.
        auto before = [](int i) { return i % 3 != 0; };
        for (int i = 0; i < P::kEvents; ++i)
            P::UsedEvents[i] = before(i);
        P::LastSaveX = 3;
        P::LastSaveY = 4;
        P::NewGame(c.part);
        ASSERT_EQ(P::UsedEvents.size(), 50u);
        for (int i = 0; i < P::kEvents; ++i)
            EXPECT_EQ(P::UsedEvents[i], i >= c.first && i <= c.last ? false : before(i))
                << "flag " << i;
        // Everything else is reset whatever the part.
        EXPECT_EQ(P::RealHp, 5);
        EXPECT_EQ(Character1::HP, 5);
        EXPECT_EQ(P::ThisLvl, 1);
        EXPECT_EQ(P::LastLvl, 1);
        EXPECT_EQ(P::LevelCoordsX, std::vector<float>(120, 0.0f));
        EXPECT_EQ(P::LevelCoordsY, std::vector<float>(120, 0.0f));
        EXPECT_EQ(P::Keys, std::vector<bool>(10, false));
        EXPECT_EQ(P::HeroWasHere, std::vector<bool>(120, false));
        EXPECT_EQ(P::LastSaveX, 0.0f);
        EXPECT_EQ(P::LastSaveY, 0.0f);
        EXPECT_EQ(Spells::SpellsList, std::vector<int>(5, 0));
    }
}

TEST_F(Progress, NewGameOfPartTwoAfterALoadKeepsEarlierFlags) {
    P::UsedEvents[5] = true;
    P::UsedEvents[15] = true;
    P::SaveAll(1, 1);
    P::ResetStatics();
    P::LoadAll();
    P::NewGame(2);
    EXPECT_TRUE(P::UsedEvents[5]);
    EXPECT_FALSE(P::UsedEvents[15]);
    // Memory only: the file keeps the flags.
    EXPECT_TRUE(OnDisk()._UsedEvents[15]);
}

// ---- save file ----

TEST_F(Progress, FirstStartWritesAFreshFile) {
    Character1::HP = 8;
    Spells::SpellsList = {3, 3, 3, 3, 3};
    ASSERT_FALSE(engine::FileExists(SavePath()));
    P::LoadAll();
    // In memory: scene 1, health 5, empty slots.
    EXPECT_EQ(P::ThisLvl, 1);
    EXPECT_EQ(P::RealHp, 5);
    EXPECT_EQ(Character1::HP, 5);
    EXPECT_EQ(Spells::SpellsList, std::vector<int>(5, 0));
    // On disk: scene 0 and the health that was live at the reset.
    auto disk = OnDisk();
    EXPECT_EQ(disk._ThisLvl, 0);
    EXPECT_EQ(disk._LastLvl, 0);
    EXPECT_EQ(disk._RealHp, 8);
    EXPECT_EQ(disk._Spells, std::vector<int>(5, 0));
    // The next load reads that file.
    P::LoadAll();
    EXPECT_EQ(P::ThisLvl, 0);
}

TEST_F(Progress, HealthOutsideWhatTheGameWritesReadsAsTheResetValue) {
    struct Case {
        int onDisk;
        int loaded;
    } cases[] = {{INT32_MAX - 30, 5}, {INT32_MIN, 5}, {0, 5},     {-3, 5},
                 {10001, 5},          {1, 1},         {133, 133}, {10000, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDisk);
        MakeProgress();
        P::SaveAll(1, 2);
        VesperRoraSaving r = OnDisk();
        r._RealHp = c.onDisk;
        r.WriteFile(SavePath());
        P::ResetStatics();
        engine::Log::ClearCapture();
        P::LoadAll();
        EXPECT_EQ(P::RealHp, c.loaded);
        EXPECT_EQ(Character1::HP, c.loaded);
        EXPECT_EQ(tw.LogHas("_RealHp " + std::to_string(c.onDisk) + " is outside 1 to 10000"),
                  c.loaded != c.onDisk);
        // The rest of the file still loads.
        EXPECT_EQ(P::ThisLvl, 30);
        EXPECT_TRUE(P::UsedEvents[15]);
        EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 0, 0, 6}));
    }
}

TEST_F(Progress, SaveAndLoadCarryTheWholeProgress) {
    MakeProgress();
    Character1::HP = 6;  // the live health is saved, not the mirror
    P::SaveAll(2.5f, -3.25f);
    EXPECT_EQ(P::LastSaveX, 2.5f);
    EXPECT_EQ(P::LastSaveY, -3.25f);
    P::ResetStatics();
    Character1::ResetStatics();
    Spells::ResetStatics();
    P::LoadAll();
    EXPECT_EQ(P::RealHp, 6);
    EXPECT_EQ(Character1::HP, 6);
    EXPECT_EQ(P::ThisLvl, 30);
    EXPECT_EQ(P::LastLvl, 29);
    EXPECT_EQ(P::LevelCoordsX[29], 4.5f);
    EXPECT_EQ(P::LevelCoordsY[29], -2.0f);
    EXPECT_TRUE(P::UsedEvents[5]);
    EXPECT_TRUE(P::Keys[3]);
    EXPECT_TRUE(P::HeroWasHere[29]);
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 0, 0, 6}));
    // The pending save position comes back for the next hero creation.
    EXPECT_EQ(P::LastSaveX, 2.5f);
    EXPECT_EQ(P::LastSaveY, -3.25f);
}

TEST_F(Progress, UpdateEventsCommitsFlagsAndHealthOnly) {
    MakeProgress();
    P::SaveAll(1, 2);
    // Later progress, not saved.
    P::UsedEvents[40] = true;
    P::UsedEvents[5] = false;
    Character1::HP = 3;
    P::ThisLvl = 31;
    P::LevelCoordsX[30] = 9;
    P::HeroWasHere[30] = true;
    P::Keys[3] = false;
    P::LastSaveX = 0;
    Spells::SpellsList = {4, 0, 0, 0, 0};
    VesperRoraSaving::UpdateEvents();

    // Memory keeps the current progress, except the health mirror and the keys.
    EXPECT_EQ(P::ThisLvl, 31);
    EXPECT_EQ(P::LevelCoordsX[30], 9.0f);
    EXPECT_TRUE(P::HeroWasHere[30]);
    EXPECT_EQ(P::LastSaveX, 0.0f);
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{4, 0, 0, 0, 0}));
    EXPECT_TRUE(P::UsedEvents[40]);
    EXPECT_TRUE(P::Keys[3]);
    EXPECT_EQ(P::RealHp, 7);

    // The reload: new flags and health, everything else of the save.
    P::LoadAll();
    EXPECT_TRUE(P::UsedEvents[40]);
    EXPECT_FALSE(P::UsedEvents[5]);
    EXPECT_EQ(Character1::HP, 3);
    EXPECT_EQ(P::ThisLvl, 30);
    EXPECT_EQ(P::LevelCoordsX[30], 0.0f);
    EXPECT_FALSE(P::HeroWasHere[30]);
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 0, 0, 6}));
    EXPECT_EQ(P::LastSaveX, 1.0f);
}

TEST_F(Progress, DeleteAllWritesAFreshFileAndEmptiesTheSlots) {
    MakeProgress();
    P::SaveAll(1, 2);
    P::DeleteAll();
    EXPECT_EQ(P::ThisLvl, 0);
    EXPECT_EQ(P::UsedEvents, std::vector<bool>(50, false));
    EXPECT_EQ(Spells::SpellsList, std::vector<int>(5, 0));
    auto disk = OnDisk();
    EXPECT_EQ(disk._ThisLvl, 0);
    EXPECT_EQ(disk._UsedEvents, std::vector<bool>(50, false));
    EXPECT_EQ(disk._LastSaveX, 0.0f);
}

// Bytes of a record the game would refuse to write.
Bytes RawRecord(const VesperRoraSaving& r) {
    const auto& schema = VesperRoraSaving::Schema();
    engine::NrbfObject o{VesperRoraSaving::kLibrary, schema.class_name, {}};
    std::vector<engine::NrbfValue> values = {
        r._RealHp,
        r._ThisLvl,
        r._LastLvl,
        r._LevelCoordsX,
        r._LevelCoordsY,
        r._UsedEvents,
        r._Keys,
        r._HeroWasHere,
        std::vector<std::int32_t>(r._Spells.begin(), r._Spells.end()),
        r._LastSaveX,
        r._LastSaveY};
    for (std::size_t i = 0; i < values.size(); ++i)
        o.members.push_back({schema.members[i].name, values[i]});
    return engine::WriteNrbf(o);
}

TEST_F(Progress, UnreadableFileChangesNothing) {
    struct Case {
        const char* name;
        void (*damage)(VesperRoraSaving&);
        const char* log;
    };
    const Case cases[] = {
        {"short coords", [](VesperRoraSaving& r) { r._LevelCoordsX.resize(119); },
         "_LevelCoordsX has 119 entries"},
        {"long coords y", [](VesperRoraSaving& r) { r._LevelCoordsY.resize(121); },
         "_LevelCoordsY has 121 entries"},
        {"events", [](VesperRoraSaving& r) { r._UsedEvents.resize(49); },
         "_UsedEvents has 49 entries"},
        {"keys", [](VesperRoraSaving& r) { r._Keys.clear(); }, "_Keys has 0 entries"},
        {"visited", [](VesperRoraSaving& r) { r._HeroWasHere.resize(200); },
         "_HeroWasHere has 200 entries"},
        {"spells", [](VesperRoraSaving& r) { r._Spells.resize(6); }, "_Spells has 6 entries"},
        {"scene -1", [](VesperRoraSaving& r) { r._ThisLvl = -1; }, "_ThisLvl -1"},
        {"scene 120", [](VesperRoraSaving& r) { r._ThisLvl = 120; }, "_ThisLvl 120"},
        {"not a record", nullptr, "cannot be read back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearCapture();
        VesperRoraSaving r;
        r._ThisLvl = 3;
        Bytes bytes = Bytes{1, 2, 3};
        if (c.damage) {
            c.damage(r);
            bytes = RawRecord(r);
        }
        engine::WriteFileAtomic(SavePath(), bytes, {.sync = false});
        MakeProgress();
        const auto events = P::UsedEvents;
        EXPECT_THROW(P::LoadAll(), engine::Error);
        EXPECT_THROW(VesperRoraSaving::UpdateEvents(), engine::Error);
        EXPECT_TRUE(tw.LogHas(c.log));
        EXPECT_EQ(P::ThisLvl, 30);
        EXPECT_EQ(P::RealHp, 7);
        EXPECT_EQ(Character1::HP, 7);
        EXPECT_EQ(P::UsedEvents, events);
        EXPECT_EQ(P::LevelCoordsX.size(), 120u);
        EXPECT_EQ(Spells::SpellsList, (std::vector<int>{1, 2, 0, 0, 6}));
        EXPECT_EQ(engine::ReadWholeFile(SavePath()), bytes);
    }
}

TEST_F(Progress, BadIndicesAreErrors) {
    EXPECT_THROW(P::EventIndex(50), engine::Error);
    EXPECT_THROW(P::EventIndex(-1), engine::Error);
    EXPECT_EQ(P::EventIndex(49), 49u);
    EXPECT_THROW(P::SceneIndex(120), engine::Error);
    EXPECT_EQ(P::SceneIndex(119), 119u);
    // A scene index the progress got out of range is never written.
    P::SaveAll(0, 0);
    const Bytes old = engine::ReadWholeFile(SavePath());
    P::ThisLvl = 200;
    EXPECT_THROW(P::SaveAll(1, 1), engine::Error);
    EXPECT_EQ(engine::ReadWholeFile(SavePath()), old);
}

// The game killed in the middle of writing its next save: the old save still reads back.
TEST_F(Progress, SaveSurvivesAKillDuringTheNextSave) {
    MakeProgress();
    P::SaveAll(1.5f, 2.5f);
    const Bytes old = engine::ReadWholeFile(SavePath());

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The write that crosses 64 bytes raises SIGXFSZ; its handler kills the process there.
        ::signal(SIGXFSZ, [](int) { ::raise(SIGKILL); });
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        P::ThisLvl = 90;
        P::UsedEvents.assign(50, true);
        try {
            P::SaveAll(9, 9);
        } catch (...) {
        }
        ::_exit(0);  // not reached when the kill works
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(engine::ReadWholeFile(SavePath()), old);
    P::ResetStatics();
    P::LoadAll();
    EXPECT_EQ(P::ThisLvl, 30);
    EXPECT_EQ(P::LastSaveX, 1.5f);
    EXPECT_FALSE(P::UsedEvents[0]);
    // The killed save's temporary file is left; the next save goes through and removes it,
    // with every other stale one of our naming, and nothing else.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(SavePath()).parent_path();
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(folder))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_EQ(names().size(), 2u);
    for (const char* name : {"VesperData.dat.tmp.ab12CD", "VesperData.dat.tmp.keep",
                             "VesperData.dat.tmp.toolong1", "Other.dat.tmp.ab12CD"})
        std::ofstream(folder / name) << "x";
    fs::create_directory(folder / "VesperData.dat.tmp.folder");
    P::ThisLvl = 31;
    P::SaveAll(0, 0);
    EXPECT_EQ(OnDisk()._ThisLvl, 31);
    EXPECT_EQ(names(), (std::vector<std::string>{
                           "Other.dat.tmp.ab12CD", "VesperData.dat", "VesperData.dat.tmp.folder",
                           "VesperData.dat.tmp.keep", "VesperData.dat.tmp.toolong1"}));
}

// A second game on the same data folder, in the middle of its own write: its temporary file is
// locked and stays; only one that nobody holds is stale.
TEST_F(Progress, AnotherWritersTemporaryFileStaysOnlyAnUnheldOneGoes) {
    namespace fs = std::filesystem;
    P::SaveAll(0, 0);
    const fs::path folder = fs::path(SavePath()).parent_path();
    const fs::path busy = folder / "VesperData.dat.tmp.Busy01";
    const fs::path stale = folder / "VesperData.dat.tmp.Stale1";
    int fd = ::open(busy.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::ofstream(stale) << "x";
    P::ThisLvl = 31;
    P::SaveAll(0, 0);
    EXPECT_EQ(OnDisk()._ThisLvl, 31);
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_FALSE(fs::exists(stale));
    ::close(fd);  // that writer is gone now
    P::SaveAll(0, 0);
    EXPECT_FALSE(fs::exists(busy));
}

// ---- the progress holder ----

const char* kTitle = R"({"objects": [
  {"name": "EventSavingSystem", "components": [{"type": "EventSavingSystem"}, {"type": "saving"}]}
]})";
const char* kLevel = R"({"objects": [{"name": "Floor"}]})";

TEST_F(Progress, OldestHolderSurvivesAndTheTitleReloadsTheSave) {
    tw.AddScene(0, kTitle);
    tw.AddScene(1, kLevel);
    MakeProgress();
    P::SaveAll(1, 2);

    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step();
    auto holders = tw.World().FindAll("EventSavingSystem");
    ASSERT_EQ(holders.size(), 1u);
    engine::GameObject* first = holders[0];

    // Start part 1 and quit to the title without saving.
    P::NewGame(1);
    P::ThisLvl = 1;
    ASSERT_TRUE(tw.LoadScene(1));
    tw.Step();
    ASSERT_EQ(tw.World().FindAll("EventSavingSystem"), holders);
    EXPECT_EQ(P::ThisLvl, 1);  // a level scene loads nothing

    ASSERT_TRUE(tw.LoadScene(0));
    // The title reload undoes the reset at once.
    EXPECT_EQ(P::ThisLvl, 30);
    EXPECT_TRUE(P::UsedEvents[5]);
    EXPECT_EQ(Character1::HP, 7);
    tw.Step(2);
    holders = tw.World().FindAll("EventSavingSystem");
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0], first);

    // A third visit: still the first one.
    ASSERT_TRUE(tw.LoadScene(1));
    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step(2);
    EXPECT_EQ(tw.World().FindAll("EventSavingSystem"), holders);
}

TEST_F(Progress, HolderWithoutASaveWritesAFreshOne) {
    tw.AddScene(0, kTitle);
    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step();
    EXPECT_TRUE(engine::FileExists(SavePath()));
    EXPECT_EQ(P::ThisLvl, 1);
}

TEST_F(Progress, HolderWithAnUnreadableSaveLogsAndKeepsGoing) {
    tw.AddScene(0, kTitle);
    engine::WriteFileAtomic(SavePath(), Bytes{0, 1, 2}, {.sync = false});
    MakeProgress();
    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step(2);
    EXPECT_TRUE(tw.LogHas("cannot be read back"));
    EXPECT_EQ(P::ThisLvl, 30);
    EXPECT_EQ(engine::ReadWholeFile(SavePath()), (Bytes{0, 1, 2}));
    EXPECT_NE(tw.Find("EventSavingSystem"), nullptr);
}

}  // namespace

// A run started at a level counts as being in that level; the title's start value otherwise.
TEST(StartScene, RunOptionsSceneIsTheCurrentScene) {
    testing_support::TestWorld tw;
    for (auto [scene, expected] : {std::pair{62, 62}, {0, 1}, {500, 1}}) {
        engine::WorldOptions wo;
        wo.headless = true;
        engine::World world(wo);
        engine::RunOptions ro;
        ro.scene = scene;
        game::SetupGame(world, ro);
        engine::StaticResets::ResetAll();
        EXPECT_EQ(P::ThisLvl, expected) << scene;
    }
}
