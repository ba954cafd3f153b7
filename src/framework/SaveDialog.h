#pragma once

#include <cstdint>
#include <string>

namespace zarnic {

// Joins a qualifier and a noun in the word order of a language ("CSV" and "File" give "CSV
// File"). The rule for every language lives with the option pages above this layer; the
// program installs it at start-up. Until then (and with nullptr) every language gets the
// English order: Qualifier, a blank, Noun.
using TWordCombiner = std::string (*)(const std::string &Noun, const std::string &Qualifier,
                                      int32_t Language);
void SetWordCombiner(TWordCombiner Combiner);

// Whether the dialogs below may wait for a person. InteractiveDialogsPossible unless replaced
// (tests answer them offscreen); nullptr restores it.
using TPersonPresentCheck = bool (*)();
void SetPersonPresentCheck(TPersonPresentCheck Check);
// The check above: whether a dialog may wait for a person now.
bool PersonPresent();

// Extensions carry no dot; Language only changes the word order of composed type names.
std::string GetFileTypeDisplayName(const std::string &Extension, bool Plural, int32_t Language);
std::string GetSaveDialogTitle(const std::string &Extension, int32_t Language);
// Extensions: one extension or several separated by ",".
std::string GetSaveDialogFilter(const std::string &Extensions, int32_t Language);

// The chosen full file name, or the none value (kNulText) when the person cancels, refuses to
// overwrite, or nobody can be asked. A name without an extension gets the one of the chosen
// filter; a folder that does not exist is refused in the dialog. An existing file is never
// touched here: the caller replaces it through the safe saver, so a failed write keeps it.
std::string ExecuteSaveDialog(const std::string &DefaultFileName, const std::string &Extension,
                              const std::string &InitialFolder, bool ConfirmOverwrite,
                              const std::string &Title, const std::string &FilterDescription,
                              int32_t Language);
// True when FileName does not exist or the person answers Yes; False without a person.
bool ConfirmOverwriteFile(const std::string &FileName);
// 6 at once for a missing file; otherwise 6 yes, 7 no, 10 yes and 9 no with the remember box
// ticked. Without a person 7: nothing is overwritten silently.
int32_t AskOverwriteRemember(const std::string &FileName, const std::string &CaptionAddition);
// True when the file is gone; otherwise the failure is reported and the result is False.
bool DeleteFileReporting(const std::string &FileName);

} // namespace zarnic
