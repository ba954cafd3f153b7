// A tab panel whose pages hold an edit with a chooser button, a time-shift edit, a date-time
// edit, a digit-only edit and a plain combo box, each with its label. "--grab FILE" saves a
// picture of the window and quits; "--page N" opens page N first. Changes are reported on
// standard output.
#include "base/RegionalSettings.h"
#include "controls/AdvancedComboBox.h"
#include "controls/AdvancedEdit.h"
#include "controls/DateTimeEdit.h"
#include "controls/EditWithButton.h"
#include "controls/TabPanel.h"
#include "controls/TabbedLabel.h"
#include "controls/TimeShiftEdit.h"

#include <cstdio>

#include "DemoGrab.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zarnic;

namespace {

// Flushes after every line, so a reader of the pipe sees each change at once.
void report(const char *AWhat, const std::string &AValue)
{
    std::printf("%s %s\n", AWhat, AValue.c_str());
    std::fflush(stdout);
}

// Passing the page makes the form its layout; the page owns it and deletes it.
QFormLayout *formOn(QWidget *APage)
{
    auto *form = new QFormLayout(APage);
    form->setContentsMargins(12, 10, 12, 4);
    return form;
}

// Returns the control that takes the focus first.
QWidget *fillGeneralPage(TTabPanelTab *APage)
{
    QFormLayout *form = formOn(APage);
    auto *folder = new TEditWithButton(APage);
    folder->SetValue("/home/user/Documents/Reports");
    // The chooser button opens no dialog here; it only puts the user's home folder into the edit.
    folder->OnButtonClick = [folder](QObject *) {
        folder->SetValue(QDir::homePath().toStdString());
    };
    folder->OnChange = [folder](QObject *) { report("folder", folder->Value()); };
    auto *shift = new TTimeShiftEdit(APage);
    shift->SetValue("15d");
    shift->OnChange = [shift](QObject *) { report("shift", shift->Value()); };
    auto *port = new TAdvancedEdit(APage);
    // The digit filter covers typing and pasting; test_AdvancedEdit shows that text set by the
    // program, like "8080", is kept as given.
    port->SetAllowedCharacters(acOnlyDigits);
    port->setText("8080");
    // The port edit reports through QLineEdit's textChanged, which also fires for program changes;
    // it is connected after setText, so the starting "8080" is not printed.
    QObject::connect(port, &QLineEdit::textChanged,
                     [](const QString &AText) { report("port", AText.toStdString()); });
    form->addRow("Save &folder:", folder);
    form->addRow("&Time shift:", shift);
    form->addRow("&Port:", port);
    return folder;
}

void fillDatesPage(TTabPanelTab *APage)
{
    QFormLayout *form = formOn(APage);
    auto *start = new TDateTimeEdit(APage);
    // The value is a 14-digit string from year down to second with no separators, the same form
    // the getter prints below.
    start->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20261212184842");
    // The new value arrives as a double, but the handler prints the string form read back from the
    // control.
    start->OnDateTimeChange = [start](QObject *, double) {
        report("start", start->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator());
    };
    auto *format = new TAdvancedComboBox(APage);
    format->addItems({"CSV", "XLSX", "ODS"});
    form->addRow("&Start:", start);
    form->addRow("File f&ormat:", format);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoadRegionalSettingsFromLocale();
    QWidget window;
    window.setWindowTitle("Zarnic edits and tabs");
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *panel = new TTabPanel(&window);
    panel->SetCaption("Options");
    panel->SetTabsDrawRects(true);
    panel->SetTabsStartPosition(4);
    panel->SetTabsSpacingSidewards(true);
    panel->OnTabChange = [](QObject *, int32_t AIndex) { report("page", std::to_string(AIndex)); };
    QWidget *first = fillGeneralPage(panel->AddTab("General"));
    fillDatesPage(panel->AddTab("Dates"));
    panel->AddTab("");
    layout->addWidget(panel, 1);

    auto *close = new QPushButton("Close", &window);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    window.resize(420, 230);
    window.show();
    first->setFocus();
    const QStringList args = QApplication::arguments();
    // toInt() gives 0 for text that is not a number, so a bad "--page" argument selects index 0;
    // the page is chosen only after the window is shown.
    const qsizetype page = args.indexOf("--page");
    if (page >= 0 && page + 1 < args.size())
        panel->SetTabIndex(args[page + 1].toInt());

    // Armed after the page switch, so the picture shows the page chosen with "--page".
    GrabWindowWhenAsked(window);
    return QApplication::exec();
}
