/*
 * Keeps the achievement ids of each store in shared lists, logs achievement calls and hands links
 * to the application service. The lists are filled by an Achievements object's Awake and stay
 * filled after that object is gone, until ResetStatics empties them.
 */
#include "menus/service_stubs.h"

#include <exception>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/statics.h"

void Achievements::GetAchivement() {
    engine::Log::Write("Android");
}

void Achievements::ResetStatics() {
    _GoogleID.clear();
    _SteamID.clear();
    _RuStoreID.clear();
}

void Achievements::Awake() {
    // Assignment replaces the whole list, so with several such objects the last one to wake
    // decides the ids.
    _GoogleID = GoogleID;
    _SteamID = SteamID;
    _RuStoreID = RuStoreID;
}

void GetAchievement::Achieve(const std::string& id) {
    try {
        engine::Log::Line("achiv ", id);
    } catch (const std::exception&) {
        // A failing log is no reason to stop a fight's end.
    }
}

void GetAchievement::OnEnable() {
    // Runs at each enabling, so an object switched off and on again logs its id again.
    Achieve(Id);
}

void GoogleAuth::Achievement(const std::string& /*Id*/) {}

void GoogleAuth::Start() {}

void GoogleAuth::SignIn() {}

void GoURL::GoToUrl() {
    engine::Application::Get().OpenURL(url);
}

void RegisterServiceStubComponents(engine::ComponentRegistry& reg) {
    reg.Add<Achievements>()
        .Field("GoogleID", &Achievements::GoogleID)
        .Field("SteamID", &Achievements::SteamID)
        .Field("RuStoreID", &Achievements::RuStoreID);
    reg.Add<GetAchievement>().Field("Id", &GetAchievement::Id);
    reg.Add<GoogleAuth>();
    reg.Add<GoURL>().Field("url", &GoURL::url).Op("GoToUrl", &GoURL::GoToUrl);
}

void RegisterServiceStubStatics() {
    engine::StaticResets::Register("Achievements", Achievements::ResetStatics);
}
