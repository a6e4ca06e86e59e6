#pragma once

#include "board/picture_box.h"
#include "game/form/look.h"

#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <cmath>

namespace pylons {

// Window units (1/1440 inch) to logical pixels: 15 to one. Qt scales logical pixels for hi-DPI
// screens, and everything is painted, so nothing is a scaled-up bitmap.
constexpr int kTwipsPerPixel = 15;
inline int ToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// A ring's picture: its colour with a raised edge inside a rim that sets it off the window. The
// mouse passes through it to the board. `look` is the window's palette, which outlives it.
class RingPicture final : public QWidget {
    Q_OBJECT
public:
    RingPicture(int number, const look::Palette& look, QWidget* parent);
    int Number() const { return number_; }
    // Its colour, its raised edge's (light above and left, dark below and right) and the frame
    // a hint puts around it.
    void SetColours(Rgb colour, Rgb light, Rgb dark, Rgb frame);
    // Drawn with a bright frame while a hint names this ring.
    void SetHinted(bool hinted);
    bool Hinted() const { return hinted_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
    const look::Palette& look_;
    QColor colour_;
    QColor light_;
    QColor dark_;
    QColor frame_;
    bool hinted_ = false;
};

// A pole: a wooden post, lit while a hint names it as the place for a ring.
class PoleShape final : public QWidget {
    Q_OBJECT
public:
    PoleShape(const look::Palette& look, QWidget* parent) : QWidget(parent), look_(look) {}
    void SetHinted(bool hinted);
    bool Hinted() const { return hinted_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const look::Palette& look_;
    bool hinted_ = false;
};

// The outline of a ring that follows the pointer during a drag; the mouse passes through it.
class DragOutline final : public QWidget {
    Q_OBJECT
public:
    DragOutline(const look::Palette& look, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const look::Palette& look_;
};

// The board, and the status bar's frame on it: for screen readers they hold only the controls a
// player can see, so that a pole, a ring or a button the level does not use is not read out.
class Board final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class StatusBarFrame final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A pole's button above it, which shows where a dragged ring would go: for screen readers the
// selection among the poles (a radio button, checked for the selected pole). The game keeps the
// four as one group itself, and the player cannot click them.
// It is drawn in the game's colours for it: its round mark, and the dot of the selected one.
class PoleButton final : public QRadioButton {
    Q_OBJECT
public:
    PoleButton(const look::Palette& look, QWidget* parent) : QRadioButton(parent), look_(look) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const look::Palette& look_;
};

// The hint in words across the board: on its own ground, framed in the hint's line.
class HintText final : public QLabel {
    Q_OBJECT
public:
    HintText(const look::Palette& look, QWidget* parent) : QLabel(parent), look_(look) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const look::Palette& look_;
};

// Says what happened to a screen reader: a notification that shows with the words, drawn as
// nothing at all (the board shows the same to the eye).
class Announcer final : public QLabel {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    void Say(const QString& words);
};

// Gives the classes above the accessible roles they stand for.
void InstallBoardAccessibility();

} // namespace pylons
