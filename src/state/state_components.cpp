#include "state/state_components.h"

#include "state/audio_system.h"
#include "state/event_gates.h"
#include "state/event_saving_system.h"
#include "state/options.h"

void RegisterStateComponents(engine::ComponentRegistry& reg) {
    reg.Add<EventSavingSystem>();
    reg.Add<saving>();
    reg.Add<Options>();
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
}
