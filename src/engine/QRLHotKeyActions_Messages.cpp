/*
 * Sends the engine's messages and questions to one of three places: a callback set on the object,
 * a Qt box or dialog when PersonPresent reports someone to answer, or standard error otherwise.
 * Each method tries its callback first and returns right after it, so a set callback replaces both
 * the box and the echo. With nobody present, the text is written to standard error and no dialog
 * opens. echoToStandardError adds that echo even when a box is shown. ShowActionError turns an
 * error kind into a text, subject to the show flags, and hands it to showErrorBox.
 */
#include "engine/QRLHotKeyActions.h"

#include "framework/QRLRunTimeDialogs.h"
#include "framework/SaveDialog.h"
#include "platform/QtText.h"

#include <iostream>

#include <QMessageBox>

namespace zarnic::QRLHotKeyActions {

namespace {

const char *const kLineBreak = "\r\n";

// A box on standard error: its caption and its text, one line each.
void writeUnanswerable(const std::string &caption, const std::string &text)
{
    // Line breaks fold into single spaces, so a text of many lines prints as one: "a\r\n\r\nb"
    // gives "a b", because a break after a space adds nothing, and leading breaks add nothing
    // either.
    std::string line;
    for (char ch : text) {
        if (ch == '\r' || ch == '\n') {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        } else {
            line += ch;
        }
    }
    std::cerr << caption << '\n' << line << std::endl;
}

} // namespace

bool THotKeyActionsObj::personCanAnswer() const
{
    return PersonPresent();
}

void THotKeyActionsObj::showInternalNote(const std::string &text) const
{
    // Counted before the callback check, so messages taken by a callback count as well.
    ++m_errorMessages;
    if (stringBox) {
        stringBox(text);
        return;
    }
    if (!personCanAnswer() || echoToStandardError)
        writeUnanswerable("String", text);
    if (!personCanAnswer())
        return;
    ShowStringBox(text);
}

void THotKeyActionsObj::showErrorBox(const std::string &caption, const std::string &text) const
{
    ++m_errorMessages;
    if (errorBox) {
        errorBox(caption, text);
        return;
    }
    if (!personCanAnswer() || echoToStandardError)
        writeUnanswerable(caption, text);
    if (!personCanAnswer())
        return;
    QMessageBox box(QMessageBox::Critical, toQString(caption), toQString(text), QMessageBox::Ok);
    box.exec();
}

int32_t THotKeyActionsObj::askOverwriteQuestion(const std::string &fileName,
                                                const std::string &caption) const
{
    if (askOverwriteRemember)
        return askOverwriteRemember(fileName, caption);
    // Without a callback and with nobody present, the file name is printed in place of the
    // question.
    if (!personCanAnswer()) {
        writeUnanswerable(caption, fileName);
        return 2; // closed: the target stays
    }
    return AskOverwriteRemember(fileName, caption);
}

void THotKeyActionsObj::showReport(const std::string &caption, const std::string &text,
                                   const std::string &okCaption) const
{
    if (reportBox) {
        reportBox(caption, text, okCaption);
        return;
    }
    if (!personCanAnswer() || echoToStandardError)
        writeUnanswerable(caption, text);
    if (!personCanAnswer())
        return;
    // The dialog only displays the report with its one button; whatever it hands back in ignored
    // is dropped.
    std::string ignored;
    InputMemoDialog(caption, "", okCaption, "", text, ignored);
}

void THotKeyActionsObj::ShowActionError(int32_t ActionType, const std::string &Param, int32_t Kind,
                                        const std::string &Path) const
{
    (void)Param; // passed by every caller, never shown
    // A path with an extension is taken as a file and one without as a folder: "a/b.txt" gets the
    // file texts, "a/b" the folder ones.
    const bool hasExtension = !ExtractFileExtNoDot(Path).empty();
    bool show = true;
    std::string body;
    switch (Kind) {
    // The not-found and http kinds follow ShowErrorMessageFileFolderNotFound, and the file
    // operation kinds follow ShowErrorMessageFileOperations. A failed delete is shown whatever the
    // flags say.
    case aeFileOrFolderNotFound:
        show = ShowErrorMessageFileFolderNotFound;
        body = hasExtension ? Texts.StrFileNotFound : Texts.StrDirectoryNotFound;
        break;
    case aeFolderNotFound:
        show = ShowErrorMessageFileFolderNotFound;
        body = Texts.StrDirectoryNotFound;
        break;
    case aeNoHttpAddress:
        show = ShowErrorMessageFileFolderNotFound;
        body = Texts.StrURLsMustStartWithHttp;
        break;
    case aeDeleteFailed:
        body = hasExtension ? Texts.StrFileNotDeleted : Texts.StrDirectoryNotDeleted;
        break;
    case aeFolderNotCreated:
    case aeFileNotCreated:
    case aeSourceNotOpened:
    case aeFileExists:
    case aeFolderExists:
    case aeCopyFailed:
    case aeMoveFailed:
    case aeRenameFailed:
    case aePrintFailed:
        show = ShowErrorMessageFileOperations;
        body = fileOperationText(Kind);
        break;
    default:
        // Any other kind still gets a box, with the action as its caption and no body, whatever
        // the flags.
        showErrorBox(Texts.StrError + " - " + GetActionDescription(ActionType), "");
        return;
    }
    if (!show)
        return;
    // The path goes under the kind's text, after a blank line.
    body += std::string(kLineBreak) + kLineBreak + Path;
    showErrorBox(Texts.StrError + " - " + GetActionDescription(ActionType), body);
}

void THotKeyActionsObj::ShowErroneousParameterMessage(int32_t ActionType,
                                                      const std::string &Param) const
{
    showErrorBox(Texts.StrError, Texts.StrParameterErroneous + kLineBreak + kLineBreak +
                                     GetActionDescription(ActionType) + kLineBreak +
                                     ActionTypeToName(ActionType) + kLineBreak + Param);
}

std::string THotKeyActionsObj::fileOperationText(int32_t kind) const
{
    // ShowActionError passes only its file operation kinds here, so the default branch serves
    // aePrintFailed.
    switch (kind) {
    case aeFolderNotCreated:
        return Texts.StrDirectoryNotCreated;
    case aeFileNotCreated:
        return Texts.StrFileNotCreated;
    case aeSourceNotOpened:
        return Texts.StrSourceNotOpened;
    case aeFileExists:
        return Texts.StrFileExists;
    case aeFolderExists:
        return Texts.StrFolderExists;
    case aeCopyFailed:
        return Texts.StrFailedToCopy;
    case aeMoveFailed:
        return Texts.StrFailedToMove;
    case aeRenameFailed:
        return Texts.StrFailedToRename;
    default:
        return Texts.StrFailedToPrint;
    }
}

} // namespace zarnic::QRLHotKeyActions
