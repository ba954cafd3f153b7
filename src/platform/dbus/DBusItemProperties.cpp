/*
 * Sends one ShowItemProperties call to the file manager for a local path and blocks until the
 * time-out. With a bus address, it opens a connection only for this call and closes it afterwards.
 */
#include "platform/dbus/DBusItemProperties.h"

#include "platform/QtText.h"

#include <atomic>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

namespace zarnic {

bool DBusShowItemProperties(const std::string &Path, const std::string &BusAddress,
                            int32_t TimeoutMs)
{
    static std::atomic<int> serial{0};
    QString connectionName;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!BusAddress.empty()) {
        // A new name for each call keeps overlapping calls from sharing or closing each other's
        // connection.
        connectionName = QString("zarnic-itemprops-%1").arg(++serial);
        bus = QDBusConnection::connectToBus(toQString(BusAddress), connectionName);
    }
    bool ok = false;
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItemProperties");
        call << QStringList{QUrl::fromLocalFile(toQString(Path)).toString(QUrl::FullyEncoded)}
             << QString();
        call.setAutoStartService(false);
        const QDBusMessage reply = bus.call(call, QDBus::Block, TimeoutMs);
        ok = reply.type() == QDBusMessage::ReplyMessage;
    }
    if (!connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName);
    return ok;
}

} // namespace zarnic
