#include "game/form/links.h"
#include "game/form/look.h"
#include "game/texts/texts.h"
#include "pylons_version.h"
#include "storage/hiscore.h"
#include "support/game_fixture.h"
#include "ui/board_widgets.h"
#include "ui/frm_about.h"
#include "ui/frm_hiscore.h"
#include "ui/icon.h"
#include "ui/main_window.h"
#include "ui/modal_script.h"
#include "ui/platform.h"
#include "ui/text_conversion.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

namespace pylons {

using testing::ModalScript;

// Records the addresses handed to the desktop's opener.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void handle(const QUrl& url) { opened << url.toString(); }
};

// Calls `seen` as each of the game's dialogs shows, before it takes the focus from the window:
// what the window behind it shows the moment the player first sees the dialog.
class DialogsShown : public QObject {
public:
    explicit DialogsShown(std::function<void()> seen) : seen_(std::move(seen)) {
        QApplication::instance()->installEventFilter(this);
    }
    ~DialogsShown() override { QApplication::instance()->removeEventFilter(this); }
    DialogsShown(const DialogsShown&) = delete;
    DialogsShown& operator=(const DialogsShown&) = delete;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched) != nullptr) {
            seen_();
        }
        return false;
    }

private:
    std::function<void()> seen_;
};

// The desktop's settings portal, played by tests/ui/fake_portal.py on the test's own session bus
// (the ui_portal run gives it one): it answers the game's questions and signals changes as the
// real portal does.
class FakePortal {
public:
    // Whether this run has a session bus of its own and the fake portal to put on it.
    static bool Available() {
        return qEnvironmentVariableIsSet("PYLONS_FAKE_PORTAL") &&
               QDBusConnection::sessionBus().isConnected();
    }
    // A portal holding these settings, each "NAMESPACE KEY TYPE VALUE".
    explicit FakePortal(const QStringList& settings) {
        QStringList arguments{qEnvironmentVariable("PYLONS_FAKE_PORTAL")};
        for (const QString& setting : settings) {
            arguments += setting.split(QLatin1Char(' '));
        }
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        ready_ = WaitFor("ready");
    }
    ~FakePortal() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
        // Its name is free again before another portal or a test without one needs the bus.
        QDeadlineTimer limit(10000);
        while (!limit.hasExpired() &&
               QDBusConnection::sessionBus().interface()->isServiceRegistered(
                   QStringLiteral("org.freedesktop.portal.Desktop"))) {
            QThread::msleep(10);
        }
    }
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    bool Ready() const { return ready_; }
    // Changes a setting, "NAMESPACE KEY TYPE VALUE", and signals it; true once signalled.
    bool Set(const QString& setting) {
        process_.write((setting + QLatin1Char('\n')).toUtf8());
        return WaitFor("changed");
    }

private:
    bool WaitFor(const QByteArray& word) {
        QDeadlineTimer limit(15000);
        while (!limit.hasExpired() && process_.state() != QProcess::NotRunning) {
            if (process_.canReadLine()) {
                if (process_.readLine().trimmed() == word) {
                    return true;
                }
            } else {
                process_.waitForReadyRead(100);
            }
        }
        return false;
    }

    QProcess process_;
    bool ready_ = false;
};

class MainWindowTest : public QObject {
    Q_OBJECT

public:
    // Before the application exists, as the game does it.
    static void initMain() { PrepareDesktopPlatform(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;

    std::filesystem::path Folder() const { return dir_.path().toStdString(); }

    void Open() {
        window_ = std::make_unique<MainWindow>(HiScorePath(Folder()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        if (CanActivate()) {
            window_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        }
    }
    // On Wayland only the compositor moves the focus between windows.
    static bool CanActivate() { return QGuiApplication::platformName() != "wayland"; }
    QWidget* Child(const char* name) const {
        auto* child = window_->findChild<QWidget*>(QLatin1String(name));
        Q_ASSERT(child != nullptr);
        return child;
    }
    // The game's frame the window painted last: what the checks read of the game.
    const Frame& Shown() const { return window_->Shown(); }
    // The rings standing on each pole, bottom first, as the frame places them: a ring stands on
    // the pole nearest its middle.
    testing::Layout LayoutShown() const {
        const Frame& frame = Shown();
        std::array<std::vector<std::pair<double, int>>, 4> poles; // each ring's top and number
        for (std::size_t n = 0; n < frame.rings.size(); ++n) {
            const Frame::Ring& ring = frame.rings[n];
            if (!ring.visible) {
                continue;
            }
            const double middle = ring.box.left + ring.box.width / 2;
            std::size_t nearest = 0;
            for (std::size_t p = 0; p < frame.poles.size(); ++p) {
                const auto away = [&](std::size_t q) {
                    return std::abs(frame.poles[q].box.left + frame.poles[q].box.width / 2 -
                                    middle);
                };
                if (frame.poles[p].visible && away(p) < away(nearest)) {
                    nearest = p;
                }
            }
            poles[nearest].emplace_back(ring.box.top, static_cast<int>(n) + 1);
        }
        testing::Layout layout;
        for (std::size_t p = 0; p < poles.size(); ++p) {
            std::sort(poles[p].rbegin(), poles[p].rend()); // the lowest first
            for (const auto& ring : poles[p]) {
                layout[p].push_back(ring.second);
            }
        }
        return layout;
    }
    // The moves the status bar shows.
    double Moves() const {
        const QString text = Panel(1);
        return text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1).toDouble();
    }
    // Whether the clock runs: it wakes the game every second, where no hint or Solve does, and
    // no glide, which wakes it sooner.
    bool ClockRuns() const { return Shown().wakeMs.has_value() && !Shown().hint && !Solving(); }
    // Solve runs while it cannot be chosen again and a hint still can.
    bool Solving() const {
        const auto& enabled = Shown().enabled;
        return enabled[static_cast<std::size_t>(Command::Hint)] &&
               !enabled[static_cast<std::size_t>(Command::Solve)];
    }
    bool Dragging() const { return Shown().outline.has_value(); }
    bool Holding() const { return Dragging() && Shown().outline->held; }
    // HiScore.Dat as the game wrote it.
    HiScoreTable Scores() const {
        HiScoreTable table;
        const std::vector<std::uint8_t> bytes = testing::ReadBytes(HiScorePath(Folder()));
        table.DecodeWhole(bytes, CodePage::Western);
        return table;
    }
    // A point of a child widget in the coordinates of the top-level window.
    QPoint At(QWidget* child, QPoint local) const { return child->mapTo(window_.get(), local); }
    QPoint Centre(QWidget* child) const { return At(child, child->rect().center()); }
    QPoint ColumnPoint(int pole) const {
        const int columns = Shown().poles[3].visible ? 4 : 3;
        QWidget* board = Child("board");
        return At(board, QPoint(board->width() * (2 * pole - 1) / (2 * columns), 100));
    }
    // A menu item's shortcut as the player presses it; where only the compositor gives the
    // window the keyboard (Wayland), the item is chosen instead.
    void Shortcut(const char* item, QKeyCombination keys) {
        if (CanActivate()) {
            QTest::keyClick(window_.get(), keys.key(), keys.keyboardModifiers());
        } else {
            window_->findChild<QAction*>(QLatin1String(item))->trigger();
        }
    }
    // A menu item chosen, as a click on it would.
    void Choose(const char* item) { window_->findChild<QAction*>(QLatin1String(item))->trigger(); }
    QString Panel(int n) const {
        return window_->findChild<QLabel*>(QStringLiteral("panel%1").arg(n))->text();
    }

    // Presses on a ring, moves in steps to `to`, releases there.
    void Drag(QWidget* ring, QPoint to) {
        QWindow* handle = window_->windowHandle();
        const QPoint from = Centre(ring);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(handle, from + (to - from) * step / 4);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    }
    // The top ring of a pole; nothing when the pole is empty.
    QWidget* TopRing(int pole) const {
        const std::vector<int> rings = LayoutShown()[static_cast<std::size_t>(pole - 1)];
        return rings.empty() ? nullptr
                             : Child(QStringLiteral("picRing%1").arg(rings.back()).toLatin1());
    }
    // The top ring's name, once it stands there: a ring gliding there is not there yet.
    QString TopRingName(int pole) const {
        QWidget* ring = TopRing(pole);
        return ring != nullptr ? ring->objectName() : QString();
    }
    void Move(int from, int to) {
        QWidget* ring = TopRing(from);
        QVERIFY2(ring != nullptr, qPrintable(QStringLiteral("pole %1 has no ring").arg(from)));
        Drag(ring, ColumnPoint(to));
    }
    // Plays a whole level the shortest way by dragging, and checks that the next one began.
    // On Wayland the compositor moves the focus back to the window after a level's messages
    // when it gets to it, and a drag that the change of focus meets half-way ends with no drop,
    // as it should for a player; such a drag (it counts nothing) is made again.
    void PlayLevel(int level) {
        for (const auto& [from, to] : testing::Solve(level, Position::PolesOf(level))) {
            const double before = Moves();
            for (int attempt = 0; attempt < 3 && Moves() == before; ++attempt) {
                Move(from, to);
                QVERIFY(!QTest::currentTestFailed());
                QTest::qWait(CanActivate() ? 0 : 20);
            }
            QVERIFY2(Moves() != before, "a drag was lost three times");
        }
        QCOMPARE(window_->windowTitle(), FromGameText(texts::Caption(level + 1)));
    }

    // --- the schemes, measured in the window's own pixels ---------------------------------------

    // What the window shows now, and where a widget stands in it.
    QImage Grabbed() const { return window_->grab().toImage(); }
    QRect In(const QWidget* widget) const {
        return {widget->mapTo(window_.get(), QPoint(0, 0)), widget->size()};
    }
    static double ContrastOf(QColor a, QColor b) {
        const auto rgb = [](QColor c) {
            return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                       static_cast<std::uint8_t>(c.blue())};
        };
        return look::Contrast(rgb(a), rgb(b));
    }
    // The pixel of an area that stands out most from `ground`: the strokes of its words, or its
    // edge, against what lies around them.
    static double MostContrast(const QImage& image, const QRect& area, QColor ground) {
        double most = 1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                most = std::max(most, ContrastOf(image.pixelColor(x, y), ground));
            }
        }
        return most;
    }

    struct SchemeCase {
        const char* name;
        bool dark;
        bool moreContrast;
    };
    static constexpr SchemeCase kSchemes[] = {{"light", false, false},
                                              {"dark", true, false},
                                              {"white-on-black", true, true},
                                              {"black-on-white", false, true}};

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        std::filesystem::remove(Folder() / "HiScore.Dat");
    }
    void cleanup() { window_.reset(); }

    void startsAtLevelThreeWithTheBoardInPlace() {
        Open();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Pylons - Level 3"));
        QCOMPARE(Child("board")->size(), QSize(267, 305));
        QCOMPARE(Child("picRing1")->geometry(), QRect(32, 200, 15, 25));
        QCOMPARE(Child("picRing3")->geometry(), QRect(23, 248, 33, 25));
        QVERIFY(Child("picRing3")->isVisible());
        QVERIFY(!Child("picRing4")->isVisible());
        QCOMPARE(Child("shpPaal2")->geometry(), QRect(123, 32, 9, 241));
        QVERIFY(!Child("shpPaal4")->isVisible());
        auto* option = qobject_cast<QRadioButton*>(Child("optPaal1"));
        QVERIFY(option->isChecked() && !option->isEnabled());
        QCOMPARE(Child("stbStatusBar")->geometry(), QRect(0, 280, 267, 25));
        QCOMPARE(Child("panel1")->width(), 80);
        QCOMPARE(Child("panel2")->width(), 137); // "panel 2 gives way in the narrow window"
        QCOMPARE(Child("panel3")->width(), 50);
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
        QCOMPARE(Panel(2), QStringLiteral("Fastest time 0:00:00   "));
        QCOMPARE(Panel(3), QStringLiteral("0:00:00"));
        QVERIFY(std::filesystem::exists(Folder() / "HiScore.Dat"));
    }

    // File and Help as they always were, no shortcuts and always enabled, but for How to play
    // with its F1. The Game menu between
    // them has its shortcuts, and disables what cannot act at a level's start.
    void menusCarryTheirCaptionsAndShortcuts() {
        Open();
        QStringList captions;
        for (QAction* menu : window_->menuBar()->actions()) {
            captions << menu->text();
            for (QAction* item : menu->menu()->actions()) {
                captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
                if (menu->text() != QStringLiteral("&Game") &&
                    item->objectName() != "mnuHowToPlay") {
                    QVERIFY(item->shortcut().isEmpty());
                    QVERIFY(item->isEnabled());
                } else if (!item->isSeparator()) {
                    captions.last() += QStringLiteral(" [%1]%2").arg(
                        item->shortcut().toString(),
                        item->isEnabled() ? QString() : QStringLiteral(" disabled"));
                }
            }
        }
        QCOMPARE(captions, QStringList({"&File",
                                        "&Save",
                                        "&Open",
                                        "-",
                                        "&Hiscore",
                                        "-",
                                        "&Quit",
                                        "&Game",
                                        "&Undo [Ctrl+Z] disabled",
                                        "&Redo [Ctrl+Shift+Z] disabled",
                                        "-",
                                        "Re&start level []",
                                        "-",
                                        "H&int [H]",
                                        "S&olve []",
                                        "&Help",
                                        "How to &play [F1]",
                                        "-",
                                        "&Web site",
                                        "-",
                                        "&About"}));
    }

    void aDragFromPoleOneToPoleThreeMovesTheRingAndCounts() {
        Open();
        QWidget* ring = Child("picRing1");
        Drag(ring, ColumnPoint(3));
        QCOMPARE(Panel(1), QStringLiteral("Moves = 1"));
        QCOMPARE(ring->geometry(), QRect(208, 248, 15, 25));
        QVERIFY(qobject_cast<QRadioButton*>(Child("optPaal3"))->isChecked());
        QVERIFY(!qobject_cast<QRadioButton*>(Child("optPaal1"))->isChecked());
        QVERIFY(ClockRuns());
        QVERIFY(!Child("dragOutline")->isVisible());
    }

    void theOutlineFollowsThePointerAtTheGrabOffset() {
        Open();
        QWindow* handle = window_->windowHandle();
        QWidget* ring = Child("picRing1");
        const QPoint grab = At(ring, QPoint(3, 4));
        QTest::mousePress(handle, Qt::LeftButton, {}, grab);
        QTest::mouseMove(handle, grab + QPoint(60, -50));
        QWidget* outline = Child("dragOutline");
        QVERIFY(outline->isVisible());
        QCOMPARE(outline->geometry(), ring->geometry().translated(60, -50));
        QCOMPARE(ring->geometry(), QRect(32, 200, 15, 25)); // "the picture itself stays"
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(60, -50));
    }

    void aReleaseOverARingOrTheStatusBarCountsNothing() {
        Open();
        Drag(Child("picRing1"), Centre(Child("picRing3")));
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
        Drag(Child("picRing1"), Centre(Child("panel2")));
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
        QCOMPARE(Child("picRing1")->geometry(), QRect(32, 200, 15, 25));
        QVERIFY(!Child("dragOutline")->isVisible());
    }

    void aReleaseOnAPoleOrItsButtonCounts() {
        Open();
        Drag(Child("picRing1"), Centre(Child("shpPaal2")));
        QCOMPARE(Panel(1), QStringLiteral("Moves = 1"));
        Drag(Child("picRing1"), Centre(Child("optPaal3")));
        QCOMPARE(Panel(1), QStringLiteral("Moves = 2"));
        QTRY_COMPARE(LayoutShown(), (testing::Layout{{{3, 2}, {}, {1}, {}}}));
    }

    void aFixedRingCannotBePickedUp() {
        Open();
        Drag(Child("picRing3"), ColumnPoint(3));
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
        QVERIFY2(!ClockRuns(), "nothing was dragged over the window");
        QVERIFY(!Child("dragOutline")->isVisible());
    }

    void aDragEndsWhenTheButtonIsAlreadyUpOrTheWindowLosesFocus() {
        Open();
        QWindow* handle = window_->windowHandle();
        QWidget* ring = Child("picRing1");
        QTest::mousePress(handle, Qt::LeftButton, {}, Centre(ring));
        QTest::mouseMove(handle, ColumnPoint(2));
        QVERIFY(Dragging());
        QMouseEvent buttonUp(QEvent::MouseMove, QPointF(5, 5), ring->mapToGlobal(QPointF(5, 5)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ring, &buttonUp);
        QVERIFY(!Dragging());
        QVERIFY(!Child("dragOutline")->isVisible());
        QTest::mouseRelease(handle, Qt::LeftButton, {}, ColumnPoint(2));
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));

        if (!CanActivate()) {
            return;
        }
        QTest::mousePress(handle, Qt::LeftButton, {}, Centre(ring));
        QTest::mouseMove(handle, ColumnPoint(3));
        QVERIFY(Dragging());
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!window_->isActiveWindow());
        QVERIFY(!Dragging());
        QTest::mouseRelease(handle, Qt::LeftButton, {}, ColumnPoint(3));
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
    }

    void finishingLevelThreeByDraggingAnswersTheDialogsAndGoesOn() {
        Open();
        ModalScript script;
        QString behindTheMessage;
        script
            .Then([&](QWidget* w) {
                // The window behind the first message shows the finished tower and its count.
                behindTheMessage = Panel(1) + QStringLiteral(", ring 1 at ") +
                                   QString::number(Child("picRing1")->x()) + QLatin1Char(',') +
                                   QString::number(Child("picRing1")->y());
                qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
            })
            .Type(QStringLiteral("Zo\u00EB"))
            .Press();
        for (const auto& [from, to] : testing::Solve(3, 3)) {
            Move(from, to);
        }
        QVERIFY(script.Done());
        QCOMPARE(behindTheMessage, QStringLiteral("Moves = 7, ring 1 at %1,%2")
                                       .arg(ToPixels(3230 - 225 / 2.0))
                                       .arg(ToPixels(PaalBase::SlotTop(3))));
        QCOMPARE(script.seen,
                 QStringList({"Pylons (information): You score is good for FIRST place!",
                              "Hiscore: You name []", "Pylons (information): Good, Next Level!"}));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Pylons - Level 4"));
        QCOMPARE(Child("board")->width(), 267);
        QVERIFY(Child("picRing4")->isVisible());
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
        QVERIFY(!ClockRuns());
        const auto bytes = testing::ReadBytes(Folder() / "HiScore.Dat");
        QCOMPARE(bytes.size(), std::size_t{903});
        QCOMPARE(std::string(bytes.begin(), bytes.begin() + 25),
                 std::string("Zo\xEB") + std::string(22, ' '));
    }

    // Behind every dialog of a level's end the window shows the board as it now stands, from
    // the moment the dialog shows (before it takes the focus, which draws the window again) to
    // its answer: the finishing move drawn and no ring in the player's hand, neither its
    // outline on the board nor, for a screen reader, a ring still lifted. However the level
    // ended: by a drag, by the pole keys, or by Solve while another window has the focus.
    void behindALevelsEndTheBoardStandsAsItIs() {
        struct Finish {
            const char* how;
            testing::Layout from;
            double moves;
            QStringList dialogs;
        };
        const QStringList placed = {"Pylons (information): You score is good for FIRST place!",
                                    "Hiscore: You name []",
                                    "Pylons (information): Good, Next Level!"};
        const Finish finishes[] = {
            {"a drag", {{{1}, {}, {3, 2}, {}}}, 6, placed},
            {"the pole keys", {{{1}, {}, {3, 2}, {}}}, 6, placed},
            {"Solve in the background",
             {{{1}, {2}, {3}, {}}},
             5,
             {"Pylons (information): Good, Next Level!"}},
        };
        const QString finished = QStringLiteral("Moves = 7, ring 1 at %1,%2, no ring lifted")
                                     .arg(ToPixels(3230 - 225 / 2.0))
                                     .arg(ToPixels(PaalBase::SlotTop(3)));
        const auto behind = [this] {
            QWidget* outline = Child("dragOutline");
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(outline);
            const bool lifted =
                outline->isVisible() || (heard != nullptr && !heard->state().invisible);
            return Panel(1) +
                   QStringLiteral(", ring 1 at %1,%2, ")
                       .arg(Child("picRing1")->x())
                       .arg(Child("picRing1")->y()) +
                   (lifted ? QStringLiteral("ring lifted: ") + outline->accessibleName()
                           : QStringLiteral("no ring lifted"));
        };
        for (const Finish& finish : finishes) {
            std::filesystem::remove(Folder() / "HiScore.Dat");
            Open();
            const auto near = testing::RecordOf(3, finish.from, finish.moves, 10).Encode();
            std::ofstream(Folder() / "near.WIM", std::ios::binary)
                .write(reinterpret_cast<const char*>(near.data()), 118);
            window_->Open(Folder() / "near.WIM");
            QCOMPARE(Panel(1), QStringLiteral("Moves %1").arg(finish.moves));
            QStringList seenBehind;
            const DialogsShown shown([&] { seenBehind << QStringLiteral("shown: ") + behind(); });
            ModalScript script;
            for (int dialog = 0; dialog < finish.dialogs.size(); ++dialog) {
                script.Then([&](QWidget* w) {
                    seenBehind << QStringLiteral("open: ") + behind();
                    if (auto* box = qobject_cast<QMessageBox*>(w)) {
                        box->button(QMessageBox::Ok)->click();
                    } else {
                        qobject_cast<QDialog*>(w)->accept();
                    }
                });
            }
            std::unique_ptr<QWidget> other;
            const QLatin1String how(finish.how);
            if (how == QLatin1String("a drag")) {
                Move(1, 3);
            } else if (how == QLatin1String("the pole keys")) {
                QTest::keyClick(window_.get(), '1');
                QTest::keyClick(window_.get(), '3');
            } else {
                if (CanActivate()) {
                    other = std::make_unique<QWidget>();
                    other->show();
                    other->activateWindow();
                    QTRY_VERIFY(!window_->isActiveWindow());
                }
                Choose("mnuSolve");
            }
            QTRY_COMPARE_WITH_TIMEOUT(window_->windowTitle(), QStringLiteral("Pylons - Level 4"),
                                      8000);
            QVERIFY2(script.Done(), finish.how);
            QCOMPARE(script.seen, finish.dialogs);
            QCOMPARE(seenBehind.size(), 2 * finish.dialogs.size());
            for (const QString& seen : seenBehind) {
                QVERIFY2(seen.endsWith(QLatin1String(": ") + finished),
                         qPrintable(QStringLiteral("%1: behind the level's end the window showed "
                                                   "\"%2\", not \"%3\"")
                                        .arg(how, seen, finished)));
            }
            window_.reset();
        }
    }

    // A name with characters the file cannot hold goes to the file in its single-byte form, but
    // the next prompt offers it exactly as it was typed.
    void theNamePromptOffersTheNameExactlyAsTyped() {
        Open();
        const QString typed = QStringLiteral("Zo\u00EB \u674E");
        QString offered;
        ModalScript script;
        script.Press().Type(typed).Press();
        PlayLevel(3);
        QVERIFY(!QTest::currentTestFailed());
        const auto bytes = testing::ReadBytes(Folder() / "HiScore.Dat");
        QCOMPARE(std::string(bytes.begin(), bytes.begin() + 25),
                 std::string("Zo\xEB ?") + std::string(20, ' '));
        script.Press()
            .Then([&](QWidget* w) {
                auto* dialog = qobject_cast<QInputDialog*>(w);
                QVERIFY(dialog != nullptr);
                offered = dialog->textValue();
                dialog->accept();
            })
            .Press();
        PlayLevel(4);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(script.Done());
        QCOMPARE(offered, typed);
        QVERIFY(Scores().Record(4).Name.Str().substr(0, 7) == "Zo\xC3\xAB ? ");
    }

    // A name typed with each language's letters, through the name prompt, in the game speaking
    // that language: written in its code page one byte a letter ('?' for a letter the page
    // lacks), shown as the file holds it, and offered next time exactly as typed.
    void namesAreWrittenInTheCodePageOfTheLanguageSpoken() {
        struct Row {
            const char* language;
            QString typed;
            std::string bytes; // the name's field in HiScore.Dat, its first letters
        };
        const Row rows[] = {
            {"pl", QStringLiteral("Łukasz Żółć"), "\xA3ukasz \xAF\xF3\xB3\xE6"},
            {"cs", QStringLiteral("Dvořák"), "Dvo\xF8\xE1k"},
            {"ru", QStringLiteral("Жанна"), "\xC6\xE0\xED\xED\xE0"},
            {"uk", QStringLiteral("Їжак Ґ"), "\xAF\xE6\xE0\xEA \xA5"},
            {"el", QStringLiteral("Ελένη"), "\xC5\xEB\xDD\xED\xE7"},
            {"tr", QStringLiteral("Işıl Ğ"), "I\xFE\xFDl \xD0"},
            {"es", QStringLiteral("Núñez"),
             "N\xFA\xF1"
             "ez"},
            {"pt_BR", QStringLiteral("João"), "Jo\xE3o"},
            {"ru", QStringLiteral("Ελένη Ж"), "????? \xC6"}, // Greek has no place in 1251
            {"en", QStringLiteral("Жанна"), "?????"},
        };
        struct English {
            ~English() { texts::UseLanguage({}); }
        } afterwards;
        for (const Row& row : rows) {
            std::filesystem::remove(Folder() / "HiScore.Dat");
            texts::UseLanguage({row.language});
            window_.reset();
            Open();
            ModalScript script;
            script.Press().Type(row.typed).Press();
            PlayLevel(3);
            QVERIFY(script.Done());
            const auto bytes = testing::ReadBytes(Folder() / "HiScore.Dat");
            QCOMPARE(std::string(bytes.begin(), bytes.begin() + 25),
                     row.bytes + std::string(25 - row.bytes.size(), ' '));
            QString offered;
            script.Press()
                .Then([&](QWidget* w) {
                    offered = qobject_cast<QInputDialog*>(w)->textValue();
                    qobject_cast<QDialog*>(w)->reject();
                })
                .Press();
            PlayLevel(4);
            QVERIFY(script.Done());
            QCOMPARE(offered, row.typed);
            if (QTest::currentTestFailed()) {
                break;
            }
        }
    }

    void theHighScoreWindowShowsTheChosenLevelsRows() {
        HiScoreTable table;
        table.Record(1).Name.Assign("Ren\xC3\xA9");
        table.Record(1).Time.Assign("0:00:42");
        table.Record(1).Moves = 7;
        table.Record(21).Moves = 41;
        const auto bytes = table.Encode(CodePage::Western);
        std::ofstream(Folder() / "HiScore.Dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), 903);
        Open();
        QList<QStringList> rowsOf3, rowsOf9;
        bool emptyAtFirst = false;
        ModalScript script;
        script.Then([&](QWidget* w) {
            auto* combo = w->findChild<QComboBox*>(QStringLiteral("cmbLevels"));
            auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lsvHiScore"));
            QCOMPARE(w->windowTitle(), QStringLiteral("Hiscore"));
            QCOMPARE(w->size(), QSize(338, 207));
            emptyAtFirst = combo->currentIndex() == -1 && list->topLevelItemCount() == 0;
            const auto rows = [list] {
                QList<QStringList> all;
                for (int i = 0; i < list->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* item = list->topLevelItem(i);
                    all << QStringList{item->text(0), item->text(1), item->text(2)};
                }
                return all;
            };
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            rowsOf3 = rows();
            // The default name is drawn whole in its column: without its trailing blanks, which
            // stay in the row, it fits the text area the style leaves (no ellipsis).
            auto* drawn = qobject_cast<QStyledItemDelegate*>(list->itemDelegate());
            QVERIFY(drawn != nullptr);
            const QModelIndex second = list->model()->index(1, 0);
            const QString shown = drawn->displayText(second.data(), QLocale());
            QCOMPARE(shown, QStringLiteral("Wim Kolckenberger"));
            const int margin =
                list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            const int room = list->visualRect(second).width() - 2 * margin;
            QVERIFY2(list->fontMetrics().horizontalAdvance(shown) <= room,
                     qPrintable(QStringLiteral("%1 px for %2 px")
                                    .arg(room)
                                    .arg(list->fontMetrics().horizontalAdvance(shown))));
            // With its blanks it would not fit: the ellipsis the player saw.
            QVERIFY(list->fontMetrics().horizontalAdvance(second.data().toString()) > room);
            QTest::keyClick(combo, Qt::Key_End);
            rowsOf9 = rows();
            QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        });
        Choose("mnuHiScore");
        QVERIFY(emptyAtFirst);
        const QString defaultName = QStringLiteral("Wim Kolckenberger        ");
        const QString defaultTime = QStringLiteral("0:00:00   ");
        QCOMPARE(rowsOf3,
                 (QList<QStringList>{{QStringLiteral("Ren\u00E9                     "),
                                      QStringLiteral("0:00:42   "), QStringLiteral("7")},
                                     {defaultName, defaultTime, QStringLiteral("9999999")},
                                     {defaultName, defaultTime, QStringLiteral("9999999")}}));
        QCOMPARE(rowsOf9, (QList<QStringList>{{defaultName, defaultTime, QStringLiteral("9999999")},
                                              {defaultName, defaultTime, QStringLiteral("9999999")},
                                              {defaultName, defaultTime, QStringLiteral("41")}}));
    }

    void theAboutLinksAndTheWebSiteItemReachTheOpener() {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "handle");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "handle");
        Open();
        ModalScript script;
        QSize aboutSize;
        QStringList texts;
        script.Then([&](QWidget* w) {
            aboutSize = w->size();
            for (const char* name : {"lblTheme", "lblNaam", "lblWebSite", "lblEmail"}) {
                texts << w->findChild<QLabel*>(QLatin1String(name))->text();
            }
            for (const char* name : {"lblWebSite", "lblEmail"}) {
                auto* label = w->findChild<QLabel*>(QLatin1String(name));
                QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
                const Rgb link = window_->Shown().palette.link; // the scheme's link colour
                QCOMPARE(label->palette().color(label->foregroundRole()),
                         QColor(link.red, link.green, link.blue));
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                                  label->mapTo(w, label->rect().center()));
            }
            QVERIFY2(w->isVisible(), "the window stays open");
            QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        });
        Choose("mnuAbout");
        Choose("mnuWeb");
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(aboutSize, QSize(174, 153));
        QCOMPARE(texts, QStringList({"Pylons Version " PYLONS_VERSION, "by Wim Kolckenberger",
                                     "http://www.example.com/", "pylons@example.com"}));
        QCOMPARE(recorder.opened,
                 QStringList({"http://www.example.com/", "mailto:pylons@example.com",
                              "http://www.example.com/"}));
    }

    void savingThroughTheFileDialogAddsTheExtensionAndLoadingRefusesAForeignFile() {
        std::ofstream(Folder() / "foreign.WIM") << "not a game at all";
        Open();
        Move(1, 2);
        ModalScript script;
        script.Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Pylons"));
            QCOMPARE(dialog->nameFilters(), QStringList{"Pylons games (*.WIM)"});
            dialog->setDirectory(dir_.path());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            QTest::keyClicks(name, QStringLiteral("mygame"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        Choose("mnuSave");
        QVERIFY(script.Done());
        const auto saved = testing::ReadBytes(Folder() / "mygame.WIM");
        QCOMPARE(saved.size(), std::size_t{118});
        QCOMPARE(int(saved[30]), 1); // "ring 1 on pole 2"

        script.Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog != nullptr);
            // The dialog offers the last name once it has read the folder; then the player
            // picks another file.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            QVERIFY(QTest::qWaitFor([name, list] {
                return name->text() == "mygame.WIM" && list->selectionModel()->hasSelection();
            }));
            name->setFocus();
            QTRY_VERIFY(name->hasFocus());
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("foreign.WIM"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        script.Press();
        Choose("mnuLoad");
        QCOMPARE(script.seen.last(), QStringLiteral("Pylons (critical): Not A valid savegame"));
        QCOMPARE(Panel(1), QStringLiteral("Moves = 1"));
    }

    // The save form refuses a missing folder and asks before replacing a file; the open form
    // refuses a missing file. Each time the dialog stays open, and cancelling it changes nothing.
    void theFileDialogKeepsItsRules() {
        std::ofstream(Folder() / "exists.WIM") << "keep me";
        Open();
        Move(1, 2);
        const auto typeName = [&](const QString& name) {
            return [&, name](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                QVERIFY(dialog != nullptr);
                dialog->setDirectory(dir_.path());
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(edit != nullptr);
                edit->selectAll();
                QTest::keyClicks(edit, name);
                // Later, from the event loop: a refusal opens a message inside the dialog.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            };
        };
        const auto pressIn = [](QMessageBox::StandardButton button, const QString& text) {
            return [button, text](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY(box != nullptr);
                QVERIFY2(box->text().contains(text), qPrintable(box->text()));
                box->button(button)->click();
            };
        };
        ModalScript script;
        script.Then(typeName(QStringLiteral("no such folder/game")))
            .Then(pressIn(QMessageBox::Ok, QStringLiteral("The folder does not exist")))
            .Then(typeName(QStringLiteral("exists.WIM")))
            .Then(pressIn(QMessageBox::No, QStringLiteral("exists.WIM")))
            .Cancel();
        Choose("mnuSave");
        QVERIFY(script.Done());
        QCOMPARE(testing::ReadBytes(Folder() / "exists.WIM"),
                 (std::vector<std::uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
        QVERIFY(!std::filesystem::exists(Folder() / "no such folder"));

        script.Then(typeName(QStringLiteral("missing.WIM")))
            .Then(pressIn(QMessageBox::Ok, QStringLiteral("missing.WIM")))
            .Cancel();
        Choose("mnuLoad");
        QVERIFY(script.Done());
        QCOMPARE(script.seen.size(), 8);
        for (const QString& seen : script.seen) {
            QVERIFY2(!seen.contains(QStringLiteral("could not")), qPrintable(seen));
        }
        QCOMPARE(Panel(1), QStringLiteral("Moves = 1"));
    }

    // The pole buttons only show the target of a drag: a click does not select one.
    void thePoleButtonsCannotBeClicked() {
        Open();
        auto* button = qobject_cast<QRadioButton*>(Child("optPaal2"));
        QVERIFY(button->isVisible());
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, Centre(button));
        QVERIFY(!button->isChecked());
        QCOMPARE(Shown().options[0].selected, true);
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
    }

    // Ctrl+Z and Ctrl+Shift+Z take a move back and make it again, as drags would; the menu
    // items follow what can be done.
    void undoAndRedoWithTheirKeys() {
        Open();
        Move(1, 3);
        auto* undo = window_->findChild<QAction*>(QStringLiteral("mnuUndo"));
        auto* redo = window_->findChild<QAction*>(QStringLiteral("mnuRedo"));
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        Shortcut("mnuUndo", Qt::CTRL | Qt::Key_Z);
        QTRY_COMPARE(TopRingName(1), QStringLiteral("picRing1"));
        QCOMPARE(Panel(1), QStringLiteral("Moves = 2"));
        QVERIFY(!undo->isEnabled() && redo->isEnabled());
        Shortcut("mnuRedo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTRY_COMPARE(TopRingName(3), QStringLiteral("picRing1"));
        // It glides there, and lands.
        QTRY_COMPARE(Child("picRing1")->y(), ToPixels(PaalBase::SlotTop(1)));
        QCOMPARE(Panel(1), QStringLiteral("Moves = 3"));
        // The pole keys still pick up and put down.
        QTest::keyClick(window_.get(), Qt::Key_1);
        QTest::keyClick(window_.get(), Qt::Key_2);
        QTRY_COMPARE(TopRingName(2), QStringLiteral("picRing2"));
    }

    // A ring put down by its keys glides there, the move counted at once; the window asks for
    // frames while it glides and draws it half way at half its time (the game's clock is moved
    // by hand here, so that a busy machine shows the same).
    void aRingMovedByItsKeysGlides() {
        std::int64_t now = 1'000'000;
        Open();
        window_->SetClock([&now] { return now; });
        QWidget* ring = Child("picRing1");
        const QRect start = ring->geometry();
        const QRect end(ToPixels(3117.5), ToPixels(PaalBase::SlotTop(1)), start.width(),
                        start.height());
        QTest::keyClick(window_.get(), Qt::Key_1);
        QTest::keyClick(window_.get(), Qt::Key_3);
        QCOMPARE(Panel(1), QStringLiteral("Moves = 1"));
        QCOMPARE(ring->geometry(), start);
        now += PlayerInput::kGlideMs / 2; // up its pole (2,895 units), then 1,680 of the way across
        QTRY_COMPARE(ring->geometry().topLeft(), QPoint(ToPixels(2157.5), ToPixels(105)));
        const QString folder = qEnvironmentVariable("PYLONS_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(window_->grab().save(folder + QStringLiteral("/glide-half-way.png")));
        }
        now += PlayerInput::kGlideMs / 2;
        QTRY_COMPARE(ring->geometry(), end);
        window_->SetClock({});
    }

    // Opens the window on a desktop with no settings portal, where `script` stands in for
    // gsettings, the way the game asks GNOME whether its player turned animations off.
    // With `onTheBus`, the window still finds the session bus, whatever it holds, and asks
    // gsettings only once the bus has answered: `script` stays first on the PATH until the test
    // lets go of the guard this returns.
    std::shared_ptr<void> OpenWithGsettings(const QTemporaryDir& tools, const QByteArray& script,
                                            bool onTheBus = false) {
        QFile gsettings(tools.filePath(QStringLiteral("gsettings")));
        if (!gsettings.open(QIODevice::WriteOnly)) {
            return nullptr;
        }
        gsettings.write("#!/bin/sh\n" + script);
        gsettings.close();
        gsettings.setPermissions(gsettings.permissions() | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
        if (!onTheBus) {
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        Open();
        if (!bus.isEmpty()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        }
        return std::shared_ptr<void>(nullptr, [path](void*) { qputenv("PATH", path); });
    }

    // GNOME's animations setting through the settings portal: read as the window opens, and
    // followed while it shows, either way.
    void motionFollowsThePortal() {
        if (!FakePortal::Available()) {
            QSKIP("needs a session bus of its own, as the ui_portal run has");
        }
        FakePortal portal(
            {QStringLiteral("org.gnome.desktop.interface enable-animations b false")});
        QVERIFY(portal.Ready());
        Open();
        QTRY_VERIFY2(window_->LessMotion(), "animations off, and the rings still glide");
        QVERIFY(portal.Set(QStringLiteral("org.gnome.desktop.interface enable-animations b true")));
        QTRY_VERIFY2(!window_->LessMotion(), "animations switched on, and the rings still jump");
        QVERIFY(
            portal.Set(QStringLiteral("org.gnome.desktop.interface enable-animations b false")));
        QTRY_VERIFY2(window_->LessMotion(), "animations switched off, and the rings still glide");
        // A change of another setting changes nothing.
        QVERIFY(portal.Set(QStringLiteral("org.gnome.desktop.interface font-name s Sans")));
        QTest::qWait(50);
        QVERIFY(window_->LessMotion());
    }

    // A session bus without a settings portal (a desktop that runs none): gsettings is asked.
    void motionAsksGsettingsWhereTheBusHasNoPortal() {
        if (!FakePortal::Available()) {
            QSKIP("needs a session bus of its own, as the ui_portal run has");
        }
        QTemporaryDir tools;
        const auto onPath = OpenWithGsettings(
            tools,
            "[ \"$*\" = \"get org.gnome.desktop.interface enable-animations\" ] && "
            "echo false\n",
            true);
        QTRY_VERIFY2(window_->LessMotion(), "gsettings was not asked");
    }

    // A desktop whose player turned animations off: the ring is where it goes as soon as the key
    // is pressed.
    void lessMotionLandsTheRingAtOnce() {
        QTemporaryDir tools;
        const auto onPath = OpenWithGsettings(
            tools, "[ \"$*\" = \"get org.gnome.desktop.interface enable-animations\" ] && "
                   "echo false\n");
        QTRY_VERIFY(window_->LessMotion());
        QTest::keyClick(window_.get(), Qt::Key_1);
        QTest::keyClick(window_.get(), Qt::Key_3);
        QCOMPARE(Child("picRing1")->geometry().topLeft(),
                 QPoint(ToPixels(3117.5), ToPixels(PaalBase::SlotTop(1))));
    }

    // The window closed while the desktop's answer is on its way (gsettings has answered and
    // the program that asked it has ended, but the window has not yet read it): the answer goes
    // unheard, instead of reaching a window half taken down (the sanitizers' build stops on that).
    void aWindowClosedBeforeTheDesktopsAnswerIsReadIgnoresIt() {
        QTemporaryDir tools;
        const QString ended = tools.filePath(QStringLiteral("ended"));
        OpenWithGsettings(tools, "echo false\necho $PPID >\"" + QFile::encodeName(ended) +
                                     ".new\"\n" + "mv \"" + QFile::encodeName(ended) + ".new\" \"" +
                                     QFile::encodeName(ended) + "\"\n");
        // Waits for the program that asks gsettings to end, without letting the window hear of it.
        QDeadlineTimer limit(10000);
        QString pid;
        while (!limit.hasExpired()) {
            QFile file(ended);
            if (pid.isEmpty() && file.open(QIODevice::ReadOnly)) {
                pid = QString::fromLatin1(file.readAll()).trimmed();
            }
            if (!pid.isEmpty()) {
                QFile state(QStringLiteral("/proc/%1/stat").arg(pid));
                if (!state.open(QIODevice::ReadOnly) || state.readAll().contains(") Z ")) {
                    break;
                }
            }
            QThread::msleep(5);
        }
        QVERIFY2(!limit.hasExpired(), "the asking did not end");
        window_.reset();
    }

    // H shows the hint on the board (the ring framed, the pole gold, the words on top), names
    // it for screen readers; the next move or a few seconds take it away.
    void aHintIsDrawnSaidAndGone() {
        Open();
        Shortcut("mnuHint", QKeyCombination(Qt::Key_H));
        auto* ring = qobject_cast<RingPicture*>(Child("picRing1"));
        auto* pole = qobject_cast<PoleShape*>(Child("shpPaal3"));
        auto* words = qobject_cast<QLabel*>(Child("hintText"));
        QVERIFY(ring->Hinted() && pole->Hinted());
        QVERIFY(!qobject_cast<RingPicture*>(Child("picRing2"))->Hinted());
        QVERIFY(words->isVisible());
        QCOMPARE(words->text(), QStringLiteral("Hint: ring 1 to pole 3, 7 moves to go"));
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(words);
        QVERIFY(said != nullptr);
        QCOMPARE(said->text(QAccessible::Name), words->text());
        QCOMPARE(Panel(1), QStringLiteral("Moves 0")); // a hint counts nothing
        const QString folder = qEnvironmentVariable("PYLONS_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(window_->grab().save(folder + QStringLiteral("/hint.png")));
        }
        Move(1, 2);
        QVERIFY(!ring->Hinted() && !pole->Hinted() && !words->isVisible());
        Shortcut("mnuHint", QKeyCombination(Qt::Key_H));
        QVERIFY(words->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!words->isVisible(), 6000);
        QVERIFY(!Shown().hint);
    }

    // Solve plays a move every half second, visibly, and any key stops it where it is.
    void solveShowsItsMovesAndAKeyStopsIt() {
        Open();
        auto* solve = window_->findChild<QAction*>(QStringLiteral("mnuSolve"));
        solve->trigger();
        QVERIFY(Solving());
        QVERIFY(!solve->isEnabled());
        QCOMPARE(Panel(1), QStringLiteral("Moves = 1")); // the first move at once
        QTRY_COMPARE_WITH_TIMEOUT(Panel(1), QStringLiteral("Moves = 2"), 2000);
        QTRY_COMPARE(TopRingName(2), QStringLiteral("picRing2"));
        QTest::keyClick(window_.get(), Qt::Key_Shift);
        QVERIFY(!Solving());
        QVERIFY(solve->isEnabled());
        const QString stopped = Panel(1);
        QTest::qWait(1200);
        QCOMPARE(Panel(1), stopped);
    }

    // Alt, let go, then a menu's access key opens that menu, even where an item's shortcut is
    // the same letter (H gives a hint, and &Help has H); H on its own still gives the hint.
    void altThenAMenusAccessKeyOpensTheMenu() {
        if (!CanActivate()) {
            QSKIP("the menu bar's keyboard mode needs an active window");
        }
        Open();
        auto* help = window_->findChild<QMenu*>(QStringLiteral("mnuHelp"));
        QTest::keyClick(window_.get(), Qt::Key_Alt);
        QTRY_VERIFY(window_->menuBar()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
        QTRY_VERIFY(help->isVisible());
        QVERIFY(!Shown().hint);
        help->close();
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_H);
        QVERIFY(Shown().hint.has_value());
    }

    // Alt, H opens Help; Escape closes it, a second Escape leaves the menu bar: H is the hint's
    // key again, not Help's.
    void hAfterAMenuWasLeftGivesTheHint() {
        if (!CanActivate()) {
            QSKIP("the menu bar's keyboard mode needs an active window");
        }
        Open();
        auto* help = window_->findChild<QMenu*>(QStringLiteral("mnuHelp"));
        QTest::keyClick(window_.get(), Qt::Key_Alt);
        QTRY_VERIFY(window_->menuBar()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
        QTRY_VERIFY(help->isVisible());
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!help->isVisible());
        QVERIFY2(window_->menuBar()->activeAction() != nullptr, "the menu bar keeps the keys");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(window_->menuBar()->activeAction() == nullptr);
        QWidget* keys =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(keys, Qt::Key_H);
        QVERIFY2(!help->isVisible(), "H opened Help again");
        QVERIFY(Shown().hint.has_value());
        QTest::keyClick(keys, Qt::Key_1);
        QVERIFY2(Holding(), "the pole keys are the game's too");
    }

    // Escape while the mouse holds a ring puts it back: the release that follows, over another
    // pole, moves nothing and counts nothing.
    void escapePutsBackARingHeldByTheMouse() {
        Open();
        QWindow* handle = window_->windowHandle();
        QWidget* ring = Child("picRing1");
        QTest::mousePress(handle, Qt::LeftButton, {}, Centre(ring));
        QTest::mouseMove(handle, ColumnPoint(3));
        QVERIFY(Dragging());
        QVERIFY(Child("dragOutline")->isVisible());
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QVERIFY(!Dragging());
        QVERIFY(!Child("dragOutline")->isVisible());
        QTest::mouseMove(handle, ColumnPoint(3) + QPoint(3, 3));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, ColumnPoint(3) + QPoint(3, 3));
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
        QTRY_COMPARE(LayoutShown(), (testing::Layout{{{3, 2, 1}, {}, {}, {}}}));
    }

    // Opening any of the menus, from the menu bar as a click or its access key would, stops
    // Solve where it is.
    void openingAnyMenuStopsSolve() {
        for (const char* name : {"mnuFile", "mnuGame", "mnuHelp"}) {
            Open();
            window_->findChild<QAction*>(QStringLiteral("mnuSolve"))->trigger();
            QVERIFY(Solving());
            auto* menu = window_->findChild<QMenu*>(QLatin1String(name));
            window_->menuBar()->setActiveAction(menu->menuAction());
            QVERIFY2(menu->isVisible(), name);
            QVERIFY2(!Solving(), name);
            menu->close();
            const QString stopped = Panel(1);
            QTest::qWait(700); // longer than a solver's step
            QCOMPARE(Panel(1), stopped);
        }
    }

    // Undo, Redo and Restart while a ring is lifted by its key: the lift ends with the move
    // taken back, made again or the tower put back, and the next pole key lifts afresh.
    void theAidsEndALiftByKey() {
        struct Aid {
            const char* item;
            QKeyCombination keys;
            int liftFrom; // the pole whose ring is lifted before the aid
            testing::Layout after;
            int nextPole; // a pole whose top ring the next key lifts
        };
        const Aid aids[] = {
            {"mnuUndo", Qt::CTRL | Qt::Key_Z, 1, {{{3, 2, 1}, {}, {}, {}}}, 1},
            {"mnuRedo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, 1, {{{3, 2}, {}, {1}, {}}}, 3},
            {"mnuRestart", QKeyCombination(), 1, {{{3, 2, 1}, {}, {}, {}}}, 1},
        };
        for (const Aid& aid : aids) {
            Open();
            Move(1, 3);
            if (QLatin1String(aid.item) == QLatin1String("mnuRedo")) {
                Shortcut("mnuUndo", Qt::CTRL | Qt::Key_Z);
            }
            QTest::keyClick(window_.get(), static_cast<char>('0' + aid.liftFrom));
            QVERIFY2(Holding(), aid.item);
            if (aid.keys.key() == Qt::Key_unknown) {
                window_->findChild<QAction*>(QLatin1String(aid.item))->trigger();
            } else {
                Shortcut(aid.item, aid.keys);
            }
            QVERIFY2(!Holding(), aid.item);
            QVERIFY2(!Child("dragOutline")->isVisible(), aid.item);
            QTRY_COMPARE(LayoutShown(), aid.after);
            QTest::keyClick(window_.get(), static_cast<char>('0' + aid.nextPole));
            QVERIFY2(Holding(), aid.item);
            QTest::keyClick(window_.get(), Qt::Key_2);
            QTRY_COMPARE(TopRingName(2), QStringLiteral("picRing1"));
        }
    }

    // Solved to the end, level 3 moves on to level 4 with its message, but no place and no
    // name prompt, and HiScore.Dat stays byte for byte as it was.
    void aLevelFinishedBySolveEntersNoHighScore() {
        Open();
        const auto scores = testing::ReadBytes(Folder() / "HiScore.Dat");
        ModalScript script;
        script.Then([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box != nullptr);
            // Answered by its button: a key would stop the solver, which stops by itself here.
            box->button(QMessageBox::Ok)->click();
        });
        window_->findChild<QAction*>(QStringLiteral("mnuSolve"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window_->windowTitle(), QStringLiteral("Pylons - Level 4"), 8000);
        QVERIFY(script.Done());
        QCOMPARE(script.seen, QStringList{"Pylons (information): Good, Next Level!"});
        QVERIFY(!Solving());
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
        QCOMPARE(testing::ReadBytes(Folder() / "HiScore.Dat"), scores);
    }

    // Restart puts the tower back with the clock stopped at zero.
    void restartPutsTheTowerBack() {
        Open();
        Move(1, 3);
        QVERIFY(ClockRuns());
        window_->findChild<QAction*>(QStringLiteral("mnuRestart"))->trigger();
        QTRY_COMPARE(TopRingName(1), QStringLiteral("picRing1"));
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));
        QCOMPARE(Panel(3), QStringLiteral("0:00:00"));
        QTRY_VERIFY(!Shown().Gliding()); // the rings home, the game wakes for nothing
        QVERIFY(!ClockRuns());
        QVERIFY(!window_->findChild<QAction*>(QStringLiteral("mnuUndo"))->isEnabled());
    }

    void theClockTicksOncePerSecondWhileItRuns() {
        Open();
        Drag(Child("picRing1"), ColumnPoint(2));
        QTRY_COMPARE_WITH_TIMEOUT(Panel(3), QStringLiteral("0:00:02"), 2500);
    }

    // Pictures of every window for a person to look at; only when asked for, under a real X
    // server.
    void screenshots() {
        const QString folder = qEnvironmentVariable("PYLONS_SCREENSHOTS");
        if (folder.isEmpty()) {
            QSKIP("PYLONS_SCREENSHOTS names no folder");
        }
        QDir().mkpath(folder);
        Open();
        Move(1, 3);
        QVERIFY(window_->grab().save(folder + QStringLiteral("/main-level3.png")));
        ModalScript script;
        script.Then([&](QWidget* w) {
            auto* combo = w->findChild<QComboBox*>(QStringLiteral("cmbLevels"));
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            QVERIFY(w->grab().save(folder + QStringLiteral("/hiscore.png")));
            qobject_cast<QDialog*>(w)->accept();
        });
        Choose("mnuHiScore");
        script.Then([&](QWidget* w) {
            QVERIFY(w->grab().save(folder + QStringLiteral("/about.png")));
            qobject_cast<QDialog*>(w)->accept();
        });
        Choose("mnuAbout");

        const auto level6 = testing::RecordOf(6, {{{6, 5, 2}, {1}, {4, 3}, {}}}, 5, 83).Encode();
        std::ofstream(Folder() / "six.WIM", std::ios::binary)
            .write(reinterpret_cast<const char*>(level6.data()), 118);
        script.Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog != nullptr);
            dialog->selectFile(dir_.filePath(QStringLiteral("six.WIM")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Choose("mnuLoad");
        QCOMPARE(window_->windowTitle(), QStringLiteral("Pylons - Level 6"));
        QCOMPARE(Child("board")->width(), 356);
        QVERIFY(window_->grab().save(folder + QStringLiteral("/main-level6.png")));
    }

    // Level 9 with a ring on every pole, a hint shown and ring 1 held: every ring against the
    // window, the poles, the hint's ring and pole against the plain ones, the held ring's
    // outline and every text, in every scheme, measured in the window's pixels. The pictures are
    // kept for a person to look at.
    void everyPartShowsInEveryScheme() {
        const QString folder = qEnvironmentVariable("PYLONS_SCREENSHOTS");
        for (const SchemeCase& scheme : kSchemes) {
            // A desktop that tells nothing of its scheme: the test's word is the last.
            QTemporaryDir tools;
            const auto onPath = OpenWithGsettings(tools, "exit 1\n");
            window_->SetScheme(scheme.dark, scheme.moreContrast);
            const auto nine =
                testing::RecordOf(9, {{{9, 8, 7}, {6, 5, 4}, {3, 2}, {1}}}, 0, 0).Encode();
            std::ofstream(Folder() / "nine.WIM", std::ios::binary)
                .write(reinterpret_cast<const char*>(nine.data()), 118);
            window_->Open(Folder() / "nine.WIM");
            QTest::keyClick(window_.get(), Qt::Key_4); // ring 1 held above pole 4
            Choose("mnuHint");
            QTRY_VERIFY(Shown().hint.has_value() && Holding() && !Shown().Gliding());
            const QImage image = Grabbed();
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                image.save(folder + QStringLiteral("/scheme-%1-level9.png").arg(scheme.name));
            }
            const look::Palette& palette = Shown().palette;
            const QColor ground(palette.window.red, palette.window.green, palette.window.blue);
            const auto at = [&image](QPoint point) {
                return image.pixelColor(point);
            };
            const QRect board = In(Child("board"));
            QCOMPARE(at(board.topLeft() + QPoint(2, board.height() / 2)), ground);
            const QString what = QString::fromLatin1(scheme.name);
            int hinted = 0;
            for (int n = 1; n <= 9; ++n) {
                const QRect ring = In(Child(QStringLiteral("picRing%1").arg(n).toLatin1()));
                // Its left edge, or its right where it stands at the window's own edge.
                const bool left = ring.left() >= 2;
                const QPoint edge(left ? ring.left() : ring.right(), ring.center().y());
                QVERIFY2(ContrastOf(at(edge), at(edge + QPoint(left ? -2 : 2, 0))) >= 3,
                         qPrintable(QStringLiteral("%1: ring %2's edge").arg(what).arg(n)));
                if (qobject_cast<RingPicture*>(Child(QStringLiteral("picRing%1").arg(n).toLatin1()))
                        ->Hinted()) {
                    hinted = n;
                    const QPoint frame(ring.left() + 2, ring.center().y());
                    const QPoint inside(ring.center().x(), ring.top() + ring.height() / 2);
                    QVERIFY2(ContrastOf(at(frame), at(inside)) >= 3,
                             qPrintable(what + QStringLiteral(": the hint's frame on its ring")));
                }
            }
            QVERIFY2(hinted != 0, "no ring is hinted");
            QColor plainPole;
            QColor litPole;
            for (int p = 1; p <= 4; ++p) {
                auto* pole =
                    qobject_cast<PoleShape*>(Child(QStringLiteral("shpPaal%1").arg(p).toLatin1()));
                const QRect shape = In(pole);
                const QPoint edge(shape.left(), shape.top() + 4);
                QVERIFY2(ContrastOf(at(edge), at(edge - QPoint(2, 0))) >= 3,
                         qPrintable(QStringLiteral("%1: pole %2's edge").arg(what).arg(p)));
                (pole->Hinted() ? litPole : plainPole) =
                    at(shape.center() - QPoint(0, shape.height() / 2 - 4));
            }
            // Lit by lightness, so that it shows in grey too.
            QVERIFY2(ContrastOf(litPole, plainPole) >= 2,
                     qPrintable(what + QStringLiteral(": the lit pole against a plain one")));
            // The selected button above pole 1 against a plain one.
            const QPoint selected = In(Child("optPaal1")).center();
            const QPoint plain = In(Child("optPaal2")).center();
            QVERIFY2(ContrastOf(at(selected), at(plain)) >= 3,
                     qPrintable(what + QStringLiteral(": the selected button")));
            const QRect outline = In(Child("dragOutline"));
            QVERIFY2(MostContrast(image, QRect(outline.topLeft(), QSize(outline.width(), 1)),
                                  ground) >= 3,
                     qPrintable(what + QStringLiteral(": the held ring's outline")));
            for (const char* words : {"panel1", "panel2", "panel3"}) {
                const QRect panel = In(Child(words)).adjusted(3, 3, -3, -3);
                QVERIFY2(MostContrast(image, panel, at(panel.topLeft())) >= 4.5,
                         qPrintable(what + QStringLiteral(": the words of ") + words));
            }
            const QRect hint = In(Child("hintText")).adjusted(2, 2, -2, -2);
            QVERIFY2(MostContrast(image, hint, at(hint.topLeft())) >= 4.5,
                     qPrintable(what + QStringLiteral(": the hint's words")));

            // The small windows in the same scheme: their ground the window's, their words
            // standing out from it.
            ModalScript script;
            const auto dialog = [&](const char* name) {
                return [&, name](QWidget* w) {
                    const QImage shot = w->grab().toImage();
                    if (!folder.isEmpty()) {
                        shot.save(folder + QStringLiteral("/scheme-%1-%2.png").arg(what, name));
                    }
                    QCOMPARE(shot.pixelColor(2, 2), ground);
                    for (QLabel* label : w->findChildren<QLabel*>()) {
                        if (label->isVisible() && !label->text().isEmpty()) {
                            const QRect area(label->mapTo(w, QPoint(0, 0)), label->size());
                            QVERIFY2(MostContrast(shot, area, shot.pixelColor(area.topLeft())) >=
                                         4.5,
                                     qPrintable(what + QStringLiteral(": ") + label->text()));
                        }
                    }
                    qobject_cast<QDialog*>(w)->accept();
                };
            };
            script.Then(dialog("hiscore"));
            Choose("mnuHiScore");
            script.Then(dialog("about"));
            Choose("mnuAbout");
            // A level's end: its message, the name prompt and the next level's message.
            const auto near = testing::RecordOf(3, {{{1}, {}, {3, 2}, {}}}, 6, 10).Encode();
            std::ofstream(Folder() / "near.WIM", std::ios::binary)
                .write(reinterpret_cast<const char*>(near.data()), 118);
            window_->Open(Folder() / "near.WIM");
            script.Then(dialog("first-place")).Then(dialog("name")).Then(dialog("next-level"));
            QTest::keyClick(window_.get(), Qt::Key_1);
            QTest::keyClick(window_.get(), Qt::Key_3);
            QTRY_COMPARE(window_->windowTitle(), QStringLiteral("Pylons - Level 4"));
            window_.reset();
        }
    }

    // The desktop's scheme followed as it changes, through the settings portal: the next frame
    // is drawn in it, the board's ground first of all.
    void schemeFollowsThePortal() {
        if (!FakePortal::Available()) {
            QSKIP("needs a session bus of its own, as the ui_portal run has");
        }
        FakePortal portal({QStringLiteral("org.freedesktop.appearance color-scheme u 1"),
                           QStringLiteral("org.freedesktop.appearance contrast u 0")});
        QVERIFY(portal.Ready());
        Open();
        const auto ground = [this] {
            const QRect board = In(Child("board"));
            return Grabbed().pixelColor(board.topLeft() + QPoint(2, board.height() / 2));
        };
        QTRY_COMPARE(Shown().scheme, look::Scheme::Dark);
        QCOMPARE(ground(), QColor(32, 32, 32));
        QVERIFY(portal.Set(QStringLiteral("org.freedesktop.appearance color-scheme u 2")));
        QTRY_COMPARE(Shown().scheme, look::Scheme::Light);
        QCOMPARE(ground(), QColor(240, 240, 240));
        QVERIFY(portal.Set(QStringLiteral("org.freedesktop.appearance contrast u 1")));
        QTRY_COMPARE(Shown().palette, look::FromSystem(look::kHighContrastLight));
        QCOMPARE(ground(), QColor(255, 255, 255));
        QVERIFY(portal.Set(QStringLiteral("org.freedesktop.appearance color-scheme u 1")));
        QTRY_COMPARE(Shown().palette, look::FromSystem(look::kHighContrastDark));
        QCOMPARE(ground(), QColor(0, 0, 0));
    }

    // A desktop without a settings portal: GNOME's colour scheme, from gsettings.
    void schemeAsksGsettingsWhereTheBusHasNoPortal() {
        if (!FakePortal::Available()) {
            QSKIP("needs a session bus of its own, as the ui_portal run has");
        }
        QTemporaryDir tools;
        const auto onPath =
            OpenWithGsettings(tools,
                              "[ \"$*\" = \"get org.gnome.desktop.interface color-scheme\" ] && "
                              "echo \"'prefer-dark'\"\n",
                              true);
        QTRY_COMPARE(Shown().scheme, look::Scheme::Dark);
    }

    void theClockKeepsRunningWhileTheHighScoreWindowIsOpen() {
        Open();
        Drag(Child("picRing1"), ColumnPoint(2));
        ModalScript script;
        script.Then([](QWidget* w) {
            QTest::qWait(1300);
            qobject_cast<QDialog*>(w)->accept();
        });
        Choose("mnuHiScore");
        QVERIFY(Panel(3) != QStringLiteral("0:00:00"));
        QVERIFY(ClockRuns());
    }

    void theIconComesInItsThreeImages() {
        const QSet<QRgb> sixteen = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                                    0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                                    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                    0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
        const auto colours = [](const QImage& image) {
            QSet<QRgb> used;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (qAlpha(pixel) != 0) {
                        used.insert(pixel);
                    }
                }
            }
            return used;
        };
        const QImage two = IconImage(32, IconColours::Two);
        QCOMPARE(two.size(), QSize(32, 32));
        QCOMPARE(colours(two), (QSet<QRgb>{0xFF000000, 0xFFFFFFFF}));
        for (const int size : {32, 16}) {
            const QImage image = IconImage(size, IconColours::Sixteen);
            QCOMPARE(image.size(), QSize(size, size));
            const QSet<QRgb> used = colours(image);
            QVERIFY(used.size() > 2);
            QVERIFY(sixteen.contains(used));
        }
        QCOMPARE(AppIcon().availableSizes().first(), QSize(16, 16));
    }

    void levelThreeCanBePlayedWithTheKeyboardAlone() {
        Open();
        ModalScript script;
        script.Press().Type(QStringLiteral("Keys")).Press();
        for (const auto& [from, to] : testing::Solve(3, 3)) {
            QTest::keyClick(window_.get(), static_cast<char>('0' + from));
            QVERIFY(Holding());
            QVERIFY(Child("dragOutline")->isVisible());
            QTest::keyClick(window_.get(), static_cast<char>('0' + to));
        }
        QVERIFY(script.Done());
        QCOMPARE(script.seen.value(1), QStringLiteral("Hiscore: You name []"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Pylons - Level 4"));
        QCOMPARE(Scores().Record(1).Moves, 7.0);
    }

    void aKeyPicksUpShowsTheOutlineAboveThePoleAndSelectsItsButton() {
        Open();
        QTest::keyClick(window_.get(), '1');
        QWidget* outline = Child("dragOutline");
        QVERIFY(outline->isVisible());
        QCOMPARE(outline->geometry(), QRect(32, 176, 15, 25)); // the slot above the tower
        QVERIFY(qobject_cast<QRadioButton*>(Child("optPaal1"))->isChecked());
        QVERIFY(ClockRuns()); // as at a first drag over the window
        QCOMPARE(Panel(1), QStringLiteral("Moves 0"));

        QTest::keyClick(window_.get(), '4'); // no pole 4 on this level
        QVERIFY(Holding());
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QVERIFY(!Holding());
        QVERIFY(!outline->isVisible());
        QCOMPARE(Panel(1), QStringLiteral("Moves 0")); // put back without a move

        QTest::keyClick(window_.get(), '1');
        QTest::keyClick(window_.get(), '1'); // dropped on its own pole: a move, as with the mouse
        QCOMPARE(Panel(1), QStringLiteral("Moves = 1"));
        QTest::keyClick(window_.get(), '2'); // pole 2 is empty: nothing to pick up
        QVERIFY(!Holding());
        QTest::keyClick(window_.get(), Qt::Key_1, Qt::KeypadModifier); // the number pad too
        QVERIFY(Holding());
        QTest::keyClick(window_.get(), Qt::Key_1, Qt::AltModifier); // not a pole key
        QVERIFY(Holding());
    }

    void theMouseTakesOverFromTheKeyboard() {
        Open();
        QTest::keyClick(window_.get(), '1');
        QVERIFY(Holding());
        Drag(Child("picRing1"), ColumnPoint(2));
        QVERIFY(!Dragging());
        QCOMPARE(Panel(1), QStringLiteral("Moves = 1"));
        QTRY_COMPARE(LayoutShown(), (testing::Layout{{{3, 2}, {1}, {}, {}}}));
    }

    void screenReadersHearWhatThePlayerSees() {
        Open();
        const auto name = [this](const char* child) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Child(child));
            return a != nullptr ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(name("shpPaal1"), QStringLiteral("Pole 1: rings 3, 2, 1"));
        QCOMPARE(name("shpPaal2"), QStringLiteral("Pole 2: no rings"));
        Move(1, 3);
        Move(1, 2);
        Move(3, 2);
        QCOMPARE(name("shpPaal1"), QStringLiteral("Pole 1: rings 3"));
        QCOMPARE(name("shpPaal2"), QStringLiteral("Pole 2: rings 2, 1"));
        QCOMPARE(name("picRing1"), QStringLiteral("Ring 1 on pole 2, can be moved"));
        QCOMPARE(name("picRing2"), QStringLiteral("Ring 2 on pole 2"));
        QCOMPARE(name("panel1"), QStringLiteral("Moves = 3"));
        QCOMPARE(name("panel2"), QStringLiteral("Fastest time 0:00:00   "));
        QCOMPARE(name("board"), QStringLiteral("Pylons - Level 3. Pole 1: rings 3. "
                                               "Pole 2: rings 2, 1. Pole 3: no rings"));
        // The pole buttons are the selection among the poles; the board holds only what shows.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Child("optPaal2"));
        QCOMPARE(button->role(), QAccessible::RadioButton);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Pole 2"));
        QVERIFY(button->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(Child("optPaal1"))->state().checked);
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Child("board"));
        QStringList children;
        for (int i = 0; i < board->childCount(); ++i) {
            children << board->child(i)->object()->objectName();
        }
        QCOMPARE(children, QStringList({"optPaal1", "optPaal2", "optPaal3", "shpPaal1", "shpPaal2",
                                        "shpPaal3", "picRing1", "picRing2", "picRing3",
                                        "stbStatusBar", "announcer"}));
        QCOMPARE(board->indexOfChild(button), 1);
    }

    // In every language the game speaks, at the scale this runs at, every text the window and
    // its small windows show fits its place, measured in the font it is drawn in: a status
    // panel with the widest it ever reads, the hint with the most moves to go of the narrow
    // window, the menu bar, the high-score window's columns and the About window's labels.
    void everyTextFitsInEveryLanguage() {
        // Every letter drawn from the font's own glyphs, none a box for one it lacks.
        const auto drawn = [](QWidget* widget, const QString& text, const QString& where) {
            for (const char32_t letter : text.toUcs4()) {
                QVERIFY2(letter < 0x20 || widget->fontMetrics().inFontUcs4(letter),
                         qPrintable(QStringLiteral("%1: \"%2\" has U+%3, which %4 lacks")
                                        .arg(where, text)
                                        .arg(static_cast<uint>(letter), 4, 16, QLatin1Char('0'))
                                        .arg(widget->font().family())));
            }
        };
        const auto fits = [&drawn](QWidget* widget, const QString& text, int room,
                                   const QString& where) {
            drawn(widget, text, where);
            const int needs = widget->fontMetrics().horizontalAdvance(text);
            QVERIFY2(needs <= room,
                     qPrintable(QStringLiteral("%1: \"%2\" needs %3 px of %4 (%5)")
                                    .arg(where, text)
                                    .arg(needs)
                                    .arg(room)
                                    .arg(QString::fromStdString(std::string(texts::Language())))));
        };
        std::vector<std::string> languages = texts::Languages();
        languages.insert(languages.begin(), "en");
        for (const std::string& language : languages) {
            texts::UseLanguage({language});
            window_.reset();
            Open();
            // The narrow window of three poles, with the widest its panels ever show.
            const std::array<QString, 3> widest = {FromGameText(texts::MovesAfterDropPanel(88)),
                                                   FromGameText(texts::FastestPanel("8:88:88")),
                                                   FromGameText(std::string("8:88:88"))};
            for (int n = 1; n <= 3; ++n) {
                auto* panel = window_->findChild<QLabel*>(QStringLiteral("panel%1").arg(n));
                const int room = panel->contentsRect().width() - panel->indent();
                fits(panel, widest[static_cast<std::size_t>(n - 1)], room,
                     QStringLiteral("panel %1").arg(n));
            }
            QVERIFY(window_->menuBar()->sizeHint().width() <= window_->width());
            for (QAction* menu : window_->menuBar()->actions()) {
                drawn(window_->menuBar(), menu->text(), QStringLiteral("the menu bar"));
                for (QAction* item : menu->menu()->actions()) {
                    drawn(menu->menu(), item->text(), menu->text());
                }
            }
            // The hint in the narrow window, with the 31 moves to go of level 5's start: it may
            // take two lines, never more, and is never cut.
            Choose("mnuHint");
            auto* hint = qobject_cast<QLabel*>(Child("hintText"));
            hint->setText(FromGameText(texts::HintWords(1, 3, 31)));
            drawn(hint, hint->text(), QStringLiteral("the hint"));
            const QRect needs = hint->fontMetrics().boundingRect(
                hint->contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, hint->text());
            QVERIFY2(needs.height() <= 2 * hint->fontMetrics().lineSpacing() &&
                         needs.width() <= hint->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: %2x%3 in %4 px")
                                    .arg(hint->text())
                                    .arg(needs.width())
                                    .arg(needs.height())
                                    .arg(hint->contentsRect().width())));
            ModalScript script;
            script.Then([&](QWidget* w) {
                auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lsvHiScore"));
                for (int column = 0; column < 3; ++column) {
                    fits(list->header(), list->headerItem()->text(column),
                         list->columnWidth(column) - 8, QStringLiteral("high-score column"));
                }
                fits(w, w->findChild<QLabel*>(QStringLiteral("lblLevel"))->text(),
                     w->findChild<QWidget*>(QStringLiteral("cmbLevels"))->width(),
                     QStringLiteral("Level"));
                qobject_cast<QDialog*>(w)->accept();
            });
            Choose("mnuHiScore");
            script.Then([&](QWidget* w) {
                for (QLabel* label : w->findChildren<QLabel*>()) {
                    fits(label, label->text(), label->width(), label->objectName());
                }
                qobject_cast<QDialog*>(w)->accept();
            });
            Choose("mnuAbout");
            // How to play: its words whole in the message box, every line of them, and a picture
            // of it at this scale for a person to read.
            script.Then([&](QWidget* w) {
                auto* words = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                QVERIFY(words != nullptr);
                drawn(words, words->text(), QStringLiteral("How to play"));
                const int tall = words->heightForWidth(words->width());
                QVERIFY2(tall <= words->height() && words->text().contains(QLatin1String("4")),
                         qPrintable(QStringLiteral("How to play needs %1 px of %2")
                                        .arg(tall)
                                        .arg(words->height())));
                const QString folder = qEnvironmentVariable("PYLONS_SCREENSHOTS");
                if (!folder.isEmpty()) {
                    QDir().mkpath(folder);
                    w->grab().save(QStringLiteral("%1/how-to-play-%2-scale%3.png")
                                       .arg(folder, QString::fromStdString(language))
                                       .arg(qRound(w->devicePixelRatioF())));
                }
                qobject_cast<QDialog*>(w)->accept();
            });
            Choose("mnuHowToPlay");
            QVERIFY(script.Done());
            if (QTest::currentTestFailed()) {
                break;
            }
        }
        texts::UseLanguage({});
    }

    void quitClosesTheWindow() {
        Open();
        Choose("mnuQuit");
        QVERIFY(!window_->isVisible());
    }
};

} // namespace pylons

QTEST_MAIN(pylons::MainWindowTest)
#include "main_window_test.moc"
