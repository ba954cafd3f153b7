/*
 * Declares TControlArranger, whose cursor and spacing are public fields that callers may read or
 * set between calls; all values are pixels in the parent widget's coordinates.
 */
#pragma once

#include <cstdint>

#include <QFont>

class QWidget;

namespace zarnic {

// A layout cursor for windows built in code: each call places a control, a row of controls
// or a gap below what came before. It does not own the controls.
class TControlArranger final
{
public:
    TControlArranger();

    void SetPosition(int32_t ALeft, int32_t ATop);
    void SetStartPosition(int32_t ALeft, int32_t ATop);
    // Returns the cursor to the start position and forgets the last size, so the next control goes
    // exactly at the start.
    void Reset();
    void ReturnToStartLeft();
    // Where AddControl would place the next control, without moving the cursor.
    int32_t GetNextTop() const;
    void AddSectionSpace();
    void AddHalfSectionSpace();
    void AddThirdSectionSpace();

    void PlaceControlAt(QWidget *AControl, int32_t ALeft, int32_t ATop);
    void AddControl(QWidget *AControl);
    void AddControls(QWidget *AControl1, QWidget *AControl2 = nullptr, QWidget *AControl3 = nullptr,
                     QWidget *AControl4 = nullptr, QWidget *AControl5 = nullptr,
                     QWidget *AControl6 = nullptr, QWidget *AControl7 = nullptr,
                     QWidget *AControl8 = nullptr, QWidget *AControl9 = nullptr,
                     QWidget *AControl10 = nullptr, QWidget *AControl11 = nullptr);
    void AddButton(QWidget *AControl);
    void AddControlRow(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3 = nullptr,
                       QWidget *AControl4 = nullptr, QWidget *AControl5 = nullptr);
    void AddButtonRow(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3 = nullptr,
                      QWidget *AControl4 = nullptr, QWidget *AControl5 = nullptr);
    void AddControlBeside(QWidget *AControl);
    void AddControlRowBeside(QWidget *AControl1, QWidget *AControl2, QWidget *AControl3 = nullptr,
                             QWidget *AControl4 = nullptr, QWidget *AControl5 = nullptr);
    void FitButtonToCaption(QWidget *AControl);
    void ArrangeButtonsInLine(QWidget *AControl1, QWidget *AControl2 = nullptr,
                              QWidget *AControl3 = nullptr, QWidget *AControl4 = nullptr,
                              QWidget *AControl5 = nullptr);
    // Makes the control as wide as its parent, or as the viewport of a scroll area the parent
    // scrolls in; with AWithMargin it is inset by Left on both sides.
    void StretchToParentWidth(QWidget *AControl, bool AWithMargin);

    // Where Reset returns to; Left and Top are the live cursor.
    int32_t StartLeft = 0;
    int32_t StartTop = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t VerticalSpacing = 7;
    int32_t HorizontalSpacing = 7;
    int32_t SectionSpacing = 18;
    int32_t ButtonMinWidth = 75;
    int32_t ButtonCaptionPadding = 13;
    // The size of the last placed control or row; 0 means nothing has been placed since the last
    // reset, and the next control then goes at the cursor itself.
    int32_t LastWidth = 0;
    int32_t LastHeight = 0;

private:
    void forgetLastSize();
    void placeRow(QWidget *const (&AControls)[5]);

    // Captions are measured in the application's default font, like a fresh canvas would.
    QFont m_measureFont;
};

} // namespace zarnic
