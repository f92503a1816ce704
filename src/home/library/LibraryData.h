// The catalogue of books: one JSON document listing the shelves (groups) and, on each, the books with their
// released and planned episode counts, volumes and episode titles, download tags and the names of their story
// scene and wardrobe and creation templates. Everyone finds a book here by key ("sunvara_6") or numeric id, and
// asks here for a book's information file, its covers, its episode index and whether it still needs a download.
//
// Records are handed out shared: a reload replaces them, and a screen that still holds one keeps a valid, if
// stale, record.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Maps.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace base {
class Json;
class JsonFields;
}  // namespace base

namespace core {

struct BookInfo;

class LibraryData : public engine::Component {
public:
    static constexpr std::string_view RESOURCES_ROOT_PATH_DATA = "Books/BooksData/";
    static constexpr std::string_view RESOURCES_ROOT_PATH_COVERS = "Books/Covers/";

    struct Info {
        std::string version;
        std::string info;
        void Map(base::JsonFields& fields);
    };

    struct BookVolume {
        std::string name;
        std::string resume;
        // Each entry: the episode's title, then its blurb.
        std::vector<std::vector<std::string>> episodes;
        int ID = 0;
        int firstEpisodeID = 0;
        void Map(base::JsonFields& fields);
    };

    struct BookEpisode {
        int ID = 0;
        std::shared_ptr<BookVolume> volume;
        int volumeEpisodeID = 0;
        std::string name;
        std::string resume;
    };

    class Book {
    public:
        int episodes = 0;
        int episodesTotal = 0;
        int order = 0;
        bool mature = false;
        std::string name;
        std::string serie;
        std::string resume;
        std::string finished;
        std::vector<std::string> tags;
        std::vector<std::string> assets;
        std::vector<std::shared_ptr<BookVolume>> volumes;
        std::string scene;
        std::string closet;
        std::string creation;
        std::string key;
        int currentEpisode = 1;

        void Map(base::JsonFields& fields);

        int GetID() const;
        const std::string& GetName() const { return name; }
        const std::string& GetSerie() const { return serie; }
        const std::string& GetResume() const { return resume; }
        const std::vector<std::string>& GetAssets() const { return assets; }
        int GetEpisodesTotal() const { return episodesTotal; }
        int GetEpisodesReleased() const { return episodes; }
        bool IsFullyReleased() const { return episodes >= episodesTotal; }
        std::string GetBookScene() const;
        std::string GetBookCloset() const;
        std::string GetBookCreation() const;
        std::string GetTags() const;
        std::string ToString() const;
        std::string GetPathPrefab(std::string_view file) const;
        std::string GetPathCutscene(std::string_view file) const;
        std::string GetPathCutsceneFolder() const;
        engine::ui::SpritePtr GetCharacterSnapshot(std::string_view character, std::string_view expression,
                                                   std::string_view clothes) const;
        // A character's villa-map face, asked for by key + "_Nav" as the map names it: the book's own picture, then
        // the one captured on the device for the current book (whatever the letter case of the key), then the
        // book's fallback "_" + name; null, with a warning, when there is none.
        engine::ui::SpritePtr GetCharacterNavigation(std::string_view character) const;
        // The episode by its book-wide number from 1; null outside 1..count.
        std::shared_ptr<BookEpisode> GetEpisodeInfo(int episode);
        bool CheckRequireDownload() const;

    private:
        void BuildEpisodeCache();
        std::optional<std::vector<std::shared_ptr<BookEpisode>>> episodeCache;
    };
    using BookPtr = std::shared_ptr<Book>;

    class BookGroup {
    public:
        int order = 0;
        int tileSize = 0;
        base::OrderedMap<std::string, std::string> name;
        // By the key the file gives, which look-ups meet only when it is lower case.
        base::OrderedMap<std::string, BookPtr> books;
        std::string key;

        std::vector<BookPtr> GetSortedBooks() const;
        BookPtr GetBook(std::string_view bookKey) const;
        BookPtr GetBookByID(int id) const;
        std::string GetName() const;
    };
    using BookGroupPtr = std::shared_ptr<BookGroup>;

    struct Root {
        std::shared_ptr<Info> info;
        base::OrderedMap<std::string, BookGroupPtr> groups;
    };

    // The catalogue of the running application, or null.
    static LibraryData* Instance();

    bool Init();
    // Parses the document and replaces the held one; throws when the text is not a catalogue.
    void Load(std::string_view json);
    void Unload();
    bool Initialized() const { return initialized; }
    std::shared_ptr<Info> GetFileInfo() const;

    BookPtr GetBook(std::optional<std::string_view> bookKey) const;
    BookPtr GetBook() const;
    BookPtr GetBookByID(int id) const;
    BookGroupPtr GetBookGroup(std::string_view key) const;
    std::vector<BookGroupPtr> GetSortedBooksGroups() const;
    std::vector<BookPtr> GetAllBooks() const;
    std::vector<std::string> GetAllBookKeys() const;

    engine::ui::SpritePtr GetCover(std::string_view bookKey, int tileSize) const;
    // Starts reading a cover on another thread, so that a shelf's covers are read side by side before its tiles
    // ask for them one after the other.
    void PrefetchCover(std::string_view bookKey, int tileSize) const;
    // The same for the covers of a book's first episodes (1 to count) and of its unreleased ones.
    void PrefetchEpisodeCovers(std::string_view bookKey, int count) const;
    // The same for a volume's cover (GetVolumeCover's).
    void PrefetchVolumeCover(std::string_view bookKey, int volumeIndex) const;
    engine::ui::SpritePtr GetEpisodeCover(std::string_view bookKey, int episodeIndex) const;
    engine::ui::SpritePtr GetEpisodeCover(std::string_view bookKey, int volumeIndex, int episodeIndex) const;
    engine::ui::SpritePtr GetVolumeCover(std::string_view bookKey, int volumeIndex) const;

    // The blurbs; empty when the book or the episode is missing.
    std::string GetEpisodeResume(std::string_view bookKey, std::optional<int> episode = std::nullopt) const;
    std::string GetVolumeResume(std::string_view bookKey, std::optional<int> episode = std::nullopt) const;
    bool IsBookCompleted(std::string_view bookKey) const;

    std::shared_ptr<BookInfo> GetBookInfo(std::string_view bookKey, bool useCache = true);
    void ResetBooksCache();

protected:
    void Wake() override;
    void OnDestroy() override;

private:
    // The finished text of a completed book, else the blurb of the episode; empty when either is missing.
    std::string Resume(std::string_view bookKey, std::optional<int> episode,
                       const std::function<std::string(const BookEpisode&)>& blurb) const;

    std::optional<Root> root;
    bool initialized = false;
    // Null entries mark a book whose file was looked for and not found.
    std::optional<std::map<std::string, std::shared_ptr<BookInfo>>> bookInfoCache;
};

}  // namespace core
