#include "../common/RowPrinter.h"
#include "ExecutorFixture.h"

#include "framework/SaveDialog.h"
#include "lang/SprResGlobal.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

using namespace zarnic;
using namespace zarnic::testing;
using namespace zarnic::QRLHotKeyActions;

namespace {

using zarnic::testing::PrintTo;

// The "ask" file-exists mode without the test hook: the engine asks the real overwrite
// question, answered here through its widgets.
struct AskRow
{
    const char *tag;
    bool folder;       // a folder copy through the copier, else a list of three files
    bool remember;     // tick the remember box
    const char *press; // "Yes" or "No"
    const char *expected;
    int questions;
};

class OverwriteQuestion : public ExecutorTest, public ::testing::WithParamInterface<AskRow>
{
protected:
    void SetUp() override
    {
        SetLanguage(0);
        engine.askOverwriteRemember = nullptr;
        SetPersonPresentCheck([] { return true; });
    }
    void TearDown() override { SetPersonPresentCheck(nullptr); }

    // Answers every question that opens while the run goes on, counting them. The timer goes
    // with the test, so no answer reaches the next one.
    void answerQuestions(const AskRow &ARow)
    {
        m_answerer.setInterval(0);
        QObject::connect(&m_answerer, &QTimer::timeout, [this, ARow] {
            QWidget *question = QApplication::activeModalWidget();
            if (!question || !question->isVisible())
                return;
            ++m_asked;
            EXPECT_EQ(question->windowTitle(), "Confirmation - Copy");
            if (ARow.remember)
                question->findChild<QCheckBox *>()->setChecked(true);
            for (QPushButton *button : question->findChildren<QPushButton *>())
                if (button->text() == ARow.press)
                    button->click();
        });
        m_answerer.start();
    }

    QTimer m_answerer;
    int m_asked = 0;
};

TEST_P(OverwriteQuestion, ARememberedAnswerSettlesTheRestOfTheCopy)
{
    const AskRow row = GetParam();
    const std::string from = row.folder ? "src/tree/" : "src/";
    const std::string to = row.folder ? "dst/tree/" : "dst/";
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        make(from + name, "new");
        make(to + name, "old");
    }
    const std::string param = row.folder ? path("src/tree") + " > " + path("dst")
                                         : path("src/a.txt") + "|" + path("src/b.txt") + "|" +
                                               path("src/c.txt") + " > " + path("dst");
    answerQuestions(row);
    EXPECT_TRUE(run({{atCopyFileOrDir, param, 0}}));
    m_answerer.stop();
    EXPECT_EQ(m_asked, row.questions);
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_EQ(readBytes(path(to + name)), row.expected) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteQuestion,
    ::testing::Values(AskRow{"files_yes_remembered", false, true, "Yes", "new", 1},
                      AskRow{"files_no_remembered", false, true, "No", "old", 1},
                      AskRow{"folder_yes_remembered", true, true, "Yes", "new", 1},
                      AskRow{"folder_no_each_time", true, false, "No", "old", 3}),
    [](const auto &info) { return std::string(info.param.tag); });

// Offscreen, as in a batch run, nobody is asked: an existing target is an error and stays.
class OverwriteWithoutPerson : public ExecutorTest
{
};

TEST_F(OverwriteWithoutPerson, AnAskedConflictIsAnErrorAndKeepsTheTarget)
{
    engine.askOverwriteRemember = nullptr;
    make("src/a.txt", "new");
    make("dst/a.txt", "old");
    make("src/tree/b.txt", "new");
    make("dst/tree/b.txt", "old");
    engine.AbortActionListAfterFirstError = false;
    EXPECT_FALSE(run({{atCopyFileOrDir, path("src/a.txt") + " > " + path("dst"), 0},
                      {atCopyFileOrDir, path("src/tree") + " > " + path("dst"), 0}}));
    EXPECT_EQ(readBytes(path("dst/a.txt")), "old");
    EXPECT_EQ(readBytes(path("dst/tree/b.txt")), "old");
    EXPECT_EQ(engine.LastRunErrorCount, 2);
}

} // namespace
