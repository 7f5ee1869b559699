// Audio on the null device: position, end and loop wrap, pitch, overlapping one-shots under the
// source's volume, stop, clips from files and level data, the generated sound bank.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "fixture.h"
#include "platform/audio.h"

using namespace engine;
using testing_support::FixtureOptions;
using testing_support::TestWorld;

namespace {

// 1/8 s frames add up exactly, so positions compare without rounding slack.
constexpr double kFrame = 0.125;

// Length in seconds times rate gives the sample count, so 1.0 s is 800 samples and 0.5 s is 400.
// Clip lengths are therefore exact and a clip ends on a frame boundary.
AudioClipPtr Tone(const std::string& name, double seconds, int rate = 800) {
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.3));
    return std::make_shared<AudioClip>(name, rate, 1, std::move(s));
}

// One source on an object named "speaker" and two registered clips. The world owns the source, so
// `src` is valid only as long as `tw` and that object live.
struct AudioFixture : ::testing::Test {
    TestWorld tw{FixtureOptions{.frameTime = kFrame}};
    AudioSource* src = nullptr;
    AudioClipPtr second;  // 1 s
    AudioClipPtr half;    // 0.5 s
    void SetUp() override {
        Audio::Get().AddClip(Tone("second", 1.0));
        Audio::Get().AddClip(Tone("half", 0.5));
        second = Audio::Get().Clip("second");
        half = Audio::Get().Clip("half");
        src = &tw.World().CreateObject("speaker").AddComponent<AudioSource>();
    }
};

TEST_F(AudioFixture, NullDeviceHeadless) {
    EXPECT_FALSE(Audio::Get().HasDevice());
}

// One row of the table below: the settings for a single Play, the number of frames to run, and the
// state and position expected after them.
struct PlayCase {
    const char* what;
    bool loop;
    float pitch;
    int frames;
    bool playing;
    double time;
};

// Position is frames * 0.125 * pitch. Without looping it falls back to 0 once it reaches the 1 s
// length, so 8 frames already count as ended. With looping the length is subtracted: 10 frames
// give 1.25, hence 0.25, and 16 frames land on 0. A negative pitch neither moves nor ends the
// clip.
TEST_F(AudioFixture, PositionEndLoopAndPitch) {
    const PlayCase cases[] = {
        {"half way", false, 1, 4, true, 0.5},
        {"ends at the clip's end", false, 1, 8, false, 0},
        {"stays ended", false, 1, 20, false, 0},
        {"loop wraps", true, 1, 10, true, 0.25},
        {"loop on the seam", true, 1, 16, true, 0},
        {"double speed", false, 2, 3, true, 0.75},
        {"double speed ends in half the time", false, 2, 4, false, 0},
        {"half speed loop", true, 0.5f, 10, true, 0.625},
        {"negative pitch holds", false, -1, 10, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stop also rewinds, so a row does not inherit the position of the one before it.
        src->Stop();
        src->clip = second;
        src->loop = c.loop;
        src->pitch = c.pitch;
        src->Play();
        tw.Step(c.frames);
        EXPECT_EQ(src->IsPlaying(), c.playing);
        EXPECT_DOUBLE_EQ(src->Time(), c.time);
    }
}

TEST_F(AudioFixture, PitchChangedWhilePlayingAppliesFromThatFrame) {
    src->clip = second;
    src->Play();
    tw.Step(2);  // 0.25
    // The quarter second already played is not rescaled; the new pitch counts for the next two
    // frames alone, 0.25 + 2 * 0.125 * 2 = 0.75.
    src->pitch = 2;
    tw.Step(2);  // + 0.5
    EXPECT_DOUBLE_EQ(src->Time(), 0.75);
    ASSERT_EQ(src->Voices().size(), 1u);
    EXPECT_FLOAT_EQ(src->Voices()[0].pitch, 2);
}

// `playFirst` decides whether SetTime comes after Play, as a seek, or before it, as the start
// position of the next Play.
struct TimeCase {
    const char* what;
    bool playFirst;
    double set;
    int frames;
    double expect;
};

// The expected value is the accepted position plus the frames run. A 0.5 s seek and one frame give
// 0.625; 5.0 lies outside the 1 s clip, becomes 0 and gives 0.125 after one frame.
TEST_F(AudioFixture, SetTimeSeeksOrSetsTheNextStart) {
    const TimeCase cases[] = {
        {"seek while playing", true, 0.5, 1, 0.625},
        {"set while stopped starts there", false, 0.25, 1, 0.375},
        {"past the end counts as the start", true, 5.0, 1, 0.125},
        {"negative counts as the start", false, -2.0, 2, 0.25},
        {"not a number counts as the start", true, std::nan(""), 1, 0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        src->Stop();
        src->clip = second;
        if (c.playFirst) src->Play();
        src->SetTime(c.set);
        if (!c.playFirst) src->Play();
        tw.Step(c.frames);
        EXPECT_DOUBLE_EQ(src->Time(), c.expect);
    }
}

TEST_F(AudioFixture, OneShotsOverlapUnderTheSourceVolumeAlsoWhenItChanges) {
    // A one-shot's gain is the source's volume times its own scale: 0.5 * 1 = 0.5 for the first
    // and 0.5 * 0.5 = 0.25 for the two halves.
    src->volume = 0.5f;
    src->PlayOneShot(second, 1);
    tw.Step(1);
    src->PlayOneShot(half, 0.5f);
    src->PlayOneShot(half, 0.5f);
    EXPECT_FALSE(src->IsPlaying());  // one-shots are not the clip of Play()
    EXPECT_EQ(src->OneShotsPlaying(), 3);
    auto v = src->Voices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(v[1].gain, 0.25f);
    EXPECT_DOUBLE_EQ(v[0].time, 0.125);
    EXPECT_DOUBLE_EQ(v[1].time, 0);

    src->volume = 1;
    // The new source volume reaches shots that are already playing in the next frame. Their own
    // scales are kept, so the gains become 1, 0.5 and 0.5.
    tw.Step(1);
    v = src->Voices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].gain, 1);
    EXPECT_FLOAT_EQ(v[1].gain, 0.5f);
    EXPECT_FLOAT_EQ(v[2].gain, 0.5f);

    tw.Step(3);  // the halves end at 0.5 s, the second one goes on
    EXPECT_EQ(src->OneShotsPlaying(), 1);
    // The first shot has now run 1 + 1 + 3 + 3 = 8 frames, which is its full second.
    tw.Step(3);
    EXPECT_EQ(src->OneShotsPlaying(), 0);
    EXPECT_TRUE(src->Voices().empty());
}

TEST_F(AudioFixture, PlayKeepsOneShotsAndRestartsItsOwnClip) {
    src->clip = second;
    src->Play();
    src->PlayOneShot(half);
    tw.Step(2);
    src->Play();  // restart from 0; the one-shot goes on
    EXPECT_DOUBLE_EQ(src->Time(), 0);
    EXPECT_EQ(src->OneShotsPlaying(), 1);
    // Two entries, the restarted clip and the one-shot: the second Play replaced the first run of
    // the clip and did not add another.
    EXPECT_EQ(src->Voices().size(), 2u);
}

TEST_F(AudioFixture, StopEndsEverythingAndRewinds) {
    src->clip = second;
    src->loop = true;
    src->Play();
    src->PlayOneShot(half);
    tw.Step(3);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->OneShotsPlaying(), 0);
    EXPECT_DOUBLE_EQ(src->Time(), 0);
    // Looping is still on, so these frames show that a stopped loop does not come back by itself.
    tw.Step(2);
    EXPECT_TRUE(src->Voices().empty());
    src->Play();
    tw.Step(1);
    EXPECT_DOUBLE_EQ(src->Time(), 0.125);
}

TEST_F(AudioFixture, PlaysOnWhileTheGameIsPaused) {
    src->clip = second;
    src->Play();
    // Sound runs on real frame time, not on the scaled game time: four frames still add 0.5 s.
    tw.Time().timeScale = 0;
    tw.Step(4);
    EXPECT_DOUBLE_EQ(src->Time(), 0.5);
}

TEST_F(AudioFixture, AnotherClipStopsThePlayingOne) {
    src->clip = second;
    src->Play();
    tw.Step(1);
    src->clip = half;
    // The swap is checked after a frame. The source then falls silent; it does not go on with the
    // old clip or start the new one until Play is called.
    tw.Step(1);
    EXPECT_FALSE(src->IsPlaying());
    src->Play();
    tw.Step(1);
    ASSERT_EQ(src->Voices().size(), 1u);
    EXPECT_EQ(src->Voices()[0].clip, "half");
}

TEST_F(AudioFixture, HidingTheObjectStopsItsSoundsAndPlayOnAwakeStartsThemAgain) {
    src->clip = second;
    src->Play();
    src->PlayOneShot(half);
    // Hiding ends the clip and the one-shots at once, with no frame in between.
    src->Object().SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->OneShotsPlaying(), 0);
    src->Play();  // refused on a hidden object
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(tw.LogHas("cannot play the disabled sound source on 'speaker'"));
    src->Object().SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(src->IsPlaying());
    // With playOnAwake off, disabling and enabling the source again leaves it silent; the restart
    // above came from that flag alone.
    src->playOnAwake = false;
    src->SetEnabled(false);
    src->SetEnabled(true);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioFixture, SourceFromLevelData) {
    tw.LoadJson(R"({"objects": [{"name": "Jukebox", "components": [
        {"type": "AudioSource", "clip": "second", "loop": true, "pitch": 0.5, "volume": 0.25}]}]})");
    auto& s = tw.Require("Jukebox").RequireComponent<AudioSource>();
    // Nobody calls Play here: the level data leaves playOnAwake at its default, so the source
    // starts itself. At pitch 0.5 two frames move it 2 * 0.125 * 0.5 = 0.125 s.
    EXPECT_TRUE(s.IsPlaying());
    tw.Step(2);
    ASSERT_EQ(s.Voices().size(), 1u);
    EXPECT_FLOAT_EQ(s.Voices()[0].gain, 0.25f);
    EXPECT_TRUE(s.Voices()[0].loop);
    EXPECT_DOUBLE_EQ(s.Time(), 0.125);
}

TEST_F(AudioFixture, UnknownClipInLevelDataNamesTheField) {
    try {
        // The message must name the object, the field and the missing clip, so that a level's
        // author can find the entry. An exception of another type is not caught below and also
        // fails the test.
        LevelData::BuildSceneJson(tw.World(),
                                  Json::parse(R"({"objects": [{"name": "Jukebox", "components": [
                {"type": "AudioSource", "clip": "no_such_clip"}]}]})"),
                                  "bad-scene");
        FAIL() << "no error";
    } catch (const Error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Jukebox"), std::string::npos) << what;
        EXPECT_NE(what.find("clip"), std::string::npos) << what;
        EXPECT_NE(what.find("no_such_clip"), std::string::npos) << what;
    }
}

TEST_F(AudioFixture, ClipFilesDecodeAndBadOnesAreErrors) {
    namespace fs = std::filesystem;
    std::string dir = tw.DataDir();
    std::string wav = dir + "/stereo.wav";
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(wav.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    // libsndfile counts frames here, not single samples: 11025 frames of two interleaved channels
    // need 22050 shorts, and 11025 / 22050 gives the 0.5 s checked below.
    std::vector<short> frames(22050 / 2 * 2, 1000);
    sf_writef_short(f, frames.data(), 22050 / 2);
    // Closing finishes the file; it has to happen before the clip is loaded from it.
    sf_close(f);
    auto clip = AudioClip::Load(wav, "stereo");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);

    std::ofstream(dir + "/broken.wav") << "RIFF this is not a sound";
    EXPECT_THROW(AudioClip::Load(dir + "/broken.wav", "broken"), Error);
    EXPECT_THROW(AudioClip::Load(dir + "/missing.wav", "missing"), Error);
    // Clips are looked up by name. Strings shaped like file paths end in an Error just as an
    // unknown name does.
    for (const char* name : {"", "../secret", "/etc/passwd", "not_a_clip"})
        EXPECT_THROW(Audio::Get().Clip(name), Error) << name;
}

// A clip from a file is only read for its header until its sound is needed: playing on the
// null device keeps its length without decoding; a file damaged after loading has no sound
// (logged), and a three-channel file decodes to mono.
TEST_F(AudioFixture, ClipFilesDecodeAtFirstNeed) {
    // Writes interleaved 16-bit frames at 8000 Hz with 3000 in the first channel and 0 in the
    // others, so a mix to mono has a known result. The ASSERT inside leaves only this lambda, not
    // the test.
    auto write = [&](const std::string& path, int channels, int frames) {
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        std::vector<short> data(static_cast<size_t>(frames * channels));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<short>(i % channels == 0 ? 3000 : 0);
        sf_writef_short(f, data.data(), frames);
        sf_close(f);
    };
    const std::string dir = tw.DataDir();
    write(dir + "/tone.wav", 1, 4000);
    write(dir + "/three.wav", 3, 800);
    auto tone = AudioClip::Load(dir + "/tone.wav", "tone");
    auto three = AudioClip::Load(dir + "/three.wav", "three");
    // The length is known before decoding, 4000 / 8000 = 0.5 s, and the three-channel file already
    // reports the single channel it will decode to.
    EXPECT_FALSE(tone->Decoded());
    EXPECT_DOUBLE_EQ(tone->Length(), 0.5);
    EXPECT_EQ(three->Channels(), 1);

    src->clip = tone;
    src->Play();
    tw.Step(2);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_DOUBLE_EQ(src->Time(), 2 * kFrame);
    EXPECT_FALSE(tone->Decoded());

    // Asking for the samples is what triggers the decoding: 2400 interleaved values become 800
    // mono ones.
    ASSERT_EQ(three->Samples().size(), 800u);
    EXPECT_EQ(three->Samples()[0], 1000);  // (3000 + 0 + 0) / 3
    EXPECT_TRUE(three->Decoded());

    // `tone` has not been decoded yet, so it still depends on its file. The failed read leaves it
    // without samples and drops its length from 0.5 to 0, so the length of an undecoded clip is
    // not final.
    std::ofstream(dir + "/tone.wav", std::ios::trunc) << "RIFF damaged since";
    EXPECT_TRUE(tone->Samples().empty());
    EXPECT_TRUE(tw.LogHas("tone"));
    EXPECT_DOUBLE_EQ(tone->Length(), 0);
}

// Every name in the bank exists, decodes, is short enough for the repository and sounds
// different from every other clip.
TEST(AudioBank, EveryClipOfTheBankLoadsAndIsDistinct) {
    TestWorld tw;
    auto bank = LevelData::ReadJsonFile(tw.World().AssetPath("audio/bank.json"));
    struct Table {
        const char* key;
        size_t atLeast;
    };
    // Holds whole sample arrays and lives outside the table loop, so a sound is also compared with
    // the music tracks before it.
    std::set<std::vector<std::int16_t>> seen;
    for (Table t : {Table{"music", 20}, Table{"sounds", 21}, Table{"voices", 1}}) {
        SCOPED_TRACE(t.key);
        ASSERT_TRUE(bank[t.key].is_array());
        EXPECT_GE(bank[t.key].size(), t.atLeast);
        for (auto& name : bank[t.key]) {
            auto clip = Audio::Get().Clip(name.get<std::string>());
            EXPECT_EQ(clip->Channels(), 1) << name;
            EXPECT_EQ(clip->SampleRate(), 22050) << name;
            EXPECT_GT(clip->Length(), 0.02) << name;
            EXPECT_LT(clip->Length(), 6.0) << name;
            // insert reports false in `second` when an equal sample array is already in the set.
            EXPECT_TRUE(seen.insert(clip->Samples()).second) << name << " repeats another clip";
        }
    }
}

}  // namespace
