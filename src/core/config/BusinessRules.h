// Conditions of the remote offer and ad rules, such as "{payer} And {gems>=100}" or
// "!({time_since_install<86400})": each token becomes True or False, then the boolean expression is evaluated,
// And and Or of equal precedence from left to right. A condition that cannot be evaluated is false.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core {

class Game;

// What the conditions ask of the player's profile.
struct PlayerFacts {
    bool payer = false;
    int gems = 0;
    // Epoch seconds as stored, empty when unknown.
    std::string creationTS;
    std::string timeLastPurchase;
};

class BusinessRules {
public:
    using IntParams = std::map<std::string, int, std::less<>>;

    // The condition's truth against the player (null while there is no profile) and the caller's own values.
    static bool CheckCondition(std::string_view condition, const PlayerFacts* player, const IntParams* intParams);
    // The same against the running game's profile (no player facts while there is none).
    static bool CheckCondition(std::string_view condition, const IntParams* intParams = nullptr);
    // What the conditions know of the running game's player; nothing while there is no profile.
    static std::optional<PlayerFacts> CurrentPlayer();

    // Replaces every "{" + key + operator + number + "}" by True or False, comparing the value; throws for a
    // token left open or a number that does not read.
    static std::string ReplaceIntConditions(std::string condition, std::string_view key, int value);
    // The comparison a token such as "{gems>=100}" makes of the element; false when it names no operator.
    static bool CompareIntElement(std::string_view subCondition, int element);
};

}  // namespace core
