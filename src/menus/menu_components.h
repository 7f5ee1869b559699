// Registration of the title menu, intro, pause menu, gamepad navigation and inventory component
// types, and of the start values of their statics.
#pragma once

#include "platform/registry.h"

void RegisterMenuComponents(engine::ComponentRegistry& reg);
void RegisterMenuStatics();
