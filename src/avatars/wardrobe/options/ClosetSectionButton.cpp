/*
 * Shows one section button as chosen or not by swapping white and the contrast colour between its
 * plate and its icon, and keeps its mark for new items current. It does not store whether it is
 * chosen; ClosetSectionManager decides that and calls Select or Deselect.
 */
#include "avatars/wardrobe/options/ClosetSectionButton.h"

#include "avatars/closet/Closet.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetSectionButton>("ClosetSectionButton");

void Paint(const engine::Ref<engine::ui::Image>& image, engine::Color color) {
    if (image) image->SetColor(color);
}

// Section selections made while the game runs; the first sends no first-time step.
struct SectionSelections {
    int made = 0;
};

// Counted apart from the option selections, although both send the same step.
int& SelectionsMade() {
    return engine::World::Current().State<SectionSelections>().made;
}
}  // namespace

void ClosetSectionButton::Select() {
    Paint(myImage, contrast);
    Paint(icon, engine::WHITE);
    if (SelectionsMade()++ > 0) Analytics::Send_FTUE(FTUE_Steps::STEP_009_CHANGE_SECTION);
}

void ClosetSectionButton::Deselect() {
    Paint(myImage, engine::WHITE);
    Paint(icon, contrast);
}

// Asks Closet afresh each time, so the mark stays while another new item remains and goes with the
// last one.
void ClosetSectionButton::CheckShowNewMark() {
    engine::SetActive(m_notification, Closet::FindNewItemInSection(m_section));
}

void ClosetSectionButton::Start() {
    // The events report only later changes, so the state at the start has to be read once here.
    CheckShowNewMark();
    unlockChange = Closet::OnCurrentUnlockChange().Subscribe(*this, [this] { CheckShowNewMark(); });
    itemSeen = Closet::OnNewItemSeen().Subscribe(*this, [this](const std::string&) { CheckShowNewMark(); });
}

void ClosetSectionButton::OnDestroy() {
    Closet::OnCurrentUnlockChange().Unsubscribe(unlockChange);
    Closet::OnNewItemSeen().Unsubscribe(itemSeen);
}

void ClosetSectionButton::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("myImage", myImage)
        .Add("icon", icon)
        .Add("contrast", contrast)
        .Add("m_notification", m_notification)
        .Add("m_section", m_section);
}

}  // namespace core
