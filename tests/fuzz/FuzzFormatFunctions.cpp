// Any text as a line with format functions, in one of several languages: a text or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/NumberCulture.h"
#include "dialogue/Dialogue.h"
#include "dialogue/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const LOCALES[] = {"en", "ru", "ar", "fr", "pt_PT", "cy", "root", "en-US", ""};
    const char* locale = LOCALES[data[0] % std::size(LOCALES)];
    if (data[0] & 0x80) {
        base::SetNumberCulture("de_DE");
    } else {
        base::SetInvariantNumberCulture();
    }
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        (void)dialogue::Dialogue::ExpandFormatFunctions(line, locale);
    } catch (const dialogue::ScriptError&) {
    }
    return 0;
}
