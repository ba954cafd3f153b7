#pragma once

#include "filelist/FileListView.h"

namespace zarnic {

// The file list whose texts follow the global text table's language.
class TFileListViewSpr : public TFileListView
{
    Q_OBJECT
public:
    explicit TFileListViewSpr(TClipboard &AClipboard, QWidget *AOwner = nullptr);
    TFileListViewSpr(TClipboard &AClipboard, TShellOpen &AShellOpen, QWidget *AOwner = nullptr);

    // Takes every text from the table of the current language; nothing while it is empty.
    void SetLanguage() override;
};

// The columns dialog's description of a kind, in the current language.
void FileListColumnDescription(TFileListViewColumnType AKind, std::string &AText);

} // namespace zarnic
