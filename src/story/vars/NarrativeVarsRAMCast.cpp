// The episode storage's cast records and character cards: the trait and card variables, and what they do to the
// records and the cards table.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "avatars/cast/Marovans.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/config/Constants.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "story/vars/StoryValue.h"

namespace core {

namespace {

constexpr std::string_view TRAIT_SUFFIX = "_trait";
constexpr std::string_view CARD_SUFFIX = "_card";
constexpr std::string_view CARD_EXCLUDED = "extra";
constexpr std::string_view AFFINITY = "affinity";
constexpr std::string_view COUPLE = "couple";
// The counts hold only while no part contains an underscore itself: a contestant key with one
// would split into an extra part, and the variable would be rejected with a warning.
constexpr std::size_t TRAIT_PARTS = 4;  // episode code, contestant, trait, "trait"
constexpr std::size_t CARD_PARTS = 3;   // episode code, character, "card"

// These words can stand where a couple's name does, but they have no cast record. Upper-casing
// makes the test ignore case.
bool IsCoupleMark(std::string_view name) {
    const std::string upper = base::ToUpper(name);
    return upper == Constants::MAROVAN_OUT || upper == Constants::MAROVAN_SINGLE || upper == Constants::MAROVAN_PLAYER;
}

// A trait variable's value as an affinity change: the nearest whole number (a half to the even neighbour), a text
// that is one, 1 or 0 for a truth value, 0 for null. Anything else cannot change an affinity.
std::int32_t AffinityChange(const dialogue::Value& value) {
    using enum dialogue::Value::Type;
    switch (value.GetType()) {
        case Number: {
            if (const std::optional<std::int32_t> whole = StoryValue::NearestInt32(value.NumberValue())) {
                return *whole;
            }
            throw std::overflow_error("the affinity " + value.AsString() + " is no 32-bit integer");
        }
        case String: {
            std::string_view text = base::Trim(value.StringValue());
            // The number parser does not accept a leading plus, so it is removed first: " +3 "
            // becomes 3.
            if (text.starts_with('+')) {
                text.remove_prefix(1);
            }
            std::int32_t number = 0;
            const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            // The whole text must be used up: "3.5" stops at the point and is refused, as is a
            // number too large for 32 bits. ParseTraitChange catches the exception and logs it,
            // leaving the affinity unchanged.
            if (text.empty() || error != std::errc() || at != text.data() + text.size()) {
                throw std::invalid_argument("the affinity \"" + value.StringValue() + "\" is no whole number");
            }
            return number;
        }
        case Bool: return value.BoolValue() ? 1 : 0;
        case Null: return 0;
        default: throw std::invalid_argument("the affinity " + value.ToString() + " is no whole number");
    }
}

// Null is refused before Relink starts, so neither side of a couple is touched.
std::string CoupleText(const dialogue::Value& value) {
    if (value.GetType() == dialogue::Value::Type::Null) {
        throw std::invalid_argument("a couple needs a text, not null");
    }
    return value.AsString();
}

}  // namespace

// Looking a contestant up has a side effect: the first call for a defined name adds a record to
// the table. The definition is checked before that, so an unknown name leaves no record behind.
NarrativeVarMarovanPtr NarrativeVarsRAM::GetMarovan(std::optional<std::string_view> name) {
    if (!name) {
        base::Log::Warning("CAN'T FIND MAROVAN null");
        return nullptr;
    }
    const std::string resolved = ReplaceVars(*name);
    if (IsCoupleMark(resolved)) {
        return nullptr;
    }
    const std::string key = base::ToLower(resolved);
    const Marovans* cast = Marovans::Instance();
    MarovanPtr definition = cast != nullptr ? cast->GetByName(key) : nullptr;
    if (definition == nullptr) {
        base::Log::Warning("CAN'T FIND DEF MAROVAN: <b>" + key + "</b>");
        return nullptr;
    }
    if (const NarrativeVarMarovanPtr* found = marovans.Find(key)) {
        return *found;
    }
    auto record = std::make_shared<NarrativeVarMarovan>();
    record->definition = std::move(definition);
    // The table and the caller share one record, so a change made through the returned pointer
    // shows in both.
    marovans.Set(key, record);
    return record;
}

// The suffix comes to "_couple_trait". Its leading underscore requires "couple" to be a whole part
// of the name, so a trait that merely ends in that word does not match.
bool NarrativeVarsRAM::IsCoupleVariable(std::string_view name) {
    static const std::string suffix = fmt::format("_{0}{1}", COUPLE, TRAIT_SUFFIX);
    return base::EndsWith(name, suffix, base::Case::Ignore);
}

// Contestant and trait are lower-cased so that "ANA" and "ana" share one variable, ending in
// "_ana_affinity_trait".
std::string NarrativeVarsRAM::TraitVariable(std::string_view trait, std::string_view contestant) const {
    return fmt::format("{0}_{1}_{2}{3}", GetEpisodeCode(), base::ToLower(contestant), base::ToLower(trait),
                       TRAIT_SUFFIX);
}

// The variable holds the episode's total, the record takes only the change: a reload of the stored totals gives the
// same affinity as the running record.
void NarrativeVarsRAM::AddTrait(std::string_view trait, std::optional<std::string_view> contestant, int amount) {
    if (!contestant) {
        return;
    }
    const std::string variable = TraitVariable(trait, ReplaceVars(*contestant));
    const dialogue::Value held = GetValueNoLog(variable);
    // Summed in 64 bits, where two 32-bit numbers cannot overflow; the result is then clamped to
    // the 32-bit range.
    std::int64_t total = amount;
    if (held.GetType() == dialogue::Value::Type::Number && held.NumberValue() != 0) {
        const std::int32_t accumulated = StoryValue::ClampedInt32(std::trunc(held.NumberValue()));
        base::Log::Info("Affinity Acumulator:" + std::to_string(accumulated));
        total += accumulated;
    }
    SetValue(variable, dialogue::Value(StoryValue::ClampedInt32(static_cast<double>(total))));
    // Passes the change, not the total. With +3 and then +2 the variable holds 5 and the record
    // gains 3 and 2; passing the total the second time would raise the record to 8.
    ParseTraitChange(variable, dialogue::Value(amount));
}

void NarrativeVarsRAM::SetStringTrait(std::string_view trait, std::optional<std::string_view> contestant,
                                      std::string_view text) {
    if (!contestant) {
        return;
    }
    const std::string variable = TraitVariable(trait, ReplaceVars(*contestant));
    // The new text replaces the old one, so the variable and the parser get the same value, unlike
    // in AddTrait. For a couple, SetValue also moves the variable to the end of the table.
    SetValue(variable, dialogue::Value(text));
    ParseTraitChange(variable, dialogue::Value(text));
}

// Serves both live changes and the replay of stored episodes, so both follow the same rules. A
// trait other than affinity or couple changes no record, though its variable stays set.
void NarrativeVarsRAM::ParseTraitChange(std::string_view name, const dialogue::Value& value) {
    if (!base::EndsWith(name, TRAIT_SUFFIX, base::Case::Ignore)) {
        return;
    }
    const std::vector<std::string> parts = base::Split(name, '_');
    if (parts.size() != TRAIT_PARTS) {
        base::Log::Warning("INVALID TRAIT VAR > " + std::string(name));
        return;
    }
    try {
        // A missing record stops only an affinity change. A couple goes on, because Relink looks
        // up each side itself and one side may be a mark such as "PLAYER".
        const NarrativeVarMarovanPtr record = GetMarovan(parts[1]);
        const std::string trait = base::ToLower(parts[2]);
        if (trait == AFFINITY) {
            if (record == nullptr) {
                base::Log::Warning(fmt::format("CAN'T SET TRAIT AFFINITY FOR MAROVAN: <b>{0}</b>", parts[1]));
                return;
            }
            // If the value is no valid change, this throws before the record is written.
            const std::int64_t sum = std::int64_t{record->affinity} + AffinityChange(value);
            record->affinity = StoryValue::ClampedInt32(static_cast<double>(sum));
        } else if (trait == COUPLE) {
            Relink(parts[0], parts[1], CoupleText(value));
        }
    } catch (const std::exception& failure) {
        base::Log::Error("Exception setting Trait:" + std::string(failure.what()));
    }
}

// Pairs the contestant with the partner, and frees the former partners of both.
void NarrativeVarsRAM::Relink(std::string_view tag, std::string_view contestant, std::string_view partner) {
    const std::optional<std::string> formerOfContestant = SetNewCouple(contestant, partner, tag);
    SetNewCouple(formerOfContestant, std::nullopt, tag);
    const std::optional<std::string> formerOfPartner = SetNewCouple(partner, contestant, tag);
    SetNewCouple(formerOfPartner, std::nullopt, tag);
}

std::optional<std::string> NarrativeVarsRAM::SetNewCouple(std::optional<std::string_view> name,
                                                          std::optional<std::string_view> newCouple,
                                                          std::string_view tag) {
    // Relink passes on whatever former partner it got, so an absent name or a mark is normal here
    // and ends quietly. "PLAYER" is not in this test but finds no record below, with the same
    // result.
    if (!name || name->empty() || *name == Constants::MAROVAN_OUT || *name == Constants::MAROVAN_SINGLE) {
        return std::nullopt;
    }
    try {
        const NarrativeVarMarovanPtr record = GetMarovan(name);
        if (record == nullptr) {
            return std::nullopt;
        }
        // Moving the text out leaves the field in an unspecified state, so the next line must give
        // it a new value. That value may be a mark: a contestant set to "OUT" keeps that text as
        // its couple.
        std::optional<std::string> former = std::move(record->couple);
        record->couple = newCouple ? std::optional<std::string>(*newCouple) : std::nullopt;
        Constants::LogVerbose(fmt::format("+ New Couple for: {0} = {1} (on {2})", *name,
                                          newCouple.value_or(Constants::MAROVAN_SINGLE), tag));
        // An unchanged couple is not reported as former; otherwise Relink could free the very
        // contestant it has just paired.
        return former == record->couple ? std::nullopt : former;
    } catch (const std::exception& failure) {
        base::Log::Warning(
            fmt::format("INVALID COUPLE VAR {0} -> {1} -> {2}", *name, newCouple.value_or("null"), failure.what()));
        return std::nullopt;
    }
}

std::optional<BookCharacterCard> NarrativeVarsRAM::AddCharacterCard(std::optional<std::string_view> pack) {
    if (!pack) {
        base::Log::Warning("Invalid Character card:");
        return std::nullopt;
    }
    BookCharacterCard card = BookCharacterCard::CreateFromCSV(*pack);
    // The card's key may be a "$" variable that names the character; one holding an empty text
    // gives an empty key.
    card.keyName = ReplaceVars(card.keyName);
    // Stored under an empty key, the card would reach the next episode as a card of no one.
    if (card.keyName.empty()) {
        base::Log::Warning("Invalid Character card:" + std::string(*pack));
        return std::nullopt;
    }
    // The name depends only on the episode and the character, so a second card for the same
    // character in this episode replaces the first.
    SetValue(GetEpisodeCode() + "_" + card.keyName + std::string(CARD_SUFFIX), dialogue::Value(card.GetPack()));
    return card;
}

void NarrativeVarsRAM::ParseCardChange(std::string_view name, const dialogue::Value& value) {
    if (!base::EndsWith(name, CARD_SUFFIX, base::Case::Ignore) || base::Contains(name, CARD_EXCLUDED)) {
        return;
    }
    const std::vector<std::string> parts = base::Split(name, '_');
    if (parts.size() != CARD_PARTS) {
        base::Log::Warning("INVALID CHARACTER-CARD VAR > " + std::string(name));
        return;
    }
    // The type is tested before the text is read, as a number or null holds no pack. The bad entry
    // is logged and skipped, and the replay goes on.
    if (value.GetType() != dialogue::Value::Type::String) {
        base::Log::Error("! Error updating Card Change. Key = " + std::string(name) + "\n" +
                         "the card's pack is no text: " + value.AsString());
        return;
    }
    // The key comes from the variable's name, not from the pack, and is lower-cased so that one
    // character has one entry.
    AddBookCharacterCardToList(base::ToLower(parts[1]), value.StringValue());
}

void NarrativeVarsRAM::AddBookCharacterCardToList(std::string_view key, std::string_view pack) {
    cards.Set(std::string(key), BookCharacterCard::CreateFromCSV(pack));
}

}  // namespace core
