#pragma once

#include "base/QRLBasic.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>


namespace zarnic {

class TShellOpen;
class TQORProgObj;

// The information window: six tabbed pages of help, bug reports, other software, individual
// software, donations and licence, built when first opened and freed when closed.
class TInfoDialogObj final : public QObject
{
public:
    explicit TInfoDialogObj(QObject *AOwner = nullptr);
    ~TInfoDialogObj() override;

    static constexpr int32_t kFirstPage = 5000;
    static constexpr int32_t kLastPage = 5005;

    // Opens the window at a page (5000 .. 5005); an open window only switches its tab.
    void Execute(int32_t APage);
    std::string GetPageText(int32_t APage) const;

    int32_t Language() const { return m_language; }
    void SetLanguage(int32_t ALanguage);
    const TStrArray &InfoThanks() const { return m_infoThanks; }
    void SetInfoThanks(const TStrArray &ALines) { m_infoThanks = ALines; }
    bool StaysOnTop() const { return m_staysOnTop; }
    void SetStaysOnTop(bool AValue);
    QDialog *Window() const { return m_window; }

    std::string ProgID;
    std::string ProgYear;
    std::string ProgCompilationYear;
    std::string ProgVersion;
    std::string ProgVersionAsYYMMDD;
    std::string ProgWebsite;
    std::string ProgURLRef;
    TIntArray HelpTexts;
    QColor ColorLinks{0x54, 0x72, 0xB5};
    bool HasBatchVersion = false;
    TShellOpen *ShellOpen = nullptr;
    std::function<QImage(int32_t ALanguage)> OnFetchHeaderImage;

private:
    void build();
    void applyLanguage();

    QPointer<QDialog> m_window;
    int32_t m_language = 0;
    TStrArray m_infoThanks;
    bool m_staysOnTop = false;
};

// Gives the component its information window and standard menus; the Info menu opens the
// window, and language switches relabel both. The window's header shows the German picture for
// German when there is one, else the English one; without a picture it has no header.
void ConnectInfoDialogAndMenus(TQORProgObj &AProgObj, const QImage &AHeaderEN = QImage(),
                               const QImage &AHeaderDE = QImage());

} // namespace zarnic
