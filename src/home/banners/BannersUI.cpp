#include "home/banners/BannersUI.h"

#include <charconv>
#include <span>
#include <utility>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/CoreEvent.h"
#include "core/app/Device.h"
#include "core/resources/ResourcesEx.h"
#include "engine/Engine.h"
#include "engine/host/Host.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryFooterUI.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<BannersUI>("BannersUI");

constexpr std::string_view CLICK_BANNER = "clickBanner";

bool IsInteger(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool BannersUI::Init(const Banners::Banner& shown) {
    engine::ui::SpritePtr picture = Picture(shown.img);
    if (!picture) {
        base::Log::Warning("Couldn't load (banners/" + shown.img + ")");
        return false;
    }
    if (banner) {
        banner->SetSprite(std::move(picture));
    }
    AnswerTap(shown);
    return true;
}

// The game's own picture (a downloaded package's first), else the one the launch cached.
engine::ui::SpritePtr BannersUI::Picture(std::string_view img) {
    if (!Banners::IsSafePictureName(img)) {
        return nullptr;
    }
    if (auto own = ResourcesEx::LoadSprite(std::string(Banners::FOLDER) + "/" + std::string(img))) {
        return own;
    }
    std::error_code error;
    const auto cached = Banners::GetDiskPath(img);
    return std::filesystem::exists(cached, error) ? LoadFromDisk(cached) : nullptr;
}

void BannersUI::AnswerTap(const Banners::Banner& shown) {
    if (!button) {
        return;
    }
    std::function<void()> action;
    const std::string& anchor = shown.anchor;
    if (!anchor.empty()) {
        if (base::Contains(anchor, ANCHOR_SEASON)) {
            action = [anchor] { OpenSeason(anchor); };
        } else if (anchor == ANCHOR_STORE) {
            action = [anchor] { OpenStore(anchor); };
        }
    } else if (std::string address = Address(shown); !address.empty()) {
        action = [address = std::move(address)] { Device::Host().OpenAddress(address); };
    }
    button->AnswerWith(std::move(action));
}

std::string BannersUI::Address(const Banners::Banner& shown) {
    const bool ios = Device::Host().GetPlatform() == engine::Platform::Ios;
    const std::string& address = !shown.url.empty() ? shown.url : ios ? shown.url_ios : shown.url_android;
    return std::string(base::Trim(address));
}

engine::ui::SpritePtr BannersUI::LoadFromDisk(const std::filesystem::path& path) {
    const auto bytes = base::ReadFile(path);
    if (!bytes || bytes->empty()) {
        return nullptr;
    }
    std::string error;
    auto image = engine::render::DecodeImage(std::as_bytes(std::span(bytes->data(), bytes->size())), error);
    if (!image) {
        base::Log::Warning("Cannot read the banner picture " + path.string() + ": " + error);
        return nullptr;
    }
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->path = path.string();
    sprite->size = {static_cast<float>(image->size.width), static_cast<float>(image->size.height)};
    if (engine::Engine* running = engine::Engine::CurrentOrNull()) {
        sprite->texture = running->GetRenderer().CreateTexture(*image);
    }
    return sprite;
}

void BannersUI::OpenStore(const std::string& anchor) {
    RunnerLibrary* home = RunnerLibrary::GetInstance();
    if (LibraryFooterUI* footer = home != nullptr ? home->FooterUI() : nullptr) {
        footer->ButtonSectionSelected(anchor);
    }
}

void BannersUI::OpenSeason(const std::string& anchor) {
    const auto parts = base::Split(anchor, '_');
    if (parts.size() < 2 || !IsInteger(parts[1])) {
        base::Log::Warning("--- BannersUI not valid anchor: " + anchor);
        return;
    }
    if (RunnerLibrary* home = RunnerLibrary::GetInstance()) {
        home->OnClick(CoreEvent{std::string(CLICK_BANNER), std::string(BOOK_PREFIX) + parts[1], {}});
    }
}

void BannersUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("banner", banner).Add("button", button);
}

}  // namespace core
