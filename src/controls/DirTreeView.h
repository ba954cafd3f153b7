#pragma once

#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "controls/ControlEvents.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <QThreadPool>
#include <QTreeWidget>

namespace zarnic {

class TSysIconsImageList;

// The mount points of real volumes in the text of /proc/self/mountinfo, in its order: pseudo
// file systems, the root itself and the system's own trees are left out.
TStrArray MountedVolumesFromMountInfo(const std::string &AMountInfo);

// A tree of the file system's folders. Its top level holds the desktop, the home folder, "/"
// and the mounted volumes; subfolders are read each time a node is expanded. A person's
// expansion reads the folder on a worker thread and fills the node in portions, so a folder of
// many thousand entries never freezes the window; setting Path reads what it needs at once.
class TDirTreeView final : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TDirTreeView(QWidget *AOwner = nullptr);
    ~TDirTreeView() override;

    void BuildRootNodes();

    bool ShowFileIcons() const { return m_showFileIcons; }
    void SetShowFileIcons(bool AValue);
    std::string Root() const { return m_root; }
    void SetRoot(const std::string &AValue);
    // Empty when no node is selected.
    std::string Path() const;
    // Nothing happens for a folder that does not exist or lies outside Root.
    void SetPath(const std::string &AValue);
    // Selected nodes from top to bottom.
    TStrArray Paths() const;
    bool MultiSelect() const;
    void SetMultiSelect(bool AValue);
    TSysIconsImageList *Images() const { return m_images; }

    // The path a node stands for.
    std::string NodePath(const QTreeWidgetItem *ANode) const;
    // True while a worker still reads a folder for an expanded node.
    bool IsLoading() const { return !m_jobs.empty(); }

    TNotifyEvent OnSelectionChanged;

private:
    void handleExpanded(QTreeWidgetItem *ANode);
    // True when any subfolder was added.
    bool fillNodeNow(QTreeWidgetItem *ANode);
    void startFilling(QTreeWidgetItem *ANode);
    void deliver(uint64_t AJob, std::shared_ptr<const TDirInfoRecArr> AList, size_t AFrom);
    void addSubfolderNodes(QTreeWidgetItem *ANode, const TDirInfoRecArr &AList, size_t AFrom,
                           size_t ATo);
    void clearChildren(QTreeWidgetItem *ANode);
    void dropJobsUnder(const QTreeWidgetItem *ANode);
    bool isFilling(const QTreeWidgetItem *ANode) const;
    void clearAll();
    QTreeWidgetItem *addTopNode(const std::string &ACaption, const std::string &AIconPath);
    std::string topLevelPath(const QTreeWidgetItem *ANode) const;
    std::string rootPrefix() const;

    TSysIconsImageList *m_images = nullptr;
    std::string m_root;
    bool m_showFileIcons = true;
    std::string m_desktopPath;
    std::string m_profilePath;
    std::string m_profileCaption;
    bool m_navigating = false;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    uint64_t m_nextJob = 1;
    std::map<uint64_t, QTreeWidgetItem *> m_jobs;
};

} // namespace zarnic
