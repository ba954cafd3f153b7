#pragma once

#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "app/u_prog.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "lang/SprResGlobal.h"

#include "HandWrittenFiles.h"
#include "ProgramStartFixture.h"

#include <string>

#include <QLineEdit>
#include <QPushButton>

namespace zarnic::testing {

// The program's own start in English on private folders; `folder` is the data folder that holds
// the start's HotKey file `file`.
class HotKeyFilesStart : public ProgramStart
{
protected:
    static void SetUpTestSuite() { LanguageChangeCallback = AppendProgramTexts; }

    void SetUp() override
    {
        ProgramStart::SetUp();
        folder = home + "/data/Morvane/Zarnic";
        file = folder + "/hotkeys.znhk";
    }
    void startInEnglish()
    {
        start();
        SetLanguage(0);
        prog->SetLanguage(0);
    }
    // The texts of the error boxes go to `boxes` instead of onto the screen.
    void keepErrorBoxes()
    {
        prog->HotKeyActions().errorBox = [this](const std::string &, const std::string &AText) {
            boxes.push_back(AText);
        };
    }

public:
    using ProgramStart::indexOf;
    using ProgramStart::names;
    using ProgramStart::prog;

    // Through the HotKey editor, saved at once.
    void renameHere(const std::string &AName, const std::string &ANewName)
    {
        prog->execDialog = [ANewName](QDialog &ADialog) {
            auto &editor = static_cast<THotKeyEditorDialog &>(ADialog);
            editor.ed_name->setText(QString::fromStdString(ANewName));
            editor.bt_save->click();
            return ADialog.result();
        };
        const int32_t index = indexOf(AName);
        ASSERT_GE(index, 0) << AName;
        prog->EditHotKey(index);
    }

    std::string folder;
    std::string file;
    TStrArray boxes;
};

} // namespace zarnic::testing
