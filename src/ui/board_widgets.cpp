#include "ui/board_widgets.h"

#include "game/form/look.h"
#include "game/texts/texts.h"
#include "ui/text_conversion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace pylons {

RingPicture::RingPicture(int number, QWidget* parent) : QWidget(parent), number_(number) {
    setObjectName(QStringLiteral("picRing%1").arg(number));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A move without a button that reaches the ring still goes on to the board, which ends a
    // drag whose release it did not see.
    setMouseTracking(true);
}

void RingPicture::SetColours(Rgb colour, Rgb light, Rgb dark) {
    const auto qt = [](Rgb rgb) {
        return QColor(rgb.red, rgb.green, rgb.blue);
    };
    if (qt(colour) != colour_ || qt(light) != light_ || qt(dark) != dark_) {
        colour_ = qt(colour);
        light_ = qt(light);
        dark_ = qt(dark);
        update();
    }
}

void RingPicture::SetHinted(bool hinted) {
    if (hinted != hinted_) {
        hinted_ = hinted;
        update();
    }
}

namespace {

QColor Colour(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

void RingPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(rect(), colour_);
    // A raised edge: light above and left, dark below and right.
    painter.setPen(QPen(light_, 1));
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawLine(area.topLeft(), area.topRight());
    painter.setPen(QPen(dark_, 1));
    painter.drawLine(area.topRight(), area.bottomRight());
    painter.drawLine(area.bottomRight(), area.bottomLeft());
    if (hinted_) {
        const double inset = look::kHintFrameWidth / 2.0;
        painter.setPen(QPen(Colour(look::kHintFrame), look::kHintFrameWidth));
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void PoleShape::SetHinted(bool hinted) {
    if (hinted != hinted_) {
        hinted_ = hinted;
        update();
    }
}

void PoleShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colour(hinted_ ? look::kHintPole : look::kPole));
    painter.setPen(Colour(look::kPoleEdge));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

DragOutline::DragOutline(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dragOutline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void DragOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(Colour(look::kOutline), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    pen.setColor(Colour(look::kOutlineInside));
    pen.setDashOffset(1);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

Announcer::Announcer(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
        state.checkable = true;
        state.checked = static_cast<QRadioButton*>(widget())->isChecked();
        return state;
    }
};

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
    static const bool installed = [] {
        QAccessible::installFactory(BoardAccessibility);
        return true;
    }();
    (void)installed;
}

} // namespace pylons
