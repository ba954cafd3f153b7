/*
 * Shows a tree of folders. The top-level nodes come from fixed folders and from the volumes listed
 * in /proc/self/mountinfo, and a node's subfolders are listed only when the node is expanded. A
 * person's expansion goes through handleExpanded to startFilling, which lists the folder on the
 * thread pool and posts the result back to deliver on the GUI thread. m_jobs maps each job number
 * to its node, and every step that deletes nodes first drops the jobs that point at them. SetPath
 * and SetRoot open nodes at once with fillNodeNow, while m_navigating keeps handleExpanded from
 * starting jobs. NodePath turns a node back into a path by joining captions.
 */
#include "controls/DirTreeView.h"

#include "base/QRLFileAndDirFuncs.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "controls/QRLSysIcons.h"
#include "platform/QtText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <QHeaderView>
#include <QMetaObject>

namespace zarnic {

namespace {

// A node that must not be expanded: a link back into the folders above it.
constexpr int kLoopRole = Qt::UserRole + 1;
// Nodes added per turn of the event loop while a large folder fills.
constexpr size_t kNodesPerTurn = 1000;

// File system types whose mounts MountedVolumesFromMountInfo leaves out. The set is built once, on
// the first call.
const std::set<std::string> &pseudoFileSystems()
{
    static const std::set<std::string> names{
        "autofs",    "binfmt_misc", "bpf",      "cgroup",  "cgroup2",  "configfs", "debugfs",
        "devpts",    "devtmpfs",    "efivarfs", "fusectl", "hugetlbfs", "mqueue",  "nsfs",
        "overlay",   "proc",        "pstore",   "ramfs",   "rpc_pipefs", "securityfs",
        "selinuxfs", "squashfs",    "sysfs",    "tmpfs",   "tracefs",  "fuse.gvfsd-fuse",
        "fuse.portal", "fuse.snapfuse"};
    return names;
}

// Mount points write blanks, tabs, line breaks and backslashes as three octal digits.
std::string unescapeMountPath(const std::string &AText)
{
    std::string out;
    for (size_t i = 0; i < AText.size(); ++i) {
        // A backslash followed by three digits is read as an octal character code, so "\040"
        // becomes a blank and its three digits are skipped. Any other backslash is copied as it
        // is.
        if (AText[i] == '\\' && i + 3 < AText.size() &&
            std::isdigit(static_cast<unsigned char>(AText[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(AText[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(AText[i + 3]))) {
            out += static_cast<char>(std::stoi(AText.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += AText[i];
        }
    }
    return out;
}

// True for a path at or inside one of the listed trees, except under /run/media/. So "/sys/fs" is
// left out, while "/run/media/usb" stays a volume.
bool isSystemTree(const std::string &APath)
{
    for (const char *tree : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"}) {
        const std::string t = tree;
        if (APath == t || APath.rfind(t + "/", 0) == 0)
            return APath.rfind("/run/media/", 0) != 0;
    }
    return false;
}

std::string realPathOf(const std::string &APath)
{
    char buffer[PATH_MAX];
    // An empty string when the path cannot be resolved; callers take that as having no target.
    return ::realpath(APath.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool isLink(const std::string &APath)
{
    struct stat st{};
    // lstat does not follow the link, so this tests the entry itself rather than what it points
    // to.
    return ::lstat(APath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The target of a link lies at or above the folder that holds the link.
bool linksBackUp(const std::string &ALink, const std::string &AFolderReal)
{
    const std::string target = realPathOf(ALink);
    if (target.empty())
        return false;
    // Example: with the folder "/home/a/b", a link to "/home/a" gives "/home/a/b/" starting with
    // "/home/a/", so the link leads back up.
    return target == AFolderReal ||
           WithTrailingSlash(AFolderReal).rfind(WithTrailingSlash(target), 0) == 0;
}

// The subfolders of a folder sorted by name, the way a person looks for them. A link back into
// the folders above counts as a folder without subfolders.
TDirInfoRecArr listSubfolders(const std::string &AFolder, const std::function<bool()> &AStop)
{
    // AStop is handed on so that a worker can end the listing early.
    TDirInfoRecArr list = ListSubfolderInfos(AFolder, AStop);
    const std::string folderReal = realPathOf(AFolder);
    for (TDirInfoRec &rec : list)
        if (rec.HasSubfolders && isLink(rec.Path) && linksBackUp(rec.Path, folderReal))
            rec.HasSubfolders = false;
    // Each name is lower-cased once into a key that keeps its index. Ties are broken by the exact
    // name, so "Data" sorts before "data" and the order stays fixed.
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        keys.emplace_back(utf8::LowerCase(list[i].Name), i);
    std::sort(keys.begin(), keys.end(), [&list](const auto &A, const auto &B) {
        return A.first != B.first ? A.first < B.first : list[A.second].Name < list[B.second].Name;
    });
    // The records are moved out of list, which is not used afterwards.
    TDirInfoRecArr sorted;
    sorted.reserve(list.size());
    for (const auto &key : keys)
        sorted.push_back(std::move(list[key.second]));
    return sorted;
}

bool sameCaption(const QString &ACaption, const std::string &APart, bool AIgnoreCase)
{
    const std::string caption = fromQString(ACaption);
    // With AIgnoreCase both sides are lower-cased as UTF-8; otherwise the bytes must match
    // exactly.
    return AIgnoreCase ? utf8::LowerCase(caption) == utf8::LowerCase(APart) : caption == APart;
}

} // namespace

TStrArray MountedVolumesFromMountInfo(const std::string &AMountInfo)
{
    TStrArray result;
    std::istringstream lines(AMountInfo);
    std::string line;
    // Each line is split on white space. Field index 4 is the mount point, and the field after the
    // lone "-" is the file system type. A line that is too short or has no type after "-" is
    // skipped.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        for (std::string f; fields >> f;)
            parts.push_back(f);
        const auto dash = std::find(parts.begin(), parts.end(), "-");
        if (parts.size() < 5 || dash == parts.end() || dash + 1 == parts.end())
            continue;
        const std::string mountPoint = unescapeMountPath(parts[4]);
        const std::string &type = *(dash + 1);
        if (mountPoint == "/" || mountPoint.empty() || mountPoint[0] != '/' ||
            pseudoFileSystems().count(type) != 0 || isSystemTree(mountPoint))
            continue;
        // A point mounted more than once is kept only once, at its first place.
        if (std::find(result.begin(), result.end(), mountPoint) == result.end())
            result.push_back(mountPoint);
    }
    return result;
}

TDirTreeView::TDirTreeView(QWidget *AOwner)
    : QTreeWidget(AOwner), m_images(new TSysIconsImageList(this))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // At most two folder listings run at the same time.
    m_pool.setMaxThreadCount(2);
    m_desktopPath = GetSpecialFolderPath(0);
    m_profilePath = GetSpecialFolderPath(1);
    const std::string profile = WithoutTrailingSlash(m_profilePath);
    // The last path component becomes the caption, so "/home/user/" gives "user". An empty profile
    // path gives an empty caption.
    m_profileCaption = profile.empty() ? std::string() : profile.substr(profile.rfind('/') + 1);
    connect(this, &QTreeWidget::itemExpanded, this, &TDirTreeView::handleExpanded);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (OnSelectionChanged)
            OnSelectionChanged(this);
    });
}

TDirTreeView::~TDirTreeView()
{
    // The stop flag is raised first, so running listings end early and post nothing back before
    // waitForDone returns.
    m_stop->store(true);
    m_pool.waitForDone();
}

// The nodes come in this order: desktop, profile, "/", then the volumes. If the mount file cannot
// be read, the text is empty and only the fixed nodes appear.
void TDirTreeView::BuildRootNodes()
{
    clearAll();
    if (!m_desktopPath.empty())
        addTopNode("Desktop", m_desktopPath);
    if (!m_profilePath.empty())
        addTopNode(m_profileCaption, m_profilePath);
    addTopNode("/", "/");
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string &volume : MountedVolumesFromMountInfo(text.str()))
        if (IsExistingDirectory(volume))
            addTopNode(volume, volume);
}

void TDirTreeView::SetShowFileIcons(bool AValue)
{
    m_showFileIcons = AValue;
}

void TDirTreeView::SetRoot(const std::string &AValue)
{
    // m_root holds the normalized path, so a value spelled differently but naming the same folder
    // still rebuilds the tree.
    if (AValue == m_root)
        return;
    m_root = AValue;
    clearAll();
    if (m_root.empty()) {
        BuildRootNodes();
        return;
    }
    std::error_code error;
    // A failing conversion is not checked. The top node shows AValue as given, while m_root holds
    // the absolute, normalized form that NodePath uses.
    m_root = std::filesystem::absolute(AValue, error).lexically_normal().string();
    QTreeWidgetItem *node = addTopNode(AValue, m_root);
    // setExpanded emits itemExpanded, and m_navigating keeps that from starting a second, threaded
    // fill of the node just filled.
    m_navigating = true;
    fillNodeNow(node);
    node->setExpanded(true);
    m_navigating = false;
}

std::string TDirTreeView::Path() const
{
    QTreeWidgetItem *node = currentItem();
    // Prefers the current node if it is selected, else the first selected node, so a focus
    // rectangle on an unselected node does not count.
    if (node == nullptr || !node->isSelected()) {
        const QList<QTreeWidgetItem *> selected = selectedItems();
        node = selected.isEmpty() ? nullptr : selected.first();
    }
    return node ? NodePath(node) : std::string();
}

void TDirTreeView::SetPath(const std::string &AValue)
{
    if (AValue.empty())
        return;
    const std::string prefix = rootPrefix();
    std::filesystem::path path(AValue);
    std::error_code error;
    // A relative path is taken under the root when that folder exists there, else under the
    // working directory.
    if (path.is_relative())
        path = (!prefix.empty() && IsExistingDirectory(prefix + AValue))
                   ? std::filesystem::path(prefix) / path
                   : std::filesystem::absolute(path, error);
    std::string full = path.lexically_normal().string();
    if (!IsExistingDirectory(full))
        return;
    std::string rel = full;
    // Under a root, a path equal to the root selects the top node; any path outside the root is
    // ignored.
    if (!prefix.empty()) {
        if (WithTrailingSlash(full) == prefix)
            rel.clear();
        else if (full.rfind(prefix, 0) == 0)
            rel = full.substr(prefix.size());
        else
            return;
    }
    m_navigating = true;
    QTreeWidgetItem *target = nullptr;
    if (rel.empty()) {
        target = topLevelItem(0);
    } else {
        TStrArray parts;
        // "/home/user" splits into "", "home", "user", and the empty first part becomes "/" to
        // match the top node "/". A path of just "/" gives "", ""; the trailing empty part is
        // dropped, leaving "/".
        Explode(parts, "/", rel);
        if (!parts.empty() && parts.front().empty())
            parts.front() = "/";
        if (parts.size() > 1 && parts.back().empty())
            parts.pop_back();
        QTreeWidgetItem *node = topLevelItem(0);
        // Under a root, the parts are relative, so the search starts among the root node's
        // children.
        if (!m_root.empty() && node)
            node = node->child(0);
        // Each step looks for the part among the siblings of node, from node's own position on.
        // The search ends quietly when a part is not found.
        for (size_t i = 0; i < parts.size() && node; ++i) {
            QTreeWidgetItem *parent = node->parent();
            const int from = parent ? parent->indexOfChild(node) : indexOfTopLevelItem(node);
            const int count = parent ? parent->childCount() : topLevelItemCount();
            QTreeWidgetItem *found = nullptr;
            // An exact match first: on this file system "Data" and "data" can both exist.
            for (bool ignoreCase : {false, true}) {
                for (int k = from; k < count && !found; ++k) {
                    QTreeWidgetItem *sibling = parent ? parent->child(k) : topLevelItem(k);
                    if (sameCaption(sibling->text(0), parts[i], ignoreCase))
                        found = sibling;
                }
                if (found)
                    break;
            }
            if (!found)
                break;
            if (i + 1 == parts.size()) {
                target = found;
                break;
            }
            // An open node keeps its nodes (and their selection) unless it is still filling.
            if (!found->isExpanded() || isFilling(found))
                fillNodeNow(found);
            found->setExpanded(true);
            node = found->child(0);
        }
    }
    m_navigating = false;
    if (target == nullptr)
        return;
    if (MultiSelect()) {
        // In multi-select mode the target is added to the selection and made current without
        // clearing the others.
        target->setSelected(true);
        setCurrentItem(target, 0, QItemSelectionModel::NoUpdate);
    } else {
        setCurrentItem(target);
    }
    // The chosen folder's own subfolders come in like a person's expansion.
    target->setExpanded(true);
    scrollToItem(target);
}

TStrArray TDirTreeView::Paths() const
{
    TStrArray result;
    for (QTreeWidgetItemIterator it(const_cast<TDirTreeView *>(this), QTreeWidgetItemIterator::Selected);
         *it; ++it)
        result.push_back(NodePath(*it));
    return result;
}

bool TDirTreeView::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TDirTreeView::SetMultiSelect(bool AValue)
{
    setSelectionMode(AValue ? QAbstractItemView::ExtendedSelection
                            : QAbstractItemView::SingleSelection);
}

std::string TDirTreeView::NodePath(const QTreeWidgetItem *ANode) const
{
    if (ANode == nullptr)
        return {};
    // Captions are joined from the node up to just below the top level. Example: "/" > "home" >
    // "user" gives "/" + "home/user". A top-level node alone gives its path with a trailing slash.
    std::string tail;
    const QTreeWidgetItem *node = ANode;
    while (node->parent() != nullptr) {
        tail = tail.empty() ? fromQString(node->text(0)) : fromQString(node->text(0)) + "/" + tail;
        node = node->parent();
    }
    return (m_root.empty() ? topLevelPath(node) : rootPrefix()) + tail;
}

void TDirTreeView::handleExpanded(QTreeWidgetItem *ANode)
{
    if (m_navigating)
        return;
    // A node that links back up is closed again and loses its indicator instead of being read.
    if (ANode->data(0, kLoopRole).toBool()) {
        ANode->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        ANode->setExpanded(false);
        return;
    }
    startFilling(ANode);
}

bool TDirTreeView::fillNodeNow(QTreeWidgetItem *ANode)
{
    // Jobs for this node and its descendants are dropped before the children are deleted.
    // Otherwise deliver could add nodes to deleted items.
    dropJobsUnder(ANode);
    clearChildren(ANode);
    // No stop function is passed, so the listing runs to its end on the GUI thread.
    const TDirInfoRecArr list = ANode->data(0, kLoopRole).toBool()
                                    ? TDirInfoRecArr()
                                    : listSubfolders(NodePath(ANode), {});
    addSubfolderNodes(ANode, list, 0, list.size());
    if (list.empty())
        ANode->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    return !list.empty();
}

void TDirTreeView::startFilling(QTreeWidgetItem *ANode)
{
    dropJobsUnder(ANode);
    clearChildren(ANode);
    // Job numbers only grow, so a number from a dropped job is never reused for a later fill.
    const uint64_t job = m_nextJob++;
    m_jobs[job] = ANode;
    const std::string folder = NodePath(ANode);
    // The worker holds its own reference to the flag, so the flag stays valid while the worker
    // runs.
    std::shared_ptr<std::atomic<bool>> stop = m_stop;
    m_pool.start([this, job, folder, stop] {
        auto list = std::make_shared<const TDirInfoRecArr>(
            listSubfolders(folder, [stop] { return stop->load(); }));
        if (stop->load())
            return;
        // The list goes back to the GUI thread through a queued call, since the tree's items may
        // only be changed there.
        QMetaObject::invokeMethod(this, [this, job, list] { deliver(job, list, 0); },
                                  Qt::QueuedConnection);
    });
}

void TDirTreeView::deliver(uint64_t AJob, std::shared_ptr<const TDirInfoRecArr> AList,
                           size_t AFrom)
{
    // A job that was dropped or cleared meanwhile has no entry, and its result is thrown away.
    const auto job = m_jobs.find(AJob);
    if (job == m_jobs.end())
        return;
    QTreeWidgetItem *node = job->second;
    // Example: 2500 entries arrive as 0–1000, 1000–2000 and 2000–2500 over three turns. The job
    // stays in m_jobs until the last portion, so IsLoading and isFilling stay true meanwhile.
    const size_t to = std::min(AList->size(), AFrom + kNodesPerTurn);
    addSubfolderNodes(node, *AList, AFrom, to);
    if (to < AList->size()) {
        QMetaObject::invokeMethod(this, [this, AJob, AList, to] { deliver(AJob, AList, to); },
                                  Qt::QueuedConnection);
        return;
    }
    m_jobs.erase(job);
    if (AList->empty())
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TDirTreeView::addSubfolderNodes(QTreeWidgetItem *ANode, const TDirInfoRecArr &AList,
                                     size_t AFrom, size_t ATo)
{
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(static_cast<qsizetype>(ATo - AFrom));
    for (size_t i = AFrom; i < ATo; ++i) {
        const TDirInfoRec &rec = AList[i];
        auto *node = new QTreeWidgetItem(QStringList{toQString(rec.Name)});
        node->setChildIndicatorPolicy(rec.HasSubfolders ? QTreeWidgetItem::ShowIndicator
                                                        : QTreeWidgetItem::DontShowIndicator);
        // A link back up is shown like any folder but never opened.
        if (!rec.HasSubfolders && isLink(rec.Path))
            node->setData(0, kLoopRole, true);
        if (m_showFileIcons)
            node->setIcon(0, m_images->Icon(m_images->GetFolderIconIndex(rec.Path)));
        nodes.push_back(node);
    }
    // All nodes of a portion are added in one call.
    ANode->addChildren(nodes);
}

void TDirTreeView::clearChildren(QTreeWidgetItem *ANode)
{
    const QList<QTreeWidgetItem *> children = ANode->takeChildren();
    qDeleteAll(children);
}

void TDirTreeView::dropJobsUnder(const QTreeWidgetItem *ANode)
{
    // A job is dropped when walking up from its node reaches ANode, which includes ANode itself.
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        const QTreeWidgetItem *node = it->second;
        while (node != nullptr && node != ANode)
            node = node->parent();
        it = node != nullptr ? m_jobs.erase(it) : std::next(it);
    }
}

bool TDirTreeView::isFilling(const QTreeWidgetItem *ANode) const
{
    for (const auto &job : m_jobs)
        if (job.second == ANode)
            return true;
    return false;
}

void TDirTreeView::clearAll()
{
    // Jobs are cleared before clear() deletes every item, so no later deliver reaches a deleted
    // node.
    m_jobs.clear();
    clear();
}

QTreeWidgetItem *TDirTreeView::addTopNode(const std::string &ACaption,
                                          const std::string &AIconPath)
{
    auto *node = new QTreeWidgetItem(this, QStringList{toQString(ACaption)});
    // The indicator is always shown, because the folder's contents are unknown until it is
    // expanded.
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (m_showFileIcons)
        node->setIcon(0, m_images->Icon(m_images->GetPathIconIndex(AIconPath)));
    return node;
}

std::string TDirTreeView::topLevelPath(const QTreeWidgetItem *ANode) const
{
    const std::string caption = fromQString(ANode->text(0));
    // Desktop and profile captions map back to their folders. Any other top-level caption is
    // itself the path, so "/media/x" gives "/media/x/".
    if (caption == "Desktop" && !m_desktopPath.empty())
        return WithTrailingSlash(m_desktopPath);
    if (caption == m_profileCaption && !m_profilePath.empty())
        return WithTrailingSlash(m_profilePath);
    return WithTrailingSlash(caption);
}

std::string TDirTreeView::rootPrefix() const
{
    return m_root.empty() ? std::string() : WithTrailingSlash(m_root);
}

} // namespace zarnic
