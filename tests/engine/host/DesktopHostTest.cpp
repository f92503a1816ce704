/*
 * Tests the desktop host: which addresses it passes to the system's opener and how, the language
 * it derives from a locale, and its seeded random draws and settings. Most tests replace the
 * launching of a process with a recorder, so no browser starts. One test lets the host start a
 * real script through the search path, to see what arguments arrive.
 */
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/FakeHost.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using engine::DesktopHost;
using engine::DesktopHostOptions;

// The launch function keeps a pointer to this object, so it must stay in place and outlive the
// host that got its options. Reporting true makes each launch look successful.
struct Launches {
    base::testing::TemporaryFolder folder{"sunvara-desktop-host"};
    std::vector<std::vector<std::string>> calls;
    DesktopHostOptions Options() {
        DesktopHostOptions options;
        options.dataFolder = folder.Path();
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
    // Covers other schemes, shell text, something that looks like an option, a web address without
    // a host, a line break inside an address, and nothing at all.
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
    // The characters a shell would act on must arrive unchanged, and the upper-case scheme is
    // accepted and passed on as written.
    for (const std::string& address : opened) host.OpenAddress(address);
    ASSERT_EQ(launches.calls.size(), std::size(opened));
    for (std::size_t i = 0; i < std::size(opened); ++i) {
        EXPECT_EQ(launches.calls[i], (std::vector<std::string>{"xdg-open", opened[i]}));
    }
}

TEST(DesktopHost, HandsTheAddressToTheOpenerWithoutAShell) {
    // A stand-in opener, found on the search path, that records how many arguments it got and the first.
    engine::FakeHost scratch;
    const auto bin = scratch.Root() / "bin";
    const auto record = bin / "xdg-open.out";
    // The script writes to a temporary name and then renames it, so the waiting loop never sees a
    // half-written record. It calls mv by its full path because the search path will hold only
    // this folder.
    ASSERT_TRUE(base::WriteFileAtomic(bin / "xdg-open", R"(#!/bin/sh
printf '%s %s' "$#" "$1" > "$0.tmp" && /bin/mv "$0.tmp" "$0.out"
)"));
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* searched = std::getenv("PATH");
    // Copied into a string, because the setenv below may invalidate the pointer that getenv gave.
    const std::string path = searched != nullptr ? searched : "";
    ::setenv("PATH", bin.c_str(), 1);

    DesktopHost host({.dataFolder = scratch.DataFolder()});
    const std::string address = "https://a.test/?q=$(touch pwned);x y";
    host.OpenAddress(address);
    // The opener runs as a process of its own; this waits up to five seconds, 500 times 10 ms.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(base::ReadFile(record), "1 " + address);

    // Without an opener the failure is logged.
    ::setenv("PATH", (scratch.Root() / "empty").c_str(), 1);
    testing::internal::CaptureStderr();
    host.OpenAddress("https://a.test/");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot open"), std::string::npos);
    ::setenv("PATH", path.c_str(), 1);
    // A shell would have run the command inside the address and created this file.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(DesktopHost, NamesTheLanguageOfTheLocale) {
    // Only the part before the underscore, dot or at sign counts. It must match as a whole: "eng"
    // is not cut down to "en".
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
}

}  // namespace
