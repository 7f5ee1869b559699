// A test component that notes every creation of the object it sits on (a template's copies):
// its name, the frame, the game time and the place. Templates made with MakeTemplate carry it.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace testing_support {

struct Made : engine::Component {
    ENGINE_COMPONENT(Made)
    struct Entry {
        std::string name;
        long long frame;
        double time;
        engine::Vec2 at;
    };
    inline static std::vector<Entry> log;

    void Awake() override {
        const engine::TimeState& t = GetWorld().Time();
        log.push_back({Object().Name(), t.frameCount, t.time, Object().Position().XY()});
    }
    static void Register(engine::ComponentRegistry& registry) {
        registry.Add<Made>();
        log.clear();
    }
    // The creations of `name`, in order.
    static std::vector<Entry> Of(const std::string& name) {
        std::vector<Entry> out;
        for (auto& e : log)
            if (e.name == name) out.push_back(e);
        return out;
    }
};

// An empty template `name` with the creation log on it (and a tag).
inline engine::GameObject& MakeTemplate(engine::World& world, const std::string& name,
                                        const std::string& tag = "bullets") {
    auto root = world.CreateTemplateObject(name, nullptr);
    root->SetTag(tag);
    root->AddComponent<Made>();
    world.AddTemplate(name, root);
    return *root;
}

}  // namespace testing_support
