/*
 * Swaps Qt's base translation catalogue whenever the program language changes, keeping at most one
 * installed, held in module state.
 */
#include "framework/ToolkitTexts.h"

#include "lang/SprConsts.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace zarnic {

namespace {

// Becomes null when the catalogue is deleted, since QPointer clears itself, so a failed load never
// looks installed.
QPointer<QTranslator> g_installed;
int32_t g_installedLanguage = -1;

} // namespace

bool LoadToolkitTexts(int32_t ALanguage)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    if (ALanguage == g_installedLanguage && g_installed)
        return true;
    if (g_installed) {
        QCoreApplication::removeTranslator(g_installed);
        delete g_installed;
    }
    // Recorded before loading; a failed load leaves g_installed null, so the same language is
    // tried again on the next call.
    g_installedLanguage = ALanguage;
    // English is the toolkit's own.
    if (ALanguage == 0)
        return true;
    // "pt" and "zh" stand for Brazil's and simplified Chinese, as Qt's locale takes them.
    const QLocale locale(toQString(LanguageIsoCodeFromNumber(ALanguage)));
    auto *catalogue = new QTranslator(application);
    if (!catalogue->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    g_installed = catalogue;
    return true;
}

} // namespace zarnic
