/*
 * Tells a callback whether the player asked for less motion, going by the desktop's
 * "enable-animations" setting. The setting is read through the settings portal on the session
 * D-Bus, with a one-time gsettings run as the fallback. A listener is connected to the portal's
 * SettingChanged signal before an asynchronous Read is sent. If the read fails or yields no bool,
 * or there is no session bus at all, gsettings is asked once instead. The value is always
 * inverted, so animations enabled means less is false. Listener, watcher and process are children
 * of context, and their callbacks end with it.
 */
#include "ui/motion_setting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

namespace pylons {
namespace {

constexpr char kPortal[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettings[] = "org.freedesktop.portal.Settings";
constexpr char kNamespace[] = "org.gnome.desktop.interface";
constexpr char kKey[] = "enable-animations";

// The portal hands a setting back wrapped in variants, once or twice by its version.
QVariant Unwrapped(QVariant value) {
    // Peels QDBusVariant layers until none is left. A QDBusVariant holding a QDBusVariant holding
    // true becomes true after two passes. The userType test stops at values that merely convert.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

// gsettings, where the desktop has it and no portal answered.
void AskGsettings(QObject* context, const std::function<void(bool)>& less) {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    // With no gsettings on the path, the callback is never called.
    if (gsettings.isEmpty()) {
        return;
    }
    auto* process = new QProcess(context);
    QObject::connect(process, &QProcess::finished, context,
                     [process, less](int code, QProcess::ExitStatus status) {
                         const QString said =
                             QString::fromUtf8(process->readAllStandardOutput()).trimmed();
                         process->deleteLater();
                         // Only a normal exit with code 0 and output exactly "true" or "false"
                         // counts. Output "false" gives less(true); anything else calls nothing.
                         if (status == QProcess::NormalExit && code == 0 &&
                             (said == QLatin1String("true") || said == QLatin1String("false"))) {
                             less(said == QLatin1String("false"));
                         }
                     });
    // A process that fails to start deletes itself, and the callback is not called.
    QObject::connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(gsettings,
                   {QStringLiteral("get"), QLatin1String(kNamespace), QLatin1String(kKey)});
}

// Passes on the portal's word of a change to the setting.
class PortalListener final : public QObject {
    Q_OBJECT
public:
    PortalListener(QObject* parent, std::function<void(bool)> less)
        : QObject(parent), less_(std::move(less)) {}

public slots:
    void Changed(const QString& space, const QString& key, const QDBusVariant& value) {
        // Changes to other keys, or in other namespaces, are ignored, and so is a value that is
        // not a bool.
        if (space == QLatin1String(kNamespace) && key == QLatin1String(kKey)) {
            const QVariant on = Unwrapped(value.variant());
            if (on.typeId() == QMetaType::Bool) {
                less_(!on.toBool());
            }
        }
    }

private:
    std::function<void(bool)> less_;
};

} // namespace

void WatchMotionSetting(QObject* context, std::function<void(bool less)> less) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus, gsettings is asked once and no later change is heard.
    if (!bus.isConnected()) {
        AskGsettings(context, less);
        return;
    }
    // The change's value arrives as a QDBusVariant: its type must be known by name before the
    // slot that takes it can be connected, or the connection fails without a word.
    qRegisterMetaType<QDBusVariant>();
    auto* listener = new PortalListener(context, less);
    // The listener is connected before the Read is sent, so a change made while the read is
    // pending is still passed on.
    bus.connect(QLatin1String(kPortal), QLatin1String(kPortalPath), QLatin1String(kSettings),
                QStringLiteral("SettingChanged"), listener,
                SLOT(Changed(QString, QString, QDBusVariant)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(QLatin1String(kPortal), QLatin1String(kPortalPath),
                                       QLatin1String(kSettings), QStringLiteral("Read"));
    read << QLatin1String(kNamespace) << QLatin1String(kKey);
    // The read waits up to 2000 ms. The watcher is a child of context, so the reply handler dies
    // with it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [context, less](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<QDBusVariant> reply = *call;
                         call->deleteLater();
                         // An error reply or a value that is not a bool falls through to
                         // gsettings.
                         const QVariant on =
                             reply.isError() ? QVariant() : Unwrapped(reply.value().variant());
                         if (on.typeId() == QMetaType::Bool) {
                             less(!on.toBool());
                         } else {
                             AskGsettings(context, less);
                         }
                     });
}

} // namespace pylons

#include "motion_setting.moc"
