/*
 * Decides a condition in three stages. CheckCondition rewrites the tokens in braces to True or
 * False, from the player's facts and then the caller's values; Tokenise splits the result into
 * keywords, negations and parentheses; Parser evaluates those by recursive descent. An exception
 * that leaves a stage is caught in CheckCondition, which logs it and answers false. For a payer
 * with 40 gems, "{payer} And {gems>=100}" becomes "True And False", which is false.
 */
#include "core/config/BusinessRules.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"

namespace core {

namespace {

constexpr std::string_view PAYER_TOKEN = "{payer}";

struct Operator {
    std::string_view text;
    bool (*holds)(int value, int number);
};
// Searched in this order within the token.
constexpr Operator OPERATORS[] = {
    {"==", [](int value, int number) { return value == number; }},
    {"!=", [](int value, int number) { return value != number; }},
    {">=", [](int value, int number) { return value >= number; }},
    {"<=", [](int value, int number) { return value <= number; }},
    {">", [](int value, int number) { return value > number; }},
    {"<", [](int value, int number) { return value < number; }},
};

std::string_view TruthText(bool value) {
    // Tokenise reads these words back, so they must stay among its keywords.
    return value ? "True" : "False";
}

// A 32-bit integer with blanks around it and an optional sign.
int ParseNumber(std::string_view text) {
    text = base::Trim(text);
    if (!text.empty() && text.front() == '+') {
        // std::from_chars accepts a minus sign but no plus, so the plus is taken off first.
        text.remove_prefix(1);
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "12x" stops at the x and is refused, as is a number too
    // large for an int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("Input string was not in a correct format: " + std::string(text));
    }
    return number;
}

// A stored epoch time; an empty text counts as 0, an unreadable one is reported and counts as 0.
std::int64_t StoredTime(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    try {
        return ParseNumber(text);
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
        return 0;
    }
}

int SecondsSince(const std::string& stored) {
    // An unknown time counts as 0, which makes the event look long past. With the clock at
    // 1700000000 and a stored 1699990000 the result is 10000, so "{time_since_install<86400}"
    // holds.
    return static_cast<int>(static_cast<std::uint32_t>(NetworkTime::NowTS() - StoredTime(stored)));
}

enum class Token { True, False, And, Or, Not, Open, Close };

std::vector<Token> Tokenise(std::string_view text) {
    static constexpr struct {
        std::string_view word;
        Token token;
    } KEYWORDS[] = {{"true", Token::True}, {"false", Token::False}, {"and", Token::And}, {"or", Token::Or}};
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (std::isspace(c) != 0) {
            ++at;
        } else if (c == '!' || c == '(' || c == ')') {
            tokens.push_back(c == '!' ? Token::Not : c == '(' ? Token::Open : Token::Close);
            ++at;
        } else if (std::isalpha(c) != 0) {
            const std::size_t start = at;
            while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])) != 0) {
                ++at;
            }
            const std::string word = base::ToLower(text.substr(start, at - start));
            bool known = false;
            for (const auto& keyword : KEYWORDS) {
                if (word == keyword.word) {
                    tokens.push_back(keyword.token);
                    known = true;
                }
            }
            if (!known) {
                throw std::invalid_argument("Expected keyword (True, False, And, Or) but found " + word);
            }
        } else {
            // A brace ends here too: a token that nothing replaced is still in the text, and its
            // "{" fails the whole condition.
            throw std::invalid_argument(
                base::Format("Unknown grammar found at position {0} : '{1}'", at, text.substr(at)));
        }
    }
    return tokens;
}

// And and Or bind equally from left to right; a negation takes the whole expression after it.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens(std::move(tokens)) {}

    // Stops at the first token that is neither And nor Or, such as a group's closing parenthesis,
    // and leaves it for the caller.
    bool Expression() {
        if (at >= tokens.size()) {
            throw std::invalid_argument("Empty expression");
        }
        bool value;
        if (tokens[at] == Token::Not) {
            ++at;
            // A negation at the head covers just the next operand: "!False And False" is worked
            // out as True And False, so false.
            value = !Operand();
        } else {
            value = Operand();
        }
        // "True Or False And False" is taken as (True Or False) And False, so false; with And
        // binding tighter it would be true.
        while (at < tokens.size() && (tokens[at] == Token::And || tokens[at] == Token::Or)) {
            const bool both = tokens[at] == Token::And;
            ++at;
            if (at >= tokens.size()) {
                throw std::invalid_argument("Missing expression after operand");
            }
            // Read before it is combined, because && or || could skip the call and leave its
            // tokens unconsumed.
            const bool next = Operand();
            value = both ? value && next : value || next;
        }
        return value;
    }

private:
    bool Operand() {
        if (at >= tokens.size()) {
            throw std::invalid_argument("Empty expression");
        }
        switch (tokens[at]) {
            case Token::True: ++at; return true;
            case Token::False: ++at; return false;
            case Token::Open: {
                ++at;
                const bool value = Expression();
                if (at >= tokens.size() || tokens[at] != Token::Close) {
                    throw std::invalid_argument("Expecting Closing Parenthesis");
                }
                ++at;
                return value;
            }
            case Token::Close: throw std::invalid_argument("Unexpected Closed Parenthesis");
            // A negation after And or Or opens an expression that runs to the end of the group:
            // "False And !False Or True" is False And (!False Or True), so false. The position is
            // not advanced, since Expression takes the negation itself.
            case Token::Not: return Expression();
            // A keyword where an operand belongs would only lead back here.
            default: throw std::invalid_argument("Missing expression after operand");
        }
    }

    std::vector<Token> tokens;
    std::size_t at = 0;
};

}  // namespace

bool BusinessRules::CompareIntElement(std::string_view subCondition, int element) {
    // The two-character signs have to be tried first. Otherwise ">" would match in "{gems>=100}"
    // and leave "=100", which is not a number.
    for (const Operator& candidate : OPERATORS) {
        const std::size_t at = subCondition.find(candidate.text);
        if (at == std::string_view::npos) {
            continue;
        }
        // The number runs from the operator to the token's last character, its closing brace.
        const std::size_t from = at + candidate.text.size();
        // In "{gems>=100}" the sign is at 5, from is 7 and to is 10, which leaves "100".
        const std::size_t to = subCondition.empty() ? from : subCondition.size() - 1;
        return candidate.holds(element, ParseNumber(subCondition.substr(from, to > from ? to - from : 0)));
    }
    return false;
}

std::string BusinessRules::ReplaceIntConditions(std::string condition, std::string_view key, int value) {
    const std::string opening = "{" + std::string(key);
    // Each pass replaces all copies of one token by a word without a brace, so the loop ends. The
    // search starts over because the text has changed length.
    for (std::size_t start = condition.find(opening); start != std::string::npos; start = condition.find(opening)) {
        const std::size_t end = condition.find('}', start);
        if (end == std::string::npos) {
            throw std::invalid_argument("The condition token " + condition.substr(start) + " is not closed");
        }
        const std::string token = condition.substr(start, end - start + 1);
        condition = base::ReplaceAll(condition, token, TruthText(CompareIntElement(token, value)));
    }
    return condition;
}

bool BusinessRules::CheckCondition(std::string_view condition, const PlayerFacts* player, const IntParams* intParams) {
    try {
        std::string text(base::Trim(condition));
        // Without a player these tokens stay in place and the condition is false, even if the
        // other side of an Or is true.
        if (!text.empty() && player != nullptr) {
            if (base::Contains(text, "payer")) {
                text = base::ReplaceAll(text, PAYER_TOKEN, TruthText(player->payer));
            }
            if (base::Contains(text, "gems")) {
                text = ReplaceIntConditions(std::move(text), "gems", player->gems);
            }
            // The test spares other conditions the clock reading, and the error logged for an
            // unreadable time.
            if (base::Contains(text, "time_since_install")) {
                text = ReplaceIntConditions(std::move(text), "time_since_install", SecondsSince(player->creationTS));
            }
            if (base::Contains(text, "time_last_purchase")) {
                text =
                    ReplaceIntConditions(std::move(text), "time_last_purchase", SecondsSince(player->timeLastPurchase));
            }
        }
        if (intParams != nullptr) {
            for (const auto& [name, value] : *intParams) {
                text = ReplaceIntConditions(std::move(text), name, value);
            }
        }
        // An empty condition has no tokens and counts as an error, so it is false rather than
        // true.
        return Parser(Tokenise(text)).Expression();
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
        return false;
    }
}

std::optional<PlayerFacts> BusinessRules::CurrentPlayer() {
    Game* game = App::GetGame();
    if (game == nullptr) {
        return std::nullopt;
    }
    // The order is that of the fields in PlayerFacts; the two times are both texts there, so
    // swapping them would still compile.
    return PlayerFacts{game->Payer(), game->Gems(), game->CreationTS(), game->TimeLastPurchase()};
}

bool BusinessRules::CheckCondition(std::string_view condition, const IntParams* intParams) {
    const std::optional<PlayerFacts> player = CurrentPlayer();
    return CheckCondition(condition, player ? &*player : nullptr, intParams);
}

}  // namespace core
