/*
 * Turns trigger contacts and enabling into AudioSystem calls. In MusicStep and MusicOnEnable a
 * started track also launches a caption coroutine, which may later remove the trigger's object; a
 * refused start shows nothing. Those two count tracks from 1, so idmusic 1 asks for track 0.
 */
#include "state/music_triggers.h"

#include "dialogue/dialog.h"
#include "platform/error.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "state/audio_system.h"

namespace {

constexpr float kCaptionLatency = 0.05f;
constexpr float kCaptionHold = 2;
constexpr float kCaptionLife = 5;

AudioSystem& Service() {
    auto* o = engine::World::Get().Find("AudioSystem");
    if (!o) throw engine::Error("no object named 'AudioSystem'");
    return o->RequireComponent<AudioSystem>();
}

}  // namespace

engine::Seq StartTitreAndDelete(engine::Component& host, std::string name, bool remove) {
    host.StartCoroutine(Dialog::Titres(name, kCaptionLatency, kCaptionHold));
    // Counted from the caption's start, because Titres runs as its own coroutine and is not
    // awaited. The host must still exist after the wait.
    co_await engine::WaitForSeconds{kCaptionLife};
    if (remove) host.GetWorld().Destroy(host.Object());
}

void MusicOnStep1::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    AudioSystem& audio = Service();
    // Removed whether the track started or not; a bad index stays and tries again.
    audio.CallMusic(idmusic, 0.5f, 0, 1);
    GetWorld().Destroy(Object());
}

void MusicStep::OnTriggerStay(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // Contact repeats this request, but _CallMusic returns false once the track is on, so captions
    // do not pile up.
    if (AudioSystem::_CallMusic(idmusic - 1, volume, startWith, speed))
        StartCoroutine(StartTitreAndDelete(*this, name, delete_));
}

void MusicOnEnable::OnEnable() {
    if (Service().CallMusic(idmusic - 1, volume, StartWith, 1))
        StartCoroutine(StartTitreAndDelete(*this, name, delete_));
}

void SoundOnEnable::Awake() {
    if (auto* o = GetWorld().Find("AudioSystem"))
        Audio = engine::Handle<AudioSystem>(o->GetComponent<AudioSystem>());
}

void SoundOnEnable::OnEnable() {
    // When Awake found no service the handle is empty, and enabling plays nothing.
    if (auto* audio = Audio.TryGet()) audio->CallSound(idsound, volume);
}
