/*
 * Keeps the program's HotKeys, each a key combination registered with the system HotKey object
 * plus a tree of action lists holding actions. Every change goes through index-checked methods.
 * These re-register the combination and keep the optional combination index in step. When
 * AutoSaveAfterUpdate is set they save the touched HotKey, and they re-sort by name or shown key
 * text unless Loading. Records carry Uids, so an answer to a question that comes later still finds
 * the record asked about after indexes have moved. THotKeyActionListKept holds a list's section
 * key in one word when it is "AL" and a plain number, and otherwise owns heap parts with key,
 * lines and keys.
 */
#include "engine/QRLHotKeyActions.h"

#include "base/ShownText.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "engine/KeyCombinationTexts.h"
#include "engine/PrintJobs.h"
#include "engine/StorageFolders.h"
#include "engine/WorkerHandBack.h"
#include "framework/QRLRunTimeDialogs.h"
#include "platform/QRLHotKeyObjects.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <type_traits>

namespace zarnic::QRLHotKeyActions {

namespace {

// The CR LF pair placed between the parts of the registration error message.
const char *const kLineBreak = "\r\n";

} // namespace

// ---- Record functions ----

bool SameHotKeyActionRec(const THotKeyActionRec &A, const THotKeyActionRec &B)
{
    // Compares the same four fields CopyHotKeyActionRec assigns, so SetActions can tell whether a
    // list really changed before it saves.
    return A.ActionType == B.ActionType && A.Param == B.Param && A.Active == B.Active &&
           A.FileFolderExists == B.FileFolderExists;
}

// Assigns the four fields SameHotKeyActionRec compares, so after this call the two records compare
// equal.
void CopyHotKeyActionRec(const THotKeyActionRec &Source, THotKeyActionRec &Target)
{
    Target.ActionType = Source.ActionType;
    Target.Param = Source.Param;
    Target.Active = Source.Active;
    Target.FileFolderExists = Source.FileFolderExists;
}

namespace {

// The number of a key written "AL" and a number as a save writes it (no sign, no leading zero),
// or -1: only such a key is held as its number, so that it reads back as the same text.
int64_t plainListKeyNumber(std::string_view text)
{
    // Eighteen digits keep the number below 10^18, so the loop cannot overflow int64_t and the
    // number still fits after SetSectionKey shifts it left by one. "AL7" gives 7, while "AL07",
    // "AL" and "AL-3" give -1.
    constexpr size_t kMaxDigits = 18;
    if (text.size() < 3 || text.size() > 2 + kMaxDigits || text.substr(0, 2) != "AL" ||
        (text[2] == '0' && text.size() > 3))
        return -1;
    int64_t number = 0;
    for (const char c : text.substr(2)) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace

// A HotKey's lists and a list's actions are moved, never copied, when their arrays grow.
static_assert(std::is_nothrow_move_constructible_v<THotKeyActionListRec> &&
              std::is_nothrow_move_constructible_v<THotKeyActionRec>);

// Heap parts are cloned, so each copy owns its own; a word holding a packed number or 0 is copied
// as it is.
THotKeyActionListKept::THotKeyActionListKept(const THotKeyActionListKept &other)
    : m_bits(other.parts() ? reinterpret_cast<uintptr_t>(new TParts(*other.parts())) : other.m_bits)
{
}

// The copy is made before anything is released, so a clone that throws leaves this object
// unchanged.
THotKeyActionListKept &THotKeyActionListKept::operator=(const THotKeyActionListKept &other)
{
    if (this != &other) {
        THotKeyActionListKept copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Frees this object's own parts before taking the other's word, and leaves the other at 0, the
// state of an empty key that holds nothing.
THotKeyActionListKept &THotKeyActionListKept::operator=(THotKeyActionListKept &&other) noexcept
{
    if (this != &other) {
        release();
        m_bits = std::exchange(other.m_bits, 0);
    }
    return *this;
}

// One shared, never-changing empty TParts, built on the first call.
const THotKeyActionListKept::TParts &THotKeyActionListKept::empty()
{
    static const TParts none;
    return none;
}

// A packed word keeps the number above its low bit: word 15 gives 7 and so "AL7". Word 0 means no
// key.
std::string THotKeyActionListKept::SectionKey() const
{
    if (const TParts *held = parts())
        return held->SectionKey;
    return m_bits == 0 ? std::string() : "AL" + std::to_string(m_bits >> 1);
}

// Compares without building a string. Word 0 matches only empty text, and a packed number matches
// only its plain spelling, so "AL07" never matches the word for 7.
bool THotKeyActionListKept::SectionKeyIs(std::string_view text) const
{
    if (const TParts *held = parts())
        return held->SectionKey == text;
    return m_bits == 0 ? text.empty()
                       : plainListKeyNumber(text) == static_cast<int64_t>(m_bits >> 1);
}

// Picks the storage. With parts held, the key goes there and dropIfEmpty may pack it again. Empty
// text gives word 0. A plain key is packed as (n << 1) | 1, so "AL7" gives 15. Any other text
// forces heap parts.
void THotKeyActionListKept::SetSectionKey(std::string_view text)
{
    if (TParts *held = parts()) {
        held->SectionKey = text;
        dropIfEmpty();
    } else if (text.empty()) {
        m_bits = 0;
    } else if (const int64_t number = plainListKeyNumber(text); number >= 0) {
        m_bits = (static_cast<uint64_t>(number) << 1) | 1;
    } else {
        ownParts().SectionKey = text;
    }
}

// A line always needs heap parts, so a packed key is moved into them first; each line is stored
// with the action position it comes before.
void THotKeyActionListKept::AddLine(size_t beforeAction, std::string line)
{
    ownParts().Lines.emplace_back(beforeAction, std::move(line));
}

// Empty keys on a packed word change nothing, which avoids allocating parts just to hold nothing.
void THotKeyActionListKept::SetKeys(TKeys keys)
{
    if (!keys.empty() || parts())
        ownParts().Keys = std::move(keys);
    dropIfEmpty();
}

// Lines and keys are dropped but the section key stays; a packed word has nothing else to clear.
void THotKeyActionListKept::Clear()
{
    if (TParts *held = parts()) {
        held->Lines.clear();
        held->Keys.clear();
        dropIfEmpty();
    }
}

// The key text is read into the new parts before the word is overwritten with the pointer, because
// SectionKey() decodes the word.
THotKeyActionListKept::TParts &THotKeyActionListKept::ownParts()
{
    if (TParts *held = parts())
        return *held;
    auto made = std::make_unique<TParts>();
    made->SectionKey = SectionKey();
    m_bits = reinterpret_cast<uintptr_t>(made.release());
    return *parts();
}

// Back into the word when only a key that fits there is left.
void THotKeyActionListKept::dropIfEmpty()
{
    // Only parts with no lines and no keys can fold back into the word.
    TParts *held = parts();
    if (!held || !held->Lines.empty() || !held->Keys.empty())
        return;
    // A key that is not a plain "AL" number cannot be packed, so its parts stay.
    if (!held->SectionKey.empty() && plainListKeyNumber(held->SectionKey) < 0)
        return;
    // The key is moved out before release deletes the parts. SetSectionKey then takes the packed
    // or empty branch, because the check above proved the key fits.
    const std::string key = std::move(held->SectionKey);
    release();
    SetSectionKey(key);
}

// Deleting a null pointer does nothing, so this also works on a packed or empty word.
void THotKeyActionListKept::release() noexcept
{
    delete parts();
    m_bits = 0;
}

// Any unknown type gives an empty name.
std::string HotKeyTypeToName(int32_t HotKeyType)
{
    switch (HotKeyType) {
    case hktOne:
        return "one";
    case hktMultiple:
        return "multiple";
    case hktMultipleSF:
        return "multiple_sf";
    default:
        return {};
    }
}

// Not an exact inverse: every name other than "one" and "multiple_sf", the empty name included,
// gives hktMultiple.
int32_t HotKeyTypeFromName(const std::string &Name)
{
    if (Name == "one")
        return hktOne;
    return Name == "multiple_sf" ? hktMultipleSF : hktMultiple;
}

// ---- Life ----

THotKeyActionsObj::THotKeyActionsObj(QRLHotKeyObjects::THotKeyObj &HotKeyObj,
                                     const TKeyboardLayout &Layout)
    : HotKeyObj(HotKeyObj), m_layout(Layout), m_printJobs(std::make_unique<TPrintJobs>())
{
    // The starting storage location; SetHotKeyStorageLocations replaces the whole list.
    m_hotKeyStorageLocations.push_back(programDataFolder(false));
    // The lambda holds this object, so the destructor must clear it before the object goes away.
    HotKeyObj.OnHotKey = [this](QRLHotKeyObjects::THotKeyObj *Sender, int32_t HotKeyID) {
        HotKeyPressed(Sender, HotKeyID);
    };
}

// Runs the main constructor first, then replaces its services with the given ones.
THotKeyActionsObj::THotKeyActionsObj(QRLHotKeyObjects::THotKeyObj &HotKeyObj,
                                     const TKeyboardLayout &Layout, const TActionServices &Services)
    : THotKeyActionsObj(HotKeyObj, Layout)
{
    m_services = Services;
}

THotKeyActionsObj::~THotKeyActionsObj()
{
    // The callback is cleared before registrations are removed, so no HotKey event reaches an
    // object being destroyed.
    HotKeyObj.OnHotKey = nullptr;
    HotKeyObj.RemoveAllHotKeys();
}

// ---- HotKeys ----

namespace {

// Modifier in the high 32 bits, key in the low 32. Both pass through uint32_t so a negative value
// cannot sign-extend into the other half; mod 2 with key 65 gives 0x0000000200000041.
int64_t keyCombinationKey(int32_t vkMod, int32_t vkKey)
{
    return (static_cast<int64_t>(static_cast<uint32_t>(vkMod)) << 32) |
           static_cast<uint32_t>(vkKey);
}

} // namespace

// Normalizes the pair with FoldShiftIntoModifiers first, so combinations that fold to the same
// pair get the same key.
int64_t THotKeyActionsObj::combinationOf(int32_t vkMod, int32_t vkKey)
{
    FoldShiftIntoModifiers(vkMod, vkKey);
    return keyCombinationKey(vkMod, vkKey);
}

// A process-wide counter whose first value is 1, so 0 is never handed out; FindRecords relies on
// this and reads an ActionList uid of 0 as no list. The atomic keeps concurrent calls distinct.
uint64_t NewRecordUid()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

int32_t THotKeyActionsObj::AddHotKey(int32_t VKMod, int32_t VKKey, const std::string &Name,
                                     bool Active, int32_t HotKeyType,
                                     const std::string &StorageFolder)
{
    // A combination that already exists updates its holder instead of adding a second record for
    // it.
    int32_t index = IndexOfKeyCombination(VKMod, VKKey);
    if (index < 0) {
        THotKeyRec hotKey;
        hotKey.StorageFolder = WithTrailingSlash(StorageFolder);
        HotKeys.push_back(std::move(hotKey));
        index = Count() - 1;
    }
    return updateHotKey(index, VKMod, VKKey, Name, Active, HotKeyType, StorageFolder);
}

bool THotKeyActionsObj::UpdateHotKey(int32_t Index, int32_t VKMod, int32_t VKKey,
                                     const std::string &Name, bool Active, int32_t HotKeyType,
                                     const std::string &StorageFolder)
{
    // Turns the index result into success or failure.
    return updateHotKey(Index, VKMod, VKKey, Name, Active, HotKeyType, StorageFolder) >= 0;
}

// Returns the HotKey's index after the sort, -1 for an invalid index.
int32_t THotKeyActionsObj::updateHotKey(int32_t index, int32_t vkMod, int32_t vkKey,
                                        const std::string &name, bool active, int32_t hotKeyType,
                                        const std::string &storageFolder)
{
    // An invalid index returns before the change scope opens, so nothing is touched.
    if (!IsValidHotKeyIndex(index))
        return -1;
    TChangeScope change(*this);
    // A different HotKey already holding the folded combination blocks the change.
    const int32_t holder = IndexOfKeyCombination(vkMod, vkKey);
    if (holder >= 0 && holder != index)
        return -1;
    THotKeyRec &hotKey = HotKeys[index];
    // A zero modifier or key means nothing was registered; a registration is dropped only when the
    // combination really changes.
    if (hotKey.VKMod != 0 && hotKey.VKKey != 0 && (hotKey.VKMod != vkMod || hotKey.VKKey != vkKey))
        HotKeyObj.RemoveHotKey(hotKey.VKMod, hotKey.VKKey);
    // The index entry for the old combination is erased only when it points here, because
    // try_emplace keeps whichever holder came first.
    if (m_loadKeyIndexActive) {
        int32_t oldMod = hotKey.VKMod, oldKey = hotKey.VKKey;
        FoldShiftIntoModifiers(oldMod, oldKey);
        const auto old = m_loadKeyIndex.find(keyCombinationKey(oldMod, oldKey));
        if (old != m_loadKeyIndex.end() && old->second == index)
            m_loadKeyIndex.erase(old);
    }
    hotKey.VKMod = vkMod;
    hotKey.VKKey = vkKey;
    // Recorded after the new combination is stored, so the index maps it to this HotKey.
    noteLoadedKeyCombination(index);
    hotKey.Name = name;
    hotKey.Active = active;
    hotKey.HotKeyType = hotKeyType;
    // The file name is set only once, on the first update, from the storageFolder argument.
    if (hotKey.FileName.empty())
        hotKey.FileName = GetHotKeyFileName(storageFolder, index);
    // An active HotKey is registered, which may fail and clear Active; an inactive one is
    // unregistered and gets ID -1.
    if (hotKey.Active) {
        registerHotKey(hotKey);
    } else {
        HotKeyObj.RemoveHotKey(hotKey.VKMod, hotKey.VKKey);
        hotKey.ID = -1;
    }
    // A HotKey of type hktOne is given its single "Default" list when it has none.
    if (hotKey.HotKeyType == hktOne && hotKey.ActionLists.empty())
        AddActionList(index, "Default", true);
    autoSave(index);
    // While Loading the order is left alone, so indexes match the file order.
    return Loading ? index : sort(index);
}

void THotKeyActionsObj::registerHotKey(THotKeyRec &hotKey)
{
    // An ID of -1 means the system refused the combination; the HotKey is then marked inactive so
    // it is not taken as registered.
    hotKey.ID = HotKeyObj.AddHotKey(hotKey.VKMod, hotKey.VKKey);
    if (hotKey.ID != -1)
        return;
    hotKey.Active = false;
    if (ShowErrorMessageHotKeyRegistrationFailed)
        showRegistrationFailure(hotKey);
}

void THotKeyActionsObj::showRegistrationFailure(const THotKeyRec &hotKey)
{
    std::string reason = Texts.StrHotKeyInUse;
    // When registration cannot work at all, the message is shown once per object instead of once
    // for each HotKey.
    if (!HotKeyObj.isAvailable()) {
        // Not a conflict: nothing can be registered in this session, so say it once.
        if (m_toldNoX11Session)
            return;
        m_toldNoX11Session = true;
        // Language 1 selects the German text.
        reason = Texts.Language == 1 ? "Globale HotKeys benötigen eine X11-Sitzung."
                                     : "Global HotKeys need an X11 session.";
    }
    // Header, a blank line, the key text, a blank line, then the reason.
    const std::string text =
        Texts.StrHotKeyNotRegistered + kLineBreak + kLineBreak +
        GetHotKeyDisplayText(m_layout, hotKey.VKMod, hotKey.VKKey, Texts.Language) + kLineBreak +
        kLineBreak + reason;
    showErrorBox(Texts.StrError, text);
}

bool THotKeyActionsObj::DeleteHotKey(int32_t Index)
{
    if (!IsValidHotKeyIndex(Index))
        return false;
    TChangeScope change(*this);
    // Copied before the erase, which destroys the record.
    const std::string fileName = HotKeys[Index].FileName;
    HotKeyObj.RemoveHotKey(HotKeys[Index].VKMod, HotKeys[Index].VKKey);
    HotKeys.erase(HotKeys.begin() + Index);
    // Every HotKey after the erased one moves down one index, so the combination index is rebuilt.
    rebuildLoadKeyIndex();
    // The save takes the file away only when nothing else is left in it.
    if (AutoSaveAfterUpdate && !fileName.empty())
        SaveHotKeyFile(fileName);
    return true;
}

bool THotKeyActionsObj::DeleteHotKeyWithQuestion(int32_t Index, const std::string &Caption,
                                                 const std::string &Question,
                                                 const std::string &YesCaption,
                                                 const std::string &NoCaption)
{
    if (!IsValidHotKeyIndex(Index))
        return false;
    // The answer may come after the HotKeys changed: it deletes the HotKey asked about.
    const TRecordUids asked = RecordUidsAt(Index);
    const std::string name = HotKeys[Index].Name;
    // Only the HotKey's uid was taken, so FindRecords just resets this to -1, while Index is moved
    // to the HotKey's current position.
    int32_t list = -1;
    return ask(Caption, Question, name, YesCaption, NoCaption) &&
           FindRecords(asked, Index, list) && DeleteHotKey(Index);
}

// try_emplace keeps the first index for a combination, matching the lowest index the linear scan
// below returns.
void THotKeyActionsObj::noteLoadedKeyCombination(int32_t index)
{
    if (!m_loadKeyIndexActive || !IsValidHotKeyIndex(index))
        return;
    int32_t mod = HotKeys[index].VKMod, key = HotKeys[index].VKKey;
    FoldShiftIntoModifiers(mod, key);
    m_loadKeyIndex.try_emplace(keyCombinationKey(mod, key), index);
}

// Refills in index order, so the first holder of each combination wins as before.
void THotKeyActionsObj::rebuildLoadKeyIndex()
{
    if (!m_loadKeyIndexActive)
        return;
    m_loadKeyIndex.clear();
    for (int32_t i = 0; i < Count(); ++i)
        noteLoadedKeyCombination(i);
}

int32_t THotKeyActionsObj::IndexOfKeyCombination(int32_t VKMod, int32_t VKKey) const
{
    // Compared as registered, so two records never share one system registration.
    FoldShiftIntoModifiers(VKMod, VKKey);
    // With the index active, the lookup replaces the scan.
    if (m_loadKeyIndexActive) {
        const auto it = m_loadKeyIndex.find(keyCombinationKey(VKMod, VKKey));
        return it == m_loadKeyIndex.end() ? -1 : it->second;
    }
    for (int32_t i = 0; i < Count(); ++i) {
        int32_t mod = HotKeys[i].VKMod, key = HotKeys[i].VKKey;
        FoldShiftIntoModifiers(mod, key);
        if (mod == VKMod && key == VKKey)
            return i;
    }
    return -1;
}

bool THotKeyActionsObj::KeyCombinationExists(int32_t VKMod, int32_t VKKey) const
{
    return IndexOfKeyCombination(VKMod, VKKey) >= 0;
}

// The first match; inactive HotKeys all carry ID -1.
int32_t THotKeyActionsObj::IndexOfHotKeyID(int32_t ID) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (HotKeys[i].ID == ID)
            return i;
    return -1;
}

int32_t THotKeyActionsObj::IndexOfHotKeyUid(uint64_t Uid) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (HotKeys[i].Uid == Uid)
            return i;
    return -1;
}

int32_t THotKeyActionsObj::IndexOfActionListUid(int32_t HotKeyIndex, uint64_t Uid) const
{
    if (!IsValidHotKeyIndex(HotKeyIndex))
        return -1;
    const THotKeyActionListRecArr &lists = HotKeys[HotKeyIndex].ActionLists;
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i].Uid == Uid)
            return static_cast<int32_t>(i);
    return -1;
}

// An invalid index leaves that uid field unset, so FindRecords cannot find a record for it.
TRecordUids THotKeyActionsObj::RecordUidsAt(int32_t HotKeyIndex, int32_t ActionListIndex) const
{
    TRecordUids uids;
    if (IsValidHotKeyIndex(HotKeyIndex))
        uids.HotKey = HotKeys[HotKeyIndex].Uid;
    if (IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        uids.ActionList = HotKeys[HotKeyIndex].ActionLists[ActionListIndex].Uid;
    return uids;
}

// The list is looked up only when a list uid was given. For {HotKey 5, ActionList 0} the result is
// true when HotKey 5 exists, with ActionListIndex -1.
bool THotKeyActionsObj::FindRecords(const TRecordUids &Uids, int32_t &HotKeyIndex,
                                    int32_t &ActionListIndex) const
{
    HotKeyIndex = IndexOfHotKeyUid(Uids.HotKey);
    ActionListIndex = Uids.ActionList != 0 ? IndexOfActionListUid(HotKeyIndex, Uids.ActionList)
                                           : -1;
    return HotKeyIndex >= 0 && (Uids.ActionList == 0 || ActionListIndex >= 0);
}

// Counts the records whose file name matches exactly.
int32_t THotKeyActionsObj::CountHotKeysInFile(const std::string &FileName) const
{
    int32_t count = 0;
    for (const THotKeyRec &hotKey : HotKeys)
        count += hotKey.FileName == FileName ? 1 : 0;
    return count;
}

std::string THotKeyActionsObj::GetKeyCombinationText(int32_t Index) const
{
    if (!IsValidHotKeyIndex(Index))
        return {};
    return GetHotKeyDisplayText(m_layout, HotKeys[Index].VKMod, HotKeys[Index].VKKey,
                                Texts.Language);
}

bool THotKeyActionsObj::IsValidHotKeyIndex(int32_t Index) const
{
    return Index >= 0 && Index < Count();
}

// ---- Action lists ----

int32_t THotKeyActionsObj::AddEmptyActionList(int32_t HotKeyIndex)
{
    // A hktOne HotKey keeps one list, so it returns 0 for the existing list instead of adding one.
    if (!IsValidHotKeyIndex(HotKeyIndex))
        return -1;
    THotKeyRec &hotKey = HotKeys[HotKeyIndex];
    if (hotKey.HotKeyType == hktOne && !hotKey.ActionLists.empty())
        return 0;
    hotKey.ActionLists.push_back(THotKeyActionListRec{});
    return static_cast<int32_t>(hotKey.ActionLists.size()) - 1;
}

int32_t THotKeyActionsObj::AddActionList(int32_t HotKeyIndex, const std::string &Name, bool Active)
{
    // For a hktOne HotKey that already has a list, this renames list 0 rather than adding another.
    TChangeScope change(*this);
    const int32_t index = AddEmptyActionList(HotKeyIndex);
    if (index < 0)
        return -1;
    UpdateActionList(HotKeyIndex, index, Name, Active);
    autoSave(HotKeyIndex);
    return index;
}

bool THotKeyActionsObj::UpdateActionList(int32_t HotKeyIndex, int32_t ActionListIndex,
                                         const std::string &Name, bool Active)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return false;
    THotKeyActionListRec &list = HotKeys[HotKeyIndex].ActionLists[ActionListIndex];
    list.Name = Name;
    list.Active = Active;
    autoSave(HotKeyIndex);
    return true;
}

bool THotKeyActionsObj::DeleteActionList(int32_t HotKeyIndex, int32_t ActionListIndex)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return false;
    TChangeScope change(*this);
    THotKeyActionListRecArr &lists = HotKeys[HotKeyIndex].ActionLists;
    // The actions go first, so the list is empty while its children are removed.
    lists[ActionListIndex].Actions.clear();
    // Children stand after their parent, so deleting them leaves this list where it is.
    for (bool found = true; found;) {
        // The scan restarts after each deletion, because the erase renumbers later lists and their
        // Parent values.
        found = false;
        for (size_t i = 0; i < lists.size(); ++i)
            if (lists[i].Parent == ActionListIndex) {
                DeleteActionList(HotKeyIndex, static_cast<int32_t>(i));
                found = true;
                break;
            }
    }
    // Lists after the erased one move down one; Parent values above it follow. Erasing list 2
    // turns a Parent of 4 into 3.
    lists.erase(lists.begin() + ActionListIndex);
    for (THotKeyActionListRec &list : lists)
        if (list.Parent > ActionListIndex)
            --list.Parent;
    autoSave(HotKeyIndex);
    return true;
}

bool THotKeyActionsObj::DeleteActionListWithQuestion(int32_t HotKeyIndex, int32_t ActionListIndex,
                                                     const std::string &Caption,
                                                     const std::string &Question,
                                                     const std::string &YesCaption,
                                                     const std::string &NoCaption)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return false;
    const TRecordUids asked = RecordUidsAt(HotKeyIndex, ActionListIndex);
    const std::string name = HotKeys[HotKeyIndex].ActionLists[ActionListIndex].Name;
    // The answer may come after the HotKeys changed: it deletes the list asked about.
    return ask(Caption, Question, name, YesCaption, NoCaption) &&
           FindRecords(asked, HotKeyIndex, ActionListIndex) &&
           DeleteActionList(HotKeyIndex, ActionListIndex);
}

bool THotKeyActionsObj::RearrangeActionLists(int32_t HotKeyIndex, int32_t ActionListIndex,
                                             const TIntIDParentArray &NewOrder)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return false;
    THotKeyActionListRecArr &lists = HotKeys[HotKeyIndex].ActionLists;
    const size_t count = lists.size();
    if (NewOrder.size() != count)
        return false;
    // A tree from the view must name each list once and put parents first; anything else
    // would lose lists or break the parent order, so it changes nothing.
    std::vector<int32_t> newPosition(count, -1);
    for (size_t i = 0; i < count; ++i) {
        const TIntIDParent &pair = NewOrder[i];
        // Each ID must be in range and not seen before.
        if (pair.ID < 0 || static_cast<size_t>(pair.ID) >= count || newPosition[pair.ID] >= 0)
            return false;
        // A parent must already have a place, which is what makes parents come before their
        // children.
        if (pair.ParentID != -1 &&
            (pair.ParentID < 0 || static_cast<size_t>(pair.ParentID) >= count ||
             newPosition[pair.ParentID] < 0))
            return false;
        newPosition[pair.ID] = static_cast<int32_t>(i);
    }
    // The old order is copied because the lists are overwritten in place.
    const THotKeyActionListRecArr old = lists;
    for (size_t i = 0; i < count; ++i) {
        lists[i] = old[NewOrder[i].ID];
        // Parents are mapped from old indexes to new positions. For NewOrder [{1,-1},{0,1}], list
        // 0 becomes old list 1 with no parent, and list 1 becomes old list 0 with Parent 0.
        lists[i].Parent = NewOrder[i].ParentID == -1 ? -1 : newPosition[NewOrder[i].ParentID];
    }
    autoSave(HotKeyIndex);
    return true;
}

// Looks only at direct children.
bool THotKeyActionsObj::HasChildActionLists(int32_t HotKeyIndex, int32_t ActionListIndex) const
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return false;
    for (const THotKeyActionListRec &list : HotKeys[HotKeyIndex].ActionLists)
        if (list.Parent == ActionListIndex)
            return true;
    return false;
}

int32_t THotKeyActionsObj::ActionListCount(int32_t HotKeyIndex) const
{
    // -1 for a bad HotKey index, so IsValidActionListIndex then sees no lists.
    if (!IsValidHotKeyIndex(HotKeyIndex))
        return -1;
    return static_cast<int32_t>(HotKeys[HotKeyIndex].ActionLists.size());
}

bool THotKeyActionsObj::IsValidActionListIndex(int32_t HotKeyIndex, int32_t ActionListIndex) const
{
    return IsValidHotKeyIndex(HotKeyIndex) && ActionListIndex >= 0 &&
           ActionListIndex < ActionListCount(HotKeyIndex);
}

// ---- Actions ----

int32_t THotKeyActionsObj::AddActionToList(THotKeyActionListRec &List, int32_t ActionType,
                                           const std::string &Param, bool Active,
                                           int32_t FileFolderExists)
{
    // Works on any list record, held in HotKeys or not, and does no auto-save.
    return AddActionRecToList(List, THotKeyActionRec{ActionType, Param, Active, FileFolderExists});
}

int32_t THotKeyActionsObj::AddActionRecToList(THotKeyActionListRec &List,
                                              const THotKeyActionRec &Action)
{
    List.Actions.push_back(Action);
    return static_cast<int32_t>(List.Actions.size()) - 1;
}

int32_t THotKeyActionsObj::AddAction(int32_t HotKeyIndex, int32_t ActionListIndex,
                                     int32_t ActionType, const std::string &Param, bool Active,
                                     int32_t FileFolderExists)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return -1;
    const int32_t index = AddActionToList(HotKeys[HotKeyIndex].ActionLists[ActionListIndex],
                                          ActionType, Param, Active, FileFolderExists);
    autoSave(HotKeyIndex);
    return index;
}

int32_t THotKeyActionsObj::AddActionRec(int32_t HotKeyIndex, int32_t ActionListIndex,
                                        const THotKeyActionRec &Action)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return -1;
    // Unlike AddAction, no auto-save follows.
    return AddActionRecToList(HotKeys[HotKeyIndex].ActionLists[ActionListIndex], Action);
}

bool THotKeyActionsObj::UpdateAction(int32_t HotKeyIndex, int32_t ActionListIndex,
                                     int32_t ActionIndex, int32_t ActionType,
                                     const std::string &Param, bool Active,
                                     int32_t FileFolderExists)
{
    // ActionCount gives -1 for invalid HotKey or list indexes, so this one check rejects those
    // too.
    if (ActionIndex < 0 || ActionIndex >= ActionCount(HotKeyIndex, ActionListIndex))
        return false;
    CopyHotKeyActionRec(THotKeyActionRec{ActionType, Param, Active, FileFolderExists},
                        HotKeys[HotKeyIndex].ActionLists[ActionListIndex].Actions[ActionIndex]);
    autoSave(HotKeyIndex);
    return true;
}

bool THotKeyActionsObj::SetActions(int32_t HotKeyIndex, int32_t ActionListIndex,
                                   const THotKeyActionRecArr &Actions)
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return false;
    THotKeyActionRecArr &current = HotKeys[HotKeyIndex].ActionLists[ActionListIndex].Actions;
    // A size change counts as a change, and from the first difference on every element is copied.
    // With three actions each and a difference at index 1, index 0 stays and indexes 1 and 2 are
    // copied.
    bool changed = current.size() != Actions.size();
    current.resize(Actions.size());
    for (size_t i = 0; i < Actions.size(); ++i) {
        if (!changed)
            changed = !SameHotKeyActionRec(current[i], Actions[i]);
        if (changed)
            CopyHotKeyActionRec(Actions[i], current[i]);
    }
    // Saves only when something differed.
    if (changed)
        autoSave(HotKeyIndex);
    return true;
}

int32_t THotKeyActionsObj::ActionCount(int32_t HotKeyIndex, int32_t ActionListIndex) const
{
    if (!IsValidActionListIndex(HotKeyIndex, ActionListIndex))
        return -1;
    return static_cast<int32_t>(HotKeys[HotKeyIndex].ActionLists[ActionListIndex].Actions.size());
}

// ---- Settings ----

void THotKeyActionsObj::SetHotKeyOrder(THotKeyOrder Value)
{
    // Values outside 0 to 2 and the current order are ignored; sort(-1) tracks no HotKey.
    if (Value < 0 || Value > 2 || Value == m_hotKeyOrder)
        return;
    m_hotKeyOrder = Value;
    sort(-1);
}

void THotKeyActionsObj::SetHotKeyStorageLocations(const TStrArray &List)
{
    m_hotKeyStorageLocations.clear();
    for (const std::string &entry : List) {
        // Entries are trimmed, and empty or missing folders are dropped, so the list may end up
        // empty.
        const std::string folder = TrimControlAndSpace(entry);
        if (!folder.empty() && IsExistingDirectory(folder))
            m_hotKeyStorageLocations.push_back(folder);
    }
}

void THotKeyActionsObj::SetFileExtensionHotKeys(const std::string &Ext)
{
    m_fileExtensionHotKeys = Ext;
    // The default file name follows the extension: "hks" gives "hotkeys.hks".
    DefaultFileName = "hotkeys." + Ext;
}

void THotKeyActionsObj::SetFileExtensionActionLists(const std::string &Ext)
{
    m_fileExtensionActionLists = Ext;
}

// ---- Helpers ----

// Quicksort with the middle element as pivot; returns where the tracked HotKey ended up.
int32_t THotKeyActionsObj::sort(int32_t tracked)
{
    // Order 0 keeps the order as it is. Order 1 sorts by name and the others by the shown key
    // text, upper-cased so case does not matter.
    if (m_hotKeyOrder == 0 || Count() < 2)
        return tracked;
    std::vector<std::string> keys;
    for (const THotKeyRec &hotKey : HotKeys)
        keys.push_back(utf8::UpperCase(
            m_hotKeyOrder == 1
                ? hotKey.Name
                : GetHotKeyDisplayText(m_layout, hotKey.VKMod, hotKey.VKKey, Texts.Language)));
    // Moves the record and its key together and follows the tracked index through the swap.
    const auto swap = [&](int32_t a, int32_t b) {
        std::swap(HotKeys[a], HotKeys[b]);
        std::swap(keys[a], keys[b]);
        if (tracked == a)
            tracked = b;
        else if (tracked == b)
            tracked = a;
    };
    const auto quickSort = [&](auto &self, int32_t left, int32_t right) -> void {
        int32_t i = left, j = right;
        // Hoare partitioning: i and j walk towards each other until they cross, then each side is
        // sorted.
        const std::string pivot = keys[left + (right - left) / 2];
        do {
            while (keys[i] < pivot)
                ++i;
            while (keys[j] > pivot)
                --j;
            if (i <= j) {
                if (i != j)
                    swap(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            self(self, left, j);
        if (i < right)
            self(self, i, right);
    };
    quickSort(quickSort, 0, Count() - 1);
    // Indexes changed, so the combination index is rebuilt.
    rebuildLoadKeyIndex();
    return tracked;
}

void THotKeyActionsObj::autoSave(int32_t hotKeyIndex)
{
    if (!AutoSaveAfterUpdate)
        return;
    // What an earlier change left waiting may go in now, before this one is told.
    saveHeld();
    // Saves the file of the HotKey that changed.
    SaveHotKey(hotKeyIndex);
}

bool THotKeyActionsObj::ask(const std::string &caption, const std::string &question,
                            const std::string &name, const std::string &yesCaption,
                            const std::string &noCaption) const
{
    // Nobody to answer: the safe answer, no.
    if (!personCanAnswer())
        return false;
    // The question's "<X>" is replaced with the record's name as ShownText gives it.
    return AskYesNo(caption, ReplaceTextEx(question, "<X>", ShownText(name), 3), yesCaption,
                    noCaption, false);
}

} // namespace zarnic::QRLHotKeyActions
