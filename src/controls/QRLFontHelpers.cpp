/*
 * Picks a monospace font and a point size for screen text. The font choice walks a fixed candidate
 * list against Qt's installed family names. Candidate order sets the priority, not the order of
 * the installed list. The size search raises the point size one step at a time until a sample's
 * bounding box reaches the wanted pixel height.
 */
#include "controls/QRLFontHelpers.h"

#include "platform/QtText.h"

#include <array>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace zarnic {

namespace {

// The last two are what a stock Linux desktop has, where none of the others is found.
constexpr std::array<const char *, 13> kMonospaceCandidates = {"Consolas",
                                                               "Lucida Console",
                                                               "Courier New",
                                                               "Menlo",
                                                               "Andale Mono",
                                                               "Courier 10 Pitch",
                                                               "Courier 10 Pitch BT",
                                                               "Courier 10 Pitch BT Roman",
                                                               "Liberation Mono",
                                                               "FreeMono",
                                                               "Courier",
                                                               "DejaVu Sans Mono",
                                                               "Noto Sans Mono"};

// Upper bound of the size search, so a Height that no size reaches still ends the loop.
constexpr int32_t kLargestFontSize = 1000;

} // namespace

std::string FirstInstalledMonospaceFontOf(const TStrArray &InstalledFonts,
                                          const std::string &Default)
{
    // The outer loop runs over candidates, so priority follows the list. For example, with both
    // "Courier New" and "Consolas" installed, "Consolas" is returned whatever order InstalledFonts
    // has.
    for (const char *candidate : kMonospaceCandidates)
        for (const std::string &installed : InstalledFonts)
            if (installed == candidate)
                return installed;
    return Default;
}

std::string FirstInstalledMonospaceFont(const std::string &Default)
{
    TStrArray installed;
    for (const QString &family : QFontDatabase::families())
        installed.push_back(fromQString(family));
    return FirstInstalledMonospaceFontOf(installed, Default);
}

int32_t FontSizeForTextHeight(const std::string &FontName, int32_t Height)
{
    QFont font(toQString(FontName));
    int32_t size = 0;
    // The size is raised before the first measurement, so the result is at least 1 even for a
    // Height of 0 or less. "Wg" joins a capital with a descender, so its box spans the full text
    // height.
    do {
        ++size;
        font.setPointSize(size);
    } while (QFontMetrics(font).boundingRect(QStringLiteral("Wg")).height() < Height &&
             size < kLargestFontSize);
    return size;
}

} // namespace zarnic
