// The audio service: music, sounds and voice blips by index on three channels, with the volumes
// of the settings. It survives scene loads; a scene that brings a new one replaces the old
// (newest survives). Clip indices outside a table are engine::Error.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/object.h"

// The three clip tables of a service (level data).
class AudioMass : public engine::Component {
  public:
    ENGINE_COMPONENT(AudioMass)

    std::vector<engine::AudioClipPtr> Audiomass;  // music tracks
    std::vector<engine::AudioClipPtr> Soundmass;  // sounds
    std::vector<engine::AudioClipPtr> Voicemass;  // voice blips
};

class AudioSystem : public engine::Component {
  public:
    ENGINE_COMPONENT(AudioSystem)

    // Channels of `audiosources`.
    static constexpr int kMusicChannel = 0;
    static constexpr int kSoundChannel = 1;
    static constexpr int kVoiceChannel = 2;
    static constexpr int kChannels = 3;

    // Music indices fixed in the code.
    static constexpr int kMusicPenekKingSpared = 0;
    static constexpr int kMusicPenekKing = 3;
    static constexpr int kMusicTitle = 5;
    static constexpr int kMusicDeath = 7;
    static constexpr int kMusicBeatrix = 8;
    static constexpr int kMusicCalm = 9;
    static constexpr int kMusicDukeSilviaEnd = 16;
    static constexpr int kMusicVortexEnd = 19;
    // Sound indices fixed in the code.
    static constexpr int kSoundHint = 0;
    static constexpr int kSoundUse = 1;
    static constexpr int kSoundSave = 2;
    static constexpr int kSoundHeartHit = 3;
    static constexpr int kSoundHeroHit = 4;
    static constexpr int kSoundBreak = 5;
    static constexpr int kSoundHeal = 6;
    static constexpr int kSoundTotem = 7;
    static constexpr int kSoundWindUp = 8;
    static constexpr int kSoundDash = 9;
    static constexpr int kSoundSolved = 10;
    static constexpr int kSoundPlantAttack = 11;
    static constexpr int kSoundTimeStop = 20;

    // The clip tables of this service.
    engine::Handle<AudioMass> Mass;
    // The hero's sound source, taken after each scene load.
    engine::Handle<engine::AudioSource> PlayerAudioSource;

    // The newest service's tables and channels: all playback uses these.
    inline static engine::Handle<AudioMass> _Mass;
    // Audio on; off silences music and sounds (not voices).
    inline static bool enabled1 = true;
    // Both the last music track that was started.
    inline static int ThisMusic = -1;
    inline static int PrevMusic = -1;
    // The track on the music channel; -1 after a stop.
    inline static int indexMusicNow = -1;

    // True when the track was started; false when it already plays or audio is off. The volume
    // argument is not used: volumes come from the settings.
    static bool _CallMusic(int index, float volume, float StartWith, float speed);
    static void _StopMusic();
    static void _CallSound(int index, float volume);
    static void _CallVoice(int index, float volume);
    static void _UpdateVolumeFromOptions();

    bool CallMusic(int index, float volume, float StartWith, float speed) {
        return _CallMusic(index, volume, StartWith, speed);
    }
    void StopMusic() { _StopMusic(); }
    void CallSound(int index, float volume) { _CallSound(index, volume); }
    void CallVoice(int index, float volume) { _CallVoice(index, volume); }
    static void UpdateVolumeFromOptions() { _UpdateVolumeFromOptions(); }
    // Channel `Source` to `newVolume`, at once or in steps of 0.01 every 0.01 s.
    void ChangeVolume(float newVolume, int Source, bool Smooth);

    // Channel i of the newest service; engine::Error when there is none.
    static engine::AudioSource& Channel(int i);

    static void ResetStatics();

    void Awake() override;
    void OnSceneLoaded(int sceneIndex) override;

  private:
    engine::Seq VolumeTimer(float newVolume, int Source);

    // The newest service's three channels: music, sounds, voices.
    inline static std::vector<engine::Handle<engine::AudioSource>> audiosources;
    engine::ObjectHandle sameObjects;
};
