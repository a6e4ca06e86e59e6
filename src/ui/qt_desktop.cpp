/*
 * Answers each kind of game question with a modal Qt dialog owned by `owner_`. Texts go in as
 * UTF-8 turned into QString, and the chosen button, name or path comes back in an Answer. Each
 * Show builds its dialog on the stack, runs exec(), and reads the dialog only after that returns.
 * An Answer with no name or file means the prompt or file dialog was cancelled. GameFileDialog
 * stands in for QFileDialog so that a name in a missing folder keeps the dialog open.
 */
#include "ui/qt_desktop.h"

#include "game/texts/texts.h"
#include "ui/frm_about.h"
#include "ui/frm_hiscore.h"
#include "ui/text_conversion.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace pylons {
namespace {

// The file dialog, refusing a file in a folder that does not exist when asked to: Qt's own save
// form would otherwise take any name and leave the game to fail writing it. (A desktop's native
// dialog lets the player pick only folders that exist.)
class GameFileDialog final : public QFileDialog {
public:
    GameFileDialog(QWidget* owner, const QString& title, bool pathMustExist)
        : QFileDialog(owner, title), pathMustExist_(pathMustExist) {}

    // Runs when the player confirms, before the dialog closes, so returning early leaves it open
    // with the entry still typed. Only the first selected name is checked. A name that is itself a
    // folder passes. For "/home/p/none/a.dat" with no "none" folder, the warning shows
    // "/home/p/none" and the dialog stays up.
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (pathMustExist_ && !chosen.isEmpty()) {
            const QFileInfo file(chosen.constFirst());
            if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
                QString text = FromGameText(texts::FolderMissing())
                                   .arg(QDir::toNativeSeparators(file.absolutePath()));
                // The game's texts break lines with "\r\n", and the folder warning is no
                // exception.
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                QMessageBox::warning(this, windowTitle(), text);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool pathMustExist_;
};

} // namespace

// Only Critical gets the critical icon; Information and YesNo both show the information icon, and
// only YesNo has two buttons.
Answer QtDesktop::Show(const MessageQuestion& message) {
    const QMessageBox::Icon icon =
        message.style == MsgStyle::Critical ? QMessageBox::Critical : QMessageBox::Information;
    const QMessageBox::StandardButtons buttons =
        message.style == MsgStyle::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    // The game's two-line texts break with "\r\n"; Qt wants a plain line feed.
    QString shown = FromGameText(message.text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(icon, FromGameText(texts::kTitle), shown, buttons, owner_);
    box.setObjectName(QStringLiteral("msgBox"));
    Answer answer;
    switch (box.exec()) {
    case QMessageBox::Yes:
        answer.button = MsgResult::Yes;
        break;
    case QMessageBox::No:
        answer.button = MsgResult::No;
        break;
    // Any other result, the OK button among them, counts as OK.
    default:
        answer.button = MsgResult::Ok;
        break;
    }
    return answer;
}

Answer QtDesktop::Show(const NameQuestion& name) {
    QInputDialog dialog(owner_);
    dialog.setObjectName(QStringLiteral("inputBox"));
    dialog.setWindowTitle(FromGameText(name.title));
    dialog.setLabelText(FromGameText(name.prompt));
    dialog.setOkButtonText(FromGameText(texts::kOk));
    dialog.setCancelButtonText(FromGameText(texts::kCancel));
    // `offered` holds code points, so the prompt is filled from UCS-4 with its exact count.
    dialog.setTextValue(
        QString::fromUcs4(name.offered.data(), static_cast<qsizetype>(name.offered.size())));
    Answer answer;
    if (dialog.exec() == QDialog::Accepted) {
        // Back to code points, one per character, with surrogate pairs joined; a cancelled prompt
        // leaves `answer.name` unset.
        const QList<uint> codes = dialog.textValue().toUcs4();
        answer.name.emplace(codes.begin(), codes.end());
    }
    return answer;
}

// The high-score and About windows only show something, so their Answer carries nothing.
Answer QtDesktop::Show(const HiScoreWindow& window) {
    frmHiscore shown(window.scores, owner_);
    shown.exec();
    return {};
}

Answer QtDesktop::Show(const AboutWindow&) {
    frmAbout shown(*this, owner_);
    shown.exec();
    return {};
}

Answer QtDesktop::Show(const FileQuestion& file) {
    const FileDialog& settings = file.settings;
    const FileDialogMode mode = file.mode;
    Answer answer;
    GameFileDialog dialog(owner_, FromGameText(settings.DialogTitle), settings.PathMustExist);
    dialog.setObjectName(QStringLiteral("cdbFilePic"));
    // The filter reads as "name (pattern)": a name "Games" with pattern "*.dat" gives "Games
    // (*.dat)".
    dialog.setNameFilter(FromGameText(settings.FilterName()) + QStringLiteral(" (") +
                         FromGameText(settings.FilterPattern()) + QLatin1Char(')'));
    dialog.setDefaultSuffix(FromGameText(settings.DefaultExt));
    if (mode == FileDialogMode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is the inverse of the setting: asking before overwriting means not setting
        // DontConfirmOverwrite.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.OverwritePrompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(settings.FileMustExist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    }
    if (!settings.FileName.empty()) {
        // The path's bytes are turned into a QString in the local 8-bit file name encoding; this
        // only preselects a name.
        dialog.selectFile(QFile::decodeName(settings.FileName.string().c_str()));
    }
    // The emptiness check keeps constFirst below from reading an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return answer;
    }
    // Names as long as the system allows: no limit of our own.
    const QString chosen = dialog.selectedFiles().constFirst();
#if defined(_WIN32)
    answer.file = std::filesystem::path(chosen.toStdWString());
#else
    // encodeName turns the name back into the same local encoding used by decodeName, so the
    // path's bytes round-trip.
    answer.file = std::filesystem::path(QFile::encodeName(chosen).toStdString());
#endif
    return answer;
}

void QtDesktop::ShellOpen(std::string_view target) {
    // The result is not looked at: a desktop without a browser or mail program says nothing.
    QDesktopServices::openUrl(QUrl(FromGameText(target)));
}

} // namespace pylons
