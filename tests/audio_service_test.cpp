// The audio service on the headless null device: channels, volumes, the audio switch and which
// service survives scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixture.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "state/audio_system.h"
#include "state/options.h"

namespace {

using engine::AudioSource;

// A mono sine at 800 samples a second. The default 4 s give 3200 samples, and 4 s is the length at
// which the loop check in MusicStartsOnceAndLoops wraps.
engine::AudioClipPtr Tone(const std::string& name, double seconds = 4) {
    const int rate = 800;
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(6000 * std::sin(static_cast<double>(i) * 0.2));
    return std::make_shared<engine::AudioClip>(name, rate, 1, std::move(s));
}

// A service with music m0..m7, sounds s0..s2 and voices v0..v1, named `name` in the log.
std::string ServiceScene(const std::string& extra = "") {
    // The level puts the service at (3, 4), so a position of (0, 0) found later must come from the
    // service itself. `extra` is spliced in behind the first object, so it has to begin with a
    // comma.
    return R"({"objects": [
      {"name": "AudioSystem", "position": [3, 4], "components": [
        {"type": "AudioMass", "Audiomass": ["m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7"],
         "Soundmass": ["s0", "s1", "s2"], "Voicemass": ["v0", "v1"]},
        {"type": "AudioSystem", "Mass": "AudioSystem"}]})" +
           extra + "]}";
}

// Frames last 0.125 s, which binary floating point holds exactly, so play positions can be
// compared with EXPECT_DOUBLE_EQ. Scene 1 carries a service and scene 2 carries none; loading one
// after the other shows which service is left.
class AudioService : public ::testing::Test {
  protected:
    testing_support::TestWorld tw{testing_support::FixtureOptions{.frameTime = 0.125}};

    void SetUp() override {
        for (const char* n :
             {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "s0", "s1", "s2", "v0", "v1"})
            engine::Audio::Get().AddClip(Tone(n));
        // Options holds percentages: 50 gives the music channel a volume of 0.5, and 20 gives both
        // the sound and the voice channel 0.2.
        Options::MusicVolume = 50;
        Options::SoundVolume = 20;
        tw.AddScene(1, ServiceScene());
        tw.AddScene(2, R"({"objects": [{"name": "Floor"}]})");
        ASSERT_TRUE(tw.LoadScene(1));
    }
    // Looks the channel up on each call, so it follows a change of service. A reference kept
    // across a scene load may belong to a service that has gone.
    static AudioSource& Music() { return AudioSystem::Channel(AudioSystem::kMusicChannel); }
    static AudioSource& Sounds() { return AudioSystem::Channel(AudioSystem::kSoundChannel); }
    static AudioSource& Voices() { return AudioSystem::Channel(AudioSystem::kVoiceChannel); }
    static std::string MusicClip() {
        auto v = Music().Voices();
        return v.empty() ? "" : v[0].clip;
    }
};

TEST_F(AudioService, ThreeChannelsOnItsOwnObjectAtTheOrigin) {
    engine::GameObject& service = tw.Require("AudioSystem");
    EXPECT_EQ(service.GetComponents<AudioSource>().size(), 3u);
    EXPECT_EQ(&Music().Object(), &service);
    EXPECT_NE(&Music(), &Sounds());
    EXPECT_NE(&Sounds(), &Voices());
    EXPECT_EQ(service.Position().x, 0.0f);
    EXPECT_EQ(service.Position().y, 0.0f);
    EXPECT_TRUE(service.SurvivesLoads());
}

TEST_F(AudioService, MusicStartsOnceAndLoops) {
    // The third argument is the start position in seconds and the fourth the pitch.
    EXPECT_TRUE(AudioSystem::_CallMusic(5, 1, 1.0f, 1.5f));
    EXPECT_EQ(AudioSystem::indexMusicNow, 5);
    EXPECT_EQ(AudioSystem::PrevMusic, 5);
    EXPECT_EQ(AudioSystem::ThisMusic, 5);
    EXPECT_EQ(MusicClip(), "m5");
    EXPECT_TRUE(Music().loop);
    EXPECT_FLOAT_EQ(Music().pitch, 1.5f);
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);  // from the settings, not the argument
    EXPECT_DOUBLE_EQ(Music().Time(), 1.0);
    // The position advances by frame time multiplied by pitch: 1.0 + 2 * 0.125 * 1.5 = 1.375.
    tw.Step(2);  // 0.25 s at pitch 1.5
    EXPECT_DOUBLE_EQ(Music().Time(), 1.375);

    // The same track again: refused, not restarted.
    EXPECT_FALSE(AudioSystem::_CallMusic(5, 1, 0, 1));
    // The refused call asked for start time 0, so a restart would show here as 0.
    EXPECT_DOUBLE_EQ(Music().Time(), 1.375);

    // After a stop the same request starts it again from its start time.
    AudioSystem::_StopMusic();
    EXPECT_FALSE(Music().IsPlaying());
    // A stop resets indexMusicNow to -1 but leaves PrevMusic at 5. The next request for 5
    // succeeds, so the refusal does not go by PrevMusic.
    EXPECT_EQ(AudioSystem::indexMusicNow, -1);
    EXPECT_EQ(AudioSystem::PrevMusic, 5);
    EXPECT_TRUE(AudioSystem::_CallMusic(5, 1, 0.5f, 1));
    EXPECT_DOUBLE_EQ(Music().Time(), 0.5);

    // Another track replaces it; the loop wraps past the clip's end.
    EXPECT_TRUE(AudioSystem::_CallMusic(7, 1, 3.75f, 1));
    EXPECT_EQ(MusicClip(), "m7");
    EXPECT_EQ(Music().Voices().size(), 1u);
    // 3.75 + 4 * 0.125 = 4.25, which the 4 s clip wraps to 0.25.
    tw.Step(4);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_DOUBLE_EQ(Music().Time(), 0.25);
}

TEST_F(AudioService, AudioSwitchSilencesMusicAndSoundsNotVoices) {
    struct Case {
        bool enabled;
        bool music, sound, voice;
    };
    const Case cases[] = {{true, true, true, true}, {false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        // Both rounds must begin silent. Otherwise track 3 from the first round would be refused
        // in the second for being the current track, whatever the switch says, and leftover
        // one-shots would be counted.
        AudioSystem::_StopMusic();
        Sounds().Stop();
        Voices().Stop();
        AudioSystem::enabled1 = c.enabled;
        EXPECT_EQ(AudioSystem::_CallMusic(3, 1, 0, 1), c.music);
        EXPECT_EQ(Music().IsPlaying(), c.music);
        AudioSystem::_CallSound(1, 1);
        EXPECT_EQ(Sounds().OneShotsPlaying(), c.sound ? 1 : 0);
        AudioSystem::_CallVoice(0, 1);
        EXPECT_EQ(Voices().OneShotsPlaying(), c.voice ? 1 : 0);
    }
}

TEST_F(AudioService, SoundsOverlapAtTheSoundVolume) {
    AudioSystem::_CallSound(0, 0.9f);
    AudioSystem::_CallSound(2, 0.9f);
    AudioSystem::_CallVoice(1, 0.9f);
    tw.Step();  // volume changes reach playing sounds by the end of the frame
    // This Voices() lists what the sound source is playing, in starting order; it is not the voice
    // channel. The gain is 0.2 from Options although the calls passed 0.9.
    auto voices = Sounds().Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, "s0");
    EXPECT_EQ(voices[1].clip, "s2");
    EXPECT_FLOAT_EQ(voices[0].gain, 0.2f);
    EXPECT_FLOAT_EQ(Voices().volume, 0.2f);
    EXPECT_EQ(Voices().Voices()[0].clip, "v1");
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(AudioService, VolumeChangesReachTheRunningChannels) {
    // Each slider finds its target by object, component and operation name, so SetValue runs the
    // Options operation just as a player's drag would. The maximum of 100 matches the percentages
    // Options works in.
    tw.LoadJson(R"({"objects": [
      {"name": "Options", "components": [{"type": "Options"}]},
      {"name": "Music", "components": [{"type": "Slider", "maxValue": 100,
         "onValueChangedObject": "Options", "onValueChangedComponent": "Options",
         "onValueChangedOp": "ChangeMusic"}]},
      {"name": "Sound", "components": [{"type": "Slider", "maxValue": 100,
         "onValueChangedObject": "Options", "onValueChangedComponent": "Options",
         "onValueChangedOp": "ChangeSound"}]}]})");
    AudioSystem::_CallMusic(2, 1, 0, 1);
    AudioSystem::_CallSound(0, 1);
    engine::Log::ClearCapture();
    tw.Require("Music").RequireComponent<engine::Slider>().SetValue(73.9f);
    // The source's volume changes inside SetValue, 73.9 / 100 = 0.739, but the gain of the track
    // already playing follows only with the next frame.
    EXPECT_FLOAT_EQ(Music().volume, 0.739f);
    tw.Step();
    EXPECT_FLOAT_EQ(Music().Voices()[0].gain, 0.739f);
    EXPECT_TRUE(tw.LogHas("0.739"));
    tw.Require("Sound").RequireComponent<engine::Slider>().SetValue(10);
    EXPECT_FLOAT_EQ(Sounds().volume, 0.1f);
    EXPECT_FLOAT_EQ(Voices().volume, 0.1f);
    EXPECT_FLOAT_EQ(Music().volume, 0.739f);
}

TEST_F(AudioService, BadIndicesAreErrors) {
    AudioSystem::_CallMusic(1, 1, 0, 1);
    // The bank holds tracks 0 to 7, so 8 is the first index past its end. The sound and voice
    // indices below, 3 and 2, sit on the same edge of their lists.
    EXPECT_THROW(AudioSystem::_CallMusic(8, 1, 0, 1), engine::Error);
    // The request was recorded, the playing track was not replaced.
    EXPECT_EQ(AudioSystem::PrevMusic, 8);
    EXPECT_EQ(AudioSystem::indexMusicNow, 1);
    EXPECT_EQ(MusicClip(), "m1");
    EXPECT_THROW(AudioSystem::_CallMusic(-1, 1, 0, 1), engine::Error);
    EXPECT_THROW(AudioSystem::_CallSound(3, 1), engine::Error);
    EXPECT_THROW(AudioSystem::_CallVoice(2, 1), engine::Error);
    EXPECT_THROW(AudioSystem::Channel(3), engine::Error);
}

TEST_F(AudioService, SurvivesLoadsAndTheNewestReplacesIt) {
    engine::GameObject* first = &tw.Require("AudioSystem");
    AudioSystem::_CallMusic(4, 1, 0, 1);
    // Scene 2 has no AudioSystem object, so the one found after the load can only be the survivor.
    ASSERT_TRUE(tw.LoadScene(2));
    tw.Step();
    EXPECT_EQ(&tw.Require("AudioSystem"), first);
    EXPECT_TRUE(Music().IsPlaying());

    // A scene with its own service: the old one goes with its music.
    AudioSource* oldMusic = &Music();
    // From here `first` and `oldMusic` are compared as addresses only; the objects behind them are
    // gone and must not be read.
    ASSERT_TRUE(tw.LoadScene(1));
    tw.Step();
    auto services = tw.World().FindAll("AudioSystem");
    ASSERT_EQ(services.size(), 1u);
    EXPECT_NE(services[0], first);
    EXPECT_NE(&Music(), oldMusic);
    EXPECT_FALSE(Music().IsPlaying());
    // Still named as playing: the same track is refused until something stops the music.
    EXPECT_FALSE(AudioSystem::_CallMusic(4, 1, 0, 1));
    // indexMusicNow outlives the service that played the track, so it still says 4 although the
    // new service is silent. The stop sets it to -1 and lets the request through.
    AudioSystem::_StopMusic();
    EXPECT_TRUE(AudioSystem::_CallMusic(4, 1, 0, 1));
    EXPECT_EQ(&Music().Object(), services[0]);
}

TEST_F(AudioService, HeroSourceFollowsTheMusicVolumeAfterALoad) {
    tw.AddScene(3, R"({"objects": [{"name": "Hero", "tag": "Player", "components": [
        {"type": "AudioSource", "volume": 1}]}]})");
    tw.AddScene(4, R"({"objects": [{"name": "Hero", "tag": "Player"}]})");
    Options::MusicVolume = 30;
    ASSERT_TRUE(tw.LoadScene(3));
    AudioSource& hero = tw.Require("Hero").RequireComponent<AudioSource>();
    // The level gives the hero's source a volume of 1; the load replaces it with 30 / 100.
    EXPECT_FLOAT_EQ(hero.volume, 0.3f);
    // A hero without a sound source, or no hero: nothing, and no error.
    engine::Log::ClearCapture();
    ASSERT_TRUE(tw.LoadScene(4));
    ASSERT_TRUE(tw.LoadScene(2));
    EXPECT_FALSE(tw.LogHas("AudioSystem"));
}

TEST_F(AudioService, SmoothVolumeMovesInSteps) {
    auto& service = tw.Require("AudioSystem").RequireComponent<AudioSystem>();
    Sounds().volume = 0.0f;
    // The last argument selects the gradual change, which runs as a sequence: the volume is still
    // 0 right after the call and then climbs by 0.01, from 0 to 0.01 to 0.02.
    service.ChangeVolume(0.03f, AudioSystem::kSoundChannel, true);
    EXPECT_TRUE(tw.LogHas("im i in"));
    EXPECT_FLOAT_EQ(Sounds().volume, 0.0f);
    tw.Step(10);
    // The last step below the target: 0.02 (never the target itself).
    EXPECT_NEAR(Sounds().volume, 0.02f, 1e-6);
    // The sequence has ended by itself, so nothing keeps writing to the channel's volume.
    EXPECT_EQ(tw.World().SequenceCount(), 0u);

    // Without the gradual change the value is set at once, and it overrides the 0.5 that came from
    // Options.
    service.ChangeVolume(0.7f, AudioSystem::kMusicChannel, false);
    EXPECT_FLOAT_EQ(Music().volume, 0.7f);
    EXPECT_THROW(service.ChangeVolume(0.7f, 5, false), engine::Error);
}

}  // namespace
