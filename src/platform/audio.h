// Audio: clips decoded by libsndfile, sound sources played through OpenAL Soft.
//
// In a window run the service opens the default OpenAL device. Headless, or when no device
// opens (logged, the run goes on), a null device keeps exactly the same state without sound:
// every frame each playing sound moves on by the real frame time x its pitch, a non-looping one
// ends at its clip's end and a looping one wraps. Sounds follow real time, so they play on while
// the game is paused (time scale 0) unless the game stops them.
//
// Clips are named by file: "NAME" is assets/audio/NAME.wav (or NAME.ogg), loaded once and
// cached. Loading reads the file's header only; its sound is decoded when the clip first plays
// on a device or its samples are asked for, so a scene load decodes nothing. In level data a clip
// field holds the name (or null):
//   {"type": "AudioSource", "clip": "music_05_title", "loop": true, "volume": 0.5}
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/world.h"

namespace engine {

struct AudioDevice;
struct AudioVoice;

// Decoded 16-bit PCM of one sound file (mono or stereo; more channels are mixed to mono).
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A WAV/OGG/FLAC file, its header read now and its sound decoded at first need. Throws
    // Error naming the file when it cannot be read. A file that fails later to decode is
    // logged and has no sound (its length becomes 0).
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string name);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    long long Frames() const;
    double Length() const;  // seconds
    const std::vector<std::int16_t>& Samples() const;
    bool Decoded() const { return path_.empty(); }

  private:
    void Decode() const;
    friend struct AudioVoice;
    // The device buffer, made when the clip first plays on a device.
    unsigned DeviceBuffer(const std::shared_ptr<AudioDevice>& device);

    std::string name_;
    int sampleRate_;
    int channels_;
    mutable std::vector<std::int16_t> samples_;
    mutable std::string path_;       // the file still to decode; empty once decoded
    mutable long long frames_ = -1;  // from the header until decoded
    std::shared_ptr<AudioDevice> bufferDevice_;
    unsigned buffer_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioSource;

struct AudioOptions {
    // No sound device: state only (headless runs and tests). Default: open a device.
    bool nullDevice = false;
    // OpenAL device name; empty (default) opens the system's default output.
    std::string deviceName;
    // Sounds playing at once on the device; further ones are tracked silently (default 128).
    int maxDeviceVoices = 128;
};

class Audio : public Service {
  public:
    explicit Audio(World& world, AudioOptions options = {});
    ~Audio() override;

    // The running world's audio service; throws Error when there is none.
    static Audio& Get();

    // True when sounds reach a real device; false for the null device.
    bool HasDevice() const { return device_ != nullptr; }

    // The clip named NAME (assets/audio/NAME.wav, else .ogg), loaded once. Throws Error when
    // no such file exists or it cannot be decoded.
    AudioClipPtr Clip(std::string_view name);
    // Makes a clip known under its name (synthesised clips, tests); replaces an earlier one.
    void AddClip(AudioClipPtr clip);

    // Moves every sounding source on by the frame's real time.
    void Animate(World& world, double dt) override;

    // Used by AudioSource.
    void Attach(AudioSource* source);
    void Detach(AudioSource* source);
    const std::shared_ptr<AudioDevice>& Device() const { return device_; }
    bool TakeDeviceVoice();
    void ReleaseDeviceVoice();

  private:
    World& world_;
    AudioOptions options_;
    std::shared_ptr<AudioDevice> device_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::vector<AudioSource*> sources_;
    int deviceVoices_ = 0;
};

// A sound source on an object. Field names in level data: "clip", "loop", "pitch", "volume",
// "playOnAwake". Field changes take effect at once for the calls below and for every playing
// sound at the latest at the end of the frame.
class AudioSource : public Component {
  public:
    ENGINE_COMPONENT(AudioSource)
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr clip;        // what Play() starts; giving it another clip stops the playing one
    bool loop = false;        // Play() repeats the clip (one-shots never loop)
    float pitch = 1;          // playback speed; below 0 counts as 0 (holds the sound)
    float volume = 1;         // 0..1; scales the clip of Play() and every one-shot, also later
    bool playOnAwake = true;  // Play() whenever the component becomes enabled (with a clip)

    // Starts `clip` from the beginning (or from a position set while stopped), replacing what
    // Play() started before; one-shots go on. Without a clip it does nothing.
    void Play();
    // Plays a clip once over whatever plays (overlapping), at volume x volumeScale.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // Stops the clip of Play() and every one-shot; the position goes back to 0.
    void Stop();
    // True while the clip of Play() sounds (one-shots do not count).
    bool IsPlaying() const;
    // One-shots still sounding.
    int OneShotsPlaying() const;

    // Playback position of the clip of Play() in seconds. Set while playing it seeks; set while
    // stopped it is where the next Play() starts. Clamped to [0, clip length).
    double Time() const;
    void SetTime(double seconds);

    // What sounds now, for tests and diagnostics: the clip of Play() first, then the one-shots.
    struct VoiceInfo {
        std::string clip;
        double time = 0;  // seconds into the clip
        float gain = 0;   // applied device gain: volume x one-shot scale
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
    };
    std::vector<VoiceInfo> Voices() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the audio service once per frame with the real frame time.
    void Advance(double realSeconds);

  private:
    friend class Audio;
    Audio* Service();
    std::shared_ptr<AudioVoice> StartVoice(const AudioClipPtr& c, double at, float scale,
                                           bool looping);
    void Apply(AudioVoice& v) const;

    Audio* service_ = nullptr;
    std::shared_ptr<AudioVoice> main_;
    std::vector<std::shared_ptr<AudioVoice>> shots_;
    double pendingTime_ = 0;
};

// Clip fields: the clip's name, or null for none. An unknown clip is a load error.
template <>
struct FieldIO<AudioClipPtr> {
    static const char* Kind() { return "audio clip"; }
    static void Load(AudioClipPtr& v, const Json& j, const LoadContext& ctx);
    static void Copy(AudioClipPtr& d, const AudioClipPtr& s, const CopyContext&) { d = s; }
};

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
