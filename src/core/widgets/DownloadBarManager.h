// The shared download progress bar: the content downloader and the banner download show it, fill it (0 to 1)
// and caption it. The first bar made answers for all.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace core {

class DownloadBarManager : public engine::Component {
public:
    static DownloadBarManager* Instance();
    static void CleanInstance();

    // Shows the bar empty, captioned with the text or "Downloading 0%".
    void Show(std::string_view initialText = {});
    void FillWithoutNotify(float amount);
    void SetText(std::string_view text);
    void Hide();
    bool IsShowing() const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> _canvas;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<engine::ui::Slider> _slider;

protected:
    void Wake() override;
};

}  // namespace core
