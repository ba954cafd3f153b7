#include "platform/dbus/DBusItemProperties.h"

#include "PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <memory>
#include <string>

namespace zarnic {
namespace {

// Records the ShowItemProperties calls a file manager would get.
class PropertiesStandIn final : public QDBusVirtualObject
{
public:
    explicit PropertiesStandIn(const QString &AAddress)
    {
        m_thread.start();
        // Moving the object onto the started thread makes handleMessage run there, not on the
        // blocked test thread.
        moveToThread(&m_thread);
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(AAddress, "zarnic-props-standin"));
        // Registered only if both the object path and the well-known name were taken.
        m_registered = m_connection->registerVirtualObject("/org/freedesktop/FileManager1", this) &&
                       m_connection->registerService("org.freedesktop.FileManager1");
    }
    // Releases the name and object, drops the connection object before disconnecting its name,
    // then stops the thread.
    ~PropertiesStandIn() override
    {
        m_connection->unregisterService("org.freedesktop.FileManager1");
        m_connection->unregisterObject("/org/freedesktop/FileManager1");
        m_connection.reset();
        QDBusConnection::disconnectFromBus("zarnic-props-standin");
        m_thread.quit();
        m_thread.wait();
    }
    bool registered() const { return m_registered; }
    QStringList calls()
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

    bool handleMessage(const QDBusMessage &AMessage, const QDBusConnection &AConnection) override
    {
        // Other methods are left unhandled, so only ShowItemProperties is recorded.
        if (AMessage.member() != "ShowItemProperties")
            return false;
        {
            QMutexLocker lock(&m_mutex);
            // The URL list of one call becomes one comma-joined string, so each call is one entry.
            m_calls << AMessage.arguments().value(0).toStringList().join(",");
        }
        // Without a reply the caller would wait for its time-out and see a failure.
        AConnection.send(AMessage.createReply());
        return true;
    }
    QString introspect(const QString &) const override { return {}; }

private:
    QThread m_thread;
    QMutex m_mutex;
    QStringList m_calls;
    std::unique_ptr<QDBusConnection> m_connection;
    bool m_registered = false;
};

TEST(DBusShowItemProperties, AsksTheFileManagerWithTheFileAddress)
{
    testing::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    const std::string address = bus.address().toStdString();
    // No file manager is registered yet, so the call must fail.
    EXPECT_FALSE(DBusShowItemProperties("/tmp/x y.txt", address)) << "no file manager yet";
    PropertiesStandIn standIn(bus.address());
    ASSERT_TRUE(standIn.registered());
    EXPECT_TRUE(DBusShowItemProperties("/tmp/x y.txt", address));
    EXPECT_TRUE(DBusShowItemProperties("/tmp/folder", address));
    // The space in the path must arrive escaped as %20.
    EXPECT_EQ(standIn.calls(),
              (QStringList{"file:///tmp/x%20y.txt", "file:///tmp/folder"}));
}

} // namespace
} // namespace zarnic
