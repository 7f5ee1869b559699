// Preferences, the persistent data folder and the application services.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "platform/application.h"
#include "platform/prefs.h"
#include "platform/storage.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Runs the preferences, the storage and the application services against the folders and the world
// of a TestWorld, which each test builds before it touches them. To see what reached the disk
// rather than what is held in memory, tests open a second Prefs on the same folder. The two text
// helpers go round the services, to plant files and to read the stored bytes. Expected complaints
// are looked up in the captured log.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Stream-buffer iterators keep spaces and line ends, which >> would skip. A file that cannot be
// opened reads as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Prefs, LiveInTheConfigFolderOfTheEnvironment) {
    TestWorld tw;
    EXPECT_EQ(Prefs::Get().FilePath(), tw.ConfigDir() + "/prefs.json");
    EXPECT_EQ(Storage::Get().Folder(), tw.DataDir());
}

TEST(Prefs, MissingKeysReadZeroOrTheFallback) {
    TestWorld tw;
    auto& p = Prefs::Get();
    EXPECT_EQ(p.GetInt("MusicVolume"), 0);
    EXPECT_EQ(p.GetInt("MusicVolume", 50), 50);
    EXPECT_FALSE(p.HasKey("MusicVolume"));
    p.SetInt("MusicVolume", 0);
    EXPECT_TRUE(p.HasKey("MusicVolume"));
    // A stored zero is a value, not a missing key: the fallback of 50 must not replace it.
    EXPECT_EQ(p.GetInt("MusicVolume", 50), 0);
    p.DeleteKey("MusicVolume");
    EXPECT_FALSE(p.HasKey("MusicVolume"));
    EXPECT_EQ(p.GetInt("MusicVolume", 7), 7);
}

TEST(Prefs, ValuesWrittenByAnotherProcessAreReadBack) {
    TestWorld tw;
    std::string folder = tw.ConfigDir();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens its own Prefs on the folder, so the parent can learn of the values only
        // through the file.
        Prefs p(PrefsOptions{.folder = folder});
        p.SetInt("Language", 1);
        p.SetInt("SoundVolume", -40);
        p.SetInt("Gone", 3);
        // Deleting has to reach the disk as well, otherwise the parent would still find the 3.
        p.DeleteKey("Gone");
        _exit(0);  // no destructors, no flush at exit: the values must already be on disk
    }
    int status = 0;
    // The parent must wait, or it could read the file before the child has written it.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Prefs again(PrefsOptions{.folder = folder});
    EXPECT_EQ(again.GetInt("Language"), 1);
    EXPECT_EQ(again.GetInt("SoundVolume"), -40);
    EXPECT_FALSE(again.HasKey("Gone"));
    // Written through a temporary file that does not stay behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(e.path().filename(), "prefs.json");
    }
    EXPECT_EQ(files, 1);
}

struct DamagedCase {
    const char* what;
    // A std::string with its own length, because the binary case begins with a zero byte that
    // would end a C string at once.
    std::string text;
    int kept;  // value of "b" afterwards (0: nothing kept)
    const char* log;
};

TEST(Prefs, DamagedFileIsLoggedAndReadAsEmpty) {
    // Two kinds of damage: text that is not a whole JSON object loses everything, while a bad
    // value costs only its own key, so b stays 3.
    const DamagedCase cases[] = {
        {"cut short", R"({"a": 1, "b": )", 0, "is damaged"},
        {"not an object", "[1, 2, 3]", 0, "is damaged"},
        {"empty", "", 0, "is damaged"},
        {"binary", std::string("\x00\xff\xfe\x01", 4), 0, "is damaged"},
        {"wrong type for one key", R"({"a": "loud", "b": 3})", 3, "key 'a'"},
        {"out of range", R"({"a": 99999999999, "b": 3})", 3, "out of range"},
        // Would wrap to -1 and 0 through a signed 64-bit read.
        {"2^64 - 1", R"({"a": 18446744073709551615, "b": 3})", 3, "out of range"},
        {"2^63", R"({"a": 9223372036854775808, "b": 3})", 3, "out of range"},
        {"below INT32_MIN", R"({"a": -2147483649, "b": 3})", 3, "out of range"},
        {"a fraction", R"({"a": 1.5, "b": 3})", 3, "not an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        std::string folder = tw.ConfigDir();
        WriteText(folder + "/prefs.json", c.text);
        // Drops earlier messages, so that only the Prefs opened next can satisfy the log check.
        Log::ClearCapture();
        Prefs p(PrefsOptions{.folder = folder});
        EXPECT_TRUE(Log::Contains(c.log));
        // Holds for the file cut short too, although its a was complete before the cut.
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_EQ(p.GetInt("b"), c.kept);
        // The next change replaces the damaged file with a good one.
        p.SetInt("c", 5);
        Prefs again(PrefsOptions{.folder = folder});
        EXPECT_EQ(again.GetInt("c"), 5);
        // The rewrite caused by c must carry over the keys that survived the damage.
        EXPECT_EQ(again.GetInt("b"), c.kept);
    }
}

TEST(Prefs, AKeyThatIsNotUtf8NeitherThrowsNorBlocksTheOthers) {
    TestWorld tw;
    auto& p = Prefs::Get();
    // The byte 0xff never occurs in UTF-8, and a JSON writer may throw on such text. The odd key
    // is checked in memory only, but Language, set after it, must still reach the disk.
    EXPECT_NO_THROW(p.SetInt("bad\xff", 2));
    EXPECT_EQ(p.GetInt("bad\xff"), 2);
    p.SetInt("Language", 1);
    Prefs again(PrefsOptions{.folder = tw.ConfigDir()});
    EXPECT_EQ(again.GetInt("Language"), 1);
}

TEST(Prefs, UnwritableFolderKeepsTheValueForThisRun) {
    TestWorld tw;
    // No folder can be made below a plain file, whoever runs the test; permission bits would not
    // stop root.
    std::string blocker = tw.ConfigDir() + "/file";
    WriteText(blocker, "x");
    Prefs p(PrefsOptions{.folder = blocker + "/sub"});  // a folder below a plain file
    p.SetInt("a", 4);
    EXPECT_EQ(p.GetInt("a"), 4);
    EXPECT_TRUE(tw.LogHas("cannot store"));
}

TEST(Storage, RejectsNamesThatLeaveTheFolder) {
    TestWorld tw;
    auto& s = Storage::Get();
    for (const char* bad : {"", "/etc/passwd", "..", "../x", "a/../../x", "a/..", "a\\..\\b",
                            "dir/", "/VesperData.dat"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(s.PathOf(bad), Error);
        EXPECT_THROW(s.Exists(bad), Error);
        EXPECT_THROW(s.Create(bad), Error);
        EXPECT_THROW(s.Delete(bad), Error);
    }
    // Two dots are refused only as a whole path component, so names that merely contain them pass.
    // None of these files exists: PathOf just builds the path.
    for (const char* good : {"VesperData.dat", "slot/1.dat", "..hidden", "a..b"})
        EXPECT_EQ(s.PathOf(good), tw.DataDir() + "/" + good);
}

TEST(Storage, CreateOpenExistsDelete) {
    TestWorld tw;
    auto& s = Storage::Get();
    EXPECT_FALSE(s.Exists("VesperData.dat"));
    EXPECT_THROW(s.Open("VesperData.dat"), Error);
    {
        // The inner block closes the stream, so the text is written out before the file is opened
        // for reading.
        auto out = s.Create("VesperData.dat");
        out << "save";
    }
    EXPECT_TRUE(s.Exists("VesperData.dat"));
    std::string got;
    s.Open("VesperData.dat") >> got;
    EXPECT_EQ(got, "save");
    EXPECT_EQ(ReadText(tw.DataDir() + "/VesperData.dat"), "save");

    const std::uint8_t bytes[] = {0, 1, 2, 255};
    s.WriteAll("slot/2.dat", bytes);  // makes the sub-folder
    // The bytes include 0 and 255, so an exact match shows that nothing is treated as text.
    EXPECT_EQ(s.ReadAll("slot/2.dat"), std::vector<std::uint8_t>(bytes, bytes + 4));

    EXPECT_TRUE(s.Delete("VesperData.dat"));
    EXPECT_FALSE(s.Exists("VesperData.dat"));
    // A second delete reports false instead of throwing.
    EXPECT_FALSE(s.Delete("VesperData.dat"));
}

TEST(Storage, FolderMadeWhenMissing) {
    TestWorld tw;
    // Two levels are missing here, so making only the last folder would not be enough.
    Storage s(StorageOptions{.folder = tw.DataDir() + "/deeper/still"});
    s.Create("x.dat") << "1";
    EXPECT_TRUE(s.Exists("x.dat"));
}

TEST(Application, OpensOnlyWebLinks) {
    TestWorld tw;
    auto& app = Application::Get();
    struct Case {
        std::string url;
        bool opens;
    };
    // A link is one argument of the browser's command: one past the limit never runs.
    const std::string longest =
        "https://example.org/" + std::string(Application::kMaxUrlBytes - 20, 'a');
    for (const Case& c :
         {Case{longest, true}, Case{longest + "a", false}, Case{"https://example.org/vesper", true},
          Case{"http://example.org", true}, Case{"HTTPS://EXAMPLE.ORG", true},
          Case{"ftp://example.org", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"https://", false},
          Case{"http:///etc/passwd", false}, Case{"https://a b", false}, Case{"example.org", false},
          Case{"", false}}) {
        SCOPED_TRACE(c.url.substr(0, 40));
        Log::ClearCapture();
        EXPECT_EQ(app.OpenURL(c.url), c.opens);
        EXPECT_TRUE(Log::Contains(c.opens ? "OpenURL " : "OpenURL refused"));
    }
}

TEST(Application, QuitScreenAndPlatform) {
    TestWorld tw;
    auto& app = Application::Get();
    EXPECT_FALSE(Application::IsMobilePlatform());
    EXPECT_EQ(app.ScreenResolution(), (Resolution{1280, 720}));
    Resolution seen;
    app.SetResolutionHandler([&](int w, int h, bool) { seen = {w, h}; });
    app.SetResolution(1280, 720, true);
    EXPECT_EQ(seen, (Resolution{1280, 720}));
    // A width of zero is ignored, and the last valid request stays in place.
    app.SetResolution(0, 720, true);
    EXPECT_EQ(app.RequestedResolution(), (Resolution{1280, 720}));
    EXPECT_FALSE(tw.World().QuitRequested());
    // Quit only leaves a request with the world; the process runs on, so the test can check it.
    app.Quit();
    EXPECT_TRUE(tw.World().QuitRequested());
}

}  // namespace
