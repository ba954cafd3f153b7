/*
 * Keeps the held entries in one vector under one mutex, each with a ticket from an increasing
 * counter that is never reused. A file's entry (Position 0) is replaced in place by its lists once
 * read; Begin and Release remove single entries, and TakeAll empties the vector at an end, noting
 * whether entries not handed over went. TellListsInHandNotRun prints what TakeAll gives, and
 * TListsNamedAtExit makes an exit() do the same through an atexit hook.
 */
#include "app/ListsInHand.h"

#include "framework/QRLInstanceManager.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>

namespace zarnic {

std::vector<TListsInHand::THeld>::iterator TListsInHand::find(TTicket ATicket)
{
    // A linear search by ticket; the callers hold m_mutex.
    return std::find_if(m_held.begin(), m_held.end(),
                        [&](const THeld &held) { return held.Ticket == ATicket; });
}

TListsInHand::TTicket TListsInHand::HoldFile(const std::string &AFile, bool AHandedOver)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    TEntry entry;
    entry.File = AFile;
    entry.HandedOver = AHandedOver;
    // Appended, so the vector's order is the order the files came in.
    m_held.push_back({m_next, std::move(entry)});
    return m_next++;
}

std::optional<std::string> TListsInHand::FileOf(TTicket AFileTicket)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = find(AFileTicket);
    if (it == m_held.end())
        return std::nullopt;
    return it->Entry.File;
}

std::vector<TListsInHand::TTicket> TListsInHand::HoldLists(TTicket AFileTicket,
                                                           const TStrArray &AListNames)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto file = find(AFileTicket);
    if (file == m_held.end())
        return {};
    // Copied before the erase below invalidates file.
    const TEntry fileEntry = file->Entry;
    std::vector<THeld> lists;
    std::vector<TTicket> tickets;
    // For names {"a", "b"} the entries get Position 1 and 2, Count 2 and two consecutive tickets.
    for (size_t i = 0; i < AListNames.size(); ++i) {
        TEntry entry = fileEntry;
        entry.ListName = AListNames[i];
        entry.Position = static_cast<int32_t>(i + 1);
        entry.Count = static_cast<int32_t>(AListNames.size());
        tickets.push_back(m_next);
        lists.push_back({m_next++, std::move(entry)});
    }
    // In the file's place, so that the order of the files stays the order they came in.
    const auto at = m_held.erase(file);
    m_held.insert(at, std::make_move_iterator(lists.begin()), std::make_move_iterator(lists.end()));
    return tickets;
}

bool TListsInHand::Begin(TTicket ATicket, const std::function<bool()> &AEnding)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = find(ATicket);
    // AEnding is asked under the lock, so an end cannot take the entry between the check and the
    // removal; when it says true the entry stays for TakeAll.
    if (it == m_held.end() || (AEnding && AEnding()))
        return false;
    m_held.erase(it);
    return true;
}

bool TListsInHand::Release(TTicket ATicket)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = find(ATicket);
    if (it == m_held.end())
        return false;
    m_held.erase(it);
    return true;
}

std::vector<std::pair<TListsInHand::TTicket, std::string>> TListsInHand::Files(bool AHandedOver)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<TTicket, std::string>> files;
    // Position 0 marks a file whose lists are not read yet.
    for (const THeld &held : m_held)
        if (held.Entry.Position == 0 && held.Entry.HandedOver == AHandedOver)
            files.emplace_back(held.Ticket, held.Entry.File);
    return files;
}

std::vector<TListsInHand::TEntry> TListsInHand::TakeAll()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<TEntry> entries;
    for (THeld &held : m_held) {
        // Stays true once set, across later calls.
        m_droppedOwn = m_droppedOwn || !held.Entry.HandedOver;
        entries.push_back(std::move(held.Entry));
    }
    m_held.clear();
    return entries;
}

bool TListsInHand::DroppedOwnLists()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_droppedOwn;
}

std::string ListInHandText(const TListsInHand::TEntry &AEntry)
{
    if (AEntry.Position == 0)
        return AEntry.File;
    return AEntry.File + " (list " + std::to_string(AEntry.Position) + " of " +
           std::to_string(AEntry.Count) + ": " + AEntry.ListName + ")";
}

void TellListsInHandNotRun(TListsInHand &ALists, const std::vector<TStrArray> &AQueued)
{
    // The first group gathers every handed-over entry; the queued groups follow it.
    std::vector<TStrArray> dropped(1);
    TStrArray own;
    for (const TListsInHand::TEntry &entry : ALists.TakeAll())
        (entry.HandedOver ? dropped.front() : own).push_back(ListInHandText(entry));
    dropped.insert(dropped.end(), AQueued.begin(), AQueued.end());
    TellHandedOverNotRun(dropped);
    if (own.empty())
        return;
    std::cerr << "The program ends: what it was started with does not run:" << std::endl;
    for (const std::string &item : own)
        std::cerr << "  " << item << std::endl;
}

namespace {
// The lists an exit names; the exchange in nameAtExit clears it so they are named at most once.
std::atomic<TListsInHand *> g_namedAtExit{nullptr};

void nameAtExit()
{
    if (TListsInHand *lists = g_namedAtExit.exchange(nullptr))
        TellListsInHandNotRun(*lists);
}
} // namespace

TListsNamedAtExit::TListsNamedAtExit(TListsInHand &ALists)
{
    // Registered once per process; later instances only change the pointer.
    static const bool registered = std::atexit(nameAtExit) == 0;
    (void)registered;
    g_namedAtExit = &ALists;
}

TListsNamedAtExit::~TListsNamedAtExit()
{
    // Cleared so an exit after this object is gone names nothing.
    g_namedAtExit = nullptr;
}

} // namespace zarnic
