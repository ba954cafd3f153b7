/*
 * Drives the info dialog object through its window: the tests open it at a page number, switch
 * pages and languages on the same window, scroll a page box with wheel events, close it with
 * Escape and read the HTML each page is built from. Pages are numbered 5000 to 5005, and their
 * widgets are found by object names built from the number: tabN for the tab, sbN for the scroll
 * area and hpN for the HTML panel, inside the tab widget "pc". A second group builds a program
 * object, connects the dialog with and without header pictures and checks that the header follows
 * the language.
 */
#include "framework/QRLInfoDialogObj.h"

#include "controls/HTMLPanel.h"
#include "controls/StretchImage.h"
#include "framework/QORProgObj.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

namespace zarnic {
namespace {

class InfoDialog : public ::testing::Test
{
protected:
    // Language 0 is set before and after each test, so a test that switches language leaves none
    // behind.
    void SetUp() override { SetLanguage(0); }
    void TearDown() override { SetLanguage(0); }

    // Valid only while the window exists; Window() is null once it has been freed.
    QTabWidget *pages() const { return m_dialog.Window()->findChild<QTabWidget *>("pc"); }

    TInfoDialogObj m_dialog;
};

TEST_F(InfoDialog, OpensAtThePageAndSwitchesTabsWithoutRebuilding)
{
    // Opening at 5003 must show that tab among the six pages.
    m_dialog.Execute(5003);
    QDialog *window = m_dialog.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(pages()->count(), 6);
    EXPECT_EQ(pages()->currentWidget()->objectName(), "tab5003");
    EXPECT_EQ(pages()->tabText(1).toStdString(), "Bugs/Improvements");
    // A second Execute must reuse the same window and only switch tabs.
    m_dialog.Execute(5000);
    EXPECT_EQ(m_dialog.Window(), window);
    EXPECT_EQ(pages()->currentWidget()->objectName(), "tab5000");

    // The global language is changed first and then the dialog is told, so the title and tab texts
    // come from the language 1 table.
    SetLanguage(1);
    m_dialog.SetLanguage(1);
    EXPECT_EQ(window->windowTitle().toStdString(), GlobalText(kTxtHelpAndIntroduction));
    EXPECT_EQ(pages()->tabText(0).toStdString(), "Einführung");
    // Each panel must have HTML, take keyboard focus, yield plain text and give assistive tools a
    // name.
    for (int32_t page = 5000; page <= 5005; ++page) {
        auto *panel = window->findChild<THTMLPanel *>(QString("hp%1").arg(page));
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->HTML().empty()) << page;
        EXPECT_EQ(panel->focusPolicy(), Qt::StrongFocus) << page;
        EXPECT_FALSE(panel->PlainText().empty()) << page;
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name).isEmpty());
    }
}

TEST_F(InfoDialog, OneWheelNotchOverAPageScrollsItsBoxBy120Pixels)
{
    // 150 thanks lines make the last page long enough to scroll more than 400 pixels.
    m_dialog.SetInfoThanks(TStrArray(150, "A translator of many texts"));
    m_dialog.Execute(5005);
    QDialog *window = m_dialog.Window();
    auto *box = window->findChild<QScrollArea *>("sb5005");
    auto *panel = window->findChild<THTMLPanel *>("hp5005");
    ASSERT_TRUE(box && panel);
    QScrollBar *bar = box->verticalScrollBar();
    // Layout settles through the event loop, so the test waits up to 30 seconds for the scroll
    // range.
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 400; }, 30000));
    // The wheel event goes straight to the panel, not to the scroll area; a negative y delta
    // scrolls down, and 120 units is one notch.
    const auto notch = [panel](int ADelta) {
        const QPointF at(10, 10);
        QWheelEvent wheel(at, panel->mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel, &wheel);
    };
    // Traced: -120 moves to 120, -240 adds two notches to reach 360, and +120 goes back to 240, so
    // each notch is exactly 120 pixels.
    notch(-120);
    EXPECT_EQ(bar->value(), 120);
    notch(-240);
    EXPECT_EQ(bar->value(), 360);
    notch(120);
    EXPECT_EQ(bar->value(), 240);
}

// Pages that were hidden while the window laid out once had the room of a far narrower panel.
TEST_F(InfoDialog, EveryPageScrollsToItsTextsEndAndNoFurther)
{
    m_dialog.HelpTexts = {kTxtWhyDonate, kTxtWhyDonate};
    m_dialog.SetInfoThanks(TStrArray(60, "A translator of many texts"));
    m_dialog.Execute(5000);
    QDialog *window = m_dialog.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int32_t page = 5000; page <= 5005; ++page) {
        // The tab index is the page number minus 5000.
        pages()->setCurrentIndex(page - 5000);
        // Several event rounds let the newly shown page lay out at its real width.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        auto *box = window->findChild<QScrollArea *>(QString("sb%1").arg(page));
        auto *panel = window->findChild<THTMLPanel *>(QString("hp%1").arg(page));
        ASSERT_TRUE(box && panel);
        // A 30 pixel margin is expected both in height and in width; for example, content of 900
        // in a viewport of 500 gives a maximum of 430, and content shorter than the viewport gives
        // 0.
        const int needed = panel->ContentHeight() + 30;
        EXPECT_EQ(panel->width(), box->viewport()->width() - 30) << page;
        EXPECT_EQ(box->verticalScrollBar()->maximum(),
                  std::max(0, needed - box->viewport()->height()))
            << page;
    }
}

TEST_F(InfoDialog, EscapeClosesAndFreesTheWindow)
{
    m_dialog.Execute(5000);
    // The QPointer turns null when the window is deleted.
    QPointer<QDialog> window = m_dialog.Window();
    QTest::keyClick(window, Qt::Key_Escape);
    // The window is freed later through the event loop, so the test waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 30000);
    EXPECT_EQ(m_dialog.Window(), nullptr);
}

TEST_F(InfoDialog, PagesCarryTheProgramsOwnFacts)
{
    m_dialog.ProgID = "zn";
    m_dialog.ProgYear = "2015";
    m_dialog.ProgCompilationYear = "2015";
    m_dialog.ProgVersion = "24.8.14";
    m_dialog.HelpTexts = {kTxtWhyDonate};
    m_dialog.SetInfoThanks({"Thanks to A"});
    const std::string about = m_dialog.GetPageText(5005);
    EXPECT_NE(about.find("© 2015 Morvane"), std::string::npos);
    EXPECT_NE(about.find("<p>Version 24.8.14<p>"), std::string::npos);
    EXPECT_NE(about.find("<b>Thanks</b><p2>Thanks to A<br>"), std::string::npos);
    // With a build year after the first year, the notice shows a range.
    m_dialog.ProgCompilationYear = "2024";
    EXPECT_NE(m_dialog.GetPageText(5005).find("© 2015-2024 Morvane"), std::string::npos);
    // This program is left out of the list of the maker's other programs.
    EXPECT_EQ(m_dialog.GetPageText(5002).find("/zarnic"), std::string::npos);
    EXPECT_NE(m_dialog.GetPageText(5002).find("/textreplacer"), std::string::npos);
    // rfind from position 0 matches only at the start, so this checks that the page text begins
    // with the introduction heading.
    EXPECT_EQ(m_dialog.GetPageText(5000).rfind("<b>Introduction</b><p2>Why Donate?<p>", 0), 0u);
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// A solid picture 120 pixels wide; any one pixel tells which picture is shown.
QImage filled(int AHeight, Qt::GlobalColor AColor)
{
    QImage picture(120, AHeight, QImage::Format_RGB32);
    picture.fill(AColor);
    return picture;
}

// The header picture the program hands in, per language; none leaves the window without one.
TEST(InfoDialogHeader, ShowsTheProgramsPictureOfTheLanguage)
{
    TQORProgObj prog;
    // The two pictures are one per language: red for 0, blue for 1.
    ConnectInfoDialogAndMenus(prog, filled(40, Qt::red), filled(30, Qt::blue));
    auto *dialog = prog.findChild<TInfoDialogObj *>("InfoDialogObj");
    ASSERT_NE(dialog, nullptr);
    dialog->Execute(5000);
    auto *header = dialog->Window()->findChild<TStretchImage *>("headerimg");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    // The header is expected one pixel taller than its picture: 40 gives 41 and 30 gives 31.
    EXPECT_EQ(header->height(), 41);
    EXPECT_EQ(header->Picture().pixelColor(5, 5), QColor(Qt::red));
    dialog->SetLanguage(1);
    EXPECT_EQ(header->height(), 31);
    EXPECT_EQ(header->Picture().pixelColor(5, 5), QColor(Qt::blue));
    dialog->SetLanguage(0);
    // The window is deleted here, while the dialog object that reports it still exists.
    delete dialog->Window();

    TQORProgObj without;
    ConnectInfoDialogAndMenus(without);
    auto *plain = without.findChild<TInfoDialogObj *>("InfoDialogObj");
    plain->Execute(5000);
    // Without pictures the header widget still exists but is hidden.
    EXPECT_FALSE(plain->Window()->findChild<TStretchImage *>("headerimg")->isVisible());
    delete plain->Window();
}

} // namespace
} // namespace zarnic
