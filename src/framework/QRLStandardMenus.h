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
// one that no other entry of the bar (of the menu) uses: on the bar the program's own entries
// first, in the bar's order, then the standard menus.
void AssignMnemonics(QWidget *AForm);

// True for a letter or digit that a keyboard of its script types with a key of its own; false
// for Hangul, Chinese and Japanese characters, which come through an input method.
bool IsAccessKeyCharacter(QChar AChar);
// The access key marked in a caption ("&Datei": 'd'), lower-cased; null when none is.
QChar AccessKeyOf(const QString &ACaption);
// The caption with its first typable character that ATaken does not hold marked as its access
// key, and that key added to ATaken. A caption with no free typable character (Hangul, or every
// letter taken) gets a Latin letter in parentheses after it ("파일(&F)"), the first free one of
// AHint, else of A to Z, then a digit. Unchanged when every key it could take is taken.
QString MarkAccessKey(const QString &ACaption, const QString &AHint, QString &ATaken);

} // namespace StandardMenus

// Installs the menus in the component; AShowInfo opens the information window at a page.
void ConnectStandardMenus(TQORProgObj &AProgObj, std::function<void(int32_t APage)> AShowInfo = {});

} // namespace zarnic
