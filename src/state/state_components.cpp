/*
 * Makes the state components known to the component registry under the names that data uses. Each
 * type is added once, followed by its settable fields as pairs of a text name and a member
 * pointer, and for Options by the operations that interface events can call. The volume operations
 * fetch the sending slider first, because a registered operation takes no arguments.
 */
#include "state/state_components.h"

#include <string>

#include "platform/error.h"
#include "platform/ui.h"
#include "state/audio_system.h"
#include "state/event_gates.h"
#include "state/event_saving_system.h"
#include "state/music_triggers.h"
#include "state/options.h"

namespace {

// The volume handlers take the slider whose value change calls them.
const engine::Slider& SendingSlider(const char* handler) {
    // The sender is null when the current event does not come from a slider. The error then names
    // the handler, which points to the wrong binding in data.
    if (auto* s = engine::UiEventSenderAs<engine::Slider>()) return *s;
    throw engine::Error(std::string("Options.") + handler +
                        " is called by a slider's value change");
}

}  // namespace

// The strings are the contract with the data: renaming a member is free, while changing its string
// cuts off the data that uses it. Spelling and case count, as in startWith for MusicStep and
// StartWith for MusicOnEnable.
void RegisterStateComponents(engine::ComponentRegistry& reg) {
    reg.Add<EventSavingSystem>();
    reg.Add<saving>();
    // The unary plus turns each captureless lambda into a plain function pointer. ChangeLang has
    // no parameters and needs no such wrapper.
    reg.Add<Options>()
        .Op(
            "ChangeMusic", +[] { Options::ChangeMusic(SendingSlider("ChangeMusic")); })
        .Op(
            "ChangeSound", +[] { Options::ChangeSound(SendingSlider("ChangeSound")); })
        .Op("ChangeLang", &Options::ChangeLang);
    reg.Add<AudioMass>()
        .Field("Audiomass", &AudioMass::Audiomass)
        .Field("Soundmass", &AudioMass::Soundmass)
        .Field("Voicemass", &AudioMass::Voicemass);
    reg.Add<AudioSystem>().Field("Mass", &AudioSystem::Mass);

    reg.Add<ActivateOnEvent>()
        .Field("TargetEvents", &ActivateOnEvent::TargetEvents)
        .Field("ActiveIfTrue", &ActivateOnEvent::ActiveIfTrue);
    reg.Add<IfEventsTrue>()
        .Field("TargetEvents", &IfEventsTrue::TargetEvents)
        .Field("DestroyIfTrue", &IfEventsTrue::DestroyIfTrue)
        .Field("DestroyIfFalse", &IfEventsTrue::DestroyIfFalse);
    reg.Add<IsUsedScene>()
        .Field("NumScene", &IsUsedScene::NumScene)
        .Field("DisAppear", &IsUsedScene::DisAppear);
    reg.Add<HeroWasHereScript>().Field("Destroy", &HeroWasHereScript::Destroy);
    reg.Add<EnableEventOnEnable>()
        .Field("EventId", &EnableEventOnEnable::EventId)
        .Field("value", &EnableEventOnEnable::value);

    reg.Add<MusicOnStep1>().Field("idmusic", &MusicOnStep1::idmusic);
    // The member is delete_ because delete is a C++ keyword; the data name carries no underscore.
    reg.Add<MusicStep>()
        .Field("idmusic", &MusicStep::idmusic)
        .Field("volume", &MusicStep::volume)
        .Field("startWith", &MusicStep::startWith)
        .Field("speed", &MusicStep::speed)
        .Field("name", &MusicStep::name)
        .Field("delete", &MusicStep::delete_);
    reg.Add<MusicOnEnable>()
        .Field("idmusic", &MusicOnEnable::idmusic)
        .Field("volume", &MusicOnEnable::volume)
        .Field("StartWith", &MusicOnEnable::StartWith)
        .Field("name", &MusicOnEnable::name)
        .Field("delete", &MusicOnEnable::delete_);
    reg.Add<SoundOnEnable>()
        .Field("idsound", &SoundOnEnable::idsound)
        .Field("volume", &SoundOnEnable::volume);
}
