#pragma once
// The adding code's view of one file or folder before it is admitted; shared by the adding
// path and the folder search.

#include "filelist/FileListView.h"

#include <cstdint>
#include <string>

namespace zarnic {

struct TFileListView::Candidate
{
    std::string Path;
    bool IsFolder = false;
    bool IsHidden = false;
    bool IsReadOnly = false;
    int64_t Size = 0;
    double Modified = 0.0;
    // Only with the dates read out.
    double Accessed = 0.0;
    double Created = 0.0;
    // A folder's statistics, when the search already read them off the GUI thread.
    bool HasFolderInfo = false;
    TFileListViewFolderInfo FolderInfo;
    int64_t FolderSizeAll = 0;
};

class TFileListView::AddingRun final
{
public:
    explicit AddingRun(TFileListView &AList) : m_list(AList) { ++m_list.m_addingRunDepth; }
    ~AddingRun()
    {
        if (--m_list.m_addingRunDepth == 0)
            m_list.m_imported.clear();
    }
    AddingRun(const AddingRun &) = delete;
    AddingRun &operator=(const AddingRun &) = delete;

private:
    TFileListView &m_list;
};

} // namespace zarnic
