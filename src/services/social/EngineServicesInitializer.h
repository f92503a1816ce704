// Starts the engine vendor's gaming services once; purchasing awaits it. Several callers may await the start: only
// the first starts the services, the others wait until that start has ended, however it ended.
#pragma once

#include "engine/scene/Routine.h"

namespace core::EngineServicesInitializer {

inline constexpr const char* ENVIRONMENT = "production";

// A routine to await; a failure to start is logged and the caller goes on.
engine::Routine Initialize();
bool IsInitialised();
bool initializing();

}  // namespace core::EngineServicesInitializer
