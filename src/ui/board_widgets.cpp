/*
 * Paints the board's own widgets from the shared palette and gives them accessible roles. The
 * setters store state and call update(), so the next paintEvent draws it. Lines are drawn on rects
 * shifted by half pixels, so a 1-pixel pen fills whole pixels. The accessibility factory gives
 * Board and StatusBarFrame interfaces that list only their shown child widgets, PoleButton a
 * checkable radio-button state, and Announcer the notification role; InstallBoardAccessibility
 * registers the factory.
 */
#include "ui/board_widgets.h"

#include "game/form/look.h"
#include "game/texts/texts.h"
#include "ui/text_conversion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pylons {

RingPicture::RingPicture(int number, const look::Palette& look, QWidget* parent)
    : QWidget(parent), number_(number), look_(look) {
    setObjectName(QStringLiteral("picRing%1").arg(number));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A move without a button that reaches the ring still goes on to the board, which ends a
    // drag whose release it did not see.
    setMouseTracking(true);
}

namespace {

QColor Colour(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

void RingPicture::SetColours(Rgb colour, Rgb light, Rgb dark, Rgb frame) {
    colour_ = Colour(colour);
    light_ = Colour(light);
    dark_ = Colour(dark);
    frame_ = Colour(frame);
    update();
}

void RingPicture::SetHinted(bool hinted) {
    hinted_ = hinted;
    update();
}

void RingPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    painter.setPen(QPen(Colour(look_.rim), 1));
    // Moving the edges in by 0.5 puts a 1-pixel pen on the widget's outermost pixels instead of
    // straddling the edge and being half clipped away.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // Inside the rim, a raised edge: light above and left, dark below and right.
    const QRectF area = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(light_, 1));
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawLine(area.topLeft(), area.topRight());
    painter.setPen(QPen(dark_, 1));
    painter.drawLine(area.topRight(), area.bottomRight());
    painter.drawLine(area.bottomRight(), area.bottomLeft());
    if (hinted_) {
        // A pen is centred on its path; a path at 1 + w/2 for a width w puts the frame's outer
        // edge right against the inside of the 1-pixel rim.
        const double inset = 1 + look::kHintFrameWidth / 2.0; // inside the rim
        painter.setPen(QPen(frame_, look::kHintFrameWidth));
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void PoleShape::SetHinted(bool hinted) {
    hinted_ = hinted;
    update();
}

void PoleShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Hinting only swaps the fill colour; the edge stays the same.
    painter.fillRect(rect(), Colour(hinted_ ? look_.hintPole : look_.pole));
    painter.setPen(Colour(look_.poleEdge));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PoleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Less one pixel so the 1-pixel outline at 0.5 fits: at 20 by 14 the mark is 13 across, at x
    // 0.5 and top (14 - 13) / 2 = 0.5, left-aligned and centred up and down.
    const double size = std::min(width(), height()) - 1.0;
    const QRectF mark(0.5, (height() - size) / 2.0, size, size);
    painter.setPen(QPen(Colour(look_.option), 1));
    painter.setBrush(Colour(look_.field));
    painter.drawEllipse(mark);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colour(look_.optionDot));
        // Inset 28% of the mark on each side, leaving a dot 44% of its width: about 5.7 pixels for
        // a 13-pixel mark.
        painter.drawEllipse(mark.adjusted(size * 0.28, size * 0.28, -size * 0.28, -size * 0.28));
    }
}

void HintText::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), Colour(look_.hintBack));
        painter.setPen(Colour(look_.hintLine));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QLabel::paintEvent(event); // its words, in the hint's text colour its palette holds
}

DragOutline::DragOutline(const look::Palette& look, QWidget* parent)
    : QWidget(parent), look_(look) {
    setObjectName(QStringLiteral("dragOutline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the background first, so only the dotted lines are drawn and the board
    // shows through the outline.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void DragOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(Colour(look_.outline), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    pen.setColor(Colour(look_.outlineInside));
    // Shifting the inner dotted line by one pixel puts its dots beside the outer line's gaps, so
    // the two colours alternate.
    pen.setDashOffset(1);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

Announcer::Announcer(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Never given text, so it paints nothing; the words travel only in its accessible name.
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::Say(const QString& words) {
    // Shown afresh each time: a notification that appears is what screen readers speak.
    hide();
    setAccessibleName(words);
    show();
}

namespace {

class ShownChildrenAccessible final : public QAccessibleWidget {
public:
    ShownChildrenAccessible(QWidget* widget, QAccessible::Role role, const QString& name)
        : QAccessibleWidget(widget, role, name) {}

    // The shown children are listed afresh on every call, so counts and indexes follow what is
    // visible now; an index out of range gives null, and a null or hidden child gives -1 from
    // indexOfChild.
    int childCount() const override { return static_cast<int>(Shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(Shown().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Windows are left out as separate top-levels; isHidden is true only for a widget
            // hidden itself, so the list does not depend on whether the board's window is on
            // screen.
            if (child != nullptr && !child->isWindow() && !child->isHidden()) {
                shown << child;
            }
        }
        return shown;
    }
};

class PoleButtonAccessible final : public QAccessibleWidget {
public:
    explicit PoleButtonAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::RadioButton) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Checkable, so a screen reader reads checked or not checked although the player cannot
        // click it.
        state.checkable = true;
        // The factory builds this interface only for a PoleButton, which is a QRadioButton.
        state.checked = static_cast<QRadioButton*>(widget())->isChecked();
        return state;
    }
};

// Chooses by class through qobject_cast and ignores the class name it is given; nullptr leaves any
// other object to Qt's own interfaces.
QAccessibleInterface* BoardAccessibility(const QString&, QObject* object) {
    if (auto* board = qobject_cast<Board*>(object)) {
        return new ShownChildrenAccessible(board, QAccessible::Client, QString());
    }
    if (auto* frame = qobject_cast<StatusBarFrame*>(object)) {
        return new ShownChildrenAccessible(frame, QAccessible::StatusBar,
                                           FromGameText(texts::kStatusBarName));
    }
    if (auto* button = qobject_cast<PoleButton*>(object)) {
        return new PoleButtonAccessible(button);
    }
    if (auto* announcer = qobject_cast<Announcer*>(object)) {
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

void InstallBoardAccessibility() {
    // A static local is initialised once, so the factory is registered a single time however often
    // this is called.
    static const bool installed = [] {
        QAccessible::installFactory(BoardAccessibility);
        return true;
    }();
    (void)installed;
}

} // namespace pylons
