/*
 * Tests ApplyBiDiModeForLanguage, which mirrors a container for a right-to-left language, and
 * ApplyTextDirectionForEntry, which sets one label's direction from a text entry. The fixture
 * builds a panel with a layout-managed row of buttons and a sub-panel whose label has hand-set
 * geometry, so the tests check both layout flipping and manual coordinate mirroring. Language 13
 * is the right-to-left case used here, and the tests check that mirroring happens once and that a
 * left-to-right language undoes it.
 */
#include "controls/SprConsts.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace zarnic {
namespace {

// A settings panel as the program builds them: a row of buttons in a layout, and a sub-panel
// whose label is placed by hand.
class MirroredPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.resize(300, 120);
        auto *row = new QHBoxLayout;
        m_first = new QPushButton("first");
        m_second = new QPushButton("second");
        row->addWidget(m_first);
        row->addWidget(m_second);
        auto *column = new QVBoxLayout(&m_panel);
        column->addLayout(row);
        column->addStretch();

        m_subPanel = new QWidget(&m_panel);
        m_subPanel->setGeometry(10, 60, 100, 40);
        m_label = new QLabel("label", m_subPanel);
        m_label->setGeometry(5, 0, 30, 20);
        settle();
    }

    void settle()
    {
        // Activating the layout and applying the panel's rect lays out the buttons at once,
        // without waiting for a shown window's events, so x positions can be compared right after
        // each call.
        m_panel.layout()->activate();
        m_panel.layout()->setGeometry(m_panel.rect());
    }

    bool firstIsLeftOfSecond() const { return m_first->x() < m_second->x(); }

    QWidget m_panel;
    QPushButton *m_first = nullptr;
    QPushButton *m_second = nullptr;
    QWidget *m_subPanel = nullptr;
    QLabel *m_label = nullptr;
};

TEST_F(MirroredPanel, ArabicMirrorsOnceAndALeftToRightLanguageMirrorsBack)
{
    ASSERT_TRUE(firstIsLeftOfSecond());

    EXPECT_TRUE(ApplyBiDiModeForLanguage(&m_panel, 13));
    settle();
    EXPECT_EQ(m_panel.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(m_label->layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(firstIsLeftOfSecond());
    // Hand-placed children are mirrored inside their parent: 300 − 10 − 100 = 190 for the
    // sub-panel, and 100 − 5 − 30 = 65 for its label.
    EXPECT_EQ(m_subPanel->x(), 300 - 10 - 100);
    EXPECT_EQ(m_label->x(), 100 - 5 - 30);

    // Repeating the same language returns false and leaves the positions at 190 and 65, so the
    // coordinates are not flipped back.
    EXPECT_FALSE(ApplyBiDiModeForLanguage(&m_panel, 13));
    settle();
    EXPECT_EQ(m_subPanel->x(), 190);
    EXPECT_EQ(m_label->x(), 65);

    EXPECT_TRUE(ApplyBiDiModeForLanguage(&m_panel, 0));
    settle();
    EXPECT_EQ(m_panel.layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(firstIsLeftOfSecond());
    EXPECT_EQ(m_subPanel->x(), 10);
    EXPECT_EQ(m_label->x(), 5);
}

TEST_F(MirroredPanel, LeftToRightLanguagesLeaveAnUnmirroredPanelAlone)
{
    // On a panel that was never mirrored, each of these values, including −1, changes nothing and
    // returns false.
    for (int32_t language : {0, 1, 12, 14, 16, 17, -1}) {
        EXPECT_FALSE(ApplyBiDiModeForLanguage(&m_panel, language)) << language;
        EXPECT_EQ(m_panel.layoutDirection(), Qt::LeftToRight) << language;
        EXPECT_EQ(m_subPanel->x(), 10) << language;
    }
}

TEST_F(MirroredPanel, ChildWithADirectionOfItsOwnIsMirroredToo)
{
    // Even a child with an explicit direction of its own is switched along with the panel.
    m_subPanel->setLayoutDirection(Qt::LeftToRight);
    EXPECT_TRUE(ApplyBiDiModeForLanguage(&m_panel, 13));
    EXPECT_EQ(m_subPanel->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(ApplyBiDiModeForLanguage(&m_panel, 2));
    EXPECT_EQ(m_subPanel->layoutDirection(), Qt::LeftToRight);
}

TEST(ApplyBiDiMode, NoContainerDoesNothing)
{
    EXPECT_FALSE(ApplyBiDiModeForLanguage(nullptr, 13));
}

TEST_F(MirroredPanel, ArabicTextsStoredInVisualOrderStayLeftToRight)
{
    // SetLanguage changes global state, so the test sets language 0 again at the end to leave it
    // as the other tests expect.
    SetLanguage(13);
    ApplyBiDiModeForLanguage(&m_panel, 13);
    auto *message = new QLabel(&m_panel);
    message->setText(QString::fromStdString(GlobalTexts[kTxtTheFileExtensionEXTHas]));
    ApplyTextDirectionForEntry(message, kTxtTheFileExtensionEXTHas);
    ApplyTextDirectionForEntry(m_label, 12);
    // Under language 13, the label showing this entry is forced left-to-right, while entry 12
    // leaves its label following the mirrored panel.
    EXPECT_EQ(message->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(m_label->layoutDirection(), Qt::RightToLeft);

    // The same label showing an ordinary text again follows the mirrored panel.
    ApplyTextDirectionForEntry(message, 12);
    EXPECT_EQ(message->layoutDirection(), Qt::RightToLeft);
    SetLanguage(0);
}

} // namespace
} // namespace zarnic
