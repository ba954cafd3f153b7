#pragma once

#include <cstdint>

#include <QLineEdit>

namespace zarnic {

enum TAllowedChars : int32_t { acAllowAll, acOnlyDigits };

// A one-line edit that can be kept to the digits 0 to 9. The filter holds for typed, pasted and
// dropped text alike; text the program sets is taken as it is.
class TAdvancedEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TAdvancedEdit(QWidget *AParent = nullptr);

    TAllowedChars AllowedCharacters() const { return m_allowedCharacters; }
    void SetAllowedCharacters(TAllowedChars AValue);

private:
    TAllowedChars m_allowedCharacters = acAllowAll;
    int32_t m_otherChars = 0;
};

} // namespace zarnic
