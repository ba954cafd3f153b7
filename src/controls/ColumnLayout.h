#pragma once

class QVBoxLayout;
class QWidget;

namespace zarnic {

// The vertical layout that stacks AParent's rows: the one it has, else a new one without
// margins or spacing.
QVBoxLayout *ColumnLayout(QWidget *AParent);

} // namespace zarnic
