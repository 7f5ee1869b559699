// The asset check of dialogue, cutscene and music references in scene files.
#include <gtest/gtest.h>

#include "dialogue/dialogue_data_check.h"

// Feeds small parsed scenes to CheckDialogueData and compares the problem texts it returns. The
// first test runs a table of scenes under tight limits, where each scene must give either no
// problem or exactly one. The second puts an audio table inside the scene and shows that its sizes
// are used in place of the limits passed in.
TEST(DialogueDataCheck, ReportsEachBadReference) {
    DialogueDataLimits limits;
    limits.lines = 10;
    limits.voices = 2;
    // Limits are counts, so four tracks allow indexes 0..3. MusicStep and MusicOnEnable count from
    // one: idmusic 5 becomes track 4 and fails, 4 becomes 3 and passes. MusicOnStep1 uses the
    // number as it stands, so its 4 fails.
    limits.tracks = 4;
    limits.sounds = 3;
    // Event 7 lies within 0..49 but is absent from this set, so it is reported as not listed,
    // while 50 already fails the range.
    limits.events = {6};
    limits.checkEvents = true;
    struct Case {
        const char* object;
        const char* problem;  // empty: no problem
    } cases[] = {
        {R"({"name": "A", "components": [{"type": "comment1", "mas": [3, 9], "masav": [0, 14]}]})",
         ""},
        {R"({"name": "A", "components": [{"type": "comment1", "mas": [10]}]})",
         "object 'A': comment1 line index 10 outside 0..9"},
        {R"({"template": "CommentZone", "name": "Z", "fields": {"comment1": {"type": 5,
             "mas": [1, 2], "masav": [0]}}})",
         "object 'Z': comment1 has fewer portrait numbers than lines"},
        {R"({"name": "P", "children": [{"name": "Q", "components": [{"type": "activeComment",
             "mas": [1], "masav": [15], "masvoice": [1]}]}]})",
         "object 'Q': activeComment portrait 15 outside 0..14"},
        {R"({"name": "Q", "components": [{"type": "activeTitre", "mas": [1], "masvoice": [2]}]})",
         "activeTitre voice 2 outside 0..1"},
        {R"({"name": "C", "components": [{"type": "DirectorCutScene", "NumScene": 7}]})",
         "cutscene event 7 is not listed"},
        {R"({"name": "C", "components": [{"type": "DirectorCutScene", "NumScene": 50}]})",
         "cutscene event 50 outside 0..49"},
        {R"({"name": "M", "components": [{"type": "MusicStep", "idmusic": 5}]})",
         "music track 4 outside 0..3"},
        {R"({"name": "M", "components": [{"type": "MusicOnEnable", "idmusic": 4}]})", ""},
        {R"({"name": "M", "components": [{"type": "MusicOnStep1", "idmusic": 4}]})",
         "music track 4 outside"},
        {R"({"name": "S", "components": [{"type": "SoundOnEnable", "idsound": 3}]})",
         "sound 3 outside 0..2"},
        {R"({"name": "M", "components": [{"type": "MusicStep", "idmusic": 1, "name":
             "Это очень длинное название песни, которое никак не влезет вовремя"}]})",
         "caption of 65 characters"},
    };
    for (const auto& c : cases) {
        auto scene = engine::Json::parse(std::string(R"({"objects": [)") + c.object + "]}");
        auto problems = CheckDialogueData(scene, "scenes/x.json", limits);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.object << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // Must be an ASSERT, because the checks below index problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.object;
        // A substring match, so a case may give just part of the message.
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_EQ(problems[0].rfind("scenes/x.json, object '", 0), 0u) << problems[0];
    }
}

TEST(DialogueDataCheck, TheScenesOwnAudioTablesWin) {
    DialogueDataLimits limits;
    limits.lines = 10;
    // Alone this limit would reject voice 2; the three names in Voicemass make it valid.
    limits.voices = 1;
    auto scene = engine::Json::parse(R"({"objects": [
        {"name": "AudioSystem", "components": [{"type": "AudioMass", "Audiomass": [],
          "Soundmass": [], "Voicemass": ["a", "b", "c"]}]},
        {"name": "A", "components": [{"type": "comment1", "mas": [1], "masvoice": [2]}]}]})");
    EXPECT_TRUE(CheckDialogueData(scene, "x", limits).empty());
}
