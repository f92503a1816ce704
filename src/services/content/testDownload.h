// The debug runner of the download test scene, which a development build opens on its own (`sunvara --development
// --scene testDownload`): a button downloads every package, another clears the package cache, and a label shows the
// version text of the loaded localisation table.
#pragma once

#include <string>

#include "core/app/Runner.h"
#include "engine/scene/Ref.h"
#include "services/content/DownloadManager.h"

namespace engine::ui {
class Text;
}

namespace core {

class testDownload : public Runner, public DownloadManager::IDownload {
public:
    void onClick();
    void onClearCacheClick();

    void OnFinishDownload(DownloadManager::Error err) override;
    void OnNeedsDownload(int kb) override;
    void OnCompletedLoadPackage(const std::string& bundleName) override;
    bool IsPackageNeededNow(const std::string& packageName) override;

    void Bind(engine::Fields& fields) override;

    engine::Ref<DownloadManager> downloadManager;
    engine::Ref<engine::ui::Text> labelTest;

protected:
    // Opened on its own, the scene takes the launch's settings first, so that the download knows its server.
    void Wake() override;
    void Update() override;
};

}  // namespace core
