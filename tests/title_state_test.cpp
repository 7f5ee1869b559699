// The title scene's state objects: settings, audio service and progress holder, and the sound
// bank indices the code relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/atomic_file.h"
#include "platform/level_data.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "state/audio_system.h"
#include "state/event_saving_system.h"
#include "state/options.h"
#include "state/vesper_save_record.h"

namespace {

engine::Json ReadAsset(const std::string& relative) {
    return engine::LevelData::ReadJsonFile(std::string(VESPER_SOURCE_DIR) + "/assets/" + relative);
}

const engine::Json* FindComponent(const engine::Json& scene, const std::string& type) {
    for (auto& o : scene.at("objects"))
        if (o.contains("components"))
            for (auto& c : o.at("components"))
                if (c.value("type", "") == type) return &c;
    return nullptr;
}

TEST(TitleScene, ClipTablesAreTheSoundBank) {
    const engine::Json bank = ReadAsset("audio/bank.json");
    const engine::Json title = ReadAsset("scenes/000_title.json");
    const engine::Json* mass = FindComponent(title, "AudioMass");
    ASSERT_NE(mass, nullptr);
    EXPECT_EQ(mass->at("Audiomass"), bank.at("music"));
    EXPECT_EQ(mass->at("Soundmass"), bank.at("sounds"));
    EXPECT_EQ(mass->at("Voicemass"), bank.at("voices"));
    // Every index the code asks for exists.
    for (int i :
         {AudioSystem::kMusicPenekKingSpared, AudioSystem::kMusicPenekKing,
          AudioSystem::kMusicTitle, AudioSystem::kMusicDeath, AudioSystem::kMusicBeatrix,
          AudioSystem::kMusicCalm, AudioSystem::kMusicDukeSilviaEnd, AudioSystem::kMusicVortexEnd})
        EXPECT_LT(i, static_cast<int>(bank.at("music").size())) << "music " << i;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, AudioSystem::kSoundTimeStop})
        EXPECT_LT(i, static_cast<int>(bank.at("sounds").size())) << "sound " << i;
    EXPECT_FALSE(bank.at("voices").empty());
}

TEST(TitleScene, StartsTheSettingsTheAudioServiceAndTheProgress) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step();
    // Settings read (first launch), audio set up, progress loaded with a fresh save.
    EXPECT_EQ(engine::Prefs::Get().GetInt("TheFirstLaunch"), 1);
    EXPECT_EQ(Options::MusicVolume, 50.0f);
    ASSERT_EQ(tw.World().FindAll("AudioSystem").size(), 1u);
    EXPECT_TRUE(AudioSystem::_CallMusic(AudioSystem::kMusicTitle, 1, 0, 1));
    EXPECT_FLOAT_EQ(AudioSystem::Channel(AudioSystem::kMusicChannel).volume, 0.5f);
    EXPECT_TRUE(engine::FileExists(VesperRoraSaving::Path()));
    // The title menu loads the file at its creation too: the fresh file's scene.
    EXPECT_EQ(EventSavingSystem::ThisLvl, 0);

    // Back to the title: still one of each.
    ASSERT_TRUE(tw.LoadScene(0));
    tw.Step(2);
    EXPECT_EQ(tw.World().FindAll("AudioSystem").size(), 1u);
    EXPECT_EQ(tw.World().FindAll("EventSavingSystem").size(), 1u);
    EXPECT_EQ(EventSavingSystem::ThisLvl, 0);  // the fresh file's scene
}

}  // namespace
