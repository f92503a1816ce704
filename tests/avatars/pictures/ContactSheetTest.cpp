// Contact sheets of the game's own characters, drawn by the game from the built content: each book's cast by
// expression and by outfit, the story's top-bar portraits of each member by expression and overlay, twenty players
// dressed at random from each book's wardrobe, skeletal and layered alike, and a contestant's introduction through
// its entrance. Every cell must show someone, and the cells a sheet sets side by side must differ; the sheets go to
// build/pictures for a person to judge.
#include <cmath>
#include <random>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarConfig.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Json.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"
#include "story/stage/MarovanCTS.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "tests/core/CoreFixture.h"
#include "tests/engine/render/Offscreen.h"

namespace core::testing {
namespace {

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::Vec2;

constexpr Color SAND = Color::Rgb(0xFFF4E8);
// A pale lagoon behind each character, so that white clothes show against it.
constexpr std::uint32_t CELL_RGB = 0xE8F6F8;
constexpr Color CELL = Color::Rgb(CELL_RGB);
constexpr Color INK = Color::Rgb(0x2A1B3D);

// A character is 960 units tall from its feet, its face about 790 up; a face cell shows 300 units of it.
constexpr float FIGURE_HEIGHT = 960;
constexpr float FACE_HEIGHT = 790;
constexpr float FACE_SPAN = 300;

constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
    "sunvara_6": {"episodes": 5, "episodesTotal": 6, "order": 1},
    "sunvara_4": {"episodes": 2, "episodesTotal": 2, "order": 2},
    "sunvara_5": {"episodes": 1, "episodesTotal": 1, "order": 3}}}}})";

// How a cell frames its character: whole, or the head and shoulders.
enum class Framing { Figure, Face };

// A sheet: a title, labelled rows and columns of cells on sand, drawn off the screen through a camera of its own,
// one canvas unit to one pixel.
class ContactSheet {
public:
    static constexpr float MARGIN = 24;
    static constexpr float GAP = 8;
    static constexpr float TITLE_HEIGHT = 72;
    static constexpr float LABEL_HEIGHT = 40;
    static constexpr float ROW_LABEL_WIDTH = 150;

    ContactSheet(const std::string& title, std::vector<std::string> rowNames, std::vector<std::string> columnNames,
                 Vec2 cellSize)
        : rows(std::move(rowNames)), columns(std::move(columnNames)), cell(cellSize) {
        size = {static_cast<int>(MARGIN * 2 + ROW_LABEL_WIDTH + static_cast<float>(columns.size()) * (cell.x + GAP)),
                static_cast<int>(MARGIN * 2 + TITLE_HEIGHT + LABEL_HEIGHT +
                                 static_cast<float>(rows.size()) * (cell.y + GAP))};
        camera = &root.AddComponent<engine::ui::Camera>();
        camera->SetEnabled(false);
        camera->SetClearMode(engine::ui::CameraClear::SolidColor);
        camera->SetBackground(SAND);
        auto& canvas = root.AddComponent<engine::ui::Canvas>();
        canvas.SetCamera(camera);
        canvas.SetScaleWithScreen(false);

        const float top = static_cast<float>(size.height) - MARGIN;
        Label(title, {MARGIN, top - TITLE_HEIGHT, static_cast<float>(size.width), TITLE_HEIGHT}, 40, true);
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const Rect at = CellRect(0, column);
            Label(columns[column], {at.x, at.YMax() + GAP, cell.x, LABEL_HEIGHT - GAP}, 22, false);
        }
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const Rect at = CellRect(row, 0);
            Label(rows[row], {MARGIN, at.y, ROW_LABEL_WIDTH - GAP, at.height}, 24, true);
            for (std::size_t column = 0; column < columns.size(); ++column) {
                Object& frame = Place(root, "Cell", CellRect(row, column));
                frame.AddComponent<engine::ui::Image>().SetColor(CELL);
                frame.AddComponent<engine::ui::RectMask>();
                cells.push_back(&frame);
            }
        }
    }
    ~ContactSheet() { engine::Destroy(root); }
    ContactSheet(const ContactSheet&) = delete;
    ContactSheet& operator=(const ContactSheet&) = delete;

    Object& Cell(std::size_t row, std::size_t column) const { return *cells[row * columns.size() + column]; }

    // Stands an avatar in a cell, framed as asked.
    void Frame(AvatarMarovan& avatar, Framing framing) const {
        engine::Transform& transform = avatar.GetTransform();
        const float scale = framing == Framing::Figure ? cell.y * 0.94f / FIGURE_HEIGHT : cell.y / FACE_SPAN;
        const float feet = framing == Framing::Figure ? -cell.y * 0.47f : -FACE_HEIGHT * scale;
        transform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        transform.SetAnchoredPosition({0, feet});
        transform.SetLocalScale(scale);
    }

    std::optional<engine::render::Image> Draw(engine::render::Renderer& renderer) {
        camera->SetTarget(renderer.CreateTarget(size));
        std::optional<engine::render::Image> picture;
        if (camera->Render()) {
            picture = camera->ReadPixels({0, 0, size.width, size.height});
        }
        camera->SetTarget(nullptr);
        return picture;
    }

    // The cell's pixels in a drawn sheet, rows from the top.
    std::vector<std::uint8_t> Pixels(const engine::render::Image& sheet, std::size_t row, std::size_t column) const {
        const Rect at = CellRect(row, column);
        const int left = static_cast<int>(at.x);
        const int top = size.height - static_cast<int>(at.YMax());
        std::vector<std::uint8_t> pixels;
        for (int y = top; y < top + static_cast<int>(cell.y); ++y) {
            const auto* from = sheet.pixels.data() + (static_cast<std::size_t>(y) * sheet.size.width + left) * 4;
            pixels.insert(pixels.end(), from, from + static_cast<std::size_t>(cell.x) * 4);
        }
        return pixels;
    }

    std::size_t RowCount() const { return rows.size(); }
    std::size_t ColumnCount() const { return columns.size(); }
    const std::string& RowName(std::size_t row) const { return rows[row]; }
    const std::string& ColumnName(std::size_t column) const { return columns[column]; }

private:
    Rect CellRect(std::size_t row, std::size_t column) const {
        const float top = static_cast<float>(size.height) - MARGIN - TITLE_HEIGHT - LABEL_HEIGHT;
        return {MARGIN + ROW_LABEL_WIDTH + static_cast<float>(column) * (cell.x + GAP),
                top - static_cast<float>(row + 1) * (cell.y + GAP) + GAP, cell.x, cell.y};
    }

    static Object& Place(Object& parent, const std::string& name, Rect rect) {
        Object& object = Object::Create(name, &parent);
        engine::Transform& transform = object.GetTransform();
        transform.SetAnchors({0, 0}, {0, 0});
        transform.SetPivot({0, 0});
        transform.SetSizeDelta(rect.Size());
        transform.SetAnchoredPosition(rect.Min());
        return object;
    }

    void Label(const std::string& text, Rect rect, float fontSize, bool bold) {
        auto& label = Place(root, text, rect).AddComponent<engine::ui::Text>();
        label.SetText(text);
        label.SetFont(bold ? "Quicksand" : "Inter");
        label.SetBold(bold);
        label.SetSize(fontSize);
        label.SetColor(INK);
        label.SetAlignment({engine::ui::HorizontalAlignment::Left, engine::ui::VerticalAlignment::Middle});
    }

    Object& root = Object::Create("ContactSheet");
    engine::ui::Camera* camera = nullptr;
    std::vector<std::string> rows;
    std::vector<std::string> columns;
    Vec2 cell;
    engine::PixelSize size;
    std::vector<Object*> cells;
};

// Whether the pixel at i shows something over the empty cell.
bool Drawn(const std::vector<std::uint8_t>& pixels, std::size_t i) {
    constexpr int CELL_CHANNELS[] = {(CELL_RGB >> 16) & 0xFF, (CELL_RGB >> 8) & 0xFF, CELL_RGB & 0xFF};
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(pixels[i + c]) - CELL_CHANNELS[c]) > 12) return true;
    }
    return false;
}

// The share of a cell's pixels that show something.
double Covered(const std::vector<std::uint8_t>& pixels) {
    std::size_t drawn = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        drawn += Drawn(pixels, i) ? 1 : 0;
    }
    return static_cast<double>(drawn) / (static_cast<double>(pixels.size()) / 4);
}

// The share of a cell's drawn pixels that are nearly black: pictures drawn without their texture pages.
double Unpainted(const std::vector<std::uint8_t>& pixels) {
    std::size_t drawn = 0;
    std::size_t black = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (Drawn(pixels, i)) {
            ++drawn;
            black += pixels[i] < 12 && pixels[i + 1] < 12 && pixels[i + 2] < 12 ? 1 : 0;
        }
    }
    return drawn == 0 ? 0 : static_cast<double>(black) / static_cast<double>(drawn);
}

// The share of pixels in which two cells differ clearly.
double Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        bool differs = false;
        for (std::size_t c = 0; c < 3; ++c) {
            differs = differs || std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > 24;
        }
        differing += differs ? 1 : 0;
    }
    return static_cast<double>(differing) / (static_cast<double>(a.size()) / 4);
}

class ContactSheetTest : public CoreTest {
protected:
    static void SetUpTestSuite() {
        gpu = std::make_unique<engine::render::Offscreen>(engine::render::Offscreen::Open({72, 128}));
    }
    static void TearDownTestSuite() { gpu.reset(); }

    ContactSheetTest() {
        assets.Mount(std::make_shared<engine::FolderSource>("built", BUILT_CONTENT));
        for (const char* book : {"sunvara_4", "sunvara_5", "sunvara_6"}) {
            assets.Mount(
                std::make_shared<engine::FolderSource>(book, std::filesystem::path(STAGED_PACKAGES) / "game" / book));
        }
        std::string error;
        fonts = engine::render::FontLibrary::Load(engine::render::GameFonts(), error);
        EXPECT_TRUE(fonts) << error;
        ui.SetScreen({{72, 128}, {}});
        ui.SetRenderer(gpu->renderer.get(), fonts ? &*fonts : nullptr);
        sprites.SetRenderer(gpu->renderer.get());
        catalogue.Load(CATALOGUE);
        SceneSkinManager::Reset();
        std::filesystem::create_directories(SHEETS);
    }
    ~ContactSheetTest() override { ui.SetRenderer(nullptr); }

    // The book's cast as its information lists it.
    std::vector<std::string> Cast(const std::string& book) {
        std::vector<std::string> keys;
        const auto info = ResourcesEx::LoadText("Books/BooksData/" + book + "/" + book);
        EXPECT_TRUE(info) << book;
        if (info) {
            const base::Json parsed = base::Json::Parse(*info);
            for (const base::Json& member : parsed["avatarsInfo"].Items()) {
                keys.push_back(member.GetString("name"));
            }
        }
        return keys;
    }

    // The book's avatar of that key in a cell, dressed as asked, as the stage makes one.
    AvatarMarovan* Stand(ContactSheet& sheet, std::size_t row, std::size_t column, const std::string& book,
                         const std::string& key, AvatarDress dress, Framing framing) {
        AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(book, key, &sheet.Cell(row, column), false);
        EXPECT_NE(avatar, nullptr) << book << " " << key;
        if (avatar != nullptr) {
            avatar->InitWithDress(book, key, dress);
            sheet.Frame(*avatar, framing);
        }
        return avatar;
    }

    // Draws the sheet once its avatars have settled, saves it, and checks that every cell shows someone and that
    // the cells compared differ.
    std::optional<engine::render::Image> Finish(ContactSheet& sheet, const std::string& file) {
        Frames(40);
        std::optional<engine::render::Image> drawn = sheet.Draw(*gpu->renderer);
        EXPECT_TRUE(drawn) << file;
        if (!drawn) {
            return drawn;
        }
        EXPECT_TRUE(engine::render::SavePng(*drawn, std::filesystem::path(SHEETS) / (file + ".png")));
        for (std::size_t row = 0; row < sheet.RowCount(); ++row) {
            for (std::size_t column = 0; column < sheet.ColumnCount(); ++column) {
                const std::vector<std::uint8_t> pixels = sheet.Pixels(*drawn, row, column);
                EXPECT_GT(Covered(pixels), 0.04)
                    << file << ": nobody shows for " << sheet.RowName(row) << ", " << sheet.ColumnName(column);
                EXPECT_LT(Unpainted(pixels), 0.3) << file << ": a silhouette without its pictures for "
                                                  << sheet.RowName(row) << ", " << sheet.ColumnName(column);
            }
        }
        return drawn;
    }

    void ExpectDifferent(const ContactSheet& sheet, const engine::render::Image& drawn, std::size_t row1,
                         std::size_t column1, std::size_t row2, std::size_t column2, double atLeast) {
        EXPECT_GT(Difference(sheet.Pixels(drawn, row1, column1), sheet.Pixels(drawn, row2, column2)), atLeast)
            << sheet.RowName(row1) << " " << sheet.ColumnName(column1) << " looks like " << sheet.RowName(row2) << " "
            << sheet.ColumnName(column2);
    }

    void CastByExpression(const std::string& book) {
        App::SetBook(book);
        const std::vector<std::string> cast = Cast(book);
        std::vector<std::string> names;
        for (const auto& entry : EnumNames(AvatarExpresion{})) {
            if (entry.value != AvatarExpresion::NONE) names.emplace_back(base::ToLower(entry.name));
        }
        ContactSheet sheet(book + ": the cast by expression", cast, names, {150, 170});
        for (std::size_t row = 0; row < cast.size(); ++row) {
            for (std::size_t column = 0; column < names.size(); ++column) {
                if (AvatarMarovan* avatar =
                        Stand(sheet, row, column, book, cast[row], AvatarDress::DAYWEAR, Framing::Face)) {
                    avatar->SetExpression(std::optional<std::string_view>(names[column]));
                }
            }
        }
        const auto drawn = Finish(sheet, book + "-cast-expressions");
        ASSERT_TRUE(drawn);
        for (std::size_t row = 0; row < cast.size(); ++row) {
            for (std::size_t column = 1; column < names.size(); ++column) {
                ExpectDifferent(sheet, *drawn, row, 0, row, column, 0.002);
            }
            if (row > 0) ExpectDifferent(sheet, *drawn, row, 0, row - 1, 0, 0.05);
        }
    }

    void CastByOutfit(const std::string& book) {
        App::SetBook(book);
        const std::vector<std::string> cast = Cast(book);
        const std::vector<AvatarDress> outfits{AvatarDress::SWIMWEAR, AvatarDress::DAYWEAR, AvatarDress::PARTYWEAR,
                                               AvatarDress::SLEEP};
        std::vector<std::string> names;
        names.reserve(outfits.size());
        for (const AvatarDress dress : outfits) names.push_back(base::ToLower(base::EnumName(dress)));
        ContactSheet sheet(book + ": the cast by outfit", names, cast, {180, 400});
        for (std::size_t row = 0; row < outfits.size(); ++row) {
            for (std::size_t column = 0; column < cast.size(); ++column) {
                Stand(sheet, row, column, book, cast[column], outfits[row], Framing::Figure);
            }
        }
        const auto drawn = Finish(sheet, book + "-cast-outfits");
        ASSERT_TRUE(drawn);
        for (std::size_t row = 1; row < outfits.size(); ++row) {
            for (std::size_t column = 0; column < cast.size(); ++column) {
                ExpectDifferent(sheet, *drawn, row, column, row - 1, column, 0.01);
            }
        }
    }

    // The story's top-bar portraits of each member, as the bar shows them on a screen one and a half times the
    // reference canvas: in day wear in every expression, then at rest with each overlay the scene may put on.
    void PortraitsByExpression(const std::string& book) {
        App::SetBook(book);
        const std::vector<std::string> cast = Cast(book);
        std::vector<std::string> columns;
        for (const auto& entry : EnumNames(AvatarExpresion{})) {
            if (entry.value != AvatarExpresion::NONE) columns.emplace_back(entry.name);
        }
        const std::size_t expressions = columns.size();
        for (const char* overlay : OVERLAYS) columns.emplace_back(overlay);
        ContactSheet sheet(book + ": the top bar's portraits by expression and overlay", cast, columns, {180, 180});
        const auto portrait = ResourcesEx::LoadTemplate("ui/Portrait");
        ASSERT_TRUE(portrait);
        for (std::size_t row = 0; row < cast.size(); ++row) {
            for (std::size_t column = 0; column < columns.size(); ++column) {
                Object& shown = portrait->Instantiate(&sheet.Cell(row, column));
                shown.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                shown.GetTransform().SetAnchoredPosition({0, -8});
                shown.GetTransform().SetLocalScale(1.5f);
                auto* snapshot = shown.GetComponent<NarrativeDialogSnapshot>();
                ASSERT_NE(snapshot, nullptr);
                const bool overlaid = column >= expressions;
                if (overlaid) {
                    SceneSkinManager::SetOverlay(cast[row], "overlay", "overlay/" + base::ToLower(columns[column]));
                }
                snapshot->Init(book, cast[row], AvatarDress::DAYWEAR);
                snapshot->SetMarovanExpression(overlaid ? "IDLE" : columns[column]);
                SceneSkinManager::SetOverlay(cast[row], "overlay", "NONE");
            }
        }
        const auto drawn = Finish(sheet, book + "-portraits");
        ASSERT_TRUE(drawn);
        for (std::size_t row = 0; row < cast.size(); ++row) {
            for (std::size_t column = 1; column < columns.size(); ++column) {
                ExpectDifferent(sheet, *drawn, row, 0, row, column, 0.001);  // a face a few dozen pixels wide
            }
        }
    }

    // The introduction of a member drawn as the player sees it, through its entrance: just before the shot, in
    // the step, in the sway and settled. One row of the strip, of size frames side by side.
    std::vector<engine::render::Image> Entrance(const std::string& book, const std::string& key,
                                                engine::PixelSize size) {
        App::SetBook(book);
        ui.SetScreen({size, {}});
        const engine::Ref<MarovanCTS> intro(MarovanCTS::Instance(book, key, {}, {}, {}));
        EXPECT_TRUE(intro) << book;
        std::vector<engine::render::Image> frames;
        double at = 0;
        for (const double moment : ENTRANCE_MOMENTS) {
            Frames(static_cast<int>(std::lround((moment - at) * 60)));
            at = moment;
            if (!intro) break;
            engine::ui::Camera& camera = *intro->rootCamera;
            camera.SetTarget(gpu->renderer->CreateTarget(size));
            if (camera.Render()) frames.push_back(*camera.ReadPixels({0, 0, size.width, size.height}));
            camera.SetTarget(nullptr);
        }
        EXPECT_EQ(frames.size(), ENTRANCE_MOMENTS.size()) << book;
        ui.SetScreen({{72, 128}, {}});
        return frames;
    }

    // Every wardrobe section the book offers, chosen at random among the tone's options, in one of the two
    // bodies; the props are left to the story. Gives the choices made, as "section=item" words.
    std::string DressAtRandom(const std::string& book, std::string_view body, std::mt19937& random) {
        const auto info = LibraryData::Instance()->GetBookInfo(book, false);
        EXPECT_TRUE(info && info->myAvatar.IsObject()) << book;
        const std::shared_ptr<AvatarConfig> config = info ? AvatarConfig::FromJson(info->myAvatar) : nullptr;
        EXPECT_TRUE(config && !config->skins.empty()) << book;
        if (!config || config->skins.empty()) return {};
        const SkinConfig& tone = config->skins[random() % config->skins.size()];
        game.SetCloset(ClosetSection::skin, tone.skin);
        game.SetCloset(ClosetSection::body, body);
        std::string dressed = "skin=" + tone.skin + " body=" + std::string(body);
        for (const auto& entry : EnumNames(ClosetSection{})) {
            const bool offered =
                entry.value != ClosetSection::skin && entry.value != ClosetSection::body &&
                !std::string_view(entry.name).ends_with("prop") &&
                std::ranges::find(config->disabledSections, entry.name) == config->disabledSections.end();
            const auto options = config->GetSkin(tone.skin)->Get(entry.value);
            if (offered && options && !options->empty()) {
                const std::string& item = (*options)[random() % options->size()];
                game.SetCloset(entry.value, item);
                dressed += " " + std::string(entry.name) + "=" + item;
            }
        }
        return dressed;
    }

    // A sheet of players: each cell's pixels and the choices it was dressed in, row by row.
    struct Players {
        std::vector<std::vector<std::uint8_t>> cells;
        std::vector<std::string> dressed;
    };

    Players TwentyPlayers(const std::string& book) {
        App::SetBook(book);
        const std::vector<std::string> rows{"1", "2"};
        const std::vector<std::string> columns{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        ContactSheet sheet(book + ": twenty players dressed at random", rows, columns, {180, 400});
        std::mt19937 random(6);
        Players players;
        const std::vector<AvatarDress> outfits{AvatarDress::DAYWEAR, AvatarDress::SWIMWEAR, AvatarDress::PARTYWEAR,
                                               AvatarDress::SLEEP};
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (std::size_t column = 0; column < columns.size(); ++column) {
                const std::size_t index = row * columns.size() + column;
                const std::string dressed = DressAtRandom(book, index % 2 == 0 ? "0" : "1", random);
                const AvatarDress outfit = outfits[index / 2 % outfits.size()];
                players.dressed.push_back(dressed + " in " + base::ToLower(base::EnumName(outfit)));
                Stand(sheet, row, column, book, "player", outfit, Framing::Figure);
            }
        }
        if (const auto drawn = Finish(sheet, book + "-players")) {
            for (std::size_t row = 0; row < rows.size(); ++row) {
                for (std::size_t column = 0; column < columns.size(); ++column) {
                    players.cells.push_back(sheet.Pixels(*drawn, row, column));
                }
            }
        }
        return players;
    }

    static constexpr std::array OVERLAYS = {"WET", "PAINT"};
    // Seconds after the introduction is made: its entrance starts 2.6 s into its animation, which starts once the
    // first fade has gone.
    static constexpr std::array ENTRANCE_MOMENTS = {3.05, 3.35, 3.75, 4.7};
    static inline std::unique_ptr<engine::render::Offscreen> gpu;
    static constexpr const char* SHEETS = SHEETS_FOLDER;
    std::optional<engine::render::FontLibrary> fonts;
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    Object& root = Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    Marovans& directory = root.AddComponent<Marovans>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
};

// The villa book's own capture makes both pictures of each of its cast and of the player: the portrait on nothing,
// the map face on its round backdrop. The pictures go on a sheet of their own.
TEST_F(ContactSheetTest, TheVillaBooksCaptureMakesItsCastsPictures) {
    App::SetBook(std::string(App::CAPTURED_PICTURES_BOOK));
    int completions = 0;
    App::CreateScreenshots(App::CAPTURED_PICTURES_BOOK, true, [&] { ++completions; });
    Frames(40);
    EXPECT_EQ(completions, 1);

    std::vector<std::string> cast = Cast(App::Book());
    cast.emplace_back(AvatarMarovan::PLAYER_KEY);
    const std::vector<std::string> kinds{std::string(App::PORTRAIT_SUFFIX), std::string(App::NAVIGATION_SUFFIX)};
    ContactSheet sheet(App::Book() + ": the pictures captured of the cast", kinds, cast, {256, 256});
    const auto folder = host.DataFolder() / ("Books/BooksData/" + App::Book() + "/SnapshotsHD");
    for (std::size_t column = 0; column < cast.size(); ++column) {
        for (std::size_t row = 0; row < kinds.size(); ++row) {
            std::string error;
            const auto picture = engine::render::LoadImage(folder / (cast[column] + kinds[row] + ".png"), error);
            ASSERT_TRUE(picture) << error;
            ASSERT_EQ(picture->size, (engine::PixelSize{512, 512}));
            // Beside the face lies nothing in the portrait and the backdrop's ring on the map.
            EXPECT_EQ(picture->At(30, 256)[3] == 0, row == 0) << cast[column] << kinds[row];
            EXPECT_EQ(picture->At(256, 200)[3], 255) << cast[column] << kinds[row];
            auto sprite = std::make_shared<engine::ui::Sprite>();
            sprite->texture = gpu->renderer->CreateTexture(*picture);
            sprite->size = {512, 512};
            Object& shown = Object::Create("Picture", &sheet.Cell(row, column));
            shown.GetTransform().SetAnchors({0, 0}, {1, 1});
            shown.GetTransform().SetSizeDelta({0, 0});
            shown.AddComponent<engine::ui::Image>().SetSprite(sprite);
        }
    }
    Finish(sheet, App::Book() + "-captured");
}

// The villa map asks the catalogue for "<KEY>_Nav" of every member, in the book whose pictures it shows (the second
// season's map shows the first season's): the built content must answer each, the villa book's before any capture.
TEST_F(ContactSheetTest, EveryMembersMapFaceIsFoundWhereTheVillaMapLooks) {
    const std::pair<std::string, std::string> books[] = {
        {"sunvara_4", "sunvara_4"}, {"sunvara_5", "sunvara_4"}, {"sunvara_6", "sunvara_6"}};
    for (const auto& [book, pictures] : books) {
        App::SetBook(book);
        const LibraryData::BookPtr shown = catalogue.GetBook(pictures);
        ASSERT_TRUE(shown) << pictures;
        for (const std::string& key : Cast(book)) {
            EXPECT_NE(shown->GetCharacterNavigation(base::ToUpper(key) + "_Nav"), nullptr) << book << " " << key;
        }
    }
}

TEST_F(ContactSheetTest, SkeletalCasts) {
    for (const std::string book : {"sunvara_4", "sunvara_5"}) {
        CastByExpression(book);
        CastByOutfit(book);
    }
}

TEST_F(ContactSheetTest, LayeredCast) {
    CastByExpression("sunvara_6");
    CastByOutfit("sunvara_6");
}

TEST_F(ContactSheetTest, TopBarPortraits) {
    for (const std::string book : {"sunvara_4", "sunvara_5", "sunvara_6"}) {
        PortraitsByExpression(book);
    }
}

// A skeletal and a layered contestant through their introduction's entrance, a row each, on one strip; the
// figure must move between its frames.
TEST_F(ContactSheetTest, IntroductionsEntrance) {
    constexpr engine::PixelSize FRAME{360, 640};
    const std::vector<std::pair<std::string, std::string>> contestants{{"sunvara_4", "nadia"}, {"sunvara_6", "ines"}};
    engine::render::Image strip;
    strip.size = {FRAME.width * static_cast<int>(ENTRANCE_MOMENTS.size()),
                  FRAME.height * static_cast<int>(contestants.size())};
    strip.pixels.assign(static_cast<std::size_t>(strip.size.width) * strip.size.height * 4, 0);
    for (std::size_t row = 0; row < contestants.size(); ++row) {
        const auto& [book, key] = contestants[row];
        const std::vector<engine::render::Image> frames = Entrance(book, key, FRAME);
        ASSERT_EQ(frames.size(), ENTRANCE_MOMENTS.size()) << book;
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            const std::size_t line = static_cast<std::size_t>(FRAME.width) * 4;
            for (int y = 0; y < FRAME.height; ++y) {
                const std::size_t to = ((row * FRAME.height + y) * strip.size.width + frame * FRAME.width) * 4;
                std::copy_n(frames[frame].pixels.begin() + static_cast<std::ptrdiff_t>(y * line), line,
                            strip.pixels.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
        EXPECT_GT(Difference(frames[0].pixels, frames[2].pixels), 0.01) << book << ": the figure did not move";
    }
    EXPECT_TRUE(engine::render::SavePng(strip, std::filesystem::path(SHEETS) / "introductions-entrance.png"));
}

// Both kinds of player are cut from the one paper-doll kit, so the same choices draw the same person: a layered
// player that lacks a limb, a torso or a garment that the skeletal one shows, or draws a part over the wrong one,
// differs from it clearly.
TEST_F(ContactSheetTest, PlayersLookAlikeSkeletalOrLayered) {
    const Players skeletal = TwentyPlayers("sunvara_4");
    const Players layered = TwentyPlayers("sunvara_6");
    ASSERT_EQ(skeletal.cells.size(), layered.cells.size());
    for (std::size_t cell = 0; cell < layered.cells.size(); ++cell) {
        ASSERT_EQ(skeletal.dressed[cell], layered.dressed[cell]) << "the books' wardrobes differ";
        const double difference = Difference(skeletal.cells[cell], layered.cells[cell]);
        EXPECT_LT(difference, 0.01) << "player " << cell + 1 << ", " << layered.dressed[cell];
    }
}

}  // namespace
}  // namespace core::testing
