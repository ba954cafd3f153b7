#pragma once

#include "controls/ControlEvents.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QDateTimeEdit>

class QLocale;

namespace zarnic {

enum TDateTimeEditFormat : int32_t { defDefault };

using TDateTimeEditChangeNotification = std::function<void(QObject *Sender, double ADateTime)>;

// The layout of a date-time edit: a display format of the field letters y m d h n s (minutes
// are "n") and the mask that stands for it ("9" for each digit).
struct TDateTimeEditLayout
{
    std::string DisplayFormat;
    std::string EditMask;
};

// Date-time values are doubles counting days since 30 December 1899, as in base.
class TDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit TDateTimeEdit(QWidget *AParent = nullptr);

    double DateTime() const { return m_dateTime; }
    // Fires no event.
    void SetDateTime(double AValue);
    // Fourteen digits "yyyymmddhhnnss".
    std::string DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator() const;
    // A stamp that is no valid date and time keeps the value.
    void SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(const std::string &AValue);
    TDateTimeEditFormat Format() const { return m_format; }
    void SetFormat(TDateTimeEditFormat AValue);
    const std::string &DisplayFormat() const { return m_layout.DisplayFormat; }
    const std::string &EditMask() const { return m_layout.EditMask; }
    int32_t Tag() const { return m_tag; }
    void SetTag(int32_t AValue) { m_tag = AValue; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool AValue);

    TNotifyEvent OnChange;
    // When the user has finished editing (Enter or leaving the edit) with another value than
    // the one reported or set last.
    TDateTimeEditChangeNotification OnDateTimeChange;

protected:
    // The shown date and time changed.
    virtual void Change();
    // The user finished editing.
    virtual void EditingDone();
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    bool reparse();
    void showValue();

    TDateTimeEditFormat m_format = defDefault;
    double m_dateTime = 0;
    double m_reportedDateTime = 0;
    TDateTimeEditLayout m_layout;
    int32_t m_tag = 0;
    bool m_autoSize = true;
    bool m_showing = false;
};

// Steps from the locale's short date and long time formats (field letters d m y h n s, any
// case) to the edit's layout: lower-cased, every field widened to two digits, the year to four.
TDateTimeEditLayout DateTimeEditLayout(std::string_view AShortDateFormat,
                                       std::string_view ALongTimeFormat);
// A Qt date or time format in the letters above: day and month names become numbers, the
// am/pm marker, the time zone and fractions of a second are left out (the edit counts hours
// 0 to 23).
std::string DateTimeFieldFormatFromQt(const QString &AQtFormat);
// The Qt display format of a display format of the letters above.
QString QtFormatFromDisplayFormat(std::string_view ADisplayFormat);

} // namespace zarnic
