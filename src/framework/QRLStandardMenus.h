#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QChar>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace zarnic {

class TQORProgObj;

// The Settings, Software and Info menus of the main window, the list of saved profiles and the
// program's and maker's web pages.
namespace StandardMenus {

// The maker's domain word; links containing it get the referrer.
inline constexpr char kMakerDomainWord[] = "morvane";

// The maker's other programs: their identifiers and their "address - description" captions in
// a language.
int32_t SoftwareCount();
std::string SoftwareID(int32_t AIndex);
std::string SoftwareCaption(int32_t AIndex, int32_t ALanguage);

// Host and path of a web page of the given kind for the current language (no scheme).
std::string GetWebPageURL(const TQORProgObj &AProg, int32_t AKind);
// The same with the program's site of that language given.
std::string GetWebPageURL(int32_t AKind, int32_t ALanguage, const std::string &AProgSite);
// The address a web-link caption stands for, with the referrer where it belongs.
std::string PrepareWebLink(const std::string &AAddress, const std::string &AReferrer);
// Opens a caption's address through the settings' shell opener; a failure is shown.
bool OpenWebLink(const TQORProgObj &AProg, const std::string &AAddress, const std::string &AKind);

// AShowInfo opens the information window at a page.
void BuildStandardMenus(TQORProgObj &AProg, const std::function<void(int32_t)> &AShowInfo = {});
void BuildProfilesMenu(TQORProgObj &AProg);
void ApplyLanguage(TQORProgObj &AProg, int32_t ALanguage);
// Gives each entry of the form's menu bar, and each item of its menus, that has no access key
// one that no other entry of the bar (of the menu) uses or looks like: on the bar the program's
// own entries first, in the bar's order, then the standard menus. Keys are those the keyboard
// layout of ALanguage types.
void AssignMnemonics(QWidget *AForm, int32_t ALanguage);

// True for a letter or digit that the keyboard layout of the language types with one key press
// (Shift allowed, no dead key, no AltGr): the Cyrillic letters for Russian, Latin ones for the
// others, with the layout's own letters for German, Spanish and French.
bool IsAccessKeyCharacter(QChar AChar, int32_t ALanguage);
// The access key marked in a caption ("&Datei": 'd'), lower-cased; null when none is.
QChar AccessKeyOf(const QString &ACaption);
// The caption with its first character that the language's layout types and that neither is in
// ATaken nor looks like one there (Latin c and Cyrillic с) marked as its access key, a plain
// letter before an accented one, and that key added to ATaken. A caption with no such character
// (Hangul, Latin in Russian, or every letter taken) gets a letter in parentheses after it
// ("파일(&F)"), the first free one of AHint, else of the layout's letters, then a digit.
// Unchanged when every key it could take is taken.
QString MarkAccessKey(const QString &ACaption, const QString &AHint, QString &ATaken,
                      int32_t ALanguage);

} // namespace StandardMenus

// Installs the menus in the component; AShowInfo opens the information window at a page.
void ConnectStandardMenus(TQORProgObj &AProgObj, std::function<void(int32_t APage)> AShowInfo = {});

} // namespace zarnic
