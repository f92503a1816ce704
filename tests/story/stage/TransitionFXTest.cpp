/*
 * Starts and stops full-screen overlays and checks how many remain, which one a Stop picks and
 * what colour is shown. Start creates a root object from the template, and Stop sends one overlay
 * into a short fade-out after which it is gone. Since several overlays may exist at once, the
 * tests count the root objects by TransitionFX::runtimeName instead of trusting Find, which leaves
 * out those already fading.
 */
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "story/stage/TransitionFX.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class TransitionFXTest : public CoreTest {
protected:
    // Kept out of a constructor so that the second test can call Start before the template exists.
    void AddOverlay() {
        AddContent("Core/TransitionFX.xml", R"(<object name="Fade" anchor="stretch"><TransitionFX/>)"
                                            R"(<Image color="#1B1440"/></object>)");
    }
    std::vector<engine::Object*> Overlays() const {
        std::vector<engine::Object*> found;
        for (const auto& root : world.ActiveScene().Roots()) {
            // Objects being destroyed can still be listed among the roots, so they are skipped;
            // otherwise a finished overlay would count for a moment longer.
            if (root && !root->IsDestroying() && root->Name() == TransitionFX::runtimeName) {
                found.push_back(root.Get());
            }
        }
        return found;
    }
};

TEST_F(TransitionFXTest, EachStopFadesOutAnOverlayThatStillStands) {
    AddOverlay();
    TransitionFX::Start(TransitionFX::PLAIN);
    EXPECT_FALSE(Logged("Found instance"));
    // The log entry is only a warning: the second overlay is created all the same, and each of the
    // two needs its own Stop.
    TransitionFX::Start(TransitionFX::PLAIN);
    EXPECT_TRUE(Logged("Unable to instantiate TransitionFX\nREASON: Found instance"));
    ASSERT_EQ(Overlays().size(), 2u) << "each call makes one overlay";

    // Two changes ending within the fade-out: the second Stop must not pick the overlay already on its way.
    TransitionFX::Stop();
    Seconds(0.05);
    TransitionFX::Stop();
    EXPECT_EQ(TransitionFX::Find(), nullptr);
    // The overlays are now 0.15 s and 0.1 s into their fade-outs and both must stand. After
    // another 0.2 s both must be gone.
    Seconds(0.1);
    EXPECT_EQ(Overlays().size(), 2u) << "an overlay stays for its fade-out";
    Seconds(0.2);
    EXPECT_TRUE(Overlays().empty()) << "no overlay is left covering the screen";

    // With no overlay left, Stop must do nothing.
    TransitionFX::Stop();
    Seconds(0.3);
    EXPECT_TRUE(Overlays().empty());

    // One on its way out still counts as there when the next change starts.
    TransitionFX::Start(TransitionFX::PLAIN);
    TransitionFX::Stop();
    lines->clear();
    TransitionFX::Start(TransitionFX::PLAIN);
    EXPECT_TRUE(Logged("REASON: Found instance"));
}

TEST_F(TransitionFXTest, TheBlackFadeColoursTheFirstImageAndAMissingTemplateIsOnlyLogged) {
    TransitionFX::Start(TransitionFX::PLAIN);
    EXPECT_TRUE(Logged("Unable to instantiate TransitionFX\nREASON: Not loaded"));
    EXPECT_TRUE(Overlays().empty());

    AddOverlay();
    const struct {
        int fadeId;
        engine::Color colour;
    } cases[] = {
        {TransitionFX::PLAIN, {27 / 255.0f, 20 / 255.0f, 64 / 255.0f, 1}},
        {TransitionFX::BLACK, engine::BLACK},
    };
    for (const auto& fade : cases) {
        TransitionFX::Start(fade.fadeId);
        const TransitionFX* overlay = TransitionFX::Find();
        ASSERT_NE(overlay, nullptr) << fade.fadeId;
        const engine::Color shown = overlay->GetObject().GetComponent<engine::ui::Image>()->GetColor();
        EXPECT_NEAR(shown.r, fade.colour.r, 0.01) << fade.fadeId;
        EXPECT_NEAR(shown.g, fade.colour.g, 0.01) << fade.fadeId;
        EXPECT_NEAR(shown.b, fade.colour.b, 0.01) << fade.fadeId;
        TransitionFX::Stop();
        // Waits out the fade so that the next case starts without an older overlay.
        Seconds(0.3);
    }
}

}  // namespace
}  // namespace core::testing
