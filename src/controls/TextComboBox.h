#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace zarnic {

using TTextComboBoxChangeNotification = std::function<void(
    QObject *Sender, const std::string &ATextRaw, const std::string &ATextReplaced)>;

// An editable text whose placeholders ("<tab>", "<space>", ...) stand for invisible characters.
class TTextComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TTextComboBox(QWidget *AParent = nullptr);

    std::string TextRaw() const;
    void SetTextRaw(const std::string &AValue);
    std::string GetTextReplaced() const;
    // Rewrites the text and every line with the placeholders of the language.
    void SetLanguage(int32_t ALanguage);
    int32_t Language() const { return m_language; }

    std::string ReplacePlaceholders(const std::string &S) const;
    std::string MakePlaceholders(const std::string &S) const;
    std::string LocalizeText(const std::string &S) const;

    bool ReplaceEmpty = true;
    bool ReplaceLinebreak = true;
    bool ReplaceSpace = true;
    bool ReplaceTab = true;
    bool ReplaceDecimalSeparatorForLanguage = false;
    TTextComboBoxChangeNotification OnSelectionChange;
    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void changeEvent(QEvent *AEvent) override;

private:
    int32_t m_language = 0;
};

} // namespace zarnic
