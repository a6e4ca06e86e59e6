/*
 * Builds the high-score dialog: a level combo box filled from HiScoreLevelItems with nothing
 * chosen, and a three-column list that stays empty until the player picks a level. Picking a level
 * asks HiScoreRows for that index of the table. When rows come back, the list's items are replaced
 * by one name, time and moves item each. The list cannot be edited, and its delegate trims
 * trailing blanks only from what is drawn, while the items keep their full text.
 */
#include "ui/frm_hiscore.h"

#include "game/form/small_windows.h"
#include "game/texts/texts.h"
#include "ui/small_window.h"
#include "ui/text_conversion.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace pylons {
namespace {

// The rows keep every character of their fields; what is drawn leaves the trailing blanks out,
// which would otherwise push "Wim Kolckenberger" past its column and cut it with an ellipsis.
class DrawnWithoutTrailingBlanks final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the base class's text and converts it to game text to drop the trailing blanks, then
    // converts it back. A field "Ann   " is drawn as "Ann".
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        const QString text = QStyledItemDelegate::displayText(value, locale);
        return FromGameText(WithoutTrailingBlanks(ToGameText(text)));
    }
};

} // namespace

frmHiscore::frmHiscore(const HiScoreTable& table, QWidget* owner)
    : QDialog(owner), table_(table), cmbLevels_(new QComboBox(this)),
      lsvHiScore_(new QTreeWidget(this)) {
    SetUpSmallWindow(*this, "frmHiscore", FromGameText(texts::kHiScoreCaption),
                     layout::hiscore::kWidth, layout::hiscore::kHeight);

    auto* label = new QLabel(FromGameText(texts::kLevelLabel), this);
    label->setObjectName(QStringLiteral("lblLevel"));
    label->move(ToPixels(layout::hiscore::kLabel.left), ToPixels(layout::hiscore::kLabel.top));
    label->adjustSize();

    cmbLevels_->setObjectName(QStringLiteral("cmbLevels"));
    Place(*cmbLevels_, layout::hiscore::kLevels);
    for (const std::string& level : HiScoreLevelItems()) {
        cmbLevels_->addItem(FromGameText(level));
    }
    // No level is chosen at the start, so the list stays empty until the player picks one.
    cmbLevels_->setCurrentIndex(-1);
    // activated fires only on the player's choice, not on setCurrentIndex, so the -1 above does
    // not fill the list.
    connect(cmbLevels_, &QComboBox::activated, this, &frmHiscore::cmbLevels_Click);

    lsvHiScore_->setObjectName(QStringLiteral("lsvHiScore"));
    Place(*lsvHiScore_, layout::hiscore::kList);
    lsvHiScore_->setRootIsDecorated(false);
    lsvHiScore_->setHeaderLabels({FromGameText(texts::kHiScoreColumns[0]),
                                  FromGameText(texts::kHiScoreColumns[1]),
                                  FromGameText(texts::kHiScoreColumns[2])});
    // One width per header column, from the layout's units converted to pixels.
    for (int column = 0; column < 3; ++column) {
        lsvHiScore_->setColumnWidth(column, ToPixels(layout::hiscore::kColumnWidths[column]));
    }
    lsvHiScore_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvHiScore_->setItemDelegate(new DrawnWithoutTrailingBlanks(lsvHiScore_));

    connect(AddOkButton(*this, layout::hiscore::kOk), &QPushButton::clicked, this,
            &frmHiscore::cmdOk_Click);
}

void frmHiscore::cmbLevels_Click() {
    const std::vector<HiScoreRow> rows = HiScoreRows(table_, cmbLevels_->currentIndex());
    // With no rows the list is left untouched, so the rows of the level shown before stay on
    // screen.
    if (rows.empty()) {
        return;
    }
    lsvHiScore_->clear();
    for (const HiScoreRow& shown : rows) {
        auto* row = new QTreeWidgetItem(lsvHiScore_);
        row->setText(0, FromGameText(shown.name));
        row->setText(1, FromGameText(shown.time));
        row->setText(2, FromGameText(shown.moves));
    }
}

} // namespace pylons
