/*
 * Puts text and file lists on the Qt application's system clipboard and reads text back; each
 * method does nothing or returns empty when no clipboard object exists. File lists carry a URI
 * list, plain paths, and for copy or cut the markers that GNOME and KDE file managers read.
 */
#include "platform/qt/QtClipboard.h"

#include "platform/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace zarnic {

void TQtClipboard::SetText(const std::string &Text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(toQString(Text), QClipboard::Clipboard);
}

std::string TQtClipboard::Text() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? fromQString(clipboard->text(QClipboard::Clipboard)) : std::string();
}

bool TQtClipboard::isAvailable() const
{
    if (!QGuiApplication::clipboard())
        return false;
    // These platforms keep a clipboard inside the process.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void TQtClipboard::CopyFilesToClipboard(const TStrArray &Files, int32_t Effect)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // uri-list lines end in CRLF as that format requires; the plain text is the raw paths joined
    // by newlines.
    QList<QUrl> urls;
    QByteArray uriList, plain;
    for (const std::string &file : Files) {
        const QUrl url = QUrl::fromLocalFile(toQString(file));
        urls.push_back(url);
        uriList += url.toEncoded() + "\r\n";
        if (!plain.isEmpty())
            plain += '\n';
        plain += QByteArray::fromStdString(file);
    }
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), uriList);
    data->setData(QStringLiteral("text/plain;charset=utf-8"), plain);
    data->setData(QStringLiteral("text/plain"), plain);
    // Effect 1 is copy and 2 is cut; other values leave out the file-manager markers.
    if (Effect == 1 || Effect == 2) {
        const bool cut = Effect == 2;
        QByteArray gnome = cut ? "cut" : "copy";
        for (const QUrl &url : urls)
            gnome += "\n" + url.toEncoded();
        data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
        data->setData(QStringLiteral("application/x-kde-cutselection"), cut ? "1" : "0");
    }
    // The clipboard takes ownership of the QMimeData.
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

} // namespace zarnic
