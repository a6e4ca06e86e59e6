// The main window's controls: its menus, the board with its poles, buttons and rings, and the
// status bar, built and laid out as the game describes them.

#include "game/form/look.h"
#include "game/texts/texts.h"
#include "ui/board_widgets.h"
#include "ui/main_window.h"
#include "ui/text_conversion.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>

#include <map>

namespace pylons {

void MainWindow::BuildMenus() {
    for (const texts::Menu& entry : texts::Menus()) {
        QMenu* menu = menuBar()->addMenu(FromGameText(entry.caption));
        menu->setObjectName(FromGameText(entry.name));
        for (const texts::MenuItem& item : entry.items) {
            if (item.separatorBefore) {
                menu->addSeparator();
            }
            const Command command = item.command;
            QAction* action = menu->addAction(FromGameText(item.caption), this,
                                              [this, command] { Run(command); });
            action->setObjectName(FromGameText(item.name));
            action->setShortcut(QKeySequence(FromGameText(item.shortcut)));
            actions_[command] = action;
        }
        connect(menu, &QMenu::aboutToShow, this, [this] {
            input_.MenuOpened();
            Refresh();
        });
    }
    menuBar()->installEventFilter(this);
}

void MainWindow::BuildBoard() {
    InstallBoardAccessibility();
    board_ = new Board(this);
    board_->setObjectName(QStringLiteral("board"));
    board_->setAutoFillBackground(true);
    // The board takes every press, move and release over it; what lies at the point is the
    // game's to say. Its children let the mouse through to it.
    board_->setMouseTracking(true);
    board_->installEventFilter(this);
    setCentralWidget(board_);

    for (std::size_t i = 0; i < 4; ++i) {
        auto* option = new PoleButton(palette_, board_);
        option->setObjectName(QStringLiteral("optPaal%1").arg(i + 1));
        option->setAccessibleName(FromGameText(texts::PoleName(static_cast<int>(i) + 1)));
        option->setEnabled(false);
        option->setAutoExclusive(false); // the game keeps the four as one group
        option->setFocusPolicy(Qt::NoFocus);
        option->setAttribute(Qt::WA_TransparentForMouseEvents);
        option->hide();
        optPaal_[i] = option;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        auto* pole = new PoleShape(palette_, board_);
        pole->setObjectName(QStringLiteral("shpPaal%1").arg(i + 1));
        pole->setAttribute(Qt::WA_TransparentForMouseEvents);
        pole->hide();
        shpPaal_[i] = pole;
    }
    // Created after the poles, so that a ring covers its pole.
    for (std::size_t i = 0; i < 9; ++i) {
        picRing_[i] = new RingPicture(static_cast<int>(i) + 1, palette_, board_);
        picRing_[i]->hide();
    }

    stbStatusBar_ = new StatusBarFrame(board_);
    stbStatusBar_->setObjectName(QStringLiteral("stbStatusBar"));
    stbStatusBar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (std::size_t i = 0; i < 3; ++i) {
        auto* panel = new QLabel(stbStatusBar_);
        panel->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panels_[i] = panel;
    }
    outline_ = new DragOutline(palette_, board_);

    announcer_ = new Announcer(board_);
    // The hint in words, across the top of the board where the poles stand free.
    hintText_ = new HintText(palette_, board_);
    hintText_->setObjectName(QStringLiteral("hintText"));
    hintText_->setAlignment(Qt::AlignCenter);
    hintText_->setWordWrap(true);
    hintText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hintText_->setContentsMargins(1, 1, 1, 1); // inside its frame
    hintText_->hide();
}

} // namespace pylons
