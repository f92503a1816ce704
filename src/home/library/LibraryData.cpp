/*
 * Loads the library catalogue from a JSON resource and answers for its groups, books, episodes,
 * covers and blurbs. Init reads the text and Load builds one root from it; while there is no root,
 * book and group lookups give null or empty results. A book numbers its episodes across its
 * volumes on the first request and keeps those records. Book information files are read one by one
 * on demand, cached here and passed on to the cast and the wardrobe, so the caches here and in the
 * wardrobe are reset together.
 */
#include "home/library/LibraryData.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "avatars/cast/Marovans.h"
#include "avatars/closet/Closet.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/Util.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteLibrary.h"
#include "home/library/BookInfo.h"

namespace core {

namespace {

// Registers the component by name as a side effect of static initialisation; the value itself is
// not read here.
const bool registered = engine::RegisterComponent<LibraryData>("LibraryData");

constexpr std::string_view CUTSCENE_SUFFIX = "_CTS";
constexpr std::string_view TAG_SEPARATOR = " · ";
// Size of the tile shown in place of a missing episode or volume cover.
constexpr int LARGE_COVER = 3;

engine::ui::SpritePtr FindSprite(const std::string& path) {
    return ResourcesEx::LoadSprite(path);
}

std::string CoverFolder(std::string_view bookKey) {
    return std::string(LibraryData::RESOURCES_ROOT_PATH_COVERS) + std::string(bookKey);
}

std::string BookFolder(std::string_view bookKey) {
    return std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey);
}

// A blurb: its title highlighted on a line of its own, then the text.
std::string Highlight(const std::string& title, const std::string& text) {
    return "<color=#3C91DC><b>" + title + "</b></color>\n" + text;
}

// Without a game the player counts as being on episode 1, so blurbs still have an episode to
// describe.
int PlayingEpisodeOf(std::string_view bookKey) {
    Game* game = Game::Instance();
    return game != nullptr ? game->PlayingEpisodeGet(bookKey) : 1;
}

template <class T>
std::vector<T> Values(const base::OrderedMap<std::string, T>& map) {
    std::vector<T> values;
    for (const auto& [key, value] : map) {
        values.push_back(value);
    }
    return values;
}

// Takes the list by value and sorts that copy, leaving the catalogue's own order untouched. The
// sort is stable: entries with equal order keep the sequence they came in, so the screen does not
// reshuffle them between calls.
template <class T>
std::vector<std::shared_ptr<T>> SortedByOrder(std::vector<std::shared_ptr<T>> list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    return list;
}

// Volumes are read apart from the other fields because Book::Map does not list them. The key comes
// from the name of the JSON member, not from a field inside it, and is lower-cased: "Saga" becomes
// "saga", which then goes into resource paths and log lines.
LibraryData::BookPtr ParseBook(const base::Json& json, const std::string& key) {
    auto book = std::make_shared<LibraryData::Book>();
    base::JsonRead(json, *book);
    for (const base::Json& volume : json["volumes"].Items()) {
        book->volumes.push_back(
            std::make_shared<LibraryData::BookVolume>(base::FromJson<LibraryData::BookVolume>(volume)));
    }
    book->key = base::ToLower(key);
    return book;
}

LibraryData::BookGroupPtr ParseGroup(const base::Json& json, const std::string& key) {
    auto group = std::make_shared<LibraryData::BookGroup>();
    base::JsonFields fields = base::JsonFields::Reader(json);
    fields("order", group->order)("tileSize", group->tileSize)("name", group->name);
    for (const auto& [bookKey, book] : json["books"].Members()) {
        group->books.Set(bookKey, ParseBook(book, bookKey));
    }
    group->key = base::ToLower(key);
    return group;
}

}  // namespace

// --- Records.

void LibraryData::Info::Map(base::JsonFields& fields) {
    fields("version", version)("info", info);
}

void LibraryData::BookVolume::Map(base::JsonFields& fields) {
    fields("name", name)("resume", resume)("episodes", episodes);
}

void LibraryData::Book::Map(base::JsonFields& fields) {
    fields("episodes", episodes)("episodesTotal", episodesTotal)("order", order)("mature", mature)("name", name);
    fields("serie", serie)("resume", resume)("finished", finished)("tags", tags)("assets", assets);
    fields("scene", scene)("closet", closet)("creation", creation);
}

int LibraryData::Book::GetID() const {
    return Constants::BookId(key);
}

// An empty field in the catalogue means the common scene; the wardrobe and creation prefabs below
// follow the same rule.
std::string LibraryData::Book::GetBookScene() const {
    return scene.empty() ? std::string(Constants::SCENE_NARRATIVE) : scene;
}

std::string LibraryData::Book::GetBookCloset() const {
    return closet.empty() ? std::string(Constants::CLOSET_PREFAB) : closet;
}

std::string LibraryData::Book::GetBookCreation() const {
    return creation.empty() ? std::string(Constants::CREATION_PREFAB) : creation;
}

std::string LibraryData::Book::GetTags() const {
    return base::Join(tags, TAG_SEPARATOR);
}

std::string LibraryData::Book::ToString() const {
    return "<b>" + key + "</b> (" + name + ")";
}

std::string LibraryData::Book::GetPathPrefab(std::string_view file) const {
    return BookFolder(key) + "/Prefabs/" + std::string(file);
}

// The suffix is added only when absent, so "intro" and "intro_CTS" both end in
// "/Cutscenes/intro_CTS".
std::string LibraryData::Book::GetPathCutscene(std::string_view file) const {
    std::string path = GetPathCutsceneFolder() + std::string(file);
    return base::EndsWith(file, CUTSCENE_SUFFIX) ? path : path + std::string(CUTSCENE_SUFFIX);
}

std::string LibraryData::Book::GetPathCutsceneFolder() const {
    return BookFolder(key) + "/Cutscenes/";
}

// The three parts are joined by underscores into one file name, as in "ana_happy_dress"; null
// handling is left to the caller, since nothing is logged or substituted here.
engine::ui::SpritePtr LibraryData::Book::GetCharacterSnapshot(std::string_view character, std::string_view expression,
                                                              std::string_view clothes) const {
    return FindSprite(BookFolder(key) + "/Snapshots/" + std::string(character) + "_" + std::string(expression) + "_" +
                      std::string(clothes));
}

engine::ui::SpritePtr LibraryData::Book::GetCharacterNavigation(std::string_view character) const {
    const std::string folder = BookFolder(key) + "/Navigation/";
    if (auto icon = FindSprite(folder + std::string(character))) {
        return icon;
    }
    if (auto captured = Util::LoadMarovanPhotoFromPersistentData(
            App::Book(), std::string(character) + std::string(App::PICTURE_EXTENSION))) {
        return captured;
    }
    const std::string fallback = folder + "_" + std::string(character);
    if (auto icon = FindSprite(fallback)) {
        return icon;
    }
    base::Log::Warning("NAVIGATION - Not found character Icon: " + fallback);
    return nullptr;
}

// Numbers episodes from 1 straight through the volumes. With volumes of 3 and 2 episodes, the
// first gets firstEpisodeID 1 and IDs 1 to 3, the second gets firstEpisodeID 4 and IDs 4 and 5.
// volumeEpisodeID restarts at 0 in each volume. The volumes' own ID and firstEpisodeID are filled
// in along the way, so they hold these values only after this has run.
void LibraryData::Book::BuildEpisodeCache() {
    std::vector<std::shared_ptr<BookEpisode>> cache;
    int next = 1;
    for (std::size_t v = 0; v < volumes.size(); ++v) {
        const std::shared_ptr<BookVolume>& volume = volumes[v];
        volume->ID = static_cast<int>(v) + 1;
        volume->firstEpisodeID = next;
        for (std::size_t j = 0; j < volume->episodes.size(); ++j) {
            // An entry is a short list, the name first and the resume second; a missing part
            // becomes empty text, and the episode still takes its number.
            const std::vector<std::string>& entry = volume->episodes[j];
            auto episode = std::make_shared<BookEpisode>();
            episode->ID = next + static_cast<int>(j);
            episode->volume = volume;
            episode->volumeEpisodeID = static_cast<int>(j);
            episode->name = !entry.empty() ? entry[0] : std::string();
            episode->resume = entry.size() > 1 ? entry[1] : std::string();
            cache.push_back(std::move(episode));
        }
        next += static_cast<int>(volume->episodes.size());
    }
    base::Log::Info(
        base::Format("-- CACHE Book#{0}: Episode Volume Cache Completed. Found {1} episodes, {2} volumes --", GetID(),
                     cache.size(), volumes.size()));
    episodeCache = std::move(cache);
}

// Episodes are counted from 1, so episode 4 is the record at index 3; 0, negative numbers and
// numbers past the end give null. The cache is built once, and later changes to the volumes would
// not show in it.
std::shared_ptr<LibraryData::BookEpisode> LibraryData::Book::GetEpisodeInfo(int episode) {
    if (!episodeCache) {
        BuildEpisodeCache();
    }
    if (episode < 1 || static_cast<std::size_t>(episode) > episodeCache->size()) {
        return nullptr;
    }
    return (*episodeCache)[static_cast<std::size_t>(episode) - 1];
}

// True as soon as one piece of the book's content is missing. A book that lists no assets needs no
// download; otherwise its information file and one marker file per asset tag must all be present.
bool LibraryData::Book::CheckRequireDownload() const {
    if (assets.empty()) {
        return false;
    }
    base::Log::Info("<color=orange>--- Checking Downloable content for <b>" + key + "</b> ---</color>");
    if (!ResourcesEx::LoadText("books/booksdata/" + key + "/" + key)) {
        base::Log::Warning("! NOT FOUND Downloable book file <color=red>" + key + "</color>");
        return true;
    }
    for (const std::string& tag : assets) {
        const std::string path = BookFolder(key) + "/downloadTags/" + tag;
        try {
            const std::optional<std::string> marker = ResourcesEx::LoadText(path);
            if (!marker) {
                base::Log::Warning("! NOT FOUND Downloable book file <color=red>" + path + "</color>");
                return true;
            }
            // A marker that exists but holds nothing counts as missing, as does one whose loading
            // throws, so a half-delivered book is fetched again.
            if (marker->empty()) {
                base::Log::Warning("! EMPTY DATA in Downloable book file <color=red>" + path + "</color>");
                return true;
            }
        } catch (const std::exception& exception) {
            base::Log::Warning(
                base::Format("! ERROR in Downloable book file <color=red>{0}</color>\n{1}", path, exception.what()));
            return true;
        }
        Constants::LogVerbose("FOUND Downloable book file " + path);
    }
    return false;
}

std::vector<LibraryData::BookPtr> LibraryData::BookGroup::GetSortedBooks() const {
    return SortedByOrder(Values(books));
}

LibraryData::BookPtr LibraryData::BookGroup::GetBook(std::string_view bookKey) const {
    const BookPtr* found = books.Find(base::ToLower(bookKey));
    return found != nullptr ? *found : nullptr;
}

// IDs are worked out from the key and not stored, so this walks the whole group; the first match
// wins.
LibraryData::BookPtr LibraryData::BookGroup::GetBookByID(int id) const {
    for (const auto& [key, book] : books) {
        if (book->GetID() == id) {
            return book;
        }
    }
    return nullptr;
}

// Uses the English name; a group without one shows its key behind a question mark, "?saga", which
// makes the gap visible on screen.
std::string LibraryData::BookGroup::GetName() const {
    const std::string* english = name.Find(std::string_view("en"));
    return english != nullptr ? *english : "?" + key;
}

// --- The catalogue.

LibraryData* LibraryData::Instance() {
    return engine::SoleInstance<LibraryData>::Get();
}

// Claims the place that Instance reads; OnDestroy gives it up again.
void LibraryData::Wake() {
    engine::SoleInstance<LibraryData>::Claim(*this);
}

void LibraryData::OnDestroy() {
    engine::SoleInstance<LibraryData>::Release(*this);
}

// Exceptions do not leave this method: a catalogue that cannot be read or parsed is logged and
// answered with false, so the caller has to look at the result.
bool LibraryData::Init() {
    const std::string path = Game::Deployment().LIBRARY_FILE();
    base::Log::Info("Loading library from `" + path + "`");
    try {
        const std::optional<std::string> text = ResourcesEx::LoadText(path);
        if (!text) {
            base::Log::Error("Missing library `" + path + "`");
            return false;
        }
        Load(*text);
        initialized = true;
        return true;
    } catch (const std::exception& exception) {
        base::Log::Error(base::Format("ERROR LOADING LIBRARY: {0}", exception.what()));
        initialized = false;
        return false;
    }
}

// Throws when the text is not a JSON object; Init catches it.
void LibraryData::Load(std::string_view json) {
    const base::Json document = base::Json::Parse(json);
    if (!document.IsObject()) {
        throw std::runtime_error("the catalogue is not a JSON object");
    }
    // Everything is built in a local root and moved into place at the end, so an exception halfway
    // leaves the previous catalogue whole.
    Root loaded;
    loaded.info = std::make_shared<Info>(base::FromJson<Info>(document["info"]));
    for (const auto& [key, group] : document["groups"].Members()) {
        loaded.groups.Set(key, ParseGroup(group, key));
    }
    root = std::move(loaded);
    base::Log::Info("<color=yellow><b> -- LIBRARY DATA --</b></color> Loaded Version " + root->info->version + " (" +
                    root->info->info + ")");
}

// Books and groups already handed out are shared pointers and stay alive for whoever holds them.
void LibraryData::Unload() {
    root.reset();
    initialized = false;
}

std::shared_ptr<LibraryData::Info> LibraryData::GetFileInfo() const {
    return root ? root->info : nullptr;
}

// Searches the groups in turn, so a key present in two groups gives the book of the first. No key
// at all is logged as a mistake, while an unknown key or an unloaded catalogue gives null
// silently.
LibraryData::BookPtr LibraryData::GetBook(std::optional<std::string_view> bookKey) const {
    if (!bookKey) {
        base::Log::Warning("INVALID BOOK IN 'GetBook'!");
        return nullptr;
    }
    if (!root) {
        return nullptr;
    }
    for (const auto& [key, group] : root->groups) {
        if (BookPtr book = group->GetBook(*bookKey)) {
            return book;
        }
    }
    return nullptr;
}

LibraryData::BookPtr LibraryData::GetBook() const {
    // The view is made explicitly to pick the overload with a key. Should the text be a temporary,
    // it lives until the whole call has returned.
    return GetBook(std::string_view(App::Book()));
}

LibraryData::BookPtr LibraryData::GetBookByID(int id) const {
    if (!root) {
        return nullptr;
    }
    for (const auto& [key, group] : root->groups) {
        if (BookPtr book = group->GetBookByID(id)) {
            return book;
        }
    }
    return nullptr;
}

LibraryData::BookGroupPtr LibraryData::GetBookGroup(std::string_view key) const {
    if (!root) {
        return nullptr;
    }
    const BookGroupPtr* found = root->groups.Find(base::ToLower(key));
    return found != nullptr ? *found : nullptr;
}

std::vector<LibraryData::BookGroupPtr> LibraryData::GetSortedBooksGroups() const {
    // An unloaded catalogue gives an empty list, so callers can loop without a check.
    return root ? SortedByOrder(Values(root->groups)) : std::vector<BookGroupPtr>();
}

// Goes group by group in catalogue order, without sorting by order and without removing a book
// that sits in two groups; GetAllBookKeys inherits both.
std::vector<LibraryData::BookPtr> LibraryData::GetAllBooks() const {
    std::vector<BookPtr> all;
    if (root) {
        for (const auto& [key, group] : root->groups) {
            for (const auto& [bookKey, book] : group->books) {
                all.push_back(book);
            }
        }
    }
    return all;
}

std::vector<std::string> LibraryData::GetAllBookKeys() const {
    std::vector<std::string> keys;
    for (const BookPtr& book : GetAllBooks()) {
        keys.push_back(book->key);
    }
    return keys;
}

// --- Covers.

engine::ui::SpritePtr LibraryData::GetCover(std::string_view bookKey, int tileSize) const {
    const std::string path = CoverFolder(bookKey) + "/tile" + std::to_string(tileSize);
    if (auto cover = FindSprite(path)) {
        return cover;
    }
    base::Log::Warning("<color=red>UNABLE TO FIND BOOK COVER</color> '" + std::string(bookKey) + "' PATH:" + path);
    return nullptr;
}

// The path has to stay the same as the one GetCover builds, or the sprite fetched ahead is not the
// one asked for later. With no sprite library the call does nothing.
void LibraryData::PrefetchCover(std::string_view bookKey, int tileSize) const {
    if (engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull()) {
        sprites->Prefetch(CoverFolder(bookKey) + "/tile" + std::to_string(tileSize));
    }
}

void LibraryData::PrefetchEpisodeCovers(std::string_view bookKey, int count) const {
    if (engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull()) {
        // Both ends are included: a count of 10 asks for numbers 0 to 10, eleven sprites.
        for (int episode = 0; episode <= count; ++episode) {
            sprites->Prefetch(CoverFolder(bookKey) + base::Format("/ep_{0:00}", episode));
        }
    }
}

void LibraryData::PrefetchVolumeCover(std::string_view bookKey, int volumeIndex) const {
    if (engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull()) {
        // Takes an index from 0 while the files are numbered from 1, so index 0 asks for volume 1,
        // as GetVolumeCover does.
        sprites->Prefetch(CoverFolder(bookKey) + base::Format("/vol_{0:00}", volumeIndex + 1));
    }
}

// Here the index runs across the whole book, from 0. A missing picture gives the book's large
// tile, and null only if that is missing as well.
engine::ui::SpritePtr LibraryData::GetEpisodeCover(std::string_view bookKey, int episodeIndex) const {
    const std::string path = CoverFolder(bookKey) + base::Format("/ep_{0:00}", episodeIndex + 1);
    if (auto cover = FindSprite(path)) {
        return cover;
    }
    base::Log::Warning("<color=red>UNABLE TO FIND FULL-EPISODE COVER</color> '" + std::string(bookKey) +
                       "' PATH:" + path);
    return GetCover(bookKey, LARGE_COVER);
}

// The picture is named by volume and by episode within it, both indexes from 0: volume 1 and
// episode 4 look for "ep_2_5". These numbers are not padded, unlike the book-wide ones.
engine::ui::SpritePtr LibraryData::GetEpisodeCover(std::string_view bookKey, int volumeIndex, int episodeIndex) const {
    const std::string path =
        CoverFolder(bookKey) + "/ep_" + std::to_string(volumeIndex + 1) + "_" + std::to_string(episodeIndex + 1);
    if (auto cover = FindSprite(path)) {
        return cover;
    }
    base::Log::Warning("<color=red>UNABLE TO FIND EPISODE COVER</color> '" + std::string(bookKey) + "' PATH:" + path);
    return GetCover(bookKey, LARGE_COVER);
}

engine::ui::SpritePtr LibraryData::GetVolumeCover(std::string_view bookKey, int volumeIndex) const {
    const std::string path = CoverFolder(bookKey) + base::Format("/vol_{0:00}", volumeIndex + 1);
    if (auto cover = FindSprite(path)) {
        return cover;
    }
    base::Log::Warning("<color=red>UNABLE TO FIND VOLUME COVER</color> '" + std::string(bookKey) + "' PATH:" + path);
    return GetCover(bookKey, LARGE_COVER);
}

// --- Texts.

std::string LibraryData::GetEpisodeResume(std::string_view bookKey, std::optional<int> episode) const {
    // This and GetVolumeResume differ only in the blurb they pass; Resume chooses the book and the
    // episode for both.
    return Resume(bookKey, episode, [](const BookEpisode& found) { return Highlight(found.name, found.resume); });
}

std::string LibraryData::GetVolumeResume(std::string_view bookKey, std::optional<int> episode) const {
    return Resume(bookKey, episode, [](const BookEpisode& found) {
        return found.volume != nullptr ? Highlight(found.volume->name, found.volume->resume) : std::string();
    });
}

// The blurb function is called only with an episode that exists; an unknown book or episode number
// gives empty text.
std::string LibraryData::Resume(std::string_view bookKey, std::optional<int> episode,
                                const std::function<std::string(const BookEpisode&)>& blurb) const {
    const BookPtr book = GetBook(bookKey);
    if (book == nullptr) {
        return {};
    }
    // Tested before the episode is looked at, so a completed book gives its closing text even when
    // the caller names an episode.
    if (IsBookCompleted(bookKey)) {
        return book->finished;
    }
    // Without an episode from the caller, the one being played is described.
    const auto found = book->GetEpisodeInfo(episode.value_or(PlayingEpisodeOf(bookKey)));
    return found != nullptr ? blurb(*found) : std::string();
}

// The player moves past the last episode on finishing it: with 10 in total, playing episode 10 is
// not complete and 11 is. An unknown book is not complete.
bool LibraryData::IsBookCompleted(std::string_view bookKey) const {
    const BookPtr book = GetBook(bookKey);
    return book != nullptr && book->episodesTotal < PlayingEpisodeOf(bookKey);
}

// --- Book information.

std::shared_ptr<BookInfo> LibraryData::GetBookInfo(std::string_view bookKey, bool useCache) {
    const std::string key = base::ToLower(bookKey);
    if (!root) {
        return nullptr;
    }
    if (!bookInfoCache) {
        bookInfoCache.emplace();
    }
    if (useCache) {
        // A null entry does not count as a hit, so a file missing earlier, perhaps not downloaded
        // yet, is looked for again on the next call.
        if (const auto cached = bookInfoCache->find(key); cached != bookInfoCache->end() && cached->second) {
            Constants::LogVerbose("Using Cache for Book Info: <b><color=orange>" + key + "</color></b>");
            return cached->second;
        }
    }
    const std::string path = BookFolder(key) + "/" + key;
    const std::optional<std::string> text = ResourcesEx::LoadText(path);
    if (!text || text->empty()) {
        base::Log::Warning("<color=orange>GetBookInfo</color> - Not found file: " + path);
        (*bookInfoCache)[key] = nullptr;
        return nullptr;
    }
    if (App::IsDebugMode()) {
        base::Log::Info("Loaded Book Info: <b><color=orange>" + key + "</color></b>");
    }
    std::shared_ptr<BookInfo> info = BookInfo::Parse(*text);
    // Unlike a missing file, an invalid one does not touch the cache: a record read earlier stays
    // there.
    if (info == nullptr) {
        base::Log::Warning("GetBookInfo - Invalid file: " + path);
        return nullptr;
    }
    // The cast list is passed by address, so it points into the record that is cached just below.
    // Without a cast instance this step is skipped and the record is still returned.
    if (Marovans* cast = Marovans::Instance()) {
        cast->AddAvatarList(&info->avatarsInfo, info->tag);
    }
    Closet::SetClosetCache(key, *info);
    (*bookInfoCache)[key] = info;
    return info;
}

// Both caches go together: GetBookInfo fills the wardrobe's only on a fresh read, so a record left
// here would keep the wardrobe's from being filled again.
void LibraryData::ResetBooksCache() {
    base::Log::Info("-- RESET BOOKS/CLOSET CACHE --");
    bookInfoCache.reset();
    Closet::ResetCache();
}

}  // namespace core
