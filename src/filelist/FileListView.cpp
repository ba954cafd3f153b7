#include "filelist/FileListView.h"

namespace zarnic {

TFileListView::TFileListView(QWidget *AOwner) : QTreeView(AOwner) {}

} // namespace zarnic
