/*
 * Holds the one number culture of the process and fills it from ICU's locale data.
 * SetNumberCulture builds the new culture aside and moves it into place once the locale has passed
 * its checks; a refused locale puts the invariant culture back instead. CurrentNumberCulture gives
 * a reference to the shared object, so a later change shows through it.
 */
#include "base/NumberCulture.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

namespace base {

namespace {

NumberCulture& Current() {
    static NumberCulture culture;
    return culture;
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string Symbol(const icu::DecimalFormatSymbols& symbols, icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    return Utf8(symbols.getSymbol(which));
}

// The locale's grouping, which is not always by threes.
void ReadGrouping(const icu::Locale& locale, NumberCulture& culture) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
    const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || decimal == nullptr) {
        return;
    }
    // A size that is not positive keeps the default of 3.
    if (decimal->getGroupingSize() > 0) {
        culture.groupSize = decimal->getGroupingSize();
    }
    // Without a secondary size the further groups take the primary one; hi_IN has 3 and 2, which
    // gives "12,34,567".
    culture.secondaryGroupSize =
        decimal->getSecondaryGroupingSize() > 0 ? decimal->getSecondaryGroupingSize() : culture.groupSize;
}

// ICU answers an unknown locale with its root data without a word, so the language is looked up first.
bool IsKnownLanguage(const icu::Locale& locale) {
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    // Only the language is compared, so a known language with an unlisted country still passes.
    const std::string_view language = locale.getLanguage();
    return std::any_of(available, available + count,
                       [&](const icu::Locale& known) { return language == known.getLanguage(); });
}

}  // namespace

const NumberCulture& CurrentNumberCulture() {
    return Current();
}

void SetInvariantNumberCulture() {
    Current() = NumberCulture();
}

bool SetNumberCulture(std::string_view localeName) {
    std::string name(localeName);
    // ICU writes locale names with underscores; "de-DE" is looked up, and kept as the culture's
    // name, as "de_DE".
    std::replace(name.begin(), name.end(), '-', '_');
    const icu::Locale locale(name.c_str());
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(locale, status);
    // An empty name is refused because it marks the invariant culture.
    if (name.empty() || locale.isBogus() || U_FAILURE(status) || !IsKnownLanguage(locale)) {
        SetInvariantNumberCulture();
        return false;
    }
    NumberCulture culture;
    culture.name = name;
    culture.groupSeparator = Symbol(symbols, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    culture.decimalSeparator = Symbol(symbols, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    culture.negativeSign = Symbol(symbols, icu::DecimalFormatSymbols::kMinusSignSymbol);
    ReadGrouping(locale, culture);
    Current() = std::move(culture);
    return true;
}

}  // namespace base
