#pragma once

#include "../common/WaitUntil.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zarnic::testing {

// A dbus-daemon of the test's own, gone with the object.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        // Each wait may take up to kReadyTimeoutMs; the loop ends once a whole line is buffered or
        // a wait times out.
        if (m_daemon.waitForStarted(kReadyTimeoutMs))
            while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(kReadyTimeoutMs)) {
            }
        // On failure m_address stays empty, which tests can check through address().
        if (m_daemon.canReadLine())
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        else
            std::cerr << "dbus-daemon gave no address: " << m_daemon.errorString().toStdString()
                      << ", exit " << m_daemon.exitCode() << ", "
                      << m_daemon.readAllStandardError().toStdString() << std::endl;
    }
    ~PrivateSessionBus()
    {
        // Waits after the kill so the process is reaped before QProcess is destroyed.
        m_daemon.kill();
        m_daemon.waitForFinished(kReadyTimeoutMs);
    }
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// Stands in for a file manager: answers Properties.Get of "OpenWindowsWithLocations" with the
// windows given, in their order, or with a wrong type, or never.
class FileManagerStandIn final : public QDBusVirtualObject
{
public:
    // Windows answers with the map, WrongType with a plain string, and Silent claims the message
    // but never replies, so the caller waits until its own timeout.
    enum class Mode { Windows, WrongType, Silent };
    using Windows = std::vector<std::pair<QString, QStringList>>;

    FileManagerStandIn(const QString &address, Windows windows, Mode mode = Mode::Windows)
        : m_windows(std::move(windows)), m_mode(mode)
    {
        // Served from a thread of its own, so that a blocking call of the test thread gets
        // its answer.
        m_thread.start();
        // Moved to m_thread so that handleMessage runs there rather than on the test thread.
        moveToThread(&m_thread);
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, "zarnic-standin"));
        // The service is registered only if the object path registered first, and registered() is
        // true only when both succeed.
        m_registered = m_connection->registerVirtualObject("/org/freedesktop/FileManager1", this) &&
                       m_connection->registerService("org.freedesktop.FileManager1");
    }
    ~FileManagerStandIn() override
    {
        // Teardown runs in reverse order: drop the name and path, release the connection object,
        // close the named connection, then stop the thread.
        m_connection->unregisterService("org.freedesktop.FileManager1");
        m_connection->unregisterObject("/org/freedesktop/FileManager1");
        m_connection.reset();
        QDBusConnection::disconnectFromBus("zarnic-standin");
        m_thread.quit();
        m_thread.wait();
    }

    bool registered() const { return m_registered; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Any Properties.Get gets the same answer, since its interface and property arguments are
        // never read; returning false hands every other message back to Qt D-Bus.
        if (message.interface() != "org.freedesktop.DBus.Properties" || message.member() != "Get")
            return false;
        if (m_mode == Mode::Silent)
            return true;
        QVariant value;
        if (m_mode == Mode::WrongType) {
            value = QString("not a map");
        } else {
            QDBusArgument map;
            // Builds an a{sas} map, one entry per window in vector order, from id to its list of
            // locations.
            map.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QStringList>());
            for (const auto &[id, locations] : m_windows) {
                map.beginMapEntry();
                map << id << locations;
                map.endMapEntry();
            }
            map.endMap();
            value = QVariant::fromValue(map);
        }
        // Properties.Get returns a variant, so the value is wrapped in QDBusVariant before
        // replying.
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }
    QString introspect(const QString &) const override { return {}; }

private:
    Windows m_windows;
    Mode m_mode;
    QThread m_thread;
    std::unique_ptr<QDBusConnection> m_connection;
    bool m_registered = false;
};

} // namespace zarnic::testing
