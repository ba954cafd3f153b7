#include "controls/QRLSysIcons.h"

#include "../platform/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <memory>

namespace zarnic {
namespace {

TEST(SysIconsImageList, ExtensionsShareOneCachedIcon)
{
    TSysIconsImageList list;
    const int32_t a = list.GetFileIconIndex("/x/a.txt");
    EXPECT_GE(a, 0);
    EXPECT_EQ(list.GetFileIconIndex("/y/B.TXT"), a);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_GE(list.GetFileIconIndex("/x/noext"), 0);
    EXPECT_EQ(list.GetFileIconIndex("/z/other"), list.GetFileIconIndex("/x/noext"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Icon(a).actualSize(QSize(64, 64)), QSize(16, 16));
    EXPECT_TRUE(list.Icon(99).isNull());
}

TEST(SysIconsImageList, ExecutablesAndIconsGetAnImageEach)
{
    QTemporaryDir dir;
    const std::string one = dir.filePath("one.exe").toStdString();
    const std::string two = dir.filePath("two.exe").toStdString();
    for (const std::string &name : {one, two})
        QFile(QString::fromStdString(name)).open(QIODevice::WriteOnly);
    TSysIconsImageList list;
    const int32_t first = list.GetFileIconIndex(one);
    const int32_t second = list.GetFileIconIndex(two);
    EXPECT_GE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.GetFileIconIndex(dir.filePath("gone.ico").toStdString()), -1);
}

TEST(SysIconsImageList, TheFirstFolderGivesTheIconOfAll)
{
    QTemporaryDir a, b;
    TSysIconsImageList list;
    EXPECT_EQ(list.FolderIconIndex(), -1);
    const int32_t index = list.GetFolderIconIndex(a.path().toStdString());
    EXPECT_GE(index, 0);
    EXPECT_EQ(list.GetFolderIconIndex(b.path().toStdString()), index);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_NE(list.GetPathIconIndex(a.path().toStdString()), index);
}

TEST(FileTimeToLocalDateTime, ConvertsToLocalDaysAndRejectsBadTimes)
{
    qputenv("TZ", "UTC");
    tzset();
    EXPECT_DOUBLE_EQ(FileTimeToLocalDateTime(time_t(0)), 25569.0);
    EXPECT_NEAR(FileTimeToLocalDateTime(timespec{86400 + 43200, 0}), 25570.5, 1e-9);
    EXPECT_EQ(FileTimeToLocalDateTime(timespec{0, -1}), 0.0);
    EXPECT_EQ(FileTimeToLocalDateTime(timespec{0, 1000000000L}), 0.0);
    qputenv("TZ", "Europe/Berlin");
    tzset();
    EXPECT_NEAR(FileTimeToLocalDateTime(time_t(0)), 25569.0 + 1.0 / 24, 1e-9);
    qunsetenv("TZ");
    tzset();
}

// Records the ShowItemProperties calls a file manager would get.
class PropertiesStandIn final : public QDBusVirtualObject
{
public:
    explicit PropertiesStandIn(const QString &AAddress)
    {
        m_thread.start();
        moveToThread(&m_thread);
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(AAddress, "zarnic-props-standin"));
        m_registered = m_connection->registerVirtualObject("/org/freedesktop/FileManager1", this) &&
                       m_connection->registerService("org.freedesktop.FileManager1");
    }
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
        if (AMessage.member() != "ShowItemProperties")
            return false;
        {
            QMutexLocker lock(&m_mutex);
            m_calls << AMessage.arguments().value(0).toStringList().join(",");
        }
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

TEST(ShowFilePropertiesDialog, AsksTheFileManagerWithTheFileAddress)
{
    testing::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    const std::string address = bus.address().toStdString();
    EXPECT_FALSE(ShowFilePropertiesDialog("/tmp/x y.txt", address)) << "no file manager yet";
    PropertiesStandIn standIn(bus.address());
    ASSERT_TRUE(standIn.registered());
    EXPECT_TRUE(ShowFilePropertiesDialog("  /tmp/x y.txt ", address));
    EXPECT_TRUE(ShowFilePropertiesDialog("/tmp/folder/", address));
    EXPECT_EQ(standIn.calls(),
              (QStringList{"file:///tmp/x%20y.txt", "file:///tmp/folder"}));
}

} // namespace
} // namespace zarnic
