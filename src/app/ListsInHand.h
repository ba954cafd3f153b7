#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zarnic {

// The action lists this program took on that have not begun to run: a list file before it is
// read, then each of its lists. At an end what is still here is named instead of run. A list
// leaves either as begun or as named, in one step under one lock, so that none is ever neither.
// Safe from any thread.
class TListsInHand final
{
public:
    using TTicket = uint64_t;
    struct TEntry
    {
        std::string File;
        std::string ListName;
        int32_t Position = 0; // of the list in its file, from 1; 0 while the file is not read
        int32_t Count = 0;    // lists of the file
        bool HandedOver = false;
    };

    TTicket HoldFile(const std::string &AFile, bool AHandedOver);
    // The file of a ticket held for a file; none once the end took it.
    std::optional<std::string> FileOf(TTicket AFileTicket);
    // The file was read: its lists take its place, in document order. Empty when the end took
    // the file meanwhile, or when it was not held.
    std::vector<TTicket> HoldLists(TTicket AFileTicket, const TStrArray &AListNames);
    // The list leaves as begun, unless AEnding gives true (it then stays, to be named) or the end
    // took it already.
    bool Begin(TTicket ATicket, const std::function<bool()> &AEnding);
    // Passed over without running: a file that holds no list, a list that did not start. False
    // when it was not held (the end took it).
    bool Release(TTicket ATicket);
    // The files held and not read yet, of one kind, with their tickets, in the order they came.
    std::vector<std::pair<TTicket, std::string>> Files(bool AHandedOver);
    // Every entry still held, in the order they came; none is held afterwards.
    std::vector<TEntry> TakeAll();
    // Whether TakeAll took any entry of the start's own (not handed over).
    bool DroppedOwnLists();

private:
    struct THeld
    {
        TTicket Ticket;
        TEntry Entry;
    };
    // Called with the lock held.
    std::vector<THeld>::iterator find(TTicket ATicket);

    std::mutex m_mutex;
    std::vector<THeld> m_held;
    TTicket m_next = 1;
    bool m_droppedOwn = false;
};

// What one held entry is called on standard error: the file, and which of its lists.
std::string ListInHandText(const TListsInHand::TEntry &AEntry);

// At an end: takes every entry still held and names it on standard error, under what gave it;
// AQueued, the arguments confirmed to later starts that still wait, with those handed over.
// Take the queue before the lists: what leaves the queue is held in the same step.
void TellListsInHandNotRun(TListsInHand &ALists, const std::vector<TStrArray> &AQueued = {});

// While one lives, an exit() that never comes back to main (Qt's or Xlib's at an X connection
// that broke) names the lists still held, as an end does. Handlers registered later with atexit
// run before and may name them first. One at a time, made and destroyed on the main thread.
class TListsNamedAtExit final
{
public:
    explicit TListsNamedAtExit(TListsInHand &ALists);
    ~TListsNamedAtExit();
    TListsNamedAtExit(const TListsNamedAtExit &) = delete;
    TListsNamedAtExit &operator=(const TListsNamedAtExit &) = delete;
};

} // namespace zarnic
