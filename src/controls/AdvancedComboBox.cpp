/*
 * It only passes the parent on to QComboBox.
 */
#include "controls/AdvancedComboBox.h"

namespace zarnic {

TAdvancedComboBox::TAdvancedComboBox(QWidget *AParent) : QComboBox(AParent) {}

} // namespace zarnic
