/*
 * Checks on the live X keyboard layout that "<" keeps one hot key token on the US and German
 * layouts, although it sits on a different key in each. It also checks that every punctuation key
 * name of the editor round-trips. Layouts are switched with setxkbmap, and teardown returns the
 * server to us.
 */
#include "engine/KeyCombinationTexts.h"
#include "platform/x11/X11KeyboardLayout.h"

#include "../common/WaitUntil.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zarnic;

namespace {

class X11KeyCombinationTexts : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_EQ(std::system("setxkbmap us"), 0); }

    // Switches the server's layout and waits until the layout object has seen it.
    void switchTo(const char *name, int32_t lessThanKey)
    {
        ASSERT_EQ(std::system((std::string("setxkbmap ") + name).c_str()), 0);
        // The layout object learns of the switch asynchronously, so the test waits until "<" maps
        // to the key expected for that layout.
        zarnic::testing::WaitUntil([&] { return layout.keyOfChar(U'<') == lessThanKey; });
    }

    zarnic::testing::X11TestLock lock;
    TX11KeyboardLayout layout;
};

TEST_F(X11KeyCombinationTexts, LessThanHasTheSameTokenOnUsAndGermanLayouts)
{
    struct Row
    {
        const char *layout;
        int32_t vk;
    };
    // The expected virtual key for "<" differs per layout; the display text, the token and the
    // parsed key must all follow it.
    for (const Row &row : {Row{"us", 0x1BC}, Row{"de", 0xE2}}) {
        SCOPED_TRACE(row.layout);
        switchTo(row.layout, row.vk);
        const int32_t vk = VirtualKeyFromName(layout, "<");
        EXPECT_EQ(vk, row.vk);
        // Modifiers 2 display as STRG here and are written as CTRL in the token.
        EXPECT_EQ(GetHotKeyDisplayText(layout, 2, vk, 1), "STRG + <");
        const std::string token = GetHotKeyToken(layout, 2, vk);
        EXPECT_EQ(token, "CTRL-LESSTHAN");
        int32_t modifiers = 0, parsed = 0;
        EXPECT_TRUE(ParseHotKeyToken(layout, token, modifiers, parsed));
        EXPECT_EQ(parsed, row.vk);
        // Every punctuation key of the editor reads back on this layout.
        for (const std::string &name :
             GetKeyDisplayNames(0, false, false, true, false, false, false)) {
            const int32_t key = VirtualKeyFromName(layout, name);
            EXPECT_EQ(GetKeyDisplayName(layout, key, 0), name);
            EXPECT_EQ(VirtualKeyFromName(layout, GetKeyTokenName(layout, key)), key);
        }
    }
}

} // namespace
