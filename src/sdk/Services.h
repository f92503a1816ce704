// The outside services the game talks to, one narrow interface each. The application installs an implementation
// of every one before the first scene (on the desktop, over the local backend); tests install their own. The game
// treats a service that is missing as one that never answers.
//
// Every answer is delivered on the main thread on a later frame, never inside the call that asked.
#pragma once

#include <memory>
#include <string>

namespace sdk {

class Accounts;
class Database;
class RemoteValues;
class Messaging;
class Analytics;
class Attribution;
class Ads;
class SocialLogin;
class GamesServices;
class Support;
class Notifications;
class Review;
class Share;
class Purchasing;

struct Services {
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The base address of the backend ("http://127.0.0.1:PORT"); deployment values name it as "{BACKEND}".
    std::string backendAddress;

    std::unique_ptr<Accounts> accounts;
    std::unique_ptr<Database> database;
    std::unique_ptr<RemoteValues> remoteValues;
    std::unique_ptr<Messaging> messaging;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Attribution> attribution;
    std::unique_ptr<Ads> ads;
    std::unique_ptr<SocialLogin> socialLogin;
    std::unique_ptr<GamesServices> gamesServices;
    std::unique_ptr<Support> support;
    std::unique_ptr<Notifications> notifications;
    std::unique_ptr<Review> review;
    std::unique_ptr<Share> share;
    std::unique_ptr<Purchasing> purchasing;
};

// The services of the running world: made empty on first use, destroyed after the world's objects.
Services& GetServices();

}  // namespace sdk
