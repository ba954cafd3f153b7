// A small window for the tests that paste into another program: on Ctrl+V it writes what the
// desktop clipboard holds to the file named by its argument, the local files of a file list one
// a line, or else the text. Once it has the keyboard focus it writes "ready" to that name with
// ".ready" appended.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

// Written beside and renamed, so the test never reads half a file.
void writeWhole(const QString &AName, const QByteArray &AData)
{
    QFile part(AName + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly))
        return;
    part.write(AData);
    part.close();
    QFile::remove(AName);
    part.rename(AName);
}

class PasteWindow final : public QWidget
{
public:
    explicit PasteWindow(QString AOutput) : m_output(std::move(AOutput))
    {
        setWindowTitle(QStringLiteral("Paste host"));
        setFocusPolicy(Qt::StrongFocus);
        resize(240, 120);
    }

protected:
    void focusInEvent(QFocusEvent *) override
    {
        writeWhole(m_output + QStringLiteral(".ready"), "ready");
    }

    void keyPressEvent(QKeyEvent *AEvent) override
    {
        if (!AEvent->matches(QKeySequence::Paste))
            return;
        const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QByteArray got;
        if (data && data->hasUrls()) {
            for (const QUrl &url : data->urls())
                got += url.toLocalFile().toUtf8() + '\n';
        } else if (data) {
            got = data->text().toUtf8();
        }
        writeWhole(m_output, got);
    }

private:
    QString m_output;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    PasteWindow window(QString::fromLocal8Bit(argv[1]));
    window.show();
    window.raise();
    window.activateWindow();
    // Without a window manager the first request can come before the window is mapped.
    QTimer retry;
    QObject::connect(&retry, &QTimer::timeout, &window, [&window, &retry] {
        if (window.isActiveWindow())
            retry.stop();
        else
            window.activateWindow();
    });
    retry.start(200);
    return app.exec();
}
