// The runner of the portrait authoring scene, which a development build opens on its own (`sunvara --development
// --scene Snapshot`): it takes the launch's settings, makes its book the current one, brings the book's content
// package (from the package cache, else downloaded), puts the book's avatar of each contestant into the holder of
// that name, and then shows the tool.
#pragma once

#include <string>
#include <vector>

#include "core/app/Runner.h"
#include "engine/scene/Ref.h"
#include "services/content/DownloadManager.h"

namespace engine::ui {
class Text;
}

namespace core {

class RunnerSnapshot : public Runner, public DownloadManager::IDownload {
public:
    static constexpr std::string_view BOOK_PACKAGE_PREFIX = "game/";

    void OnFinishDownload(DownloadManager::Error err) override;
    void OnNeedsDownload(int kb) override;
    void OnCompletedLoadPackage(const std::string& bundleName) override;
    bool IsPackageNeededNow(const std::string& packageName) override;

    void Bind(engine::Fields& fields) override;

    std::string bookKey = "sunvara_5";
    // One empty object per contestant, named by the contestant's key, where its avatar stands on its feet.
    std::vector<engine::Ref<engine::Object>> avatarHolders;
    // Switched on once the avatars are there.
    std::vector<engine::Ref<engine::Object>> showWhenReady;
    engine::Ref<engine::ui::Text> statusText;

protected:
    void Wake() override;
    void Start() override;

private:
    void PlaceAvatars();
    void SetStatus(const std::string& text);
};

}  // namespace core
