// The action-list windows around a stand-in of one action-list setting: a selector of lists,
// the shown list and buttons that open the memo, list-item, new-action and editor windows.

#include "ActionListGallery.h"

#include "../../common/RecordingClipboard.h"
#include "../ActionListCatalog.h"

#include "controls/IDComboBox.h"
#include "controls/VirtualListView.h"
#include "docs/QRLTextFiles.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "settingsui/QRLActionListObjetcs.h"
#include "settingsui/SettingsContainerActionListDialogsSpr.h"
#include "settingsui/SettingsContainerDialogs.h"
#include "settingsui/SettingsContainerDialogsSpr.h"
#include "settingsui/SettingsContainerSpr.h"

#include <filesystem>
#include <iostream>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zarnic {

namespace {

// The only ID this file's owner answers for; any other ID gets nullptr from both lookups.
constexpr int32_t kSetting = 0;

// Owns the selector, the shown list and the action catalog that every window opened from it points
// into. The default list lives only in m_defaultText, never in a file.
class GalleryOwner final : public QDialog, public IActionListDialogOwner
{
public:
    GalleryOwner(const std::string &AFolder, int32_t ALanguage)
        : m_base(AFolder), m_language(ALanguage)
    {
        // Filled before any window is given &m_actions, and before showList reads it.
        testing::FillActionCatalog(m_actions);
        setWindowTitle("Action lists");
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(toQString(GlobalText(kTxtActionList) + ":"), this);
        layout->addWidget(label);
        layout->addWidget(&m_selector);
        // Lets the label's mnemonic move focus to the selector.
        label->setBuddy(&m_selector);
        m_list.SetColumnAutoSize(true);
        const std::string captions[] = {GlobalText(kTxtAction), GlobalText(kTxtScope),
                                        GlobalText(kTxtParameter) + " 1",
                                        GlobalText(kTxtParameter) + " 2", GlobalText(kTxtOptions)};
        for (int32_t i = 0; i < 5; ++i)
            m_list.AddColumn(vlvColCustomStr, i, captions[i], 120, i);
        m_list.setAccessibleName(toQString(GlobalText(kTxtActions)));
        layout->addWidget(&m_list, 1);
        auto *row = new QHBoxLayout();
        layout->addLayout(row);
        // Helper that adds one button to the row; autoDefault is switched off so that Enter in the
        // dialog does not press a focused button.
        auto button = [this, row](const std::string &ACaption, auto AHandler) {
            auto *b = new QPushButton(toQString(ACaption), this);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, AHandler);
            row->addWidget(b);
        };
        button(GlobalText(kTxtNewAction) + "...", [this] { Open("newaction"); });
        button(GlobalText(kTxtNewActionList) + "...", [this] { Open("editor-new"); });
        button(GlobalText(kTxtEdit) + "...", [this] { Open("editor"); });
        button("Memo...", [this] { Open("memo"); });
        button("List item...", [this] { Open("listitem"); });
        // Text of the default list, with CRLF line breaks; the editor replaces it through
        // OnDefaultActionListChange.
        m_defaultText = "REPLACE ALL \"old name\" \"new name\" -cr\r\nINSERT 1 \"Header\\nline two\" 0\r\n"
                        "CONVERT 1-3:ALL UPPER\r\nTRIM\r\n";
        // Every change of selection refills the list view from the newly chosen entry.
        m_selector.OnSelectionChange = [this](QObject *, const std::string &, int32_t) { showList(); };
        fillSelector();
        showList();
        resize(720, 360);
    }

    QWidget *GetSettingControl(int32_t AID) override { return AID == kSetting ? &m_selector : nullptr; }
    QWidget *GetActionListDisplayControl(int32_t AID) override
    {
        return AID == kSetting ? &m_list : nullptr;
    }
    // Refills the list view from the current selection so that a saved list shows at once.
    void ActionListSaved(int32_t, int32_t AType, const std::string &AName) override
    {
        std::cout << "saved " << AType << " " << AName << std::endl;
        showList();
    }

    // The window opened last, for pictures.
    QWidget *Open(const std::string &AWhat)
    {
        // The callback stores the edited text in m_note, so the next memo window opens with the
        // last accepted text.
        if (AWhat == "memo") {
            return ShowMemoDialog(1, "", m_note, "", 0, [this](QObject *, int32_t, const std::string &AText) {
                m_note = AText;
                std::cout << "memo " << AText.size() << " bytes" << std::endl;
            });
        }
        // This window runs modally on the stack and is gone when Execute returns, so nothing is
        // returned; for a picture, a 500 ms timer fires inside Execute's event loop and grabs the
        // form.
        if (AWhat == "listitem") {
            TSettingsContainerVirtualListViewDialog dialog;
            dialog.StrCaption = GlobalText(kTxtEdit);
            dialog.StrCancel = GlobalText(kTxtCancel);
            dialog.AddControl(0, GlobalText(kTxtText), "first line\nsecond line");
            dialog.AddControl(1, GlobalText(kTxtName), "Alpha");
            dialog.AddControl(2, GlobalText(kTxtMatchCase), "1");
            dialog.AddControl(2, GlobalText(kTxtInterpretAsRegularExpression), "0");
            if (!m_grab.isEmpty())
                QTimer::singleShot(500, [this, &dialog] { grabAndQuit(dialog.Form()); });
            const bool ok = dialog.Execute();
            std::cout << "listitem " << (ok ? "ok" : "cancel");
            // Prints every control's Value after the window closes, whether it ended with OK or
            // with cancel.
            for (const auto &control : dialog.Controls)
                std::cout << " [" << control.Value << "]";
            std::cout << std::endl;
            return nullptr;
        }
        if (AWhat == "newaction") {
            auto *dialog = new TSettingsContainerActionListNewActionDialogSpr();
            dialog->SetOwnerContainer(this);
            dialog->OpenNewActionDialog(0, kSetting, m_language, 0, &m_actions);
            return dialog;
        }
        // Every value not handled above opens the editor: "editor", "editor-new", "editor-text"
        // and any unknown string.
        auto *editor = new TSettingsContainerActionListEditorSpr(GalleryClipboard());
        editor->BaseFolder = m_base;
        editor->SetOwnerContainer(this);
        editor->OnDefaultActionListChange = [this](QObject *, int32_t, const std::string &AText) {
            m_defaultText = AText;
        };
        editor->OnUnregister = [](QObject *, int32_t) { std::cout << "editor closed" << std::endl; };
        // fillSelector gives IntID 3 only to entries read from .al files; any other selection,
        // such as "Default List" with 2, counts as the in-memory default.
        const bool isDefault = m_selector.SelectedIntId() != 3;
        // "editor-new" starts from empty text with type 1. The other editor modes pass either
        // m_defaultText with type 2 or the selected file's path with type 3. The fourth argument
        // is 1 only for "editor-text".
        if (AWhat == "editor-new")
            editor->OpenActionList(0, kSetting, m_language, 0, 0, "", 1, "al", "actionlists",
                                   &m_actions);
        else
            editor->OpenActionList(0, kSetting, m_language, AWhat == "editor-text" ? 1 : 0, 0,
                                   isDefault ? m_defaultText : listFolder() + m_selector.SelectedStrId(),
                                   isDefault ? 2 : 3, "al", "actionlists", &m_actions);
        return editor;
    }

    void SetGrab(const QString &AFile) { m_grab = AFile; }
    // With a null window nothing is saved, but the application still exits, which ends the
    // caller's QApplication::exec.
    void grabAndQuit(QWidget *AWindow)
    {
        if (AWindow)
            AWindow->grab().save(m_grab);
        QApplication::exit(0);
    }

private:
    // For m_base "/data" this gives "/data/actionlists/", to which a file name is appended
    // directly.
    std::string listFolder() const { return m_base + "/actionlists/"; }
    // Clearing first keeps repeated calls from duplicating entries.
    void fillSelector()
    {
        m_selector.Clear();
        m_selector.AddItem("Default List", "default", 2);
        // With the error_code overload, a missing folder ends the loop without an exception, which
        // leaves only "Default List".
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator(listFolder(), error))
            if (entry.path().extension() == ".al")
                m_selector.AddItem(entry.path().stem().string(), entry.path().filename().string(), 3);
        m_selector.SortItems();
        m_selector.SetSelectedStrId("default");
    }
    void showList()
    {
        // The selector's IntID decides the source: 3 loads the file from listFolder(), anything
        // else uses the default text.
        const std::string text = m_selector.SelectedIntId() == 3
                                     ? LoadTextFile(listFolder() + m_selector.SelectedStrId())
                                     : m_defaultText;
        FillActionListRows(m_list, m_actions, text, true);
    }

    std::string m_base;
    int32_t m_language;
    TActionListObj m_actions;
    TIDComboBox m_selector;
    TVirtualListView m_list;
    std::string m_defaultText;
    std::string m_note = "A note\nover two lines";
    QString m_grab;
};

// An options page with one action-list setting whose lists lie in AFolder.
int runPage(const std::string &AFolder, int32_t ALanguage, const QString &AGrab, int32_t ARelabel)
{
    // The catalog is local but outlives the page, because QApplication::exec runs inside this
    // function.
    TActionListObj actions;
    testing::FillActionCatalog(actions);
    QDialog window;
    window.setWindowTitle("Options");
    auto *layout = new QVBoxLayout(&window);
    // The page is parented to window, and both are destroyed when runPage returns.
    auto *page = new TSettingsContainerSpr(GalleryClipboard(), &window);
    page->BaseFolder = AFolder;
    page->ActionList = &actions;
    const int32_t tab = page->AddTab(GlobalText(kTxtActionList), "lists", scTabTypeLabel, true, true);
    const int32_t setting =
        page->AddActionListSetting(tab, GlobalText(kTxtActions), "list", "actionlists", "al", 0);
    // Wrappers[0] is written only after CreateControls; the setting's value is shown only after
    // WriteValuesToControls.
    page->CreateControls();
    page->Wrappers[0].DefaultListText = "REPLACE ALL \"old name\" \"new name\" -cr\r\nTRIM\r\n";
    page->SetLanguage(ALanguage);
    page->WriteValuesToControls();
    // The handler prints the setting's Value rather than the values passed in.
    page->OnCustomTabValueChange = [page, setting](QObject *, int32_t AID, const std::string &,
                                                   int32_t, double) {
        std::cout << "change " << AID << " " << page->Setting(setting).Value << std::endl;
    };
    layout->addWidget(page);
    window.resize(640, 420);
    window.show();
    // Switches the global language first and then the page, 300 ms after showing it. The grab
    // timer waits 900 ms instead of 700 ms so the picture shows the switched texts.
    if (ARelabel >= 0)
        QTimer::singleShot(300, &window, [page, ARelabel] {
            SetLanguage(ARelabel);
            page->SetLanguage(ARelabel);
        });
    if (!AGrab.isEmpty())
        QTimer::singleShot(ARelabel >= 0 ? 900 : 700, &window, [&] {
            window.grab().save(AGrab);
            QApplication::exit(0);
        });
    return QApplication::exec();
}

} // namespace

int RunActionListGallery(const std::string &AFolder, int32_t ALanguage, const std::string &AOpen,
                         const QString &AGrab, int32_t ARelabel)
{
    // "page" is handled apart and never builds a GalleryOwner.
    if (AOpen == "page")
        return runPage(AFolder, ALanguage, AGrab, ARelabel);
    GalleryOwner owner(AFolder, ALanguage);
    owner.SetGrab(AGrab);
    owner.show();
    QWidget *opened = nullptr;
    // Opening is deferred with a zero timer so it happens inside the event loop, after the owner
    // is shown. "listitem" is left out of the 700 ms grab because it grabs inside its own modal
    // loop. When Open returns null, the owner itself is grabbed.
    if (!AOpen.empty())
        QTimer::singleShot(0, &owner, [&] {
            opened = owner.Open(AOpen);
            if (!AGrab.isEmpty() && AOpen != "listitem")
                QTimer::singleShot(700, &owner, [&] { owner.grabAndQuit(opened ? opened : &owner); });
        });
    else if (!AGrab.isEmpty())
        QTimer::singleShot(700, &owner, [&] { owner.grabAndQuit(&owner); });
    return QApplication::exec();
}

// A function-local static, created on the first call and shared by every editor and page in the
// process, so text copied in one window can be pasted in another.
TClipboard &GalleryClipboard()
{
    static RecordingClipboard clipboard;
    return clipboard;
}

} // namespace zarnic
