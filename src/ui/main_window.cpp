#include "ui/main_window.h"

#include "game/form/layout.h"
#include "game/texts/texts.h"
#include "ui/board_widgets.h"
#include "ui/desktop_settings.h"
#include "ui/scheme.h"
#include "ui/text_conversion.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace pylons {

MainWindow::MainWindow(const std::filesystem::path& hiScoreFile)
    : desktop_(this), input_(desktop_, hiScoreFile) {
    setObjectName(QStringLiteral("frmMain"));
    // A fixed border with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    desktop_.BeforeDialogs([this] { Refresh(); });
    // A desktop whose Qt theme sets a dark palette of its own asks for the dark scheme, until
    // the desktop's settings say otherwise.
    // (The desktop's own palette is read once, before the game ever sets one of its own.)
    static const bool desktopDark = IsDark(QGuiApplication::palette());
    dark_ = desktopDark;
    // The widgets are built in the starting scheme's colours: none is polished twice.
    UsePalette(look::PaletteFor(dark_ ? look::Scheme::Dark : look::Scheme::Light));
    BuildMenus();
    BuildBoard();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, [this] {
        input_.Wake();
        Refresh();
    });

    ScreenSize screen;
    const QScreen* shown = QGuiApplication::primaryScreen();
    if (shown != nullptr) {
        const QSize available = shown->availableGeometry().size();
        screen = {available.width() * double{kTwipsPerPixel},
                  available.height() * double{kTwipsPerPixel}};
    }
    input_.Start(screen, (menuBar()->sizeHint().height() + ToPixels(layout::kClientHeight)) *
                             double{kTwipsPerPixel});
    SetScheme(dark_, false);
    ReadDesktopSettings();
}

MainWindow::~MainWindow() = default;

namespace {

QRect Pixels(const Box& box) {
    return {ToPixels(box.left), ToPixels(box.top), ToPixels(box.width), ToPixels(box.height)};
}

} // namespace

void MainWindow::Refresh() {
    const Frame frame = input_.TakeFrame(isVisible());
    shown_ = frame;
    const Frame::Changes& changed = frame.changed;
    if (changed.scheme) {
        ShowScheme(frame);
    }
    if (changed.caption) {
        setWindowTitle(FromGameText(frame.caption));
    }
    if (changed.size) {
        board_->setFixedSize(ToPixels(frame.width), ToPixels(frame.height));
        layout()->activate(); // the window takes its new width now, not at the next layout pass
    }
    if (frame.window.placed) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QPoint origin = screen != nullptr ? screen->availableGeometry().topLeft() : QPoint();
        move(origin + QPoint(ToPixels(frame.window.left), ToPixels(frame.window.top)));
    }
    ShowBoard(frame);
    if (changed.enabled) {
        for (const auto& [command, action] : actions_) {
            action->setEnabled(frame.enabled[static_cast<std::size_t>(command)]);
        }
    }
    ShowHint(frame);
    ShowOutline(frame);
    for (int beep = 0; beep < frame.beeps; ++beep) {
        QApplication::beep();
    }
    // What one event made the game say is said at once, in its order.
    if (!frame.said.empty()) {
        announcer_->Say(FromGameText(frame.said));
    }
    if (frame.Gliding()) {
        // A ring glides: the next frame at the screen's rate.
        const QScreen* screen = windowHandle() != nullptr ? windowHandle()->screen() : nullptr;
        const qreal rate =
            screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
        wake_.start(std::max(1, static_cast<int>(1000.0 / rate)));
    } else if (frame.wakeMs) {
        wake_.start(*frame.wakeMs);
    } else {
        wake_.stop();
    }
    if (frame.unloaded) {
        wake_.stop();
        close();
    }
}

void MainWindow::ShowBoard(const Frame& frame) {
    const Frame::Changes& changed = frame.changed;
    for (std::size_t i = 0; i < 4; ++i) {
        const Frame::Option& option = frame.options[i];
        QRadioButton* button = optPaal_[i];
        const Frame::Change& mark = changed.options[i];
        if (mark.box) {
            button->setGeometry(Pixels(option.box));
        }
        if (mark.look) {
            button->setChecked(option.selected);
        }
        if (mark.shown) {
            button->setVisible(option.visible);
        }
        const Frame::Pole& pole = frame.poles[i];
        const Frame::Change& stick = changed.poles[i];
        if (stick.box) {
            shpPaal_[i]->setGeometry(Pixels(pole.box));
        }
        if (stick.look) {
            shpPaal_[i]->SetHinted(pole.hinted);
        }
        if (stick.shown) {
            shpPaal_[i]->setVisible(pole.visible);
        }
        if (stick.name) {
            shpPaal_[i]->setAccessibleName(FromGameText(pole.name));
        }
    }
    for (std::size_t i = 0; i < 9; ++i) {
        const Frame::Ring& shown = frame.rings[i];
        const Frame::Change& change = changed.rings[i];
        RingPicture* ring = picRing_[i];
        if (change.look) {
            ring->SetColours(shown.colour, shown.light, shown.dark, shown.frame);
            ring->SetHinted(shown.hinted);
        }
        if (change.box) {
            ring->setGeometry(Pixels(shown.box));
        }
        if (change.shown) {
            ring->setVisible(shown.visible);
        }
        if (change.name && shown.visible) {
            ring->setAccessibleName(FromGameText(shown.name));
        }
    }
    if (changed.statusBar) {
        stbStatusBar_->setGeometry(Pixels(frame.statusBar));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const Frame::Panel& panel = frame.panels[i];
        if (changed.panels[i].box) {
            Box inside = panel.box;
            inside.top = 0;
            panels_[i]->setGeometry(Pixels(inside));
        }
        if (changed.panels[i].name) {
            panels_[i]->setText(FromGameText(panel.text));
            panels_[i]->setAccessibleName(FromGameText(panel.text));
        }
    }
    if (changed.board) {
        board_->setAccessibleName(FromGameText(frame.board));
    }
}

void MainWindow::ShowHint(const Frame& frame) {
    const Frame::Change& changed = frame.changed.hint;
    if (!frame.hint) {
        if (changed.shown) {
            hintText_->hide();
            hintText_->clear();
        }
        return;
    }
    if (changed.name) {
        hintText_->setText(FromGameText(frame.hint->words));
    }
    if (changed.name || changed.box) {
        // As tall as its words need where they take two lines.
        QRect box = Pixels(frame.hint->box);
        box.setHeight(std::max(box.height(), hintText_->heightForWidth(box.width())));
        hintText_->setGeometry(box);
    }
    if (changed.shown) {
        hintText_->raise();
        hintText_->show();
    }
}

void MainWindow::ShowOutline(const Frame& frame) {
    const Frame::Change& changed = frame.changed.outline;
    if (!frame.outline) {
        if (changed.shown) {
            outline_->hide();
        }
        return;
    }
    if (changed.box) {
        outline_->setGeometry(Pixels(frame.outline->box));
    }
    if (changed.name) {
        outline_->setAccessibleName(FromGameText(frame.outline->name));
    }
    if (changed.shown) {
        outline_->raise();
        outline_->show();
    }
}

void MainWindow::UsePalette(const look::Palette& palette) {
    // The application's palette for the dialogs to come, and the window's own for the widgets
    // it has (a window not yet shown hears nothing of the application's).
    palette_ = palette;
    const QPalette qt = QtPalette(palette);
    QApplication::setPalette(qt);
    setPalette(qt);
}

void MainWindow::ShowScheme(const Frame& frame) {
    if (frame.palette != palette_) {
        UsePalette(frame.palette);
    }
    QPalette hint = palette();
    hint.setColor(QPalette::WindowText,
                  QColor(palette_.hintText.red, palette_.hintText.green, palette_.hintText.blue));
    hintText_->setPalette(hint);
    update();
}

void MainWindow::SetScheme(bool dark, bool moreContrast) {
    dark_ = dark;
    moreContrast_ = moreContrast;
    std::optional<look::SystemColours> system;
    if (moreContrast) {
        system = dark ? look::kHighContrastDark : look::kHighContrastLight;
    }
    input_.SetScheme(dark ? look::Scheme::Dark : look::Scheme::Light, system);
    Refresh();
}

void MainWindow::ReadDesktopSettings() {
    settingsWatch_ = std::make_unique<QObject>();
    WatchDesktopSettings(settingsWatch_.get(),
                         {.lessMotion = [this](bool less) { input_.SetLessMotion(less); },
                          .dark = [this](bool dark) { SetScheme(dark, moreContrast_); },
                          .moreContrast =
                              [this](bool more) {
                                  SetScheme(dark_, more);
                              }});
}

void MainWindow::Open(const std::filesystem::path& file) {
    input_.Open(file);
    Refresh();
}

void MainWindow::Run(Command command) {
    input_.Run(command);
    Refresh();
}

bool MainWindow::Mouse(QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
        event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const double x = mouse->position().x() * kTwipsPerPixel;
    const double y = mouse->position().y() * kTwipsPerPixel;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            input_.PointerDown(x, y);
        }
        break;
    case QEvent::MouseMove:
        if (!shown_.outline) {
            return true; // the board follows the mouse only to see a drag end unseen
        }
        input_.PointerMove(x, y, (mouse->buttons() & Qt::LeftButton) != 0);
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton) {
            return true;
        }
        input_.PointerUp(x, y);
        break;
    default:
        return false;
    }
    Refresh();
    return true;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Shift is no modifier here: on a French or Belgian keyboard the top row gives its digits
    // with Shift. Ctrl, Alt and the logo key leave the digits to the menus and the desktop.
    const bool plain =
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    GameKey key = GameKey::Other;
    if (event->key() == Qt::Key_Escape) {
        key = GameKey::Escape;
    } else if (plain && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_4) {
        key = static_cast<GameKey>(event->key() - Qt::Key_1 + 1);
    }
    if (!input_.Key(key)) {
        QMainWindow::keyPressEvent(event);
    }
    Refresh();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_) {
        return Mouse(event) || QMainWindow::eventFilter(watched, event);
    }
    if (watched == menuBar() && event->type() == QEvent::ShortcutOverride) {
        // Alt, let go, then a letter: while the menu bar shows a menu's name chosen, the letter
        // is a menu's access key (H for Help), not the shortcut of an item that shares it. Once
        // the menus are left, the letters are the game's again.
        if (menuBar()->activeAction() != nullptr &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            input_.FocusGained();
        } else {
            input_.FocusLost();
        }
        Refresh();
    }
    QMainWindow::changeEvent(event);
}

} // namespace pylons
