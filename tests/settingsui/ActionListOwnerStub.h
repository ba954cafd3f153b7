/*
 * Gives tests of the action-list windows a fixed owner that answers only for setting 3. For that
 * setting it hands back a combo box seeded with one list entry, and either a five-column list view
 * or a memo depending on ShowText. Every save notification is appended to Trace. PromptRecorder
 * replaces the shared message and question callbacks with lambdas that log into strings and replay
 * queued answers, so dialogs can run without anyone answering them.
 */
#pragma once

// A settings container as the action-list windows see it: one action-list setting (index 3)
// with its selector, list view and memo, and a trace of what the windows told it.

#include "controls/AdvancedMemo.h"
#include "controls/IDComboBox.h"
#include "controls/VirtualListView.h"
#include "framework/QRLRunTimeDialogs.h"
#include "settingsui/SettingsContainerActionListDialogsSpr.h"

#include <QObject>

namespace zarnic::testing {

class ActionListOwnerStub final : public QObject, public IActionListDialogOwner
{
public:
    static constexpr int32_t kSetting = 3;

    ActionListOwnerStub()
    {
        // Builds five columns captioned "c0" to "c4", each 80 wide; only column 0 is read-only
        // (vlvEditNone), the other four take text edits.
        for (int32_t i = 0; i < 5; ++i)
            List.AddColumn(vlvColCustomStr, i, "c" + std::to_string(i), 80, i, taLeftJustify,
                           i == 0 ? vlvEditNone : vlvEditText);
        // With this one entry, SelectorEntries returns "Default List=default/2;" until a window
        // adds more.
        Selector.AddItem("Default List", "default", 2);
    }

    QWidget *GetSettingControl(int32_t AID) override { return AID == kSetting ? &Selector : nullptr; }
    QWidget *GetActionListDisplayControl(int32_t AID) override
    {
        if (AID != kSetting)
            return nullptr;
        // ShowText is read on every call, so a test can switch between list and memo between two
        // window openings.
        return ShowText ? static_cast<QWidget *>(&Memo) : static_cast<QWidget *>(&List);
    }
    void ActionListSaved(int32_t AID, int32_t AType, const std::string &AName) override
    {
        // Appends without a separator reset; for example a save of type 2 named "x" adds
        // "saved(3,2,x);".
        Trace += "saved(" + std::to_string(AID) + "," + std::to_string(AType) + "," + AName + ");";
    }

    std::string SelectorEntries() const
    {
        std::string text;
        // Entries keep the order of Items() and each ends with ";", so the whole string can be
        // compared in one go.
        for (const TIDComboBoxItem &item : Selector.Items())
            text += item.Caption + "=" + item.StrID + "/" + std::to_string(item.IntID) + ";";
        return text;
    }

    TVirtualListView List;
    TAdvancedMemo Memo;
    TIDComboBox Selector;
    bool ShowText = false;
    std::string Trace;
};

// Records messages and answers questions from a queue (Cancel when it runs dry).
struct PromptRecorder
{
    std::string Messages;
    std::string Questions;
    std::vector<int32_t> Answers;

    // Overwrites whatever prompts were installed before; both lambdas capture this, so the
    // recorder has to outlive every dialog that prompts after install().
    void install()
    {
        TActionListDialogPrompts &prompts = ActionListDialogPrompts();
        prompts.Message = [this](const std::string &ACaption, const std::string &AText, bool AError) {
            Messages += (AError ? "E:" : "I:") + ACaption + ":" + AText + ";";
        };
        prompts.Ask = [this](const std::string &ACaption, const std::string &AText,
                             const std::string &AYes, const std::string &ANo,
                             const std::string &ACancel) {
            Questions += ACaption + ":" + AText + "[" + AYes + "|" + ANo + "|" + ACancel + "];";
            // An empty queue makes every further question answer Cancel.
            if (Answers.empty())
                return mrCancel;
            // Answers are consumed front first: with a queue {a, b}, the first question gets a,
            // the second b, the third mrCancel.
            const int32_t answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        };
    }
};

} // namespace zarnic::testing
