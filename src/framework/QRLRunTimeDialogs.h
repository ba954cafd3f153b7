#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

namespace zarnic {

// Modal results, numbered as the platform numbers them.
inline constexpr int32_t mrNone = 0;
inline constexpr int32_t mrOK = 1;
inline constexpr int32_t mrCancel = 2;
inline constexpr int32_t mrYes = 6;
inline constexpr int32_t mrNo = 7;
inline constexpr int32_t mrNoToAll = 9;
inline constexpr int32_t mrYesToAll = 10;

// Kinds of input field of InputDialog.
inline constexpr int32_t kInputKindEdit = 1;
inline constexpr int32_t kInputKindList = 2;
inline constexpr int32_t kInputKindCombo = 3;
inline constexpr int32_t kInputKindMemo = 4;
inline constexpr int32_t kInputKindRadioList = 5;

// Whether a dialog can wait for a person: a GUI application on a real display. The dialogs
// below do not ask this themselves; a caller that may run without a person (batch mode, no
// display) asks first and takes its own way instead of showing one.
bool InteractiveDialogsPossible();

void MessageDialog(const std::string &ACaption, const std::string &AText,
                   const std::string &AButtonCaption);
void ShowMessageBox(const std::string &AText, const std::string &ACaption);
// Short texts in a message box, long ones (byte length from AMaxLength on) in a memo.
void ShowTextBox(const std::string &ACaption, const std::string &AText, int32_t AMaxLength);
void ShowStringBox(const std::string &AText);

// AValue is the none value (kNulText) unless the person confirms. AItems are the lines of a
// list (kinds 2, 3 and 5; empty for none); ADescriptions explain the headings of kind 5.
// An empty ACancelCaption shows no Cancel button.
void InputDialog(const std::string &ACaption, const std::string &APrompt,
                 const std::string &AOKCaption, const std::string &ACancelCaption,
                 const std::string &ADefault, const TStrArray &AItems, int32_t AKind,
                 bool APassword, const TStrArray &ADescriptions, std::string &AValue);
void InputEditDialog(const std::string &ACaption, const std::string &APrompt,
                     const std::string &AOKCaption, const std::string &ACancelCaption,
                     const std::string &ADefault, bool APassword, std::string &AValue);
void InputComboDialog(const std::string &ACaption, const std::string &APrompt,
                      const std::string &AOKCaption, const std::string &ACancelCaption,
                      const std::string &ADefault, const TStrArray &AItems, std::string &AValue);
// An editable combo box (kind 3) that starts at ADefault, selected, rather than at the first
// item; any text the person confirms, an empty one included, is the value.
void InputEditableComboDialog(const std::string &ACaption, const std::string &APrompt,
                              const std::string &AOKCaption, const std::string &ACancelCaption,
                              const std::string &ADefault, const TStrArray &AItems,
                              std::string &AValue);
void InputMemoDialog(const std::string &ACaption, const std::string &APrompt,
                     const std::string &AOKCaption, const std::string &ACancelCaption,
                     const std::string &ADefault, std::string &AValue);

// Yes (6), No (7) or Cancel (2); with the check box ticked, Yes gives 10 and No 9. The none
// value as Cancel or check-box caption leaves that control out; an empty text does not.
// ADefaultButton (mrYes, mrNo, or mrCancel where there is one) is the button that Enter presses.
int32_t QuestionDialog(const std::string &ACaption, const std::string &AText,
                       const std::string &AYesCaption, const std::string &ANoCaption,
                       const std::string &ACancelCaption = kNulText,
                       const std::string &ACheckBoxCaption = kNulText, bool AShowGlyphs = true,
                       int32_t ADefaultButton = mrYes);
// The same question through the platform's own message box: 6, 7 or 2.
int32_t QuestionDialogLCL(const std::string &ACaption, const std::string &AText,
                          const std::string &AYesCaption, const std::string &ANoCaption,
                          const std::string &ACancelCaption = kNulText,
                          int32_t ADefaultButton = mrYes);
bool AskYesNo(const std::string &ACaption, const std::string &AText, const std::string &AYesCaption,
              const std::string &ANoCaption, bool AOwnForm);
int32_t AskYesNoCancel(const std::string &ACaption, const std::string &AText,
                       const std::string &AYesCaption, const std::string &ANoCaption,
                       const std::string &ACancelCaption, bool AOwnForm);
int32_t AskWithCheckBox(const std::string &ACaption, const std::string &AText,
                        const std::string &ACheckBoxCaption, const std::string &AYesCaption,
                        const std::string &ANoCaption, const std::string &ACancelCaption,
                        bool AShowGlyphs);

} // namespace zarnic
