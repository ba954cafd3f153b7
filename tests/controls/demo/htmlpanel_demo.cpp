// Shows the HTML panel with two columns, links, a hint and pictures. "--grab FILE" saves a
// picture of the window and quits. Links are reported on standard output.
#include "base/RegionalSettings.h"
#include "controls/HTMLPanel.h"
#include "controls/RawPanel.h"

#include <cstdio>

#include "DemoGrab.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zarnic;

namespace {

// The markup mixes the panel's own tags with HTML-like ones: one link carries an ID (link:7),
// another a web address inside a hint, and the last sentence checks that the unknown tag "<tag>"
// stays as text.
const char *const kMarkup =
    "<img=info><movex=6><b>Zarnic help</b><p2>"
    "<remy><column=300><b>HotKeys</b><br>A HotKey runs its action list from anywhere in the "
    "system. Press <a=link:7>Edit HotKey</a> to change the key combination, or read "
    "<hint=Opens the project's web site>the <a=www.example.com/zarnic>online manual</a></hint>."
    "</column><setstartx=320><setremy>"
    "<b>Action lists</b><br><img=bullet> Open, copy and move files<br><img=bullet> Print "
    "documents<br><img=bullet> <col=B57254>Download</col> a URL<br><img=warning><movex=4>"
    "<i>Checks</i> run at start-up.<setstartx=0><p>"
    "<s>Old text</s> <u>underlined</u> and <col=F00>red</col>; a literal <tag> stays text.";

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoadRegionalSettingsFromLocale();
    TRawPanel window;
    window.setWindowTitle("Zarnic HTML panel");
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new THTMLPanel(&window);
    panel->setAccessibleName("Help");
    panel->SetPadding(8);
    panel->SetTransparentColorBitmapRes(ColorFromRGB(255, 0, 255));
    panel->SetLinkColor(ColorFromRGB(84, 114, 181));
    panel->SetHTML(kMarkup);
    panel->SetAutoSize(true);
    // The handler gets the link's integer ID and prints it as "link N", flushing so the pipe
    // reader sees each click at once.
    panel->OnLinkClick = [](QObject *, int32_t AID) {
        std::printf("link %d\n", AID);
        std::fflush(stdout);
    };
    auto *close = new QPushButton("Close", &window);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    layout->addWidget(panel);
    // The stretch keeps the auto-sized panel at its own height and pushes the Close button to the
    // bottom.
    layout->addStretch(1);
    layout->addWidget(close, 0, Qt::AlignRight);
    window.resize(620, 260);
    window.show();

    // The 300 ms timer starts only once exec runs; it then saves the window and quits.
    GrabWindowWhenAsked(window);
    return QApplication::exec();
}
