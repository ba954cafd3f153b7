// The kept changes of an earlier run that a start leaves waiting: told in one box, and those
// whose HotKey files are gone asked about, all in one question, since the person may know the
// files gone for good.
#include "engine/QRLHotKeyActions.h"

#include "base/ProgramEnd.h"
#include "base/SmallHelpers.h"
#include "framework/QRLRunTimeDialogs.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace zarnic::QRLHotKeyActions {

namespace {

namespace fs = std::filesystem;

const char *const kLineBreak = "\r\n";

// Each waiting change in the list of all of them: its file, why and its HotKeys, in a few lines.
constexpr size_t kReasonLinesInAList = 4;

} // namespace

void THotKeyActionsObj::tellKeptWaiting()
{
    const std::vector<TKeptWaiting> waiting = std::exchange(m_keptWaiting, {});
    std::vector<const TKeptWaiting *> gone;
    for (const TKeptWaiting &kept : waiting)
        if (kept.FileGone)
            gone.push_back(&kept);
    // With nobody to answer, those are told with the others: they stay kept all the same, and
    // no question is put that nobody answers.
    const bool ask = gone.size() == 1 ? canAsk(letGoQuestion) : canAsk(letGoAllQuestion);
    TBoxList waits = BoxList();
    waits.Lead(Texts.StrKeptChangesWait);
    for (const TKeptWaiting &kept : waiting)
        if (!kept.FileGone || !ask)
            waits.Add(kept.Reason.empty() ? kept.Shown : kept.Shown + kLineBreak + kept.Reason,
                      kept.Names);
    if (ask)
        askLetGoAll(gone);
    const std::string text = waits.Text();
    if (!text.empty())
        showErrorBox(Texts.StrError, text);
}

void THotKeyActionsObj::askLetGoAll(const std::vector<const TKeptWaiting *> &gone)
{
    // An end is not held up by questions nobody answers any more: every change stays kept.
    if (gone.empty() || ProgramEndRequested())
        return;
    if (gone.size() == 1) {
        if (askLetGo(*gone.front()))
            letGo(gone);
        return;
    }
    switch (askLetGoAllQuestion(gone)) {
    case TLetGoAnswer::KeepAll:
        return;
    case TLetGoAnswer::LetAllGo:
        return letGo(gone);
    case TLetGoAnswer::OneByOne:
        break;
    }
    std::vector<const TKeptWaiting *> going;
    for (const TKeptWaiting *kept : gone) {
        if (ProgramEndRequested())
            break;
        if (askLetGo(*kept))
            going.push_back(kept);
    }
    letGo(going);
}

THotKeyActionsObj::TLetGoAnswer
THotKeyActionsObj::askLetGoAllQuestion(const std::vector<const TKeptWaiting *> &gone) const
{
    // Changes beyond a screenful are counted, so that the buttons stay on the screen.
    TBoxList list = BoxList();
    list.Lead(Texts.StrKeptChangeAsks);
    for (size_t k = 0; k < gone.size(); ++k) {
        if (list.Full()) {
            list.AddMore(gone.size() - k);
            break;
        }
        list.Add(gone[k]->Shown + kLineBreak + waitingReasonLines(*gone[k], kReasonLinesInAList),
                 gone[k]->Names);
    }
    const std::string text = list.Text() + kLineBreak + kLineBreak + Texts.StrLetGoAllQuestion;
    if (letGoAllQuestion)
        return letGoAllQuestion(Texts.StrConfirmation, text, Texts.StrLetAllGo, Texts.StrOneByOne,
                                Texts.StrKeepAll);
    // No tick and cross: the safe answer sits where the dialog would put the cross.
    switch (QuestionDialog(Texts.StrConfirmation, text, Texts.StrLetAllGo, Texts.StrOneByOne,
                           Texts.StrKeepAll, kNulText, false, mrCancel)) {
    case mrYes:
        return TLetGoAnswer::LetAllGo;
    case mrNo:
        return TLetGoAnswer::OneByOne;
    default:
        return TLetGoAnswer::KeepAll;
    }
}

bool THotKeyActionsObj::askLetGo(const TKeptWaiting &waiting) const
{
    // Names beyond a screenful are counted, so that the buttons stay on the screen.
    TBoxList list = BoxList();
    list.Lead(Texts.StrKeptChangeAsks);
    // So are the files that hold its HotKeys now, a line each: up to half the screenful.
    list.Add(waiting.Shown + kLineBreak + waitingReasonLines(waiting, kBoxListLines / 2),
             waiting.Names);
    const std::string text = list.Text() + kLineBreak + kLineBreak + Texts.StrLetGoQuestion;
    if (letGoQuestion)
        return letGoQuestion(Texts.StrConfirmation, text, Texts.StrLetGo, Texts.StrKeepIt);
    return QuestionDialog(Texts.StrConfirmation, text, Texts.StrLetGo, Texts.StrKeepIt, kNulText,
                          kNulText, false, mrNo) == mrYes;
}

std::string THotKeyActionsObj::waitingReasonLines(const TKeptWaiting &waiting, size_t lines) const
{
    TBoxList where(Texts.StrMoreNotListed, {}, false, lines);
    const std::string_view reason = waiting.Reason, lineBreak = kLineBreak;
    for (size_t start = 0; start < reason.size();) {
        const size_t end = std::min(reason.find(lineBreak, start), reason.size());
        where.Add(reason.substr(start, end - start));
        start = end + lineBreak.size();
    }
    return where.Text();
}

// A copy that cannot be removed is let go for this run all the same: never taken up, nor put
// into a file made anew under that name. The next start finds it and asks again.
void THotKeyActionsObj::letGo(const std::vector<const TKeptWaiting *> &going)
{
    TBoxList stays = BoxList();
    stays.Lead(Texts.StrLetGoFailed);
    for (const TKeptWaiting *kept : going) {
        m_keptWaitingPaths.erase(kept->KeptAs);
        m_keptWaitEnds.erase(kept->KeptAs);
        std::error_code error;
        if (fs::remove(kept->KeptAs, error) || !error)
            continue;
        stays.Add(kept->Shown + kLineBreak +
                      ReplaceAll(ReplaceAll(Texts.StrReasonNotRemoved, "<X>", kept->KeptAs), "<Y>",
                                 error.message()),
                  kept->Names);
    }
    if (const std::string text = stays.Text(); !text.empty())
        showErrorBox(Texts.StrError, text);
}

} // namespace zarnic::QRLHotKeyActions
