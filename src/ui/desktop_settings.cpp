#include "ui/desktop_settings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

#include <optional>
#include <vector>

namespace pylons {
namespace {

constexpr char kPortal[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettings[] = "org.freedesktop.portal.Settings";

// One setting as the portal and gsettings name it, and what each of their values means.
struct Setting {
    const char* space;
    const char* key;
    const char* schema; // gsettings'
    const char* schemaKey;
    std::optional<bool> (*fromPortal)(const QVariant& value);
    std::optional<bool> (*fromGsettings)(const QString& said);
};

std::optional<bool> Bool(const QVariant& value) {
    if (value.typeId() != QMetaType::Bool) {
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<bool> BoolText(const QString& said) {
    if (said != QLatin1String("true") && said != QLatin1String("false")) {
        return std::nullopt;
    }
    return said == QLatin1String("true");
}

// The portal's numbers: 1 a dark scheme (or more contrast), 0 or 2 none.
std::optional<bool> One(const QVariant& value) {
    if (value.typeId() != QMetaType::UInt) {
        return std::nullopt;
    }
    return value.toUInt() == 1;
}

std::optional<bool> PrefersDark(const QString& said) {
    if (!said.startsWith(QLatin1Char('\''))) {
        return std::nullopt;
    }
    return said == QLatin1String("'prefer-dark'");
}

const Setting kAnimations{"org.gnome.desktop.interface",
                          "enable-animations",
                          "org.gnome.desktop.interface",
                          "enable-animations",
                          Bool,
                          BoolText};
const Setting kScheme{"org.freedesktop.appearance",
                      "color-scheme",
                      "org.gnome.desktop.interface",
                      "color-scheme",
                      One,
                      PrefersDark};
const Setting kContrast{"org.freedesktop.appearance",
                        "contrast",
                        "org.gnome.desktop.a11y.interface",
                        "high-contrast",
                        One,
                        BoolText};

// The portal hands a setting back wrapped in variants, once or twice by its version.
QVariant Unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

// A setting and who hears of it.
struct Ask {
    const Setting* setting;
    std::function<void(bool)> on;
};

// gsettings, where the desktop has it and no portal answered. The settings asked together are
// read by one run of a shell, a line each (gsettings prints a value's line or fails, and a
// failure is an empty line): the game starts one program, not one for each setting.
void AskGsettings(QObject* context, std::vector<Ask> asks) {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty() || asks.empty()) {
        return;
    }
    QStringList arguments = {
        QStringLiteral("-c"),
        QStringLiteral("g=$0; while [ $# -gt 1 ]; do "
                       "\"$g\" get \"$1\" \"$2\" 2>/dev/null || echo; shift 2; done"),
        gsettings};
    for (const Ask& ask : asks) {
        arguments << QLatin1String(ask.setting->schema) << QLatin1String(ask.setting->schemaKey);
    }
    auto* process = new QProcess(context);
    QObject::connect(process, &QProcess::finished, context,
                     [process, asks = std::move(asks)](int code, QProcess::ExitStatus status) {
                         const QStringList said =
                             QString::fromUtf8(process->readAllStandardOutput()).split(u'\n');
                         process->deleteLater();
                         if (status != QProcess::NormalExit || code != 0) {
                             return;
                         }
                         for (std::size_t i = 0; i < asks.size() && i < std::size_t(said.size());
                              ++i) {
                             const Ask& ask = asks[i];
                             if (const std::optional<bool> value =
                                     ask.setting->fromGsettings(said[qsizetype(i)].trimmed())) {
                                 ask.on(*value);
                             }
                         }
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(QStringLiteral("/bin/sh"), arguments);
}

// Passes on the portal's word of a change to the setting.
class PortalListener final : public QObject {
    Q_OBJECT
public:
    PortalListener(QObject* parent, const Setting& setting, std::function<void(bool)> on)
        : QObject(parent), setting_(setting), on_(std::move(on)) {}

public slots:
    void Changed(const QString& space, const QString& key, const QDBusVariant& value) {
        if (space == QLatin1String(setting_.space) && key == QLatin1String(setting_.key)) {
            if (const std::optional<bool> now = setting_.fromPortal(Unwrapped(value.variant()))) {
                on_(*now);
            }
        }
    }

private:
    const Setting& setting_;
    std::function<void(bool)> on_;
};

// The portal's value of the setting now, and its word of every change; gsettings where the
// portal does not answer.
void WatchPortal(QDBusConnection& bus, QObject* context, Ask ask) {
    // The change's value arrives as a QDBusVariant: its type must be known by name before the
    // slot that takes it can be connected, or the connection fails without a word.
    qRegisterMetaType<QDBusVariant>();
    const Setting& setting = *ask.setting;
    auto* listener = new PortalListener(context, setting, ask.on);
    bus.connect(QLatin1String(kPortal), QLatin1String(kPortalPath), QLatin1String(kSettings),
                QStringLiteral("SettingChanged"), listener,
                SLOT(Changed(QString, QString, QDBusVariant)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(QLatin1String(kPortal), QLatin1String(kPortalPath),
                                       QLatin1String(kSettings), QStringLiteral("Read"));
    read << QLatin1String(setting.space) << QLatin1String(setting.key);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [context, ask = std::move(ask)](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<QDBusVariant> reply = *call;
                         call->deleteLater();
                         const std::optional<bool> value =
                             reply.isError()
                                 ? std::nullopt
                                 : ask.setting->fromPortal(Unwrapped(reply.value().variant()));
                         if (value) {
                             ask.on(*value);
                         } else {
                             AskGsettings(context, {ask});
                         }
                     });
}

} // namespace

void WatchDesktopSettings(QObject* context, DesktopSettingsHeard heard) {
    std::vector<Ask> asks;
    if (heard.lessMotion) {
        asks.push_back({&kAnimations, [less = std::move(heard.lessMotion)](bool animations) {
                            less(!animations);
                        }});
    }
    if (heard.dark) {
        asks.push_back({&kScheme, std::move(heard.dark)});
    }
    if (heard.moreContrast) {
        asks.push_back({&kContrast, std::move(heard.moreContrast)});
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        AskGsettings(context, std::move(asks));
        return;
    }
    for (Ask& ask : asks) {
        WatchPortal(bus, context, std::move(ask));
    }
}

} // namespace pylons

#include "desktop_settings.moc"
