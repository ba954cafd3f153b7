#pragma once

#include "../common/WaitUntil.h"
#include "../platform/PrivateSessionBus.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

namespace zarnic::testing {

// One object of a program's accessibility tree as a screen reader meets it.
struct AccessibleObject
{
    QString service;
    QString path;
    QString role; // AT-SPI's role name: "push button", "menu item", "check box", ...
    QString name;
    QString window; // the name of the top-level window it belongs to
};

// Keeps the objects a program says have come to show.
class ShownObjects final : public QObject
{
    Q_OBJECT
public:
    std::vector<AccessibleObject> heard;

public slots:
    void heard_(const QDBusMessage &AMessage)
    {
        if (AMessage.arguments().value(0).toString() == "showing" &&
            AMessage.arguments().value(1).toInt() == 1)
            heard.push_back({AMessage.service(), AMessage.path(), {}, {}, {}});
    }
};

// What a screen reader reads of a program the test starts: the program's accessibility tree
// over AT-SPI, on a session bus of the test's own (its accessibility bus comes from that
// bus's own launcher).
class AccessibilityTree final
{
public:
    AccessibilityTree()
    {
        if (m_session.address().isEmpty())
            return;
        QDBusConnection session = QDBusConnection::connectToBus(m_session.address(), kSession);
        QDBusMessage reply =
            session.call(QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                        "org.a11y.Bus", "GetAddress"),
                         QDBus::Block, kReadyTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            m_busAddress = reply.arguments().first().toString();
        if (!m_busAddress.isEmpty())
            m_bus.emplace(QDBusConnection::connectToBus(m_busAddress, kAccessibility));
    }
    ~AccessibilityTree()
    {
        m_bus.reset();
        QDBusConnection::disconnectFromBus(kAccessibility);
        QDBusConnection::disconnectFromBus(kSession);
    }
    AccessibilityTree(const AccessibilityTree &) = delete;
    AccessibilityTree &operator=(const AccessibilityTree &) = delete;

    bool ok() const { return m_bus && m_bus->isConnected(); }

    // Popup menus hang from no window of the tree: a screen reader hears of them when they show.
    // Asks the program to tell, and keeps each object it tells of.
    bool listenForPopups()
    {
        QDBusMessage reg =
            QDBusMessage::createMethodCall("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                           "org.a11y.atspi.Registry", "RegisterEvent");
        reg.setArguments({QStringLiteral("object:state-changed:showing")});
        const QDBusMessage answer = m_bus->call(reg, QDBus::Block, kReadyTimeoutMs);
        return answer.type() == QDBusMessage::ReplyMessage &&
               m_bus->connect(QString(), QString(), "org.a11y.atspi.Event.Object", "StateChanged",
                              &m_popups, SLOT(heard_(QDBusMessage)));
    }

    // A program started with this environment publishes its tree to the test.
    void prepare(QProcessEnvironment &AEnvironment) const
    {
        AEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", m_session.address());
        AEnvironment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        AEnvironment.remove("AT_SPI_BUS_ADDRESS");
    }

    // The program's connection to the accessibility bus, found by its process id.
    bool attach(qint64 APid)
    {
        return ok() && WaitUntil([&] {
                   const QDBusMessage names = m_bus->call(QDBusMessage::createMethodCall(
                       "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "ListNames"));
                   for (const QString &name : names.arguments().value(0).toStringList()) {
                       if (!name.startsWith(':'))
                           continue;
                       QDBusMessage ask = QDBusMessage::createMethodCall(
                           "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixProcessID");
                       ask.setArguments({name});
                       const QDBusMessage pid = m_bus->call(ask);
                       if (pid.arguments().value(0).toLongLong() == APid &&
                           !children({name, kRoot, {}, {}, {}}).empty()) {
                           m_program = name;
                           return true;
                       }
                   }
                   return false;
               });
    }

    // Every object that shows now, in the tree's order.
    std::vector<AccessibleObject> showing()
    {
        std::vector<AccessibleObject> found;
        if (!m_program.isEmpty())
            collect({m_program, kRoot, {}, {}, {}}, found, 0, false);
        return found;
    }

    // A caption whose letters the language's keyboard does not type shows its access key after
    // it: "일반(G)", "Check Function(А)" in Russian.
    static QString withoutAddedKey(const QString &AName)
    {
        const qsizetype n = AName.size();
        if (n > 3 && AName[n - 3] == u'(' && AName[n - 1] == u')' &&
            AName[n - 2].isLetterOrNumber())
            return AName.left(n - 3);
        return AName;
    }

    // A command of the main window's menu bar, also while its menu is closed: a screen reader
    // offers them so.
    std::optional<AccessibleObject> menuCommand(const QString &AName)
    {
        std::vector<AccessibleObject> found;
        if (!m_program.isEmpty())
            collect({m_program, kRoot, {}, {}, {}}, found, 0, true);
        for (const AccessibleObject &object : found)
            if (object.role == "menu item" && withoutAddedKey(object.name) == AName)
                return object;
        return std::nullopt;
    }

    // The first showing object of that role whose name is the text, in a window of that name
    // when one is given; none while nothing is.
    std::optional<AccessibleObject> find(const QString &ARole, const QString &AName,
                                         const QString &AWindow = {})
    {
        for (const AccessibleObject &object : showing())
            if (object.role == ARole && object.name == AName &&
                (AWindow.isEmpty() || object.window == AWindow))
                return object;
        return std::nullopt;
    }

    // The items of the popup menus that show now.
    std::vector<AccessibleObject> popupItems()
    {
        std::vector<AccessibleObject> items;
        for (AccessibleObject popup : m_popups.heard) {
            popup.role = roleOf(popup);
            if (popup.role != "popup menu" || !shows(popup))
                continue;
            popup.window = popup.name = nameOf(popup);
            for (const AccessibleObject &item : [&] {
                     std::vector<AccessibleObject> found;
                     collect(popup, found, 1, false);
                     return found;
                 }())
                items.push_back(item);
        }
        return items;
    }

    // Waits until a popup menu shows an item whose name starts with the text.
    bool popupShows(const QString &AStart, int32_t ATimeoutMs = kReadyTimeoutMs)
    {
        return WaitUntil(
            [&] {
                for (const AccessibleObject &item : popupItems())
                    if (item.name.startsWith(AStart))
                        return true;
                return false;
            },
            ATimeoutMs);
    }

    // The first showing object the test holds for the one it wants.
    std::optional<AccessibleObject> findIf(const std::function<bool(const AccessibleObject &)> &AIs)
    {
        for (const AccessibleObject &object : showing())
            if (AIs(object))
                return object;
        return std::nullopt;
    }

    // Waits until such an object shows; none when it did not within the time given.
    std::optional<AccessibleObject> waitFor(const QString &ARole, const QString &AName,
                                            const QString &AWindow = {},
                                            int32_t ATimeoutMs = kReadyTimeoutMs)
    {
        std::optional<AccessibleObject> object;
        WaitUntil([&] { return (object = find(ARole, AName, AWindow)).has_value(); }, ATimeoutMs);
        return object;
    }

    // The names of the showing objects of a role, for a failure's message.
    std::string names(const QString &ARole)
    {
        std::string all;
        for (const AccessibleObject &object : showing())
            if (object.role == ARole)
                all += "\"" + object.name.toStdString() + "\" ";
        return all;
    }

    // Whether the object has the keyboard focus.
    bool focused(const AccessibleObject &AObject) { return hasState(AObject, kStateFocused); }

    // Where the object is on the screen; empty when it cannot tell.
    QRect extents(const AccessibleObject &AObject)
    {
        const QDBusMessage reply =
            call(AObject, "org.a11y.atspi.Component", "GetExtents", {uint(0)});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        int x = 0, y = 0, width = 0, height = 0;
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
        return QRect(x, y, width, height);
    }

    // An action of the object (0 the first: press, toggle, ...) as a screen reader gives it;
    // the answer is not waited for, as a press may open a modal window first.
    void act(const AccessibleObject &AObject, int AAction = 0)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(AObject.service, AObject.path,
                                                              "org.a11y.atspi.Action", "DoAction");
        message.setArguments({AAction});
        m_bus->send(message);
    }

private:
    static constexpr const char *kSession = "zarnic-a11y-session";
    static constexpr const char *kAccessibility = "zarnic-a11y";
    static constexpr const char *kRoot = "/org/a11y/atspi/accessible/root";
    // AT-SPI's state bits: on the screen, and with the keyboard focus.
    static constexpr int kStateShowing = 25;
    static constexpr int kStateFocused = 12;

    QDBusMessage call(const AccessibleObject &AObject, const QString &AInterface,
                      const QString &AMethod, const QList<QVariant> &AArguments = {})
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(AObject.service, AObject.path, AInterface, AMethod);
        message.setArguments(AArguments);
        return m_bus->call(message, QDBus::Block, 5000);
    }

    std::vector<AccessibleObject> children(const AccessibleObject &AObject)
    {
        std::vector<AccessibleObject> list;
        const QDBusMessage reply = call(AObject, "org.a11y.atspi.Accessible", "GetChildren");
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return list;
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            AccessibleObject child;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> child.service >> path;
            argument.endStructure();
            child.path = path.path();
            list.push_back(child);
        }
        argument.endArray();
        return list;
    }

    QString roleOf(const AccessibleObject &AObject)
    {
        return call(AObject, "org.a11y.atspi.Accessible", "GetRoleName")
            .arguments()
            .value(0)
            .toString();
    }

    QString nameOf(const AccessibleObject &AObject)
    {
        return call(AObject, "org.freedesktop.DBus.Properties", "Get",
                    {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")})
            .arguments()
            .value(0)
            .value<QDBusVariant>()
            .variant()
            .toString();
    }

    bool hasState(const AccessibleObject &AObject, int AState)
    {
        const QDBusMessage reply = call(AObject, "org.a11y.atspi.Accessible", "GetState");
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        QList<uint> states;
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        argument >> states;
        return states.size() > AState / 32 && (states[AState / 32] & (1u << (AState % 32))) != 0;
    }

    bool shows(const AccessibleObject &AObject) { return hasState(AObject, kStateShowing); }

    // AInMenus: also the closed menus below a menu bar.
    void collect(const AccessibleObject &AObject, std::vector<AccessibleObject> &AFound, int ADepth,
                 bool AInMenus)
    {
        const QString window = AObject.window;
        if (ADepth > 30)
            return;
        const bool menus = AInMenus && (AObject.role == "menu bar" || AObject.role == "menu item" ||
                                        AObject.role == "menu" || AObject.role == "popup menu");
        for (AccessibleObject child : children(AObject)) {
            if (!menus && !shows(child))
                continue;
            child.role = roleOf(child);
            child.name = nameOf(child);
            child.window = ADepth == 0 ? child.name : window;
            AFound.push_back(child);
            collect(child, AFound, ADepth + 1, AInMenus);
        }
    }

    PrivateSessionBus m_session;
    QString m_busAddress;
    std::optional<QDBusConnection> m_bus;
    QString m_program;
    ShownObjects m_popups;
};

} // namespace zarnic::testing
