/*
 * Keeps the font families offered by the font dialog and decides which of them are listed.
 * Installed families and families registered from font files become TFMFontRec entries, each
 * classified by rendering a "D". Filter setters store flags and call refilter, which runs
 * applyFilters unless a BeginUpdate/EndUpdate bracket is open. applyFilters sets every Matches
 * flag, and rebuildVisibleIndexes then lists the entries that are both Visible and Matches. A
 * process-wide registry, guarded by a mutex, maps loadable file names to Qt application-font ids
 * so that file fonts can be removed again.
 */
#include "controls/QRLFontManager.h"

#include "platform/QtText.h"

#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

namespace zarnic {

namespace {

// Values stored in TFMFontRec::Source; unregisterAllFileFonts treats the last two as file fonts.
constexpr int32_t kSourceSystem = 0;
constexpr int32_t kSourcePrivate = 1;
constexpr int32_t kSourcePublic = 2;

// 50 points on a 96 dpi canvas, whatever the screen: the weight limits are counted in these
// pixels.
constexpr int kShapePixelSize = 67;

// Upper-cases with Qt's Unicode rules, so names and filter text compare without case beyond ASCII
// as well.
std::string upperName(const std::string &AName)
{
    return fromQString(toQString(AName).toUpper());
}

// The extension without its dot, letters a to z upper-cased.
std::string fileKindOf(const std::string &AFileName)
{
    // For a stored pair "a.pfm|a.pfb" only the part before the bar counts, so the kind is "PFM".
    std::string name = AFileName;
    const size_t bar = name.find('|');
    if (bar != std::string::npos)
        name.resize(bar);
    return AsciiUpperCase(ExtractFileExtNoDot(name));
}

// Turns a plain ".pfm" name into the stored pair form: "dir/a.pfm" becomes "dir/a.pfm|dir/a.pfb".
// Other extensions, and names that already hold a bar, come back unchanged.
std::string pfmPairName(const std::string &AFileName)
{
    if (!HasFileExt(AFileName, "pfm") || AFileName.find('|') != std::string::npos)
        return AFileName;
    return AFileName + "|" + AFileName.substr(0, AFileName.rfind('.')) + ".pfb";
}

// The file Qt is given for a stored file name: the ".pfb" half of a PFM pair.
std::string loadableFile(const std::string &AFileName)
{
    const std::string pair = pfmPairName(AFileName);
    // Takes the text after the last bar; a name without a bar is loaded as given.
    const size_t bar = pair.rfind('|');
    return bar == std::string::npos ? pair : pair.substr(bar + 1);
}

// Qt's ids of the application fonts registered from each file.
std::mutex &registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Keyed by loadableFile, so a plain ".pfm" name and its pair form reach the same entry. Each new
// registration of one file adds another id.
std::map<std::string, std::vector<int>> &registry()
{
    static std::map<std::string, std::vector<int>> ids;
    return ids;
}

bool isInk(const QImage &AImage, int AX, int AY)
{
    // Coordinates outside the image count as ink, so a scan that steps past an edge sees ink
    // there.
    if (AX < 0 || AY < 0 || AX >= AImage.width() || AY >= AImage.height())
        return true;
    // Any colour other than pure white counts, including the black border and grey antialiased
    // edges.
    return (AImage.pixel(AX, AY) & 0xFFFFFF) != 0xFFFFFF;
}

} // namespace

void AnalyzeFont(const std::string &Name, TFMFontShape &Shape)
{
    QFont font(toQString(Name));
    font.setPixelSize(kShapePixelSize);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(QLatin1Char('D'));
    const int th = metrics.height();

    // Only the tw × th corner is white; the rest of the canvas is black. The row scan's last 11
    // pixels (x = tw .. tw + 10, the last one outside the image) are therefore always ink, and so
    // are the column scan's last 11. They add to inkPixels and give a run at the end of each scan.
    QImage image(tw + 10, th + 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.fillRect(0, 0, tw, th, Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The baseline sits at 5 + ascent, so the glyph starts 5 pixels below the top and 5 pixels
        // in from the left.
        painter.drawText(5, 5 + metrics.ascent(), QStringLiteral("D"));
    }

    // The middle row: ink pixels, ink runs and the column just left of the first run.
    const int row = th / 2;
    // column becomes the pixel just left of the first ink run in the middle row; the vertical scan
    // goes through it.
    int inkPixels = 0, rowRuns = 0, column = 0;
    bool previous = false;
    for (int x = 0; x <= tw + 10; ++x) {
        const bool ink = isInk(image, x, row);
        if (ink) {
            ++inkPixels;
            // The post-increment compares the old count, so only the start of the first run sets
            // column.
            if (!previous && rowRuns++ == 0)
                column = x - 1;
        }
        previous = ink;
    }
    int columnRuns = 0;
    previous = false;
    for (int y = 0; y <= th + 10; ++y) {
        const bool ink = isInk(image, column, y);
        if (ink && !previous)
            ++columnRuns;
        previous = ink;
    }

    // Four runs in that column give class 2. Exactly three give 0: for instance two strokes
    // reaching left of the stem plus the bottom band. Fewer leave 1. More than three runs across
    // the middle row then override the result with 2.
    Shape.FontClass = 1;
    if (columnRuns > 2)
        Shape.FontClass = columnRuns == 3 ? 0 : 2;
    if (rowRuns > 3)
        Shape.FontClass = 2;
    // Example: two strokes of 2 pixels each give 4 + 11 = 15 ink pixels with the band, so weight
    // 1. Counts up to 14 give weight 0, counts above 26 give weight 2.
    Shape.Weight = inkPixels <= 14 ? 0 : (inkPixels <= 26 ? 1 : 2);
    Shape.InkWidth = inkPixels;
    const int w = metrics.horizontalAdvance(QLatin1Char('W'));
    // Fixed width means "W", "i" and "g" all have the same advance.
    Shape.Monospace = w == metrics.horizontalAdvance(QLatin1Char('i')) &&
                      w == metrics.horizontalAdvance(QLatin1Char('g'));
}

TStrArray RegisterFontFile(const std::string &FileName)
{
    // Qt is given only the loadable half. On failure the empty list is returned and nothing is
    // stored in the registry.
    const int id = QFontDatabase::addApplicationFont(toQString(loadableFile(FileName)));
    if (id < 0)
        return {};
    {
        std::lock_guard lock(registryMutex());
        // The id is stored under the loadable name, the same key that removeRegistration looks up.
        registry()[loadableFile(FileName)].push_back(id);
    }
    TStrArray families;
    for (const QString &family : QFontDatabase::applicationFontFamilies(id))
        families.push_back(fromQString(family));
    return families;
}

// SetFontStyles leaves only the regular style, so StyleCount is 1. EndUpdate runs a first filter
// pass over the still-empty list.
TFontManager::TFontManager()
{
    BeginUpdate();
    SetFontStyles(true, false, false, false);
    EndUpdate();
}

TFontManager::~TFontManager()
{
    // Removes the registrations of all file fonts and clears Fonts.
    unregisterAllFileFonts();
}

void TFontManager::LoadSystemFonts()
{
    TStrArray names;
    for (const QString &family : QFontDatabase::families())
        names.push_back(fromQString(family));
    LoadFontList(names);
}

// Appends to Fonts and does not replace earlier entries. The @ check is made against the given
// Names: "@Abc" is dropped when "Abc" is also listed, and kept when it is not.
void TFontManager::LoadFontList(const TStrArray &Names)
{
    TStrArray wanted;
    for (const std::string &name : Names) {
        // Vertical-writing variants only stand in for a missing horizontal font.
        if (name.size() > 1 && name[0] == '@' &&
            std::find(Names.begin(), Names.end(), name.substr(1)) != Names.end())
            continue;
        wanted.push_back(name);
    }

    // Rendering is the slow part; Qt renders text into images on any thread.
    std::vector<TFMFontShape> shapes(wanted.size());
    // Gives 1 to 8 workers; an unknown hardware_concurrency of 0 gives 1.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    // Worker k handles indexes k, k + workers and so on. Each writes only its own slots of shapes,
    // so the workers share no written data.
    auto analyse = [&](size_t AFirst) {
        for (size_t i = AFirst; i < wanted.size(); i += workers)
            AnalyzeFont(wanted[i], shapes[i]);
    };
    std::vector<std::future<void>> running;
    // Starts only as many extra threads as there are fonts beyond the first; the calling thread
    // takes share 0 itself.
    for (size_t w = 1; w < workers && w < wanted.size(); ++w)
        running.push_back(std::async(std::launch::async, analyse, w));
    analyse(0);
    // get waits for each worker and rethrows an exception thrown inside it.
    for (auto &job : running)
        job.get();

    for (size_t i = 0; i < wanted.size(); ++i) {
        TFMFontRec font;
        font.Name = wanted[i];
        font.NameUpper = upperName(wanted[i]);
        font.Source = kSourceSystem;
        font.FileName = "System";
        font.FileKind = "?";
        font.Monospace = shapes[i].Monospace;
        font.FontClass = shapes[i].FontClass;
        font.Weight = shapes[i].Weight;
        font.InkWidth = shapes[i].InkWidth;
        Fonts.push_back(std::move(font));
    }
    // Sorts the whole list, earlier entries included, by upper-case name. The sort is stable, so
    // equal names keep their order.
    sortFonts();
    // Resets Visible on every entry from the two source flags.
    for (TFMFontRec &font : Fonts)
        font.Visible = font.Source == kSourceSystem ? ShowSystemFonts : ShowFileFonts;
    // No filter pass runs here. New entries keep their default Matches of true until the next
    // applyFilters.
    rebuildVisibleIndexes();
}

// Returns the new entry's index. The entry is appended unsorted, and VisibleIndexes is not
// rebuilt, so it is listed only after the next filter pass.
int32_t TFontManager::AddFont(const std::string &Name, int32_t Source, const std::string &FileName)
{
    TFMFontRec font;
    font.Name = Name;
    font.NameUpper = upperName(Name);
    font.Source = Source;
    if (Source == kSourceSystem) {
        font.FileName = "System";
        font.FileKind = "?";
        font.Visible = ShowSystemFonts;
    } else {
        font.FileName = FileName;
        font.FileKind = fileKindOf(FileName);
        font.Visible = ShowFileFonts;
    }
    TFMFontShape shape;
    AnalyzeFont(Name, shape);
    font.Monospace = shape.Monospace;
    font.FontClass = shape.FontClass;
    font.Weight = shape.Weight;
    font.InkWidth = shape.InkWidth;
    Fonts.push_back(std::move(font));
    return static_cast<int32_t>(Fonts.size()) - 1;
}

void TFontManager::SetFilterText(const std::string &Text)
{
    // Stored upper-cased; the same text in another case changes nothing and skips the filter pass.
    const std::string upper = upperName(Text);
    if (upper == FilterText)
        return;
    FilterText = upper;
    refilter();
}

void TFontManager::SetFilters(bool Serif, bool SansSerif, bool Others, bool Thin, bool Average,
                              bool Thick, bool FixedWidth, bool VariableWidth)
{
    ShowSerif = Serif;
    ShowSansSerif = SansSerif;
    ShowOthers = Others;
    ShowThin = Thin;
    ShowAverage = Average;
    ShowThick = Thick;
    ShowFixedWidth = FixedWidth;
    ShowVariableWidth = VariableWidth;
    refilter();
}

// Each generated setter skips the filter pass when the flag already has the value.
#define ZARNIC_FONT_FLAG_SETTER(Setter, Flag)                                                      \
    void TFontManager::Setter(bool Value)                                                          \
    {                                                                                              \
        if (Flag == Value)                                                                         \
            return;                                                                                \
        Flag = Value;                                                                              \
        refilter();                                                                                \
    }
ZARNIC_FONT_FLAG_SETTER(SetShowSerif, ShowSerif)
ZARNIC_FONT_FLAG_SETTER(SetShowSansSerif, ShowSansSerif)
ZARNIC_FONT_FLAG_SETTER(SetShowOthers, ShowOthers)
ZARNIC_FONT_FLAG_SETTER(SetShowThin, ShowThin)
ZARNIC_FONT_FLAG_SETTER(SetShowAverage, ShowAverage)
ZARNIC_FONT_FLAG_SETTER(SetShowThick, ShowThick)
ZARNIC_FONT_FLAG_SETTER(SetShowFixedWidth, ShowFixedWidth)
ZARNIC_FONT_FLAG_SETTER(SetShowVariableWidth, ShowVariableWidth)
#undef ZARNIC_FONT_FLAG_SETTER

void TFontManager::SetFileKindFilter(bool OTF, bool TTF, bool TTC, bool FON, bool PFMPFB,
                                     bool Other)
{
    ShowOTF = OTF;
    ShowTTF = TTF;
    ShowTTC = TTC;
    ShowFON = FON;
    ShowPFMPFB = PFMPFB;
    ShowOtherKinds = Other;
    KindFilter.clear();
    // With all six kinds shown, KindFilter stays empty and applyFilters skips the kind test.
    // Otherwise, OTF and Other alone give "OTF;?;", and the "?" kind of installed fonts is found
    // in it.
    if (!(OTF && TTF && TTC && FON && PFMPFB && Other)) {
        const std::pair<bool, const char *> kinds[] = {{OTF, "OTF;"}, {TTF, "TTF;"},
                                                       {TTC, "TTC;"}, {FON, "FON;"},
                                                       {PFMPFB, "PFM/PFB;"}, {Other, "?;"}};
        for (const auto &[shown, text] : kinds)
            if (shown)
                KindFilter += text;
    }
    refilter();
}

// Bit 1 of the number means bold and bit 2 italic. Italic alone gives one entry {false, true, 2,
// 2}. No filter pass follows.
void TFontManager::SetFontStyles(bool Regular, bool Bold, bool Italic, bool BoldItalic)
{
    Styles.clear();
    const bool flags[] = {Regular, Bold, Italic, BoldItalic};
    for (int32_t number = 0; number < 4; ++number)
        if (flags[number])
            Styles.push_back({(number & 1) != 0, (number & 2) != 0, number, number});
    StyleCount = static_cast<int32_t>(Styles.size());
}

void TFontManager::BeginUpdate()
{
    Updating = true;
}

// One call ends any number of BeginUpdate calls and always runs a filter pass.
void TFontManager::EndUpdate()
{
    Updating = false;
    applyFilters();
}

int32_t TFontManager::GetVisibleCount() const
{
    return static_cast<int32_t>(VisibleIndexes.size());
}

int32_t TFontManager::GetItemCount() const
{
    // Each visible font appears once per chosen style.
    return GetVisibleCount() * StyleCount;
}

TFMFontRec TFontManager::GetVisibleFont(int32_t Index) const
{
    if (Index < 0 || Index >= GetVisibleCount())
        return {};
    return Fonts[static_cast<size_t>(VisibleIndexes[static_cast<size_t>(Index)])];
}

int32_t TFontManager::IndexOfFontFile(const std::string &FileName) const
{
    const std::string key = pfmPairName(FileName);
    for (size_t i = 0; i < Fonts.size(); ++i)
        if (Fonts[i].Source != kSourceSystem && Fonts[i].FileName == key)
            return static_cast<int32_t>(i);
    return -1;
}

// With Unregister, the entry is found again by its file name inside UnregisterFontFile and deleted
// there. Neither path rebuilds VisibleIndexes.
void TFontManager::DeleteFontAt(int32_t Index, bool Unregister)
{
    if (Index < 0 || Index >= static_cast<int32_t>(Fonts.size()))
        return;
    if (Unregister) {
        const TFMFontRec font = Fonts[static_cast<size_t>(Index)];
        UnregisterFontFile(font.FileName, font.Source);
        return;
    }
    Fonts.erase(Fonts.begin() + Index);
}

bool TFontManager::UnregisterFontFile(const std::string &FileName, int32_t Source)
{
    // Both sources were registered for this program only, so one removal serves either.
    (void)Source;
    // The entry is looked up first; the registry removal and the list deletion do not depend on
    // each other. The result reports only the registry part.
    const int32_t index = IndexOfFontFile(FileName);
    const bool removed = removeRegistration(FileName);
    if (index >= 0)
        DeleteFontAt(index, false);
    return removed;
}

bool TFontManager::UnregisterFontFiles(int32_t DefaultSource, const TStrArray &Files)
{
    bool any = false;
    for (const std::string &file : Files)
        if (UnregisterFontFile(file, DefaultSource))
            any = true;
    return any;
}

// FilterText is split at commas and semicolons. With several parts, "SANS;-MONO" shows "X SANS"
// and hides "X SANS MONO". A term that is just "-" is an include term.
void TFontManager::applyFilters()
{
    TStrArray parts;
    ExplodeByCharSet(parts, CharSetOf(",;"), FilterText);
    const bool filtering = !FilterText.empty();
    TStrArray include, exclude;
    if (parts.size() > 1) {
        for (const std::string &part : parts) {
            const std::string term = TrimControlAndSpace(part);
            if (term.empty())
                continue;
            if (term.size() > 1 && term[0] == '-')
                exclude.push_back(term.substr(1));
            else
                include.push_back(term);
        }
    }
    // The shape test runs only when at least one of the eight shape flags is off.
    const bool shapeFilter = !(ShowSerif && ShowSansSerif && ShowOthers && ShowThin &&
                               ShowAverage && ShowThick && ShowFixedWidth && ShowVariableWidth);
    auto contains = [](const std::string &AText, const std::string &ATerm) {
        return AText.find(ATerm) != std::string::npos;
    };

    for (TFMFontRec &font : Fonts) {
        bool matches = true;
        // With at most one part, the whole FilterText is one term, and a leading minus turns it
        // into an exclusion.
        if (filtering && parts.size() <= 1) {
            if (FilterText.size() > 1 && FilterText[0] == '-')
                matches = !contains(font.NameUpper, FilterText.substr(1));
            else
                matches = contains(font.NameUpper, FilterText);
        } else if (filtering) {
            // With no include terms, every font passes this step and only the exclusions apply.
            if (!include.empty())
                matches = std::any_of(include.begin(), include.end(), [&](const std::string &t) {
                    return contains(font.NameUpper, t);
                });
            if (matches)
                matches = std::none_of(exclude.begin(), exclude.end(), [&](const std::string &t) {
                    return contains(font.NameUpper, t);
                });
        }
        if (matches && shapeFilter)
            matches = matchesShape(font);
        if (matches && !KindFilter.empty())
            matches = contains(KindFilter, font.FileKind);
        font.Matches = matches;
    }
    rebuildVisibleIndexes();
}

void TFontManager::refilter()
{
    if (!Updating)
        applyFilters();
}

// A font must pass all three groups: class, weight and width.
bool TFontManager::matchesShape(const TFMFontRec &AFont) const
{
    const bool classShown = AFont.FontClass == 0   ? ShowSerif
                            : AFont.FontClass == 1 ? ShowSansSerif
                                                   : ShowOthers;
    const bool weightShown = AFont.Weight == 0   ? ShowThin
                             : AFont.Weight == 1 ? ShowAverage
                                                 : ShowThick;
    const bool widthShown = AFont.Monospace ? ShowFixedWidth : ShowVariableWidth;
    return classShown && weightShown && widthShown;
}

void TFontManager::rebuildVisibleIndexes()
{
    VisibleIndexes.clear();
    for (size_t i = 0; i < Fonts.size(); ++i)
        if (Fonts[i].Visible && Fonts[i].Matches)
            VisibleIndexes.push_back(static_cast<int32_t>(i));
}

void TFontManager::sortFonts()
{
    std::stable_sort(Fonts.begin(), Fonts.end(), [](const TFMFontRec &a, const TFMFontRec &b) {
        return a.NameUpper < b.NameUpper;
    });
}

// The file names are copied first, because each unregistration deletes its entry from Fonts.
void TFontManager::unregisterAllFileFonts()
{
    TStrArray files;
    for (const TFMFontRec &font : Fonts)
        if (font.Source == kSourcePrivate || font.Source == kSourcePublic)
            files.push_back(font.FileName);
    if (!files.empty())
        UnregisterFontFiles(kSourcePublic, files);
    Fonts.clear();
}

bool TFontManager::removeRegistration(const std::string &AFileName)
{
    std::vector<int> ids;
    {
        std::lock_guard lock(registryMutex());
        // The ids are taken out under the lock, and Qt removes them after it is released. The
        // result is true when any removal succeeded.
        const auto found = registry().find(loadableFile(AFileName));
        if (found == registry().end())
            return false;
        ids = std::move(found->second);
        registry().erase(found);
    }
    bool removed = false;
    for (int id : ids)
        removed = QFontDatabase::removeApplicationFont(id) || removed;
    return removed;
}

} // namespace zarnic
