/*
 * Builds and shows a tabbed help and about window whose pages are HTML panels, filled from program
 * data and global texts. ConnectInfoDialogAndMenus creates one TInfoDialogObj owned by the program
 * object and hooks it into the menus and the program's service callbacks. Each of these copies
 * current program data into the dialog with fillInfoDialog before acting. The window is built on
 * first Execute and deletes itself when closed. Its widgets are looked up again by object name
 * ("pc", "hpN", "headerimg"), so build and applyLanguage must agree on those names. A language
 * change regenerates every page through GetPageText and swaps the header picture.
 */
#include "framework/QRLInfoDialogObj.h"

#include "base/Utf8.h"
#include "controls/HTMLPanel.h"
#include "controls/StretchImage.h"
#include "framework/QORProgObj.h"
#include "framework/QRLSettingsObject.h"
#include "framework/QRLStandardMenus.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zarnic {

namespace {

// Tab captions in page order. applyLanguage indexes this array with page - kFirstPage, so it needs
// one entry for each page from kFirstPage to kLastPage.
constexpr int32_t kTabTexts[] = {kTxtIntroduction, kTxtBugsImprovements, kTxtSoftware,
                                 kTxtIndividual,   kTxtWhyDonate,        kTxtLicenceAbout};

// The wheel over a page moves its scroll box by the wheel's own distance: one notch of 120,
// 120 pixels (the scroll area alone would move three lines).
class TPageWheelScroller final : public QObject
{
public:
    // Parented to the scroll area, so the filter is freed with it; build installs one instance on
    // both the panel and the viewport.
    explicit TPageWheelScroller(QScrollArea *AScrollBox) : QObject(AScrollBox), m_box(AScrollBox) {}

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::Wheel)
            return false;
        QScrollBar *bar = m_box->verticalScrollBar();
        // A positive angleDelta lowers the value and scrolls up, and the scroll bar clamps the
        // result to its range. Returning true stops the wheel event from reaching the panel or the
        // scroll area's own handling.
        bar->setValue(bar->value() - static_cast<QWheelEvent *>(AEvent)->angleDelta().y());
        return true;
    }

private:
    QScrollArea *m_box;
};

// Gives object names made of a prefix and the page number. build uses them to name widgets, and
// Execute and applyLanguage use them to find those widgets again.
std::string pageName(const char *APrefix, int32_t APage)
{
    return APrefix + std::to_string(APage);
}

// 0 English, 1 German, 2 Spanish, 3 French.
int32_t variantOf(int32_t ALanguage)
{
    // Only language codes 1, 4 and 6 have their own texts. For example, 4 gives variant 2, and
    // every other code falls back to 0.
    switch (ALanguage) {
    case 1:
        return 1;
    case 4:
        return 2;
    case 6:
        return 3;
    default:
        return 0;
    }
}

std::string pick(int32_t ALanguage, const char *AEnglish, const char *AGerman, const char *ASpanish,
                 const char *AFrench)
{
    switch (variantOf(ALanguage)) {
    case 1:
        return AGerman;
    case 2:
        return ASpanish;
    case 3:
        return AFrench;
    default:
        return AEnglish;
    }
}

std::string heading(const std::string &AText)
{
    return "<b>" + AText + "</b><p2>";
}

std::string link(const std::string &AAddress)
{
    // The address is both the link target and its visible text, written in the panel's own
    // "<a=...>" syntax.
    return "<a=" + AAddress + ">" + AAddress + "</a>";
}

TGraphicsColor toGraphicsColor(const QColor &AColor)
{
    // Red goes into the low byte, green into the next byte and blue into the third. For example,
    // pure red (255, 0, 0) gives 255, and pure blue gives 16711680.
    return static_cast<TGraphicsColor>(AColor.red() | (AColor.green() << 8) |
                                       (AColor.blue() << 16));
}

} // namespace

TInfoDialogObj::TInfoDialogObj(QObject *AOwner) : QObject(AOwner) {}

TInfoDialogObj::~TInfoDialogObj()
{
    // The window has no QObject parent, so this object frees it if it still exists.
    delete m_window.data();
}

void TInfoDialogObj::SetStaysOnTop(bool AValue)
{
    m_staysOnTop = AValue;
    if (m_window) {
        const bool visible = m_window->isVisible();
        // In Qt, changing window flags hides a visible window, so it is shown again only when it
        // was visible before.
        m_window->setWindowFlag(Qt::WindowStaysOnTopHint, AValue);
        if (visible)
            m_window->show();
    }
}

void TInfoDialogObj::Execute(int32_t APage)
{
    // Built on first use, and again whenever m_window no longer holds a window.
    if (!m_window)
        build();
    // A page number with no matching tab leaves the current tab as it is.
    if (auto *pc = m_window->findChild<QTabWidget *>("pc"))
        if (auto *tab = pc->findChild<QWidget *>(toQString(pageName("tab", APage))))
            pc->setCurrentWidget(tab);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void TInfoDialogObj::build()
{
    // Created without a parent: the dialog is a top-level window, freed through WA_DeleteOnClose,
    // deleteLater or the destructor.
    auto *form = new QDialog(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint);
    form->setObjectName("InfoDialog");
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, m_staysOnTop);
    // Esc closes it (and so frees it) like the close button.
    connect(form, &QDialog::finished, form, &QObject::deleteLater);
    form->setMinimumSize(660, 500);
    // Six or more help paragraphs get a taller window. Example of the clamp below: at 96 logical
    // dpi the margin is 134.4 pixels, so on an available height of 700 the height 650 becomes
    // lround(565.6) = 566.
    int32_t height = HelpTexts.size() >= 6 ? 650 : 600;
    int32_t width = 730;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const double ppi = screen->logicalDotsPerInch();
        const QRect area = screen->availableGeometry();
        if (height + 1.4 * ppi >= area.height())
            height = static_cast<int32_t>(std::lround(area.height() - 1.4 * ppi));
        if (width + 1.4 * ppi >= area.width())
            width = static_cast<int32_t>(std::lround(area.width() - 1.4 * ppi));
        form->resize(width, height);
        form->move(area.center() - QPoint(width / 2, height / 2));
    } else {
        form->resize(width, height);
    }

    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(5, 0, 5, 5);
    layout->setSpacing(10);
    auto *header = new TStretchImage(form);
    header->setObjectName("headerimg");
    header->SetDrawBorderBottom(true);
    layout->addWidget(header);
    auto *pc = new QTabWidget(form);
    pc->setObjectName("pc");
    layout->addWidget(pc, 1);
    // One tab per page from kFirstPage to kLastPage. Each tab holds a frameless scroll area whose
    // content widget carries an auto-sizing HTML panel, so the panel grows with its text and the
    // scroll area does the scrolling.
    for (int32_t page = kFirstPage; page <= kLastPage; ++page) {
        auto *tab = new QWidget;
        tab->setObjectName(toQString(pageName("tab", page)));
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        auto *sb = new QScrollArea(tab);
        sb->setObjectName(toQString(pageName("sb", page)));
        sb->setWidgetResizable(true);
        sb->setFrameShape(QFrame::NoFrame);
        tabLayout->addWidget(sb);
        auto *inner = new QWidget;
        auto *innerLayout = new QVBoxLayout(inner);
        innerLayout->setContentsMargins(15, 15, 15, 15);
        auto *hp = new THTMLPanel(inner);
        hp->setObjectName(toQString(pageName("hp", page)));
        hp->SetAutoSize(true);
        hp->SetLinkColor(toGraphicsColor(ColorLinks));
        hp->SetTransparentColorBitmapRes(16711935);
        hp->SetParagraphHeight(12);
        hp->SetParagraphHeight2(6);
        hp->SetShellOpen(ShellOpen);
        hp->SetTabStop(true);
        innerLayout->addWidget(hp);
        auto *wheel = new TPageWheelScroller(sb);
        // The filter sits on both the panel and the viewport, so the wheel scrolls by pixels
        // whether the pointer is over the text or over the empty space below it.
        hp->installEventFilter(wheel);
        sb->viewport()->installEventFilter(wheel);
        innerLayout->addStretch(1);
        sb->setWidget(inner);
        // Captions stay empty here; applyLanguage sets them together with the page texts.
        pc->addTab(tab, QString());
    }
    // m_window must be set before applyLanguage, because that method reaches every widget through
    // it.
    m_window = form;
    applyLanguage();
}

void TInfoDialogObj::SetLanguage(int32_t ALanguage)
{
    m_language = ALanguage;
    // Before the first Execute only the number is stored; build applies it when it creates the
    // window.
    if (m_window)
        applyLanguage();
}

void TInfoDialogObj::applyLanguage()
{
    m_window->setWindowTitle(toQString(GlobalText(kTxtHelpAndIntroduction)));
    auto *pc = m_window->findChild<QTabWidget *>("pc");
    pc->setAccessibleName(toQString(GlobalText(kTxtHelpAndIntroduction)));
    for (int32_t page = kFirstPage; page <= kLastPage; ++page) {
        const QString caption = toQString(GlobalText(kTabTexts[page - kFirstPage]));
        pc->setTabText(page - kFirstPage, caption);
        auto *hp = m_window->findChild<THTMLPanel *>(toQString(pageName("hp", page)));
        hp->setAccessibleName(caption);
        // The HTML is regenerated from the current fields, so data copied in by fillInfoDialog
        // shows only after this runs.
        hp->SetHTML(GetPageText(page));
        hp->SetURLAppendix(ProgURLRef);
        hp->SetURLAppendixForURLPart(StandardMenus::kMakerDomainWord);
    }
    auto *header = m_window->findChild<TStretchImage *>("headerimg");
    // With no callback, or with a null image, the header is hidden. Otherwise its fixed height is
    // the picture height plus one pixel.
    const QImage picture = OnFetchHeaderImage ? OnFetchHeaderImage(m_language) : QImage();
    header->setVisible(!picture.isNull());
    if (!picture.isNull()) {
        header->SetPicture(picture);
        header->setFixedHeight(picture.height() + 1);
    }
    m_window->update();
}

std::string TInfoDialogObj::GetPageText(int32_t APage) const
{
    // Pages are numbered 5000 to 5005; any other number gives empty text.
    const int32_t lang = m_language;
    std::string text;
    switch (APage) {
    case 5000: {
        // The introduction heading is added only when there are help texts; each text ends with
        // "<p>".
        if (!HelpTexts.empty()) {
            text += heading(GlobalText(kTxtIntroduction));
            for (const int32_t id : HelpTexts)
                text += GlobalText(id) + "<p>";
        }
        if (HasBatchVersion) {
            // The script-control address is the program's website with a language suffix. The link
            // replaces the "<X>" marker in the translated sentence.
            const std::string page =
                ProgWebsite + pick(lang, "-script-control", "-skriptsteuerung",
                                   "-control-de-script", "-controle-de-script");
            text += heading(GlobalText(kTxtScriptControl)) +
                    ReplaceAll(GlobalText(kTxtYouCanAlsoControl), "<X>", link(page)) + "<p>";
        }
        text += heading(GlobalText(kTxtYourConcerns)) + GlobalText(kTxtInfoContactSuggestions) +
                "<p>" + GlobalText(kTxtInfoQuestionPortal);
        break;
    }
    case 5001:
        text = heading(GlobalText(kTxtReportBugOrImprovement2)) + GlobalText(kTxtInfoReportBugs) +
               "<p>" + GlobalText(kTxtIfYouWishYou) + "<p>" +
               GlobalText(kTxtInfoIndividualSoftware);
        break;
    case 5002:
        for (int32_t i = 0; i < StandardMenus::SoftwareCount(); ++i) {
            // The case-insensitive comparison leaves the running program out of the list.
            if (utf8::UpperCase(StandardMenus::SoftwareID(i)) == utf8::UpperCase(ProgID))
                continue;
            const std::string caption = StandardMenus::SoftwareCaption(i, lang);
            const size_t split = caption.find(" - ");
            const std::string address = caption.substr(0, split);
            const std::string name = address.substr(address.rfind('/') + 1);
            text +=
                heading(name) + caption.substr(split + 3) + "<br>" + link("www." + address) + "<p>";
        }
        break;
    case 5003:
        // This page and the next two take their texts from pick rather than GlobalText, so they
        // exist only in the four variants.
        text =
            heading(pick(lang, "Individual Software", "Individuelle Software",
                         "Software individual", "Logiciels individuels")) +
            pick(lang,
                 "We develop software made to measure for companies, associations and private "
                 "persons, from small tools to complete applications.",
                 "Wir entwickeln Software nach Maß für Firmen, Vereine und Privatpersonen, von "
                 "kleinen Werkzeugen bis zu ganzen Anwendungen.",
                 "Desarrollamos software a medida para empresas, asociaciones y particulares, "
                 "desde pequeñas herramientas hasta aplicaciones completas.",
                 "Nous développons des logiciels sur mesure pour les entreprises, les "
                 "associations et les particuliers, des petits outils aux applications "
                 "complètes.") +
            "<p2>" + link("www." + StandardMenus::GetWebPageURL(9, lang, ProgWebsite)) + "<p>" +
            heading(pick(lang, "Adapting Existing Software", "Anpassung bestehender Software",
                         "Adaptación de software existente", "Adaptation de logiciels existants")) +
            pick(lang, "Our programs can be extended with the functions you need.",
                 "Unsere Programme können um die Funktionen erweitert werden, die Sie brauchen.",
                 "Nuestros programas pueden ampliarse con las funciones que necesite.",
                 "Nos programmes peuvent être complétés par les fonctions dont vous avez "
                 "besoin.") +
            "<p2>" + link("www." + StandardMenus::GetWebPageURL(10, lang, ProgWebsite));
        break;
    case 5004:
        text = heading(GlobalText(kTxtWhyDonate)) +
               pick(lang,
                    "This software is free. If you like it, a donation helps us to keep developing "
                    "it and our other programs.",
                    "Diese Software ist kostenlos. Wenn sie Ihnen gefällt, hilft uns eine Spende, "
                    "sie und unsere anderen Programme weiterzuentwickeln.",
                    "Este software es gratuito. Si le gusta, una donación nos ayuda a seguir "
                    "desarrollándolo junto con nuestros otros programas.",
                    "Ce logiciel est gratuit. S'il vous plaît, un don nous aide à continuer de le "
                    "développer, ainsi que nos autres programmes.") +
               "<p2>" + link("www." + StandardMenus::GetWebPageURL(0, lang, ProgWebsite));
        break;
    case 5005: {
        std::string years = ProgYear;
        // A year span appears only when the compilation year is known and differs; for example,
        // year values Y1 and Y2 give "Y1-Y2".
        if (!ProgCompilationYear.empty() && ProgCompilationYear != ProgYear)
            years += "-" + ProgCompilationYear;
        // Only the Spanish variant spells the version label differently.
        text = heading(GlobalText(kTxtLicenceAbout)) +
               pick(lang,
                    "This software may be used free of charge privately and commercially. It is "
                    "provided without any warranty.",
                    "Diese Software darf kostenlos privat und gewerblich genutzt werden. Sie wird "
                    "ohne jede Gewährleistung bereitgestellt.",
                    "Este software puede usarse gratuitamente de forma privada y comercial. Se "
                    "proporciona sin ninguna garantía.",
                    "Ce logiciel peut être utilisé gratuitement à titre privé et commercial. Il "
                    "est fourni sans aucune garantie.") +
               "<p2>" +
               link("www." + ProgWebsite +
                    pick(lang, "-licenses", "-lizenzen", "-licencias", "-licences")) +
               "<p>Copyright © " + years + " Morvane. " +
               pick(lang, "All rights reserved.", "Alle Rechte vorbehalten.",
                    "Todos los derechos reservados.", "Tous droits réservés.") +
               (variantOf(lang) == 2 ? "<p>Versión " : "<p>Version ") + ProgVersion + "<p>";
        // The thanks list comes after the version, one line per entry, and only when SetInfoThanks
        // supplied any.
        if (!m_infoThanks.empty()) {
            text += "<br><b>" + pick(lang, "Thanks", "Danke", "Agradecimientos", "Remerciements") +
                    "</b><p2>";
            for (const std::string &line : m_infoThanks)
                text += line + "<br>";
        }
        break;
    }
    default:
        break;
    }
    return text;
}

namespace {

void fillInfoDialog(TInfoDialogObj &ADialog, const TQORProgObj &AProg)
{
    // Page texts change only after the next applyLanguage (through SetLanguage or build), while
    // the stays-on-top flag takes effect at once.
    ADialog.ProgID = AProg.ProgID;
    ADialog.ProgYear = AProg.ProgYear;
    ADialog.ProgCompilationYear = AProg.GetProgCompilationYear();
    ADialog.ProgVersion = AProg.GetProgVersion();
    ADialog.ProgVersionAsYYMMDD = AProg.GetProgVersionAsYYMMDD();
    ADialog.ProgWebsite = StandardMenus::GetWebPageURL(AProg, 1);
    ADialog.ProgURLRef = AProg.GetLinkReferrer("h");
    ADialog.HelpTexts = AProg.InfoHelpTexts();
    ADialog.SetInfoThanks(AProg.InfoThanks());
    ADialog.ColorLinks = AProg.ColorLinks;
    ADialog.HasBatchVersion = AProg.EnableBatchProcessor;
    ADialog.ShellOpen = AProg.Settings().ShellOpen;
    ADialog.SetStaysOnTop(AProg.WindowFormStyle() != fsNormal);
}

} // namespace

void ConnectInfoDialogAndMenus(TQORProgObj &AProgObj, const QImage &AHeaderEN,
                               const QImage &AHeaderDE)
{
    // The program object is its QObject parent, so the dialog object is freed with it; the lambdas
    // below hold its raw pointer.
    auto *dialog = new TInfoDialogObj(&AProgObj);
    dialog->setObjectName("InfoDialogObj");
    // With no images at all, OnFetchHeaderImage stays unset and the header is hidden. Otherwise
    // language 1 gets the German image when it is present, and every other case gets the English
    // one, which may be null.
    if (!AHeaderEN.isNull() || !AHeaderDE.isNull())
        dialog->OnFetchHeaderImage = [AHeaderEN, AHeaderDE](int32_t ALanguage) {
            return ALanguage == 1 && !AHeaderDE.isNull() ? AHeaderDE : AHeaderEN;
        };
    TQORProgObj *prog = &AProgObj;
    // Opening a page from a menu refreshes the program data first, so the dialog shows current
    // values.
    ConnectStandardMenus(AProgObj, [prog, dialog](int32_t APage) {
        fillInfoDialog(*dialog, *prog);
        dialog->Execute(APage);
    });
    AProgObj.Services.ConfigureInfoDialog = [dialog](TQORProgObj &AProg) {
        fillInfoDialog(*dialog, AProg);
    };
    AProgObj.Services.ApplyFormStyleToInfoDialog = [dialog](TQORProgObj &AProg) {
        dialog->SetStaysOnTop(AProg.WindowFormStyle() != fsNormal);
    };
    // The previous handler is captured by value and called first, so the menu translation still
    // runs and the dialog follows it.
    const auto menus = AProgObj.Services.ApplyLanguageToMenus;
    AProgObj.Services.ApplyLanguageToMenus = [menus, dialog](TQORProgObj &AProg,
                                                             int32_t ALanguage) {
        menus(AProg, ALanguage);
        fillInfoDialog(*dialog, AProg);
        dialog->SetLanguage(ALanguage);
    };
}

} // namespace zarnic
