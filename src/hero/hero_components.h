// Registration of the hero's component types (and the scene switches and save points) and of the
// start values of their statics.
#pragma once

#include "platform/registry.h"

void RegisterHeroComponents(engine::ComponentRegistry& reg);
void RegisterHeroStatics();
