/*
 * Fills a TFileListView by hand and reads back a column's text through the list's own
 * UpdateItemCount and CellText, without any file search.
 */
#pragma once

#include "../common/RecordingClipboard.h"
#include "filelist/FileListView.h"

#include <string>

namespace zarnic {

inline void AddTestEntry(TFileListView &AList, const std::string &APath, int32_t AStatus = 0)
{
    TFileListViewItem item;
    item.FileName = APath;
    // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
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
