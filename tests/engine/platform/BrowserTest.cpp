// Opening web addresses: only plain http/https ever reaches the launcher, and it gets xdg-open
// with the address as one argument.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Browser.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks which addresses Browser lets through to its launcher and what the launcher is given. The
// fixture replaces the launcher with one that records its arguments and returns true, so a false
// from OpenUrl can only come from the address check and an empty record means nothing was run. The
// last two tests leave the fixture aside and use the real spawning launcher and the one a default
// Browser has.
class BrowserTest : public ::testing::Test {
protected:
    std::vector<std::vector<std::string>> launched;
    Browser browser{[this](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    }};
};

TEST_F(BrowserTest, AddressesThatAreNotPlainWebAddressesRunNothing) {
    // Among the refused are other schemes, addresses without a scheme or host, characters with a
    // meaning to a shell, control characters and non-ASCII text. The ampersand is among them, so
    // an address with two query parameters cannot be opened. The row with a NUL passes its length,
    // 20 + 1 + 2 = 23, because a plain literal would end at the NUL and become an ordinary
    // address.
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript://example.com/%0aalert(1)",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "example.com",
        "//example.com",
        "https://",
        "https:///etc/passwd",
        "http:/example.com",
        " https://example.com",
        "https://x; rm -rf /",
        "https://example.com/a?x=1;y=2",
        "https://example.com/$(reboot)",
        "https://example.com/`id`",
        "https://example.com/a|b",
        "https://example.com/?a=1&b=2",
        "https://example.com/\"quoted\"",
        "https://example.com/it's",
        "https://example.com/a\\b",
        "https://example.com/<script>",
        "https://example.com/{a}",
        "https://example.com/*",
        "https://example.com/!",
        "https://example.com/a b",
        "https://example.com/\nhttps://evil.example",
        "https://example.com/\t",
        std::string("https://example.com/\0/x", 23),
        "https://example.com/\x7f",
        "https://exämple.com/",
        "-https://example.com",
    };
    testing::LogCapture log;
    for (const std::string& url : refused) {
        // Prints control characters as escapes, so a failing row can be read.
        SCOPED_TRACE(::testing::PrintToString(url));
        EXPECT_FALSE(Browser::IsSafeUrl(url));
        EXPECT_FALSE(browser.OpenUrl(url));
    }
    EXPECT_TRUE(launched.empty()) << "the launcher ran for " << ::testing::PrintToString(launched);
    // One message for each refusal, so none is dropped silently or reported twice.
    EXPECT_EQ(log.messages().size(), std::size(refused)) << "each refusal is reported";
    EXPECT_FALSE(log.Contains("\nhttps://evil")) << "a newline in an address reached the log unescaped";
}

TEST_F(BrowserTest, AWebAddressIsHandedToXdgOpenAsOneArgument) {
    // Case, port, user part and percent escapes must come through unchanged, since the launched
    // argument is compared with the whole address.
    const std::string accepted[] = {
        "https://example.com",
        "http://example.com/privacy-policy.html",
        "HTTPS://Example.COM/Path_with~tilde",
        "https://play.google.com/store/apps/details?id=com.studio.game",
        "https://example.com:8443/a/b?x=1#top",
        "https://user@example.com/%20space+plus,comma=[x]",
    };
    for (const std::string& url : accepted) {
        SCOPED_TRACE(url);
        // Emptied for each address so that the count below belongs to this one alone.
        launched.clear();
        EXPECT_TRUE(browser.OpenUrl(url));
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_THAT(launched[0], ::testing::ElementsAre("xdg-open", url));
    }
}

TEST(BrowserLaunchers, TheSpawnLauncherStartsProgramsWithoutAShellAndReportsMissingOnes) {
    testing::LogCapture log;
    // The program true ignores its arguments and exits at once, so a real process is started
    // without opening anything.
    EXPECT_TRUE(Browser::SpawnLauncher({"true", "https://example.com"}));
    EXPECT_FALSE(Browser::SpawnLauncher({"no-such-program-for-browser-test", "https://example.com"}));
    EXPECT_TRUE(log.Contains("no-such-program-for-browser-test")) << log.Joined();
    // An empty argument list names no program and must be refused before anything is started.
    EXPECT_FALSE(Browser::SpawnLauncher({}));
}

TEST(BrowserLaunchers, TheLogOnlyLauncherOpensNothingButSaysWhat) {
    testing::LogCapture log;
    Browser browser;
    // Returns true although nothing opens, so callers cannot take success as proof that a page
    // appeared.
    EXPECT_TRUE(browser.OpenUrl("https://example.com/privacy"));
    EXPECT_TRUE(log.Contains("https://example.com/privacy")) << log.Joined();
}

}  // namespace
}  // namespace engine
