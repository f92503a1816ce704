/*
 * Tests the name filter's helpers and the two name popups that vet a typed name through a loopback
 * HTTP server. The fixture registers the server's address under FUNCTIONS_URL before a popup
 * opens; a test then types into inputField, presses the button and steps frames with AwaitVetting
 * until the vetting ends. What went over the wire is read from server.Received() and what the
 * popup handed on from its callback, so a local refusal and a refusal by the filter can be told
 * apart.
 */
#include <atomic>
#include <chrono>

#include "core/app/App.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/PopupInfo.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "story/popups/NameFilter.h"
#include "story/popups/PopupObjectName.h"
#include "story/popups/PopupPlayerName.h"
#include "tests/core/popups/PopupFixture.h"
#include "tests/player/popups/FilterServer.h"

namespace core::testing {
namespace {

// The empty name passes because this check looks for forbidden characters and finds none; Refuses,
// tested below, is what turns an empty text down.
TEST(NameFilterTest, OnlyLettersDigitsSpacesAndTheTwoTildeLettersPass) {
    const struct {
        std::string_view name;
        bool allowed;
    } cases[] = {
        {"Mara 2", true},  {"Ñoño Peña", true}, {"Zoë", false}, {"José", false},
        {"Ana-Lu", false}, {"a&b", false},      {"Mü", false},  {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameFilter::IsAlphaNumeric(c.name), c.allowed) << c.name;
    }
}

TEST(NameFilterTest, NamesAreTrimmedAndRepliesWithStarsOrBlanksRefuse) {
    // Trimming touches the ends alone: the two blanks inside the name stay.
    EXPECT_EQ(NameFilter::NameOf("  Rosa  Mar \t"), "Rosa  Mar");
    EXPECT_EQ(NameFilter::NameOf("    "), "");
    EXPECT_TRUE(NameFilter::Refuses("Ro**"));
    EXPECT_TRUE(NameFilter::Refuses(" \n"));
    EXPECT_TRUE(NameFilter::Refuses(""));
    EXPECT_FALSE(NameFilter::Refuses("Rosa"));
}

TEST(NameFilterTest, EachRequestWaitsTenSecondsLongerUpToAMinute) {
    // The wait is 5 + 10 * made seconds, capped at 60: made = 5 gives 55, while made = 6 would
    // give 65 and is cut to 60.
    const double expected[] = {5, 15, 25, 35, 45, 55, 60, 60};
    for (int made = 0; made < 8; ++made) {
        EXPECT_EQ(NameFilter::Timeout(made), expected[made]) << made;
    }
    // The ampersand must be escaped, or it would end the text parameter and the server would read
    // just the part before it.
    EXPECT_EQ(NameFilter::RequestAddress("http://h/f", "A & B"), "http://h/f/nameFilter?text=A%20%26%20B");
}

class NamePopupTest : public PopupTest {
protected:
    NamePopupTest() {
        Manager();
        // The server member is built before this body runs, so it is already listening when its
        // address is read.
        DeploymentAccessor::Current().environment.Variables.items.push_back({"FUNCTIONS_URL", server.Address()});
    }
    // Steps frames, letting the server answer, until the popup is no longer vetting.
    void AwaitVetting(const NamePopup& popup) {
        // The limit is in real time because the answer comes over a socket, whatever the frame
        // clock says. The loop runs at least once, so a name refused locally still gets a frame;
        // at the deadline it simply returns and the caller's expectations fail.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            http.Wait(5);
            Frames(1);
        } while (popup.CheckingProfanity() && std::chrono::steady_clock::now() < deadline);
    }
    PopupObjectName& Open() {
        PopupObjectName* popup =
            PopupObjectName::Show([this](const std::string& name, PopupObjectName&) { accepted.push_back(name); });
        // A gtest ASSERT returns void and so cannot be used in a function that returns a
        // reference.
        EXPECT_NE(popup, nullptr);
        Seconds(1);
        return *popup;
    }

    FilterServer server;
    std::vector<std::string> accepted;
};

TEST_F(NamePopupTest, TheNameGoesOutTrimmedAndEscapedAndTheReplyIsHandedOnOnce) {
    PopupObjectName& popup = Open();
    popup.inputField->SetText("  Ana & Lu ");
    popup.ButtonClick();
    AwaitVetting(popup);
    EXPECT_TRUE(server.Received().empty()) << "\"&\" is refused locally";
    EXPECT_TRUE(accepted.empty());

    // The reply differs from the typed name, so the last expectation can tell which of the two is
    // handed on.
    server.Reply("Anna Lu");
    popup.inputField->SetText("  Ana Lu ");
    popup.ButtonClick();
    popup.ButtonClick();  // while vetting
    AwaitVetting(popup);
    ASSERT_EQ(popup.GetState(), Popup::State::AnimatingOut);
    popup.ButtonClick();  // once accepted, while hiding
    EXPECT_FALSE(popup.CheckingProfanity()) << "an accepted name is not vetted again";
    Seconds(1);
    // Three presses, one request: the press during vetting and the one during hiding are ignored.
    EXPECT_EQ(server.Received(), std::vector<std::string>{"Ana Lu"});
    EXPECT_EQ(accepted, std::vector<std::string>{"Anna Lu"}) << "the filter's form, handed on once";
}

TEST_F(NamePopupTest, ARefusedNameComesBackMaskedAndTheBackgroundNeverCloses) {
    PopupObjectName& popup = Open();
    server.Reply("Ca**o");
    popup.inputField->SetText("Carlo");
    popup.ButtonClick();
    AwaitVetting(popup);
    EXPECT_EQ(popup.inputField->Text(), "Ca**o");
    EXPECT_GT(popup.nameNotValid->Alpha(), 0) << "the warning flashes";
    // This press submits the masked text now in the field. Its stars are refused before anything
    // is sent, so the request count stays at 1.
    popup.ButtonClick();
    AwaitVetting(popup);
    EXPECT_EQ(server.Received().size(), 1U) << "the masked text is refused locally";
    popup.OnPopupPanelButtonClick("close", nullptr);
    Seconds(1);
    EXPECT_TRUE(Shown(popup));
    EXPECT_TRUE(accepted.empty());
}

TEST_F(NamePopupTest, WithoutNetworkOrFilterThePopupSaysSoKeepsTheNameAndStaysOpen) {
    PopupObjectName& popup = Open();
    // The message shown in front of the name popup; it is closed again for the next attempt.
    auto message = [this] {
        auto* info = dynamic_cast<PopupInfo*>(PopupManager::Instance()->FrontPopup());
        // The text is copied before the popup is closed. The fallback string makes a missing popup
        // fail the comparison instead of crashing on a null pointer.
        std::string body = info != nullptr ? info->body->GetText() : "no message";
        if (info != nullptr) {
            info->OnPopupPanelButtonClick("ok", nullptr);
        }
        Seconds(1);
        return body;
    };
    popup.inputField->SetText("Mara");
    host.SetNetworkReachable(false);
    popup.ButtonClick();
    Seconds(0.5);
    EXPECT_EQ(message(), App::T("unableToConnect"));
    EXPECT_TRUE(server.Received().empty()) << "nothing is sent offline";

    host.SetNetworkReachable(true);
    server.Fail(true);
    popup.ButtonClick();
    AwaitVetting(popup);
    Seconds(0.5);
    EXPECT_EQ(message(), App::T("process_error"));
    EXPECT_EQ(popup.inputField->Text(), "Mara");
    EXPECT_FALSE(App::IsLoading()) << "the loading overlay goes again";
    // The factor is 1 after two presses: the offline press sent no request and does not count.
    EXPECT_EQ(popup.timeoutFactor, 1) << "the next request waits longer";

    server.Fail(false);
    popup.ButtonClick();
    AwaitVetting(popup);
    Seconds(1);
    // The server records a name before it decides to fail, so the 503 attempt counts along with
    // the successful one.
    EXPECT_EQ(server.Received().size(), 2U);
    EXPECT_EQ(accepted, std::vector<std::string>{"Mara"})
        << "the popup stayed and takes the name once the filter answers";
}

TEST_F(NamePopupTest, ThePlayersDefaultNameSkipsTheFilterOnlyInItsOwnCase) {
    std::vector<std::string> names;
    auto ask = [&](std::string typed) {
        PopupPlayerName* popup = PopupPlayerName::Show([&](const std::string& name) { names.push_back(name); });
        ASSERT_NE(popup, nullptr);
        Seconds(1);
        popup->inputField->SetText(typed);
        // The button name comes with blanks and in capitals, and the popup still takes it, as the
        // collected names show.
        popup->OnPopupPanelButtonClick(" OK ", nullptr);
        AwaitVetting(*popup);
        Seconds(1);
    };
    ask(std::string(PopupPlayerName::DEFAULT_PLAYER_NAME));
    EXPECT_TRUE(server.Received().empty());
    // The same letters in another case are an ordinary name and go to the filter, which echoes
    // them because no reply is set.
    ask("ALEX");
    EXPECT_EQ(server.Received(), std::vector<std::string>{"ALEX"});
    EXPECT_EQ(names, (std::vector<std::string>{"Alex", "ALEX"}));
}

}  // namespace
}  // namespace core::testing
