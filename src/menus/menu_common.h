// Small helpers shared by the title menu, the intro and the pause menu.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace menus {

void SetShown(const engine::ObjectHandle& object, bool on);
void SetShown(const std::vector<engine::ObjectHandle>& objects, bool on);
// Entry i of a list of objects from level data; null (and a log line naming `what`) outside it.
engine::GameObject* Entry(const std::vector<engine::ObjectHandle>& list, int i, const char* what);
// The int "Slide" of a page picture's animation controller, when it has one.
void SetSlide(engine::GameObject* picture, int value);
// The time scale, global over every scene.
void SetTimeScale(double scale);

}  // namespace menus
