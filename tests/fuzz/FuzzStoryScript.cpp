// Any text as a story script: a compiled program or a mistake with its place, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/story/compiler/StoryCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const story::CompiledStory compiled =
            story::CompileStory(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.story");
        (void)compiled.program.Serialize();
    } catch (const story::StoryError& error) {
        (void)error.what();
    }
    return 0;
}
