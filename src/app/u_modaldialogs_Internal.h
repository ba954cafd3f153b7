#pragma once

#include "app/u_modaldialogs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QString;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Helpers shared by the sources of the editor dialogs.
namespace zarnic::dialogs {

// The container's vertical stack, made on first use.
QVBoxLayout *stackOf(QWidget *parent);
// Appends the control to the container's stack with the spacing it keeps above and below.
void stackWithSpacing(QWidget *parent, QWidget *control, int32_t &counter, int top, int bottom);
// Rebuilds a container's stack from the given controls in order, each with its own spacing.
void restack(QWidget *parent, const std::vector<QWidget *> &controls);
void showErrorBox(const TEditorErrorBox &box, QWidget *parent, const std::string &caption,
                  const std::string &text);
// The placeholder a choice stands for; "" for the other choice.
std::string choicePlaceholder(int32_t choice);
// What a field holds: the bytes it was filled with while it shows them unchanged, so that a name
// that is no UTF-8, or too long to be shown whole, keeps its bytes through a save that left it
// alone; else its text.
std::string unchangedOr(const QString &text, const std::string &shown);
// The height the container's content needs at the given width.
int contentHeight(QWidget *container, int width);

// The bottom panel with Save (the default button, running onSave) and Cancel.
TRawPanel *buildSaveCancel(QDialog *form, QPushButton *&save, QPushButton *&cancel,
                           const std::function<void()> &onSave);
// Makes the form exactly as tall as its content panel and its bottom panel.
void fitHeight(QDialog *form, QWidget *client, QWidget *bottom);

} // namespace zarnic::dialogs
