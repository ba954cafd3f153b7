#pragma once

#include "controls/QRLDirSelectDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace zarnic::testing {

// A small folder tree: a/ (sub1, sub2), b/, .hidden/, locked/ (unreadable, with a child),
// loop/ holding "back", a link to loop itself, and Mixed/ beside mixed/ (names differing in case).
class FolderFixture
{
public:
    FolderFixture()
    {
        namespace fs = std::filesystem;
        root = m_dir.path().toStdString();
        for (const char *sub : {"a/sub1", "a/sub2", "b", ".hidden/inner", "locked/inner", "loop",
                                "Mixed/upper", "mixed/lower"})
            fs::create_directories(root + "/" + sub);
        fs::create_directory_symlink(root + "/loop", root + "/loop/back");
        ::chmod((root + "/locked").c_str(), 0);
    }
    ~FolderFixture() { ::chmod((root + "/locked").c_str(), 0755); }
    FolderFixture(const FolderFixture &) = delete;
    FolderFixture &operator=(const FolderFixture &) = delete;

    std::string path(const std::string &ASub) const { return root + "/" + ASub; }

    std::string root;

private:
    QTemporaryDir m_dir;
};

// Runs AAnswer on the next modal window as soon as it is open.
inline void whenModalOpens(std::function<void(QWidget *)> AAnswer, QWidget *ANotThis = nullptr)
{
    QTimer::singleShot(0, [AAnswer, ANotThis] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == ANotThis) {
            whenModalOpens(AAnswer, ANotThis);
            return;
        }
        AAnswer(dialog);
    });
}

// Processes events until ACondition holds, at most 30 s.
inline bool waitFor(const std::function<bool()> &ACondition)
{
    return QTest::qWaitFor(ACondition, 30000);
}

// The file search form with its filters shown from the start: extensions chosen from txt, csv
// and log (txt chosen) and the file types.
inline void showEveryFilter(TDirSelectDialog &ADialog)
{
    ADialog.FilterOptions = dsfoVisible;
    ADialog.ShowFilterFileType = true;
    ADialog.FilterExtensionGeneral = "txt,csv,log";
    ADialog.FilterExtensionCurrent = "txt";
}

} // namespace zarnic::testing
