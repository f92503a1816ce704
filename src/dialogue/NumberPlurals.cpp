/*
 * Chooses a plural category by asking ICU's plural rules for a language about one number. Both
 * public methods go through Select, which fetches the rules, renders the number as decimal text,
 * hands ICU the formatted digits and turns the returned keyword into a PluralCase. An unknown
 * code, a number that is not finite or an ICU failure ends in Other, not in an error. The language
 * set and the rules made so far live in function-local statics and are kept until the program
 * ends.
 */
#include "dialogue/NumberPlurals.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

namespace dialogue {

namespace {

// The codes for which the rules define categories, as the rules' own data names them.
const std::set<std::string, std::less<>>& RuleLanguages() {
    static const std::set<std::string, std::less<>> languages = [] {
        std::set<std::string, std::less<>> found;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::StringEnumeration> all(icu::PluralRules::getAvailableLocales(status));
        if (U_FAILURE(status) || !all) return found;
        while (const char* code = all->next(nullptr, status)) {
            if (U_FAILURE(status)) break;
            found.emplace(code);
        }
        return found;
    }();
    return languages;
}

const icu::PluralRules* RulesFor(std::string_view localeCode, UPluralType kind) {
    // Made once per language and kind; the runtime runs on one thread.
    static std::map<std::pair<std::string, int>, std::unique_ptr<icu::PluralRules>, std::less<>> made;
    // The exact match has to come first: ICU falls back to a parent or default rule set for a code
    // it does not list, so "en-US" would otherwise get the English rules.
    if (!RuleLanguages().contains(localeCode)) return nullptr;
    const std::pair<std::string, int> key{std::string(localeCode), static_cast<int>(kind)};
    if (const auto found = made.find(key); found != made.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(key.first.c_str()), kind, status));
    // A failure is stored as a null entry, so later calls get null at once and do not ask ICU
    // again.
    if (U_FAILURE(status)) rules.reset();
    return made.emplace(key, std::move(rules)).first->second.get();
}

PluralCase CaseNamed(const icu::UnicodeString& keyword) {
    static const std::pair<const char16_t*, PluralCase> NAMES[] = {{u"zero", PluralCase::Zero},
                                                                   {u"one", PluralCase::One},
                                                                   {u"two", PluralCase::Two},
                                                                   {u"few", PluralCase::Few},
                                                                   {u"many", PluralCase::Many}};
    for (const auto& [name, value] : NAMES) {
        if (keyword == icu::UnicodeString(name)) return value;
    }
    return PluralCase::Other;
}

PluralCase Select(std::string_view localeCode, double number, UPluralType kind) {
    const icu::PluralRules* rules = RulesFor(localeCode, kind);
    if (rules == nullptr || !std::isfinite(number)) return PluralCase::Other;
    // The rule operands (integer digits, visible fraction digits) come from the number's invariant text.
    char text[40];
    // Fifteen significant digits hide binary noise and leave no trailing zeros: 1.0 becomes "1",
    // which English cardinals call One, and 0.1 + 0.2 becomes "0.3".
    std::snprintf(text, sizeof text, "%.15g", number);
    UErrorCode status = U_ZERO_ERROR;
    // Without unlimited precision the formatter would round to six fraction digits, and the rules
    // would see a different number.
    const auto formatted = icu::number::NumberFormatter::withLocale(icu::Locale::getRoot())
                               .precision(icu::number::Precision::unlimited())
                               .grouping(UNUM_GROUPING_OFF)
                               .formatDecimal(text, status);
    if (U_FAILURE(status)) return PluralCase::Other;
    const icu::UnicodeString keyword = rules->select(formatted, status);
    return U_FAILURE(status) ? PluralCase::Other : CaseNamed(keyword);
}

}  // namespace

PluralCase NumberPlurals::GetCardinalPluralCase(std::string_view localeCode, double number) {
    return Select(localeCode, number, UPLURAL_TYPE_CARDINAL);
}

PluralCase NumberPlurals::GetOrdinalPluralCase(std::string_view localeCode, double number) {
    return Select(localeCode, number, UPLURAL_TYPE_ORDINAL);
}

}  // namespace dialogue
