/*
 * Checks that after InstallContextMenuKeys has run, Shift+F10 sent to a focused line edit arrives
 * there as the menu key and raises the field's custom context-menu request, while F10 alone and
 * Ctrl+Shift+F10 arrive as ordinary keys. RecordingField appends each key it receives to a trace.
 * The signal handler appends "menu " and keeps the requested position. Each parameter row gives
 * the modifiers and the exact trace the field must end with.
 */
#include "controls/ContextMenuKey.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace zarnic {
namespace {

// Records the context-menu requests and the keys that reach a field.
class RecordingField final : public QLineEdit
{
public:
    std::string trace;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override
    {
        // Only Qt::Key_Menu is told apart, so the trace shows whether Shift+F10 was turned into
        // the menu key before it reached the field; the base handler still runs for every key.
        trace += AEvent->key() == Qt::Key_Menu ? "menu-key " : "key ";
        QLineEdit::keyPressEvent(AEvent);
    }
};

struct KeyRow
{
    const char *tag;
    Qt::KeyboardModifiers modifiers;
    const char *trace;
};

void PrintTo(const KeyRow &ARow, std::ostream *AOut)
{
    *AOut << ARow.tag;
}

class ContextMenuKey : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(ContextMenuKey, ShiftF10ActsAsTheContextMenuKey)
{
    // The install runs twice, and each row expects "menu-key menu " only once, so a second install
    // must not translate the key twice or raise a second request.
    InstallContextMenuKeys();
    InstallContextMenuKeys();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new RecordingField;
    layout->addWidget(new QLineEdit);
    layout->addWidget(field);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QPoint requested(-1, -1);
    QObject::connect(field, &QWidget::customContextMenuRequested, field, [&](const QPoint &APos) {
        field->trace += "menu ";
        requested = APos;
    });
    window.show();
    field->setFocus();
    // Lets the show and the focus change take effect before the key event is sent.
    QApplication::processEvents();

    QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, GetParam().modifiers);
    QApplication::sendEvent(field, &press);
    EXPECT_EQ(field->trace, GetParam().trace);
    // requested starts at (-1,-1), which no widget rect contains, so the position is checked only
    // when a request was actually recorded.
    if (field->trace.find("menu ") != std::string::npos) {
        EXPECT_TRUE(field->rect().contains(requested)) << requested.x() << "," << requested.y();
    }
}

// Adding KeypadModifier to Shift still gives the menu, but adding Control gives a plain key.
INSTANTIATE_TEST_SUITE_P(
    Keys, ContextMenuKey,
    ::testing::Values(KeyRow{"ShiftF10", Qt::ShiftModifier, "menu-key menu "},
                      KeyRow{"ShiftF10OnTheKeypad", Qt::ShiftModifier | Qt::KeypadModifier,
                             "menu-key menu "},
                      KeyRow{"F10", Qt::NoModifier, "key "},
                      KeyRow{"CtrlShiftF10", Qt::ControlModifier | Qt::ShiftModifier, "key "}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

} // namespace
} // namespace zarnic
