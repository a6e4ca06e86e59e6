#include "ui/icon.h"
#include "ui/main_window.h"
#include "ui/platform.h"
#include "ui/text_conversion.h"

#if defined(PYLONS_EXIT_ON_FIRST_PAINT)
#include "app/first_paint.h"
#endif

#include "app/score_place.h"
#include "game/texts/catalogue.h"
#include "game/texts/texts.h"
#include "pylons_version.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path ToPath(const QString& path) {
#if defined(_WIN32)
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    // The language the desktop asks for, as gettext reads it from the environment.
    const std::string language = pylons::texts::UseLanguage(
        pylons::LanguagesFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                         std::getenv("LC_MESSAGES"), std::getenv("LANG")));
#if defined(Q_OS_LINUX)
    // Without a display Qt would only abort with a hint about plugins; say it plainly.
    const bool display = std::getenv("DISPLAY") != nullptr ||
                         std::getenv("WAYLAND_DISPLAY") != nullptr ||
                         std::getenv("QT_QPA_PLATFORM") != nullptr;
    if (!display) {
        std::fprintf(stderr, "%s\n",
                     pylons::FromGameText(pylons::texts::kNoDisplay).toLocal8Bit().constData());
        return 1;
    }
#endif
    pylons::PrepareDesktopPlatform();
    QApplication app(argc, argv);
    // Qt's own buttons and dialogs in the same language.
    QTranslator qtTexts;
    if (!language.empty() &&
        qtTexts.load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    QApplication::setApplicationName(QStringLiteral("Pylons"));
    QApplication::setApplicationVersion(QStringLiteral(PYLONS_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.example.Pylons"));
    QApplication::setWindowIcon(pylons::AppIcon());

    // The high scores live beside the program where they can, otherwise with the player's data.
    const std::filesystem::path programDir = ToPath(QCoreApplication::applicationDirPath());
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const std::filesystem::path playerFolder =
        ToPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
#else
    const std::filesystem::path playerFolder =
        pylons::FreedesktopDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
#endif
    const pylons::ScorePlace place = pylons::ChooseScorePlace(programDir, playerFolder);
    pylons::PrepareScoreFile(place);
    pylons::MainWindow window(place.file);
#if defined(PYLONS_EXIT_ON_FIRST_PAINT)
    new pylons::ExitOnFirstPaint(window.centralWidget());
#endif
    window.show();
    // A saved game the desktop opened with the game (a double-click on it), loaded as Open
    // loads it once the window shows.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() >= 2) {
        const std::filesystem::path file = ToPath(arguments.at(1));
        QTimer::singleShot(0, &window, [&window, file] { window.Open(file); });
    }
    return QApplication::exec();
}
