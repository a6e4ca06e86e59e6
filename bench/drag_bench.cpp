// The cost of one drag-move event as the player makes it: the game's hit test of what lies under
// the pointer and its drag-over, and the outline and pole buttons painted again; and of one frame
// of a gliding ring: the game's frame with the ring's box worked out, and the board painted
// again. Each is timed on its own, so that the median and the 99th percentile can be reported.

#include "ui/board_widgets.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

void Percentiles(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double q) {
        return micros[std::min(micros.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void DragMove(benchmark::State& state) {
    QTemporaryDir folder;
    pylons::MainWindow window(folder.filePath(QStringLiteral("HiScore.Dat")).toStdString());
    window.show();
    QApplication::processEvents();
    auto* ring = window.findChild<pylons::RingPicture*>(QStringLiteral("picRing1"));
    QWidget* board = window.centralWidget();
    const auto send = [board](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), board->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(board, &event);
    };
    send(QEvent::MouseButtonPress, ring->geometry().center(), Qt::LeftButton);
    // Across the three columns and back, over the poles and the board between them.
    std::vector<QPoint> path;
    for (int x = 10; x < board->width() - 10; x += 7) {
        path.push_back(QPoint(x, 60 + x % 150));
    }
    std::vector<double> micros;
    micros.reserve(1 << 20);
    std::size_t step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        send(QEvent::MouseMove, path[step++ % path.size()], Qt::LeftButton);
        QApplication::processEvents(); // the repaint and its flush to the screen
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    send(QEvent::MouseMove, path.front(), Qt::NoButton); // let go unseen: the drag ends
    Percentiles(state, micros);
}
BENCHMARK(DragMove)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Ring 1 sent to and fro between poles 1 and 3 by its keys, and each glide drawn in frames 16 ms
// apart on the game's clock, moved by hand: each frame is the window woken and drawn again.
void GlideFrame(benchmark::State& state) {
    QTemporaryDir folder;
    std::int64_t now = 1'000'000;
    pylons::MainWindow window(folder.filePath(QStringLiteral("HiScore.Dat")).toStdString());
    window.SetClock([&now] { return now; });
    window.show();
    QApplication::processEvents();
    const auto key = [&window](int pole) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + pole, Qt::NoModifier, QString::number(pole));
        QApplication::sendEvent(&window, &press);
    };
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int frame = 0;
    int from = 1;
    for (auto _ : state) {
        if (frame++ % 12 == 0) {
            state.PauseTiming();
            now += 250; // the last glide is over
            key(from);
            key(4 - from);
            from = 4 - from;
            state.ResumeTiming();
        }
        now += 16;
        const auto start = std::chrono::steady_clock::now();
        window.Refresh();
        QApplication::processEvents(); // the repaint and its flush to the screen
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    Percentiles(state, micros);
}
BENCHMARK(GlideFrame)->Iterations(12000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
