// Registration of the level objects' and monsters' component types and of their statics.
#pragma once

#include "platform/registry.h"

void RegisterWorldComponents(engine::ComponentRegistry& reg);
void RegisterWorldStatics();
