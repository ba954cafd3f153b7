/*
 * A modal font chooser that is built afresh for each Execute. It has a name edit, an owner-data
 * font list fed by TFontManager, a side panel that starts hidden, and an OK/Cancel/Advanced row.
 * The side panel holds the sample text, the filter text and the shape check boxes. The manager is
 * created and loads installed fonts once, in the constructor, so it outlives each run's widgets.
 * Edits and check boxes go through optionChanged into the manager, and refreshList resets the
 * list's count. The list asks OnData for each row, so rows follow the manager's VisibleIndexes.
 */
#include "controls/QRLFontSelectDialog.h"

#include "base/QRLBasic.h"
#include "controls/FontListBox.h"
#include "controls/QRLControlArranger.h"
#include "controls/QRLDirSelectDialog.h"
#include "controls/QRLFontManager.h"
#include "platform/QtText.h"

#include <cmath>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace zarnic {

namespace {

constexpr int kSidePanelWidth = 200;

QBoxLayout *newBox(QBoxLayout::Direction ADirection, QWidget *AParent, int AMargin)
{
    auto *box = new QBoxLayout(ADirection, AParent);
    box->setContentsMargins(AMargin, AMargin, AMargin, AMargin);
    box->setSpacing(4);
    return box;
}

} // namespace

TFontSelectDialog::TFontSelectDialog(bool AShowAdvancedButton)
    : ShowAdvancedButton(AShowAdvancedButton), m_fontManager(std::make_unique<TFontManager>())
{
    m_fontManager->LoadSystemFonts();
}

TFontSelectDialog::~TFontSelectDialog()
{
    delete m_form;
}

// FontName is read from the name edit on Cancel as well; the result reports only whether the
// dialog was accepted.
bool TFontSelectDialog::Execute()
{
    buildWindow();
    formShow();
    const bool ok = m_form->exec() == QDialog::Accepted;
    FontName = fromQString(m_edName->text());
    // Deleting the form deletes its child widgets, so the widget pointers point to freed objects
    // until the next buildWindow.
    delete m_form;
    m_fontList = nullptr;
    return ok;
}

void TFontSelectDialog::buildWindow()
{
    // Removes a form left from an earlier build before the new one replaces it.
    delete m_form;
    m_form = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowCloseButtonHint);
    m_form->setObjectName("FontSelectDialog");
    m_form->setLayoutDirection(RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Sizes are given for 96 dpi and scaled: at 144 dpi, 400 × 550 becomes 600 × 825 before
    // FitWindowToScreen. The minimum is bounded by the fitted size, so it never exceeds it.
    QSize size(400, 550), minimum(350, 470);
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const double scale = screen->logicalDotsPerInch() / 96.0;
        size = FitWindowToScreen(size * scale, screen->availableSize(),
                                 static_cast<int32_t>(std::lround(screen->logicalDotsPerInch())));
        minimum *= scale;
    }
    m_form->setMinimumSize(minimum.boundedTo(size));
    m_form->resize(size);

    auto *main = newBox(QBoxLayout::TopToBottom, m_form, 8);
    m_edName = new QLineEdit(toQString(FontName), m_form);
    m_edName->setObjectName("ed_name");
    m_edName->setAccessibleName(toQString(StrFont));
    main->addWidget(m_edName);

    auto *middle = new QHBoxLayout();
    middle->setSpacing(8);
    main->addLayout(middle, 1);
    m_fontList = new TFontListBox(m_form);
    m_fontList->setObjectName("lb_fonts");
    m_fontList->setAccessibleName(toQString(StrFonts));
    m_fontList->SetOwnerData(true);
    m_fontList->SetShowFont(true);
    m_fontList->SetShowSubTitle(true);
    m_fontList->SetFontSize(16);
    // Each row index goes straight to GetVisibleFont, and an index past the visible fonts gives an
    // empty record. The sample text is shown with "%name%" replaced by the font's name.
    m_fontList->OnData = [this](QObject *, std::string &AName, std::string &AText,
                                std::string &ASubTitle, TFontStyles &AStyles, int32_t AIndex) {
        const TFMFontRec font = m_fontManager->GetVisibleFont(AIndex);
        AName = font.Name;
        AStyles = font.Styles;
        AText = ReplaceAll(fromQString(m_edSample->text()), "%name%", font.Name);
        ASubTitle = font.Name;
    };
    // Skipped while the name edit has focus, so a selection does not overwrite what is being
    // typed.
    m_fontList->OnSelectFont = [this](QObject *, const std::string &AName) {
        if (!m_edName->hasFocus())
            m_edName->setText(toQString(AName));
    };
    middle->addWidget(m_fontList, 1);
    m_panelSide = buildSidePanel(m_form);
    middle->addWidget(m_panelSide);
    main->addWidget(buildButtonBar(m_form));

    // The form starts with every filter shown; the manager follows it.
    m_fontManager->BeginUpdate();
    m_fontManager->SetFilters(true, true, true, true, true, true, true, true);
    m_fontManager->SetFilterText(FilterText);
    m_fontManager->EndUpdate();
    // The list needs a count after every filter change, because it has no rows of its own.
    m_fontList->SetCount(m_fontManager->GetItemCount());
}

QLabel *TFontSelectDialog::addHeading(QWidget *AParent, const std::string &ACaption)
{
    // The parent's layout must be a QBoxLayout. Spacing goes only before a second or later
    // heading.
    auto *box = static_cast<QBoxLayout *>(AParent->layout());
    if (box->count() > 0)
        box->addSpacing(10);
    auto *label = new QLabel(toQString(ACaption), AParent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    box->addWidget(label);
    return label;
}

QCheckBox *TFontSelectDialog::addCheck(QWidget *AParent, const std::string &ACaption)
{
    auto *check = new QCheckBox(toQString(ACaption), AParent);
    // Starts checked to match the manager's all-shown start; each toggle calls optionChanged.
    check->setChecked(true);
    QObject::connect(check, &QCheckBox::toggled, check, [this, check] { optionChanged(check); });
    AParent->layout()->addWidget(check);
    return check;
}

QWidget *TFontSelectDialog::buildSidePanel(QWidget *AParent)
{
    auto *panel = new QWidget(AParent);
    panel->setObjectName("pa_advanced");
    panel->setMinimumWidth(kSidePanelWidth);
    auto *box = newBox(QBoxLayout::TopToBottom, panel, 0);
    auto addEdit = [this, panel, box](QLabel *ALabel, const std::string &AText) {
        auto *edit = new QLineEdit(toQString(AText), panel);
        ALabel->setBuddy(edit);
        box->addWidget(edit);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit] { optionChanged(edit); });
        return edit;
    };
    // The sample starts as "%name%", so each row shows its own font name until the sample is
    // edited.
    m_edSample = addEdit(addHeading(panel, StrExampleText), "%name%");
    m_edSample->setObjectName("ed_sample");
    m_edFilter = addEdit(addHeading(panel, StrFilter), FilterText);
    m_edFilter->setObjectName("ed_filter");
    m_edFilter->setToolTip(toQString(StrFilterHint));
    addHeading(panel, StrType);
    m_cbSerif = addCheck(panel, StrSerif);
    m_cbSansSerif = addCheck(panel, StrSansSerif);
    m_cbOthers = addCheck(panel, StrOthers);
    addHeading(panel, StrCharacterWidth);
    m_cbFixedWidth = addCheck(panel, StrFixedWidth);
    m_cbVariableWidth = addCheck(panel, StrVariableWidth);
    addHeading(panel, StrLineWeight);
    m_cbThin = addCheck(panel, StrThin);
    m_cbAverage = addCheck(panel, StrAverage);
    m_cbThick = addCheck(panel, StrThick);
    box->addStretch(1);
    // Stays hidden until advancedClick shows it.
    panel->hide();
    return panel;
}

QWidget *TFontSelectDialog::buildButtonBar(QWidget *AParent)
{
    auto *bar = new QWidget(AParent);
    auto *row = newBox(QBoxLayout::LeftToRight, bar, 0);
    row->setSpacing(8);
    m_btOk = new QPushButton(bar);
    m_btOk->setObjectName("bt_ok");
    m_btOk->setDefault(true);
    m_btCancel = new QPushButton(bar);
    m_btCancel->setObjectName("bt_cancel");
    m_btAdvanced = new QPushButton(bar);
    m_btAdvanced->setObjectName("bt_advanced");
    m_btAdvanced->setVisible(ShowAdvancedButton);
    m_btAdvanced->setAutoDefault(false);
    row->addWidget(m_btOk);
    row->addWidget(m_btCancel);
    row->addStretch(1);
    row->addWidget(m_btAdvanced);
    QObject::connect(m_btOk, &QPushButton::clicked, m_form.data(), &QDialog::accept);
    QObject::connect(m_btCancel, &QPushButton::clicked, m_form.data(), &QDialog::reject);
    QObject::connect(m_btAdvanced, &QPushButton::clicked, m_form.data(), [this] { advancedClick(); });
    return bar;
}

void TFontSelectDialog::formShow()
{
    m_form->setWindowTitle(toQString(StrCaption));
    m_btOk->setText(toQString(StrOk));
    m_btCancel->setText(toQString(StrCancel));
    m_btAdvanced->setText(toQString(StrAdvanced + "..."));
    TControlArranger arranger;
    // Each button keeps its fitted width as its minimum, so the layout cannot squeeze its caption.
    for (QPushButton *button : {m_btOk, m_btCancel, m_btAdvanced}) {
        arranger.FitButtonToCaption(button);
        button->setMinimumWidth(button->width());
    }
    m_edName->setFocus();
}

void TFontSelectDialog::optionChanged(QObject *ASender)
{
    // A sample change needs no filtering; repainting makes OnData run again with the new text.
    if (ASender == m_edSample) {
        m_fontList->update();
        return;
    }
    if (ASender == m_edFilter)
        m_fontManager->SetFilterText(fromQString(m_edFilter->text()));
    else
        m_fontManager->SetFilters(m_cbSerif->isChecked(), m_cbSansSerif->isChecked(),
                                  m_cbOthers->isChecked(), m_cbThin->isChecked(),
                                  m_cbAverage->isChecked(), m_cbThick->isChecked(),
                                  m_cbFixedWidth->isChecked(), m_cbVariableWidth->isChecked());
    refreshList();
}

void TFontSelectDialog::refreshList()
{
    // Another filter can leave as many fonts as before, but other ones: start the list afresh.
    m_fontList->SetCount(0);
    m_fontList->SetCount(m_fontManager->GetItemCount());
}

void TFontSelectDialog::advancedClick()
{
    // The window grows by the panel's minimum width, so the list keeps about the width it had.
    m_form->resize(m_form->width() + kSidePanelWidth, m_form->height());
    m_panelSide->show();
    m_btAdvanced->hide();
    m_edSample->setFocus();
}

} // namespace zarnic
