// Music zones and triggers: 0- and 1-based track numbers, captions only for a started track,
// removal after the caption, and the audio switch.
#include <gtest/gtest.h>

#include "dialogue_scene.h"
#include "state/music_triggers.h"

using dialogue_test::DialogueWorld;

namespace {

// `fields` is pasted straight after the type, so it must be empty or begin with a comma.
std::string ZoneAt(const char* type, const std::string& fields) {
    return R"({"name": "Music", "layer": "Zone", "components": [
        {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
        {"type": ")" +
           std::string(type) + R"(")" + fields + "}]}";
}

engine::Text& Caption(DialogueWorld& w) {
    return w.Hud("Caption").RequireComponent<engine::Text>();
}

}  // namespace

TEST(MusicTriggers, StepZonesCountTracksFromZeroOrOne) {
    struct Case {
        const char* type;
        // MusicOnStep1 takes the id as the index, so 3 gives 3; MusicStep takes one less, so 3
        // gives 2 and 1 gives 0.
        int id, track;
    } cases[] = {
        {"MusicOnStep1", 3, 3}, {"MusicStep", 3, 2}, {"MusicOnStep1", 0, 0}, {"MusicStep", 1, 0}};
    for (const auto& c : cases) {
        DialogueWorld w(ZoneAt(c.type, R"(, "idmusic": )" + std::to_string(c.id)));
        w.tw.Step(4);
        EXPECT_EQ(AudioSystem::indexMusicNow, c.track) << c.type << " " << c.id;
    }
}

TEST(MusicTriggers, MusicStepCaptionsAStartedTrackAndThenRemovesItself) {
    DialogueWorld w(ZoneAt("MusicStep", R"(, "idmusic": 2, "name": "Millbrook Green")"));
    w.tw.Step(4);
    // After four frames the caption may still be partly typed, so only its leading break and first
    // letter are checked; the full text is awaited next.
    EXPECT_EQ(Caption(w).text.rfind("\nM", 0), 0u);
    ASSERT_TRUE(w.tw.StepUntil([&] { return Caption(w).text == "\nMillbrook Green"; }, 120));
    // IsLock is true while no comment is running, so it must still be true here.
    EXPECT_TRUE(comment1::IsLock) << "a caption does not lock comments";
    ASSERT_TRUE(w.tw.StepUntil([&] { return !w.tw.Find("Music"); }, 400));
    EXPECT_EQ(Caption(w).text, "");
}

TEST(MusicTriggers, MusicStepOnAPlayingTrackShowsNoCaptionAndStays) {
    DialogueWorld w(ZoneAt("MusicStep", R"(, "idmusic": 2, "name": "Again")"));
    // The zone's idmusic 2 means index 1, so its own track is already playing when the hero is
    // found inside.
    AudioSystem::_CallMusic(1, 0.5f, 0, 1);
    // As long as the captioned zone above is given to remove itself, so a zone that was going to
    // vanish would have done so.
    w.tw.Step(400);
    EXPECT_EQ(Caption(w).text, "");
    EXPECT_TRUE(w.tw.Find("Music"));
    // Other music replaced it: standing there starts it again, with its caption.
    AudioSystem::_CallMusic(0, 0.5f, 0, 1);
    w.tw.Step(4);
    EXPECT_EQ(AudioSystem::indexMusicNow, 1);
    EXPECT_FALSE(Caption(w).text.empty());
}

TEST(MusicTriggers, OnEnableStartsWithCaptionUnlessAudioIsOff) {
    for (bool audioOn : {true, false}) {
        DialogueWorld w(R"({"name": "Track", "active": false, "components": [
            {"type": "MusicOnEnable", "idmusic": 4, "name": "Stump", "delete": false}]},
            {"name": "Ding", "active": false, "components": [
            {"type": "SoundOnEnable", "idsound": 6}]})");
        // Set while both objects are still inactive, so the switch is in place before either
        // component is enabled.
        AudioSystem::enabled1 = audioOn;
        // Goes through all objects because the one wanted is inactive at this point.
        for (auto& o : w.tw.World().AllObjects())
            if (o->Name() == "Track") o->SetActive(true);
        // idmusic 4 is track index 3; with audio off no track is started and the index stays -1.
        EXPECT_EQ(AudioSystem::indexMusicNow, audioOn ? 3 : -1);
        EXPECT_EQ(Caption(w).text.empty(), !audioOn);
        w.tw.Step(400);
        EXPECT_TRUE(w.tw.Find("Track")) << "kept without delete";
        engine::GameObject* ding = nullptr;
        for (auto& o : w.tw.World().AllObjects())
            if (o->Name() == "Ding") ding = o.get();
        // Switching off in between makes the second activation a real change, so the sound is
        // started twice.
        for (int i = 0; i < 2; ++i) {
            ding->SetActive(true);
            ding->SetActive(false);
        }
        int s6 = 0;
        // The test clips last 60 seconds, so both voices are still there to be counted.
        for (auto& v : AudioSystem::Channel(AudioSystem::kSoundChannel).Voices())
            if (v.clip == "s6") ++s6;
        EXPECT_EQ(s6, audioOn ? 2 : 0);
    }
}
