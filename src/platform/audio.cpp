/*
 * Plays clips through OpenAL, or counts their time silently when there is no device or no free
 * device voice. Audio holds the device, the clips by name and the list of attached sources; a
 * source has one voice for its main clip and one for each one-shot. Each frame Animate advances
 * the sources, which push their settings to the voices and drop those that have ended. Clips read
 * only the header when loaded and decode when their samples are first needed. Voices and buffers
 * share ownership of the device, while service and sources hold plain pointers to each other that
 * both sides must clear.
 */
#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/error.h"
#include "platform/log.h"

namespace engine {

// One open OpenAL device with its context; shared by every clip buffer and voice made on it,
// so it closes only after the last of them is gone.
struct AudioDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The context is released as current before it is destroyed, and destroyed before the device
    // closes, because OpenAL does not close a device that still has contexts.
    ~AudioDevice() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

// One sounding clip: the clip of Play() or a one-shot. With a device source the device keeps
// the position; without one (null device, or no device source left) it is counted here.
struct AudioVoice {
    std::shared_ptr<AudioDevice> device;
    // Not owned. Release calls it to hand back the device voice, so it must outlive any voice that
    // has a source.
    Audio* service = nullptr;
    AudioClipPtr clip;
    // 0 means there is no device source and Advance counts the position itself.
    ALuint source = 0;
    double position = 0;
    // Fixed when the voice starts, and 1 for the main clip; gain is this factor times the source's
    // clamped volume.
    float scale = 1;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;

    ~AudioVoice() { Release(); }

    // Clearing source makes a second call do nothing, so each device voice taken is given back
    // once. playing is left alone: after a failed start the clip runs on silently.
    void Release() {
        if (source) {
            alSourceStop(source);
            alDeleteSources(1, &source);
            source = 0;
            if (service) service->ReleaseDeviceVoice();
        }
    }

    // position and playing are set before the device is tried, so every early return leaves a
    // voice that still keeps time and ends when it should, only without sound.
    void Start(double at) {
        position = at;
        playing = true;
        if (!device || !service || !service->TakeDeviceVoice()) return;
        // Clears any older error, so the check below sees only what alGenSources did.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            source = 0;
            service->ReleaseDeviceVoice();
            return;
        }
        // Placed at the listener with no rolloff, so distance does not change the volume.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
        alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(clip->DeviceBuffer(device)));
        Push();
        alSourcePlay(source);
        if (at > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(at));
        if (alGetError() != AL_NO_ERROR) {
            Log::Line("Audio: clip '", clip->Name(), "' did not start on the device");
            Release();
        }
    }

    void Push() const {
        if (!source) return;
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, pitch);
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    // While a device source exists its own offset counts; position then holds only the start or
    // the last Seek, not the progress since.
    double Time() const {
        if (!playing) return 0;
        if (source) {
            float t = 0;
            alGetSourcef(source, AL_SEC_OFFSET, &t);
            return t;
        }
        return position;
    }

    void Seek(double t) {
        position = t;
        if (source) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(t));
    }

    // With a device source the seconds are not used: the voice ends when the device reports it
    // stopped, and its device voice is given back at once. Without one the time is added up here.
    void Advance(double seconds) {
        if (!playing) return;
        if (source) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                playing = false;
                position = 0;
                Release();
            }
            return;
        }
        double length = clip->Length();
        // Measured in clip seconds: at pitch 2 a 3 s clip lasts 1.5 s, and pitch 0 holds it in
        // place.
        position += seconds * pitch;
        // A hair of slack: a 1 s clip ends after 60 frames of 1/60 s despite rounding.
        if (position + 1e-9 < length) return;
        // A clip of length 0 ends even when it loops, which also keeps a zero divisor out of fmod.
        if (loop && length > 0) {
            // The overshoot is kept: 2.3 s in a 2 s loop goes on at 0.3 s. A position a hair below
            // the end, let through by the slack above, passes fmod unchanged and is set to 0 by
            // the next line.
            position = std::fmod(position, length);
            if (length - position < 1e-9) position = 0;
        } else {
            playing = false;
            position = 0;
        }
    }
};

// ---- clips ----

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {}

// A buffer can be deleted only with a context current, so the one it was made on is selected
// first; bufferDevice_ has kept that device open until now.
AudioClip::~AudioClip() {
    if (buffer_ && bufferDevice_) {
        alcMakeContextCurrent(bufferDevice_->context);
        alDeleteBuffers(1, &buffer_);
    }
}

// A path that is still set means the clip is not decoded, so the header's count is used.
// Afterwards the samples are counted, one per channel: 88200 stereo samples are 44100 frames, or 1
// s at 44100 Hz.
long long AudioClip::Frames() const {
    if (!path_.empty()) return frames_;
    return static_cast<long long>(samples_.size()) / channels_;
}

double AudioClip::Length() const {
    return static_cast<double>(Frames()) / sampleRate_;
}

// The first call on a loaded clip reads and decodes the whole file, so it can take far longer than
// later ones.
const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (!path_.empty()) Decode();
    return samples_;
}

// The buffer is kept and reused by later voices on the same device. A failure returns 0 and is not
// remembered, so the next start tries again.
unsigned AudioClip::DeviceBuffer(const std::shared_ptr<AudioDevice>& device) {
    if (buffer_ && bufferDevice_ == device) return buffer_;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    const auto& samples = Samples();
    alBufferData(b, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), sampleRate_);
    if (alGetError() != AL_NO_ERROR) {
        Log::Line("Audio: clip '", name_, "' could not be handed to the device");
        if (b) alDeleteBuffers(1, &b);
        return 0;
    }
    buffer_ = b;
    bufferDevice_ = device;
    return buffer_;
}

namespace {
// An open sound file with a sane header. Throws Error naming the file otherwise.
SNDFILE* OpenClip(const std::string& path, const std::string& name, SF_INFO& info) {
    // The caller owns the returned handle and must close it; when the header is refused it is
    // already closed.
    info = SF_INFO{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        throw Error("cannot read audio clip '" + name + "' from " + path + ": " +
                    sf_strerror(nullptr));
    // Ten minutes of sound is far beyond any clip of the game; larger headers are damage.
    const sf_count_t kMaxFrames = sf_count_t{10} * 60 * 192000;
    // The limit is 115,200,000 frames, ten minutes at 192 kHz and longer at lower rates. It also
    // bounds what Decode allocates from the header's count.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || info.frames > kMaxFrames) {
        sf_close(f);
        throw Error("audio clip '" + name + "' (" + path + ") has a bad header");
    }
    return f;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string name) {
    SF_INFO info;
    // Opened only for its header, so a missing or damaged file throws at load time and not when
    // the clip is first played.
    sf_close(OpenClip(path, name, info));
    // The device takes mono or stereo: more channels are mixed down to mono when decoded.
    auto clip = std::make_shared<AudioClip>(std::move(name), info.samplerate,
                                            info.channels > 2 ? 1 : info.channels,
                                            std::vector<std::int16_t>{});
    clip->path_ = path;
    clip->frames_ = info.frames;
    return clip;
}

// path_ is emptied before the file is opened, so decoding is tried only once. A failure is logged
// and not thrown: the clip is left without samples and its length becomes 0.
void AudioClip::Decode() const {
    const std::string path = std::move(path_);
    path_.clear();
    try {
        SF_INFO info;
        SNDFILE* f = OpenClip(path, name_, info);
        std::vector<std::int16_t> raw(static_cast<size_t>(info.frames) * info.channels);
        sf_count_t got = raw.empty() ? 0 : sf_readf_short(f, raw.data(), info.frames);
        sf_close(f);
        // The result counts frames and may be lower than the header promised; cutting the buffer
        // ends the clip where its data ends and not in a silent tail.
        raw.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * info.channels);
        const int channels = info.channels;
        if (channels > 2) {
            std::vector<std::int16_t> mono(raw.size() / channels);
            for (size_t i = 0; i < mono.size(); ++i) {
                // Summed in a wider type because several loud channels overflow 16 bits, while
                // their average fits again: 300, 0, 0 and 100 become 100.
                long sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += raw[i * channels + c];
                mono[i] = static_cast<std::int16_t>(sum / channels);
            }
            raw = std::move(mono);
        }
        // The file changed since its header was read: keep the shape the clip promised.
        if (info.samplerate != sampleRate_ || (channels > 2 ? 1 : channels) != channels_)
            throw Error("audio clip '" + name_ + "' (" + path + ") changed on disk");
        samples_ = std::move(raw);
    } catch (const std::exception& e) {
        Log::Line("Audio: ", e.what(), "; it has no sound");
        samples_.clear();
    }
}

// ---- service ----

Audio::Audio(World& world, AudioOptions options) : world_(world), options_(std::move(options)) {
    // Leaving device_ empty, here and in the failures below, keeps the service usable: voices find
    // no device and run silently.
    if (options_.nullDevice) return;
    ALCdevice* dev =
        alcOpenDevice(options_.deviceName.empty() ? nullptr : options_.deviceName.c_str());
    if (!dev) {
        Log::Line("Audio: no sound device could be opened; playing silently");
        return;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        Log::Line("Audio: the sound device did not start; playing silently");
        return;
    }
    device_ = std::make_shared<AudioDevice>();
    device_->device = dev;
    device_->context = ctx;
}

// Sources are stopped while the service still exists, because releasing a voice calls back into
// it. Their pointers are then cleared so that their destructors do not call Detach on a service
// that is gone.
Audio::~Audio() {
    for (auto* s : sources_) {
        s->Stop();
        s->service_ = nullptr;
    }
    sources_.clear();
}

Audio& Audio::Get() {
    auto* a = World::Get().GetService<Audio>();
    if (!a) throw Error("no audio service is running");
    return *a;
}

// Clips are kept by name, so later calls share one object and its decoded samples. A name may
// include folders, but any two dots in a row are refused, even in "a..b".
AudioClipPtr Audio::Clip(std::string_view name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    std::string n(name);
    if (n.empty() || n.find("..") != std::string::npos || n.front() == '/')
        throw Error("bad audio clip name '" + n + "'");
    // When both files exist, the .wav wins.
    for (const char* ext : {".wav", ".ogg"}) {
        std::string path = world_.AssetPath("audio/" + n + ext);
        if (!std::filesystem::exists(path)) continue;
        auto clip = AudioClip::Load(path, n);
        clips_[n] = clip;
        return clip;
    }
    throw Error("no audio clip '" + n + "' (looked for " + world_.AssetPath("audio/" + n) +
                ".wav and .ogg)");
}

void Audio::AddClip(AudioClipPtr clip) {
    if (!clip) return;
    // Replaces a clip already stored under this name; voices playing the old one keep it alive
    // through their own pointer.
    clips_[clip->Name()] = std::move(clip);
}

void Audio::Animate(World& world, double) {
    // The unscaled time is used and the passed one ignored, so the game's time scale does not slow
    // silent voices.
    double real = world.Time().unscaledDeltaTime;
    // By index, no copy per frame: advancing runs no game code, and a source that went away
    // in between is simply no longer in the list.
    for (size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->Advance(real);
}

// A source listed twice would advance twice a frame, so a repeated call adds nothing.
void Audio::Attach(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Audio::Detach(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

// Each true result must be matched by one ReleaseDeviceVoice. Beyond the limit a voice still runs,
// but silently.
bool Audio::TakeDeviceVoice() {
    if (deviceVoices_ >= options_.maxDeviceVoices) return false;
    ++deviceVoices_;
    return true;
}

void Audio::ReleaseDeviceVoice() {
    if (deviceVoices_ > 0) --deviceVoices_;
}

// ---- sources ----

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    main_.reset();
    shots_.clear();
    if (service_) service_->Detach(this);
}

// Finding the service and attaching to it happen together, so a source with service_ set is on its
// list. A missing service is not remembered, and the next call looks again.
Audio* AudioSource::Service() {
    if (!service_) {
        service_ = GetWorld().GetService<Audio>();
        if (service_) service_->Attach(this);
    }
    return service_;
}

// Only the source's volume is clamped: 1.5 counts as 1, and a one-shot scale of 2 then gives a
// gain of 2. A negative pitch becomes 0.
void AudioSource::Apply(AudioVoice& v) const {
    v.gain = std::clamp(volume, 0.f, 1.f) * v.scale;
    v.pitch = std::max(pitch, 0.f);
    v.Push();
}

std::shared_ptr<AudioVoice> AudioSource::StartVoice(const AudioClipPtr& c, double at, float scale,
                                                    bool looping) {
    auto v = std::make_shared<AudioVoice>();
    v->service = Service();
    if (v->service) v->device = v->service->Device();
    v->clip = c;
    v->scale = std::max(scale, 0.f);
    v->loop = looping;
    // Gain and pitch must be set before Start, which pushes them to the device just before
    // playing.
    Apply(*v);
    v->Start(at);
    return v;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Line("Audio: cannot play the disabled sound source on '", Object().Name(), "'");
        return;
    }
    if (!clip) return;
    // The old voice goes first, so its device voice is free again for the new one. One-shots keep
    // sounding.
    main_.reset();
    // The clip may have changed since SetTime: a pending 3 s with a 2 s clip starts at 0.
    double at = pendingTime_ < clip->Length() ? pendingTime_ : 0;
    pendingTime_ = 0;
    main_ = StartVoice(clip, at, 1, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!IsActiveAndEnabled()) {
        Log::Line("Audio: cannot play the disabled sound source on '", Object().Name(), "'");
        return;
    }
    shots_.push_back(StartVoice(oneShot, 0, volumeScale, false));
}

void AudioSource::Stop() {
    main_.reset();
    shots_.clear();
    pendingTime_ = 0;
}

bool AudioSource::IsPlaying() const {
    return main_ && main_->playing;
}

int AudioSource::OneShotsPlaying() const {
    int n = 0;
    for (auto& s : shots_)
        n += s->playing ? 1 : 0;
    return n;
}

double AudioSource::Time() const {
    if (IsPlaying()) return main_->Time();
    return pendingTime_;
}

// A playing clip jumps at once; otherwise the time waits for the next Play, which uses it up. The
// clip's end wraps to 0, and without a clip the length is 0, so the result is 0 too.
void AudioSource::SetTime(double seconds) {
    double length = clip ? clip->Length() : 0;
    double t = std::isfinite(seconds) ? std::clamp(seconds, 0.0, std::max(length, 0.0)) : 0;
    if (t >= length) t = 0;
    if (IsPlaying())
        main_->Seek(t);
    else
        pendingTime_ = t;
}

std::vector<AudioSource::VoiceInfo> AudioSource::Voices() const {
    std::vector<VoiceInfo> out;
    auto add = [&](const AudioVoice& v, bool shot) {
        if (!v.playing) return;
        out.push_back({v.clip->Name(), v.Time(), v.gain, v.pitch, v.loop, shot});
    };
    if (main_) add(*main_, false);
    for (auto& s : shots_)
        add(*s, true);
    return out;
}

void AudioSource::OnEnable() {
    Service();
    if (playOnAwake && clip) Play();
}

// Voices are dropped, not paused, so enabling the source again does not resume them. A second
// call, as from OnDestroy, finds service_ null and has nothing left to undo.
void AudioSource::OnDisable() {
    Stop();
    if (service_) service_->Detach(this);
    service_ = nullptr;
}

void AudioSource::OnDestroy() {
    OnDisable();
}

// The public fields are read again each frame, so changes to volume and pitch reach sounding
// voices, one-shots included. Loop applies to the main clip only.
void AudioSource::Advance(double realSeconds) {
    if (main_) {
        // Another clip given to a playing source stops the old one.
        if (main_->clip != clip) {
            main_.reset();
        } else {
            // Set before Apply, whose Push also sends the loop flag to the device.
            main_->loop = loop;
            Apply(*main_);
            main_->Advance(realSeconds);
            if (!main_->playing) main_.reset();
        }
    }
    for (auto& s : shots_) {
        Apply(*s);
        s->Advance(realSeconds);
    }
    std::erase_if(shots_, [](const std::shared_ptr<AudioVoice>& s) { return !s->playing; });
}

// ---- level data ----

void FieldIO<AudioClipPtr>::Load(AudioClipPtr& v, const Json& j, const LoadContext& ctx) {
    LoadAssetByName(v, j, ctx, "an audio clip",
                    ctx.world ? ctx.world->GetService<Audio>() : nullptr,
                    [](Audio& s, const std::string& name) { return s.Clip(name); });
}

// The quoted names are the keys in the registry, so renaming a C++ member does not change them.
void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Add<AudioSource>()
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("pitch", &AudioSource::pitch)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
}

}  // namespace engine
