#pragma once

#include "filelist/FileListView.h"
#include "platform/Clipboard.h"

#include <string>

namespace zarnic {

// Keeps what the list puts on the clipboard.
class RecordingClipboard final : public TClipboard
{
public:
    void SetText(const std::string &AText) override { text = AText; }
    std::string Text() const override { return text; }
    void CopyFilesToClipboard(const TStrArray &AFiles, int32_t AEffect) override
    {
        files = AFiles;
        effect = AEffect;
    }

    std::string text;
    TStrArray files;
    int32_t effect = -1;
};

inline void AddTestEntry(TFileListView &AList, const std::string &APath, int32_t AStatus = 0)
{
    TFileListViewItem item;
    item.FileName = APath;
    item.Name = APath.substr(APath.rfind('/') + 1);
    item.Status = AStatus;
    if (AList.AutoItemIDs)
        item.ItemID = AList.NextItemID++;
    AList.Items.push_back(item);
    AList.UpdateItemCount();
}

// The text an entry shows in a column of the kind.
inline std::string ColumnCellText(const TFileListView &AList, int32_t AIndex,
                                  TFileListViewColumnType AKind)
{
    TFileListViewColumnInfo column;
    column.ColumnType = AKind;
    return AList.CellText(AIndex, column);
}

} // namespace zarnic
