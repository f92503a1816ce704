// What the story player needs to set an episode up when it starts: its book in the catalogue, the book's
// information file and the episode's compiled script, written into a test's content.
//
//     LibraryData& catalogue = AddStoryEpisode(root, content, 5, 1, "=== S05_E001\n@ delayMS 100000\n");
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "home/library/LibraryData.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace core::testing {

// Writes one content file (a path under the content root, and its bytes).
using ContentWriter = std::function<void(std::string_view path, std::string_view bytes)>;

inline std::string StoryScriptPath(int bookID, int episode, std::string_view variant = {}) {
    return base::Format("Books/BooksData/sunvara_{0}/Narrative/Narrative_S{0:00}_E{1:000}", bookID, episode) +
           std::string(variant);
}

// Compiles the script into the episode's script asset.
inline void AddStoryScript(const ContentWriter& content, int bookID, int episode, std::string_view source,
                           std::string_view variant = {}) {
    const story::CompiledStory compiled = story::CompileStory(source, "episode.story");
    content(StoryScriptPath(bookID, episode, variant) + ".bytes", story::MakeScriptAsset(compiled, "en").Serialize());
}

// The catalogue of the root object (added), holding the book "sunvara_" + id with the released episodes given.
inline LibraryData& AddStoryEpisode(engine::Object& root, const ContentWriter& content, int bookID, int episode,
                                    std::string_view source, int released = 30) {
    auto* catalogue = root.GetComponent<LibraryData>();
    if (catalogue == nullptr) {
        catalogue = &root.AddComponent<LibraryData>();
    }
    const std::string key = "sunvara_" + std::to_string(bookID);
    catalogue->Load(base::Format(R"({{"groups": {{"main": {{"books": {{"{0}": {{"episodes": {1}, "episodesTotal": {1},
        "volumes": [{{"name": "V1", "episodes": [["E1"], ["E2"]]}}, {{"name": "V2", "episodes": [["E3"]]}}]}}}}}}}}}})",
                                 key, released));
    content("Books/BooksData/" + key + "/" + key + ".json", R"({"tag": "test"})");
    AddStoryScript(content, bookID, episode, source);
    return *catalogue;
}

}  // namespace core::testing
