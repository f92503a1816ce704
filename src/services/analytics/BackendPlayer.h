// What the fronts need to know of the cloud backend's signed-in player: the id support and analytics tag their
// records with, and whether the backend is up with a player signed in.
#pragma once

#include <string>

namespace core::BackendPlayer {

// The backend user id of the signed-in player; empty when nobody is signed in.
std::string PlayerId();
bool IsRunningAndConnected();

}  // namespace core::BackendPlayer
