#pragma once

#include <QComboBox>

namespace zarnic {

// The plain combo box of the option pages; it adds no behaviour of its own.
class TAdvancedComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TAdvancedComboBox(QWidget *AParent = nullptr);
};

} // namespace zarnic
