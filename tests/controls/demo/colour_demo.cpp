// Shows the stretching header picture above a colour edit and the vertical-alignment and
// font-style choosers, each with its label. "--grab FILE" saves a picture of the window and
// quits. Changes are reported on standard output.
#include "base/RegionalSettings.h"
#include "controls/AlignmentVerticalComboBox.h"
#include "controls/ColorEdit.h"
#include "controls/FontStyleComboBox.h"
#include "controls/StretchImage.h"

#include <cstdio>

#include "DemoGrab.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zarnic;

namespace {

// Draws the header picture in code, so the demo needs no image file: a 220 by 48 vertical gradient
// with the name in bold 22-pixel white text, 12 pixels in from the left and centred vertically.
QImage headerPicture()
{
    QImage image(220, 48, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 48);
    gradient.setColorAt(0, QColor(0x2a, 0x6f, 0xb5));
    gradient.setColorAt(1, QColor(0x16, 0x3d, 0x66));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(12, 0, 0, 0), Qt::AlignVCenter, "Zarnic");
    return image;
}

// Flushes after every line, so a test or script reading the piped output sees each change as it
// happens instead of when the buffer fills or the program ends.
void report(const char *AWhat, const std::string &AValue)
{
    std::printf("%s %s\n", AWhat, AValue.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoadRegionalSettingsFromLocale();
    QWidget window;
    window.setWindowTitle("Zarnic colour and style");
    auto *layout = new QVBoxLayout(&window);
    // The top and side margins are zero so the header picture reaches the window edges; only the
    // bottom keeps 8 pixels below the Close button.
    layout->setContentsMargins(0, 0, 0, 8);

    auto *header = new TStretchImage(&window);
    header->SetPicture(headerPicture());
    header->SetDrawBorderBottom(true);
    // The fixed height equals the 48-pixel height of the picture, so only the width stretches.
    header->setFixedHeight(48);
    header->setAccessibleName("Zarnic");
    layout->addWidget(header);

    auto *form = new QFormLayout;
    form->setContentsMargins(12, 4, 12, 4);
    auto *colour = new TColorEdit(&window);
    colour->SetColorAsHexColor("5472B5");
    // The handler receives only the sender, so each lambda captures its own control and reads the
    // current value back from it in that control's text form.
    colour->OnChange = [colour](QObject *) { report("colour", colour->ColorAsHexColor()); };
    auto *vertical = new TAlignmentVerticalComboBox(&window);
    vertical->SetAlignment(tavCenter);
    vertical->OnChange = [vertical](QObject *) { report("vertical", vertical->AlignmentAsText()); };
    auto *style = new TFontStyleComboBox(&window);
    style->SetFontStyleType(fstBold);
    style->OnChange = [style](QObject *) { report("style", style->FontStyleTypeAsString()); };
    // The ampersand marks the mnemonic letter; QFormLayout makes the label a buddy of the control,
    // so Alt with that letter moves the focus to it.
    form->addRow("&Link colour:", colour);
    form->addRow("&Vertical alignment:", vertical);
    form->addRow("&Font style:", style);
    layout->addLayout(form);
    layout->addStretch(1);
    auto *close = new QPushButton("Close", &window);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    window.resize(460, 230);
    window.show();
    colour->setFocus();

    // Arms the 300 ms grab timer before exec; it can only fire once the event loop is running and
    // the shown window has had time to paint.
    GrabWindowWhenAsked(window);
    return QApplication::exec();
}
