#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

#include "platform/form/form_runtime.h"
#include "platform/form/qt/loaded_forms.h"

class QAbstractItemView;
class QStandardItemModel;

// A list box's details: the header above its items, and the painting of each
// item's columns at the header's sections. The name column is the item's
// own, as the list shows it; the others' texts come from the caller.
class ListDetails : public QStyledItemDelegate {
  Q_OBJECT
 public:
  ListDetails(RuntimeControl& list, const std::vector<std::string>& titles, ItemColumnText text,
              ItemRankOf rank, ColumnClicked clicked);
  QHeaderView* Header() const { return header_; }
  ItemRankOf Rank() const { return rank_; }
  // Shows the order on the header, to the eye and to screen readers.
  void ShowOrder(int32_t column, bool descending);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintColumn(QPainter* painter, const QStyleOptionViewItem& row, const std::string& item,
                   uint32_t tag, int column) const;
  void ChooseColumns(const QPoint& at);
  RuntimeControl& list_;
  QStandardItemModel* titles_;
  QHeaderView* header_;
  ItemColumnText text_;
  ItemRankOf rank_;
  ColumnClicked clicked_;
};
