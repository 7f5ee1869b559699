/*
 * Shows or removes scene objects by the progress flags and visited marks in EventSavingSystem. The
 * gates read them in Awake or Start, so a flag set later does not affect objects already handled.
 * EnableEventOnEnable works the other way and sets a flag for gates that wake afterwards.
 */
#include "state/event_gates.h"

#include <optional>

#include "platform/log.h"
#include "platform/world.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"

namespace {

// The first listed event whose flag is set, logged as "ev<n> True".
std::optional<int> FirstSet(const std::vector<int>& events) {
    for (int n : events) {
        // Numbers are checked only as they are reached; one listed after a set event is not looked
        // at.
        bool set = EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(n)];
        if (set) {
            engine::Log::Line("ev", n, " ", set ? "True" : "False");
            return n;
        }
    }
    return std::nullopt;
}

void DestroyAll(engine::World& world, const std::vector<engine::ObjectHandle>& objects) {
    for (const auto& o : objects)
        world.Destroy(o.Get());
}

}  // namespace

void ActivateOnEvent::Awake() {
    // Tests whether a number came back, not its value, so event 0 counts too.
    if (!FirstSet(TargetEvents)) return;
    for (const auto& o : ActiveIfTrue)
        o.Get().SetActive(true);
}

void IfEventsTrue::Awake() {
    if (FirstSet(TargetEvents))
        DestroyAll(GetWorld(), DestroyIfTrue);
    else
        DestroyAll(GetWorld(), DestroyIfFalse);
}

void IsUsedScene::Start() {
    bool set = EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(NumScene)];
    if (set == DisAppear) GetWorld().Destroy(Object());
}

void HeroWasHereScript::Awake() {
    bool visited =
        EventSavingSystem::HeroWasHere[EventSavingSystem::SceneIndex(EventSavingSystem::ThisLvl)];
    if (visited && Destroy) GetWorld().Destroy(Object());
}

void EnableEventOnEnable::OnEnable() {
    // The flag has to change before UpdateEvents, which saves the flags as they stand.
    EventSavingSystem::UsedEvents[EventSavingSystem::EventIndex(EventId)] = value;
    VesperRoraSaving::UpdateEvents();
}
