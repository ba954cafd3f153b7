/*
 * Lists the file manager's open windows and their folders by reading one D-Bus property. It uses
 * the session bus, or, when given a bus address, a private named connection that lives as long as
 * the object. OpenWindows makes a blocking Properties.Get call with a time-out and turns the
 * a{sas} reply into window entries; any failure gives an empty list. The focused window's id comes
 * from a function the caller supplies.
 */
#include "platform/dbus/DBusFileManagerFolders.h"

#include "platform/QtText.h"

#include <atomic>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace zarnic {

namespace {

const char *const kService = "org.freedesktop.FileManager1";
const char *const kPath = "/org/freedesktop/FileManager1";
const char *const kInterface = "org.freedesktop.FileManager1";
const char *const kProperty = "OpenWindowsWithLocations";

// Walks the a{sas} in the order it came over the wire.
bool readWindows(const QDBusArgument &argument, TFileManagerWindowArr &windows)
{
    // Checking the signature first keeps the >> reads below from running on a map of another type.
    if (argument.currentType() != QDBusArgument::MapType ||
        argument.currentSignature() != QLatin1String("a{sas}"))
        return false;
    argument.beginMap();
    while (!argument.atEnd()) {
        TFileManagerWindow window;
        QString id;
        QStringList locations;
        argument.beginMapEntry();
        argument >> id >> locations;
        argument.endMapEntry();
        window.WindowID = fromQString(id);
        for (const QString &location : locations)
            window.Locations.push_back(fromQString(location));
        windows.push_back(std::move(window));
    }
    argument.endMap();
    return true;
}

} // namespace

TDBusFileManagerFolders::TDBusFileManagerFolders(std::string BusAddress, int32_t TimeoutMs,
                                                 std::function<std::string()> ForegroundWindow)
    : m_busAddress(std::move(BusAddress)), m_timeoutMs(TimeoutMs),
      m_foregroundWindow(std::move(ForegroundWindow))
{
    // Connection names must be unique within the process. The counter gives each object its own
    // name, for example "zarnic-filemanager-1".
    static std::atomic<int> serial{0};
    if (!m_busAddress.empty()) {
        m_connectionName = "zarnic-filemanager-" + std::to_string(++serial);
        QDBusConnection::connectToBus(toQString(m_busAddress), toQString(m_connectionName));
    }
}

TDBusFileManagerFolders::~TDBusFileManagerFolders()
{
    if (!m_connectionName.empty())
        QDBusConnection::disconnectFromBus(toQString(m_connectionName));
}

TFileManagerWindowArr TDBusFileManagerFolders::OpenWindows()
{
    QDBusConnection bus = m_connectionName.empty() ? QDBusConnection::sessionBus()
                                                   : QDBusConnection(toQString(m_connectionName));
    if (!bus.isConnected())
        return {};
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    call << QString::fromLatin1(kInterface) << QString::fromLatin1(kProperty);
    // A HotKey press must not start a file manager.
    call.setAutoStartService(false);
    // Blocks the calling thread for up to m_timeoutMs.
    const QDBusMessage reply = bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return {};
    // Properties.Get returns a variant, whose content must still be a D-Bus argument to hold the
    // map.
    const QVariant value = reply.arguments().at(0).value<QDBusVariant>().variant();
    if (!value.canConvert<QDBusArgument>())
        return {};
    TFileManagerWindowArr windows;
    if (!readWindows(value.value<QDBusArgument>(), windows))
        return {};
    return windows;
}

std::string TDBusFileManagerFolders::ForegroundWindowID()
{
    return m_foregroundWindow ? m_foregroundWindow() : std::string();
}

} // namespace zarnic
