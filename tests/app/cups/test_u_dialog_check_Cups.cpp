#include "app/u_dialog_check.h"

#include "controls/VirtualListView.h"
#include "platform/QtText.h"
#include "platform/cups/CupsPrinters.h"

#include "../CheckFixture.h"

#include <cstdlib>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cups/cups.h>
#include <sys/stat.h>

namespace zarnic {
namespace {

using testing::txt;

// The private server of scripts/test holds one PDF printer, "ZarnicPDF".
class CheckDialogCups : public testing::CheckFixture
{
protected:
    void SetUp() override
    {
        const char *server = std::getenv("CUPS_SERVER");
        struct stat st
        {
        };
        if (!server || ::stat(server, &st) != 0 || !S_ISSOCK(st.st_mode))
            GTEST_SKIP() << "no private cupsd (scripts/test starts one)";
        printerService = &cups;
        CheckFixture::SetUp();
    }

    TCupsPrinters cups;
};

TEST_F(CheckDialogCups, PrintersAreCheckedAgainstTheServerAndReplacedByItsName)
{
    check().RunCheck(-1, -1);
    // "Old Printer" twice and "Office" are not on the server.
    EXPECT_EQ(check().ErrorCount, 7);
    QComboBox *replace = check().cb_printers_replace;
    ASSERT_EQ(replace->count(), 2);
    EXPECT_EQ(fromQString(replace->itemText(1)), "ZarnicPDF");

    check().cb_printers_search->setCurrentIndex(
        check().cb_printers_search->findText("Old Printer"));
    replace->setCurrentIndex(1);
    check().bt_replace_printers->click();
    EXPECT_EQ(param("Files", 1, 0), folder + "/a.txt > ZarnicPDF");
    EXPECT_EQ(check().ErrorCount, 5);
    EXPECT_TRUE(check().la_status->text().isEmpty());
}

TEST_F(CheckDialogCups, WithoutTheServerNoPrinterIsReportedMissing)
{
    const std::string server = std::getenv("CUPS_SERVER");
    ::setenv("CUPS_SERVER", (folder + "/no-such.sock").c_str(), 1);
    cupsSetServer(nullptr);
    check().RunCheck(-1, -1);
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);
    EXPECT_EQ(check().ErrorCount, 4);
    EXPECT_FALSE(check().la_status->text().isEmpty());
}

} // namespace
} // namespace zarnic
