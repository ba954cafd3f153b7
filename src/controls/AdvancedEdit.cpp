#include "controls/AdvancedEdit.h"

#include <functional>

#include <QValidator>

namespace zarnic {

namespace {

int32_t countNonDigits(const QString &AText)
{
    int32_t count = 0;
    for (QChar c : AText)
        if (c < u'0' || c > u'9')
            ++count;
    return count;
}

// Refuses every change that adds a character other than a digit. Counting instead of requiring
// digits only lets the user still edit a text the program set with other characters in it.
class DigitsValidator final : public QValidator
{
public:
    DigitsValidator(QObject *AParent, std::function<int32_t()> AAllowedOthers)
        : QValidator(AParent), m_allowedOthers(std::move(AAllowedOthers))
    {
    }

    State validate(QString &AInput, int &) const override
    {
        return countNonDigits(AInput) <= m_allowedOthers() ? Acceptable : Invalid;
    }

private:
    std::function<int32_t()> m_allowedOthers;
};

} // namespace

TAdvancedEdit::TAdvancedEdit(QWidget *AParent) : QLineEdit(AParent)
{
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &AText) { m_otherChars = countNonDigits(AText); });
}

void TAdvancedEdit::SetAllowedCharacters(TAllowedChars AValue)
{
    if (AValue == m_allowedCharacters)
        return;
    m_allowedCharacters = AValue;
    if (AValue == acOnlyDigits) {
        m_otherChars = countNonDigits(text());
        setValidator(new DigitsValidator(this, [this] { return m_otherChars; }));
    } else {
        QValidator *old = const_cast<QValidator *>(validator());
        setValidator(nullptr);
        delete old;
    }
}

} // namespace zarnic
