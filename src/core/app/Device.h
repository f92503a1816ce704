// The engine's services as the application core reaches them: the host of the running world, and the content,
// stored preferences, network and sound of the running engine. A world without an engine (a test, a tool) lends
// its own preferences and network instead.
#pragma once

namespace engine {
class Assets;
class AudioSystem;
class Host;
class Http;
class Preferences;
}  // namespace engine

namespace core::Device {

engine::Host& Host();
// Null when nothing is mounted, no engine runs and none was lent.
engine::Assets* Assets();
engine::Preferences* Preferences();
engine::Http* Http();
engine::AudioSystem* Audio();

// For the running world only; the engine's own services are used when none is lent.
void Lend(engine::Preferences* preferences, engine::Http* http);

}  // namespace core::Device
