// Music zones and triggers: start a track (optionally with its caption on the dialogue box's
// caption line) or a sound from the level data.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "state/audio_system.h"

// Starts track `idmusic` (0-based) once when the hero steps in, then removes itself.
class MusicOnStep1 : public engine::Component {
  public:
    ENGINE_COMPONENT(MusicOnStep1)

    int idmusic = 0;

    void OnTriggerStay(engine::Collider& other) override;
};

// While the hero stands in it, asks for track `idmusic` - 1; a start shows the caption.
class MusicStep : public engine::Component {
  public:
    ENGINE_COMPONENT(MusicStep)

    int idmusic = 1;
    float volume = 0.5f;
    float startWith = 0;
    float speed = 1;
    std::string name = "name";
    bool delete_ = true;

    void OnTriggerStay(engine::Collider& other) override;
};

// Starts track `idmusic` - 1 with its caption whenever its object is enabled.
class MusicOnEnable : public engine::Component {
  public:
    ENGINE_COMPONENT(MusicOnEnable)

    int idmusic = 1;
    float volume = 0.5f;
    float StartWith = 0;
    std::string name = "name";
    bool delete_ = true;

    void OnEnable() override;
};

// Plays sound `idsound` whenever its object is enabled.
class SoundOnEnable : public engine::Component {
  public:
    ENGINE_COMPONENT(SoundOnEnable)

    int idsound = AudioSystem::kSoundSolved;
    float volume = 0.5f;

    void Awake() override;
    void OnEnable() override;

  private:
    engine::Handle<AudioSystem> Audio;
};

// Types `name` as a caption, waits 5 s, then removes `host`'s object when `remove` is set.
engine::Seq StartTitreAndDelete(engine::Component& host, std::string name, bool remove);
