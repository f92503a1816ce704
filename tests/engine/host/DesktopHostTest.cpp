#include <gtest/gtest.h>

#include "engine/host/DesktopHost.h"

namespace {

using engine::DesktopHost;
using engine::DesktopHostOptions;

struct Launches {
    std::vector<std::vector<std::string>> calls;
    DesktopHostOptions Options() {
        DesktopHostOptions options;
        options.dataFolder = std::filesystem::temp_directory_path() / "sunvara-desktop-host";
        options.launch = [this](const std::vector<std::string>& arguments) {
            calls.push_back(arguments);
            return true;
        };
        return options;
    }
};

TEST(DesktopHost, OpensOnlyWebAndMailAddressesAsOneArgument) {
    Launches launches;
    DesktopHost host(launches.Options());
    const std::string refused[] = {
        "file:///etc/passwd", "; rm -rf ~", "javascript:alert(1)", "--help", "http://", "https://a.test/\nrm",
        "ftp://a.test/",      "",
    };
    for (const std::string& address : refused) {
        testing::internal::CaptureStderr();
        host.OpenAddress(address);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused"), std::string::npos) << address;
    }
    EXPECT_TRUE(launches.calls.empty());

    const std::string opened[] = {"https://sunvara.test/terms?a=1&b=$(id)", "HTTP://a.test", "mailto:help@a.test"};
    for (const std::string& address : opened) host.OpenAddress(address);
    ASSERT_EQ(launches.calls.size(), std::size(opened));
    for (std::size_t i = 0; i < std::size(opened); ++i) {
        EXPECT_EQ(launches.calls[i], (std::vector<std::string>{"xdg-open", opened[i]}));
    }
}

TEST(DesktopHost, NamesTheLanguageOfTheLocale) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"en_US.UTF-8", "English"}, {"tr_TR.UTF-8", "Turkish"}, {"de", "German"}, {"pt_BR@euro", "Portuguese"},
        {"C", "English"},           {"POSIX", "English"},       {"", "English"},  {"xx_XX", "Unknown"},
        {"eng_GB", "Unknown"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(engine::LanguageOfLocale(locale), language) << locale;
}

TEST(DesktopHost, ASeedRepeatsTheDrawsAndTheSettingsAreHeld) {
    Launches launches;
    auto options = launches.Options();
    options.seed = 42;
    options.platform = engine::Platform::Ios;
    DesktopHost first(options);
    DesktopHost second(options);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(first.Random(), second.Random());
    EXPECT_EQ(first.GetPlatform(), engine::Platform::Ios);
    EXPECT_FALSE(first.ApplicationVersion().empty());
    first.SetNetworkReachable(false);
    EXPECT_FALSE(first.NetworkReachable());
    // Without a window the clipboard is the host's own.
    first.SetClipboard("code 1234");
    EXPECT_EQ(first.Clipboard(), "code 1234");
    EXPECT_EQ(first.DataFolder(), *options.dataFolder);
    std::filesystem::remove_all(*options.dataFolder);
}

}  // namespace
