#pragma once

#include <QTreeView>

namespace zarnic {

// Report list of files and folders over the list's own entries.
class TFileListView : public QTreeView
{
    Q_OBJECT
public:
    explicit TFileListView(QWidget *AOwner = nullptr);
};

} // namespace zarnic
