// Hooks for platform services this build does not connect: achievements (logged), the sign-in
// (does nothing) and links opened in the browser through the application service.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

// Achievement ids per store, copied into the statics when the object is created.
class Achievements : public engine::Component {
  public:
    ENGINE_COMPONENT(Achievements)

    std::vector<std::string> GoogleID;
    std::vector<std::string> SteamID;
    std::vector<std::string> RuStoreID;

    inline static std::vector<std::string> _GoogleID;
    inline static std::vector<std::string> _SteamID;
    inline static std::vector<std::string> _RuStoreID;

    // Logs "Android".
    static void GetAchivement();

    static void ResetStatics();

    void Awake() override;
};

class GetAchievement : public engine::Component {
  public:
    ENGINE_COMPONENT(GetAchievement)

    std::string Id;

    // Logs "achiv " followed by the id.
    static void Achieve(const std::string& id);

    void OnEnable() override;
};

class GoogleAuth : public engine::Component {
  public:
    ENGINE_COMPONENT(GoogleAuth)

    static void Achievement(const std::string& Id);

    void Start() override;

  private:
    void SignIn();
};

// A control's handler: opens `url` in the browser (http and https only; anything else is
// logged and refused by the application service).
class GoURL : public engine::Component {
  public:
    ENGINE_COMPONENT(GoURL)

    std::string url;

    void GoToUrl();
};

void RegisterServiceStubComponents(engine::ComponentRegistry& reg);
void RegisterServiceStubStatics();
