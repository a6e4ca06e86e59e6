#include "ui/main_window.h"

#include "game/layout.h"
#include "game/texts.h"
#include "ui/board_widgets.h"
#include "ui/text_conversion.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace pylons {

using namespace layout;

MainWindow::MainWindow(const std::filesystem::path& hiScoreFile)
    : desktop_(this), game_(desktop_, hiScoreFile) {
    setObjectName(QStringLiteral("frmMain"));
    // A fixed border with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    desktop_.BeforeDialogs([this] { Refresh(); });
    desktop_.OnAnnounce([this](std::string_view words) { texts::AddSaid(toSay_, words); });
    BuildMenus();
    BuildBoard();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, [this] {
        input_.Wake();
        Refresh();
    });

    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QSize available = screen->availableGeometry().size();
        game_.Screen = {available.width() * double{kTwipsPerPixel},
                        available.height() * double{kTwipsPerPixel}};
    }
    game_.Window.Height =
        (menuBar()->sizeHint().height() + ToPixels(kClientHeight)) * double{kTwipsPerPixel};
    game_.Form_Load();
    Refresh();
}

MainWindow::~MainWindow() = default;

void MainWindow::Refresh() {
    setWindowTitle(FromGameText(game_.Window.Caption));
    const QSize client(ToPixels(game_.Window.Width), ToPixels(kClientHeight));
    if (board_->size() != client) {
        board_->setFixedSize(client);
        LayOutStatusBar(client.width());
        layout()->activate(); // the window takes its new width now, not at the next layout pass
    }
    if (centrings_ != game_.Window.Centrings) {
        centrings_ = game_.Window.Centrings;
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QPoint origin = screen != nullptr ? screen->availableGeometry().topLeft() : QPoint();
        move(origin + QPoint(ToPixels(game_.Window.Left), ToPixels(game_.Window.Top)));
    }

    for (int p = 1; p <= 4; ++p) {
        const OptionButton& option = game_.optPaal[p];
        QRadioButton* button = optPaal_[static_cast<std::size_t>(p - 1)];
        button->setChecked(option.Value);
        button->setVisible(option.Visible);
        shpPaal_[static_cast<std::size_t>(p - 1)]->setVisible(
            game_.shpPaal[static_cast<std::size_t>(p - 1)].Visible);
    }
    for (std::size_t i = 0; i < 9; ++i) {
        const PictureBox& picture = game_.picRing[i];
        RingPicture* ring = picRing_[i];
        ring->SetColour(picture.BackColor);
        ring->setGeometry(ToPixels(picture.Left), ToPixels(picture.Top), ToPixels(picture.Width),
                          ToPixels(picture.Height));
        ring->setVisible(picture.Visible);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        panels_[i]->setText(FromGameText(game_.stbStatusBar.panels[i].Text));
    }
    for (const auto& [command, action] : actions_) {
        action->setEnabled(input_.Enabled(command));
    }
    ShowHint();
    ShowOutline();
    DescribeForScreenReaders();
    // What one event made the game say is said at once, in its order; before the window shows,
    // nobody could hear it, so it waits.
    if (!toSay_.empty() && isVisible()) {
        announcer_->Say(FromGameText(toSay_));
        toSay_.clear();
    }
    if (const auto ms = input_.MsUntilWake()) {
        wake_.start(*ms);
    } else {
        wake_.stop();
    }
    if (game_.Unloaded) {
        wake_.stop();
        close();
    }
}

void MainWindow::ShowHint() {
    const auto& hint = game_.ShownHint;
    for (RingPicture* ring : picRing_) {
        ring->SetHinted(hint && ring->Number() == hint->ring);
    }
    for (int p = 1; p <= 4; ++p) {
        shpPaal_[static_cast<std::size_t>(p - 1)]->SetHinted(hint && p == hint->pole);
    }
    const QString text = FromGameText(game_.HintText());
    if (text == hintText_->text()) {
        return;
    }
    hintText_->setText(text);
    // Across the board, and as tall as its words need where they take two lines.
    const Box box = HintBox(game_.Window.Width);
    const int width = ToPixels(box.width);
    hintText_->setGeometry(ToPixels(box.left), ToPixels(box.top), width,
                           std::max(ToPixels(box.height), hintText_->heightForWidth(width)));
    hintText_->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        hintText_->raise();
    }
}

void MainWindow::ShowOutline() {
    const auto& lift = input_.Lifted();
    if (!lift) {
        outline_->hide();
        return;
    }
    const PictureBox& picture = game_.picRing[static_cast<std::size_t>(lift->ring - 1)];
    outline_->setGeometry(ToPixels(lift->OutlineLeft), ToPixels(lift->OutlineTop),
                          ToPixels(picture.Width), ToPixels(picture.Height));
    const QString name = FromGameText(texts::LiftedOutline(lift->ring));
    if (outline_->accessibleName() != name) {
        outline_->setAccessibleName(name); // each change is an event on the accessibility bus
    }
    if (!outline_->isVisible()) {
        outline_->raise();
        outline_->show();
    }
}

void MainWindow::DescribeForScreenReaders() {
    const auto setName = [](QWidget* widget, const std::string& name) {
        const QString text = FromGameText(name);
        if (widget->accessibleName() != text) {
            widget->setAccessibleName(text);
        }
    };
    for (int p = 1; p <= 4; ++p) {
        setName(shpPaal_[static_cast<std::size_t>(p - 1)], game_.PoleDescription(p));
    }
    for (int n = 1; n <= 9; ++n) {
        if (game_.picRing[static_cast<std::size_t>(n - 1)].Visible) {
            setName(picRing_[static_cast<std::size_t>(n - 1)], game_.RingDescription(n));
        }
    }
    setName(board_, game_.BoardDescription());
    for (QLabel* panel : panels_) {
        if (panel->accessibleName() != panel->text()) {
            panel->setAccessibleName(panel->text());
        }
    }
}

void MainWindow::Open(const std::filesystem::path& file) {
    input_.Open(file);
    Refresh();
}

void MainWindow::Run(texts::Command command) {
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
        if (!Dragging()) {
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
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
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
