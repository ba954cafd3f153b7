#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarnic {
class TFileManagerFolders;
class TWindowActivation;
} // namespace zarnic

namespace zarnic::QRLHotKeyActions {

// One action list of a HotKey as the chooser shows it.
struct TChooserList
{
    std::string Name;
    int32_t Parent = -1;
    bool Active = false;
    bool HasChildren = false;
};

// The chooser's texts in the current language.
struct TChooserTexts
{
    std::string Back;
    std::string Cancel;
    std::string TargetFolder;
    std::string NoExplorerWindow;
};

// What the press road hands the chooser of a HotKey, and where the chooser's answer goes
// while it stays open: a parent list picked in it runs at once.
class TActionListChooserHost
{
public:
    virtual ~TActionListChooserHost() = default;
    // The HotKey's name; "" for an invalid index.
    virtual std::string ChooserTitle(int32_t HotKeyIndex) const = 0;
    // Every list of the HotKey in stored order; empty for an invalid index.
    virtual std::vector<TChooserList> ChooserLists(int32_t HotKeyIndex) const = 0;
    virtual TChooserTexts ChooserTexts() const = 0;
    // Whether an active list of the HotKey needs a target folder.
    virtual bool ChooserNeedsTargetDir(int32_t HotKeyIndex) const = 0;
    // Where the open file-manager folders come from; null for none.
    virtual TFileManagerFolders *ChooserFolders() const = 0;
    // The window system's activation service; null for Qt's own.
    virtual TWindowActivation *ChooserWindows() const = 0;
    // True while a list runs: picks are then ignored.
    virtual bool ChooserBusy() const = 0;
    // Runs the parent list ListIndex, picked in the chooser, on Folder.
    virtual void RunChosenList(int32_t HotKeyIndex, int32_t ListIndex,
                               const std::string &Folder) = 0;
};

} // namespace zarnic::QRLHotKeyActions
