#pragma once

#include "controls/ControlEvents.h"

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace zarnic {

using TCodePageComboBoxChangeNotification = std::function<void(QObject *Sender, int32_t ACodePage)>;
// The caption of a code-page id, long or short.
using TCodePageCaptionFunction = std::function<std::string(int32_t ACodePage, bool ALong)>;

// The code pages the text files can be read and written in, optionally with auto detect and
// keep in front.
class TCodePageComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TCodePageComboBox(QWidget *AParent = nullptr);

    int32_t CodePage() const { return m_codePage; }
    // A code page without a line, or the current one, changes nothing.
    void SetCodePage(int32_t AValue);
    std::string CodePageAsStrId() const;
    void SetCodePageAsStrId(const std::string &AValue);
    std::string CodePageAsIsoString() const;
    void SetCodePageAsIsoString(const std::string &AValue);
    std::string CodePageAsString() const;
    void SetCodePageAsString(const std::string &AValue);
    bool ShowItemAutoDetect() const { return m_showItemAutoDetect; }
    void SetShowItemAutoDetect(bool AValue);
    bool ShowItemKeep() const { return m_showItemKeep; }
    void SetShowItemKeep(bool AValue);
    void SetShowItems(bool AAutoDetect, bool AKeep);
    void RefillItems();
    // Refills keeping the selected line, so renamed lines keep the choice.
    void RefreshItems();
    const TIntArray &LineCodePages() const { return m_lineCodePages; }

    TCodePageComboBoxChangeNotification OnSelectionChange;
    TNotifyEvent OnChange;
    TCodePageCaptionFunction CaptionFunction;

protected:
    virtual void Change();

private:
    int32_t m_codePage = 65001;
    TIntArray m_lineCodePages;
    bool m_showItemAutoDetect = false;
    bool m_showItemKeep = false;
};

} // namespace zarnic
