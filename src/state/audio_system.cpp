/*
 * Plays music, sounds and voices on three channels of one service object, while the static
 * playback functions reach whichever service woke last. Awake publishes that service's clip tables
 * and channels in statics, so it has to run before playback is asked for. A call looks up its clip
 * by index, starts it and takes the gain from Options, not from the caller. ClipAt turns an empty
 * table entry into an engine::Error, just like an index outside the table.
 */
#include "state/audio_system.h"

#include "platform/error.h"
#include "platform/log.h"
#include "platform/world.h"
#include "state/options.h"

namespace {

const engine::AudioClipPtr& ClipAt(const std::vector<engine::AudioClipPtr>& table, int index,
                                   const char* what) {
    const auto& clip = table[engine::CheckIndex(index, table.size(), what)];
    if (!clip) throw engine::Error(std::string(what) + " " + std::to_string(index) + " is empty");
    return clip;
}

float MusicGain() {
    // Options keeps percentages while a channel takes a fraction: 50 becomes 0.5.
    return Options::MusicVolume / 100;
}
float SoundGain() {
    return Options::SoundVolume / 100;
}

}  // namespace

engine::AudioSource& AudioSystem::Channel(int i) {
    // The list is empty until an Awake has filled it, so no index passes the check before then.
    return audiosources[engine::CheckIndex(i, audiosources.size(), "audio channel")].Get();
}

void AudioSystem::Awake() {
    _Mass = Mass;
    engine::GameObject& self = Object();
    for (engine::GameObject* o : GetWorld().FindAll("AudioSystem"))
        if (o != &self) {
            // The older service goes, with whatever it was playing.
            sameObjects = engine::ObjectHandle(o);
            GetWorld().Destroy(*o);
        }
    self.DontDestroyOnLoad();
    self.SetPosition(engine::Vec3{0, 0, 0});
    for (int i = 0; i < kChannels; ++i) {
        auto& source = self.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
    }
    // Without this the older service's handles would keep positions 0 to 2 and the new channels
    // would begin at 3, out of reach of the channel constants.
    audiosources.clear();
    for (engine::AudioSource* s : self.GetComponents<engine::AudioSource>())
        audiosources.emplace_back(s);
}

void AudioSystem::OnSceneLoaded(int /*sceneIndex*/) {
    // The hero's own sound source follows the music volume; no hero, nothing to do.
    try {
        engine::GameObject* hero = GetWorld().FindWithTag("Player");
        if (!hero) return;
        PlayerAudioSource =
            engine::Handle<engine::AudioSource>(&hero->RequireComponent<engine::AudioSource>());
        PlayerAudioSource->volume = MusicGain();
    } catch (const engine::Error&) {
    }
}

bool AudioSystem::_CallMusic(int index, float /*volume*/, float StartWith, float speed) {
    // Asking for the current track changes nothing, so a trigger may repeat its request. After a
    // stop the current index is -1, and a request for -1 returns false instead of throwing.
    if (index == indexMusicNow || !enabled1) return false;
    PrevMusic = index;
    ThisMusic = index;
    auto& channel = Channel(kMusicChannel);
    channel.clip = ClipAt(_Mass->Audiomass, index, "music track");
    channel.playOnAwake = false;
    channel.loop = true;
    channel.pitch = speed;
    channel.Play();
    channel.volume = MusicGain();
    channel.SetTime(StartWith);
    // Set only after ClipAt has accepted the index: a request that throws leaves the old value, so
    // the same track can be asked for again.
    indexMusicNow = index;
    return true;
}

void AudioSystem::_StopMusic() {
    try {
        Channel(kMusicChannel).Stop();
    } catch (const engine::Error&) {
    }
    // Reset even when there was no channel to stop; otherwise _CallMusic would refuse to start the
    // same track again.
    indexMusicNow = -1;
}

void AudioSystem::_CallSound(int index, float /*volume*/) {
    if (!enabled1) return;
    auto& channel = Channel(kSoundChannel);
    channel.PlayOneShot(ClipAt(_Mass->Soundmass, index, "sound"));
    channel.volume = SoundGain();
}

void AudioSystem::_CallVoice(int index, float /*volume*/) {
    auto& channel = Channel(kVoiceChannel);
    channel.PlayOneShot(ClipAt(_Mass->Voicemass, index, "voice"));
    channel.volume = SoundGain();
}

void AudioSystem::_UpdateVolumeFromOptions() {
    engine::Log::Line(MusicGain());
    Channel(kMusicChannel).volume = MusicGain();
    Channel(kSoundChannel).volume = SoundGain();
    Channel(kVoiceChannel).volume = SoundGain();
}

void AudioSystem::ChangeVolume(float newVolume, int Source, bool Smooth) {
    if (!Smooth) {
        Channel(Source).volume = newVolume;
        return;
    }
    StartCoroutine(VolumeTimer(newVolume, Source));
}

engine::Seq AudioSystem::VolumeTimer(float newVolume, int Source) {
    engine::Log::Line("im i in");
    // Held weakly: a channel gone with its service ends the timer with an error, never a
    // dangling write.
    engine::Handle<engine::AudioSource> channel(&Channel(Source));
    // The fade steps its own copy, so volumes set by others meanwhile are overwritten. Going from
    // 0.2 to 0.5 takes about 30 steps, roughly 0.3 s; equal volumes end at once.
    float v = channel->volume;
    if (v < newVolume) {
        while (v < newVolume) {
            channel->volume = v;
            v += 0.01f;
            co_await engine::WaitForSeconds{0.01f};
        }
    } else if (v > newVolume) {
        while (v > newVolume) {
            channel->volume = v;
            v -= 0.01f;
            co_await engine::WaitForSeconds{0.01f};
        }
    }
}

void AudioSystem::ResetStatics() {
    _Mass.Reset();
    audiosources.clear();
    enabled1 = true;
    ThisMusic = -1;
    PrevMusic = -1;
    indexMusicNow = -1;
}
