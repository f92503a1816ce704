// Any text as a string table: records or an error, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialogue/Errors.h"
#include "dialogue/VrellProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dialogue::StringTable strings;
    try {
        dialogue::ReadStringTable(std::string_view(reinterpret_cast<const char*>(data), size), strings);
    } catch (const dialogue::ScriptError&) {
    }
    return 0;
}
