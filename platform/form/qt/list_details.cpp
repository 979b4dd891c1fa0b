/*
 * Gives a list box columns, with a header beside it and a delegate that paints each row of the
 * one-column model as several cells. The header holds the column layout: painting, tooltips and
 * saved widths all read positions, sizes and hidden columns from it. Cell texts come from a
 * callback at each paint and are not stored here. A click or key on the header only calls the
 * clicked callback; the order changes when SortListBy is called. PresentDetails must come first,
 * as the other functions throw without it.
 */
#include "platform/form/qt/list_details.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolTip>

#include "platform/errors.h"
#include "platform/form/qt/form_widgets.h"
#include "platform/form/qt/item_list_model.h"
#include "platform/form/qt/qt_text.h"

namespace {

constexpr int TextMargin = 4;

// The cast is unchecked, so the control must be a list box; PresentDetails tests that before it
// attaches details.
ItemListView& ViewOf(RuntimeControl& list) { return *static_cast<ItemListView*>(list.widget); }

// A header of the runtime's own is a column header to screen readers, which
// read its name: the column sorted by and the order.
QAccessibleInterface* HeaderAccessible(const QString& className, QObject* object) {
  // Qt asks this factory about other objects too, and null leaves them to the factories after it.
  // The property, set in the constructor, singles out these headers.
  if (className != QLatin1String("QHeaderView") || !object->isWidgetType() ||
      !object->property("seekpaneDetails").toBool())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ColumnHeader);
}

// Each order has a whole phrase of its own, so a translation can place the title where its grammar
// needs it.
QString OrderWords(const QString& title, bool descending) {
  return descending ? QCoreApplication::translate("FormRuntime", "%1, sorted descending").arg(title)
                    : QCoreApplication::translate("FormRuntime", "%1, sorted ascending").arg(title);
}

}  // namespace

ListDetails::ListDetails(RuntimeControl& list, const std::vector<std::string>& titles,
                         ItemColumnText text, ItemRankOf rank, ColumnClicked clicked)
    : QStyledItemDelegate(list.widget),
      list_(list),
      titles_(new QStandardItemModel(0, static_cast<int>(titles.size()), this)),
      // The list's sibling, so that screen readers find it among the form's
      // controls rather than inside the list's items.
      header_(new QHeaderView(Qt::Horizontal, list.widget->parentWidget())),
      text_(text),
      rank_(rank),
      clicked_(clicked) {
  QStringList labels;
  for (const std::string& title : titles) labels.push_back(ToQt(title));
  titles_->setHorizontalHeaderLabels(labels);
  // A static initializer runs once, so the factory is installed a single time however many lists
  // have details.
  static const bool accessible = (QAccessible::installFactory(HeaderAccessible), true);
  (void)accessible;
  header_->setProperty("seekpaneDetails", true);
  header_->setObjectName(list.widget->objectName() + QStringLiteral("Header"));
  // The model comes before the resize modes, since section 0 must exist to be given one of its
  // own.
  header_->setModel(titles_);
  header_->setSectionsClickable(true);
  header_->setSortIndicatorShown(true);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  // Set after the mode for all sections, which would otherwise replace it. The first column takes
  // the width the others leave.
  header_->setSectionResizeMode(0, QHeaderView::Stretch);
  header_->setFocusPolicy(Qt::TabFocus);
  header_->setContextMenuPolicy(Qt::CustomContextMenu);
  header_->installEventFilter(this);
  QWidget* viewport = ViewOf(list).viewport();
  // The viewport is also the connection's context, so the connection ends with it and the captured
  // pointer is not used afterwards.
  connect(header_, &QHeaderView::sectionResized, viewport, [viewport] { viewport->update(); });
  connect(header_, &QHeaderView::sectionClicked, this, [this](int column) {
    if (clicked_ != nullptr) clicked_(column);
  });
  connect(header_, &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& at) { ChooseColumns(at); });
  // A child added to a parent that is already visible stays hidden until it is shown.
  header_->show();
}

// Updates the arrow and the spoken name only and sorts nothing. The column must be one of the
// titles, as its header item is used without a test for null.
void ListDetails::ShowOrder(int32_t column, bool descending) {
  header_->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  const QString title = titles_->horizontalHeaderItem(column)->text();
  header_->setAccessibleName(OrderWords(title, descending));
}

// Which columns beyond the first are shown, from the header's context menu.
void ListDetails::ChooseColumns(const QPoint& at) {
  QMenu menu(header_);
  // Starts at 1, so the first column is not offered and can't be hidden from here.
  for (int column = 1; column < titles_->columnCount(); ++column) {
    QAction* action = menu.addAction(titles_->horizontalHeaderItem(column)->text());
    action->setCheckable(true);
    // Set before the connection below, so that filling in the present state doesn't count as a
    // choice.
    action->setChecked(!header_->isSectionHidden(column));
    connect(action, &QAction::toggled, header_,
            [this, column](bool shown) { header_->setSectionHidden(column, !shown); });
  }
  menu.exec(header_->mapToGlobal(at));
  ViewOf(list_).viewport()->update();
}

// With the focus on the header, Left and Right sort by the column beside,
// Space and Enter turn the order around, as a click on the column would.
bool ListDetails::eventFilter(QObject* watched, QEvent* event) {
  // False passes the event on to the header, which keeps its usual handling of whatever isn't
  // taken here.
  if (watched != header_ || event->type() != QEvent::KeyPress || clicked_ == nullptr) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  const int current = header_->sortIndicatorSection();
  int next = current;
  if (key == Qt::Key_Left || key == Qt::Key_Right) {
    const int step = key == Qt::Key_Left ? -1 : 1;
    // Walks in the order seen on screen, which can differ from the column numbers, and skips
    // hidden columns. With columns 0, 1, 2 in that order and 1 hidden, Right from 0 goes to 2.
    for (int at = header_->visualIndex(current) + step; at >= 0 && at < header_->count();
         at += step) {
      const int column = header_->logicalIndex(at);
      if (!header_->isSectionHidden(column)) {
        next = column;
        break;
      }
    }
    // No shown column on that side: the key is used up without a call, since calling with the
    // current column would turn the order around.
    if (next == current) return true;
  } else if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
    return false;
  }
  clicked_(next);
  return true;
}

void ListDetails::PaintColumn(QPainter* painter, const QStyleOptionViewItem& row,
                              const std::string& item, uint32_t tag, int column) const {
  // The header's horizontal positions are used as they are in the list's viewport, so a cell
  // stands under its section.
  const QRect cell(header_->sectionViewportPosition(column), row.rect.top(),
                   header_->sectionSize(column), row.rect.height());
  if (column == 0) {
    QStyleOptionViewItem name = row;
    name.rect = cell;
    // The focus frame goes around the whole row, drawn once in paint, not around this cell.
    name.state &= ~QStyle::State_HasFocus;
    row.widget->style()->drawControl(QStyle::CE_ItemViewItem, &name, painter, row.widget);
    return;
  }
  // A section 100 pixels wide leaves 92 for the text.
  const QRect inner = cell.adjusted(TextMargin, 0, -TextMargin, 0);
  const QString shown = row.fontMetrics.elidedText(ToQt(text_(item, tag, column, false)),
                                                   Qt::ElideRight, inner.width());
  const bool selected = (row.state & QStyle::State_Selected) != 0;
  const Qt::Alignment alignment = Qt::AlignVCenter | (column == 1 ? Qt::AlignRight : Qt::AlignLeft);
  row.widget->style()->drawItemText(painter, inner, static_cast<int>(alignment), row.palette,
                                    (row.state & QStyle::State_Enabled) != 0, shown,
                                    selected ? QPalette::HighlightedText : QPalette::Text);
}

void ListDetails::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
  QStyleOptionViewItem row = option;
  initStyleOption(&row, index);
  const auto* view = static_cast<const QAbstractItemView*>(option.widget);
  // Widened to the whole viewport, so that the background and the focus frame run under all the
  // columns.
  row.rect = QRect(0, option.rect.top(), view->viewport()->width(), option.rect.height());
  QStyleOptionViewItem back = row;
  back.text.clear();
  back.icon = QIcon();
  // Drawn before the cells, or it would cover their text.
  row.widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &back, painter, row.widget);
  // The item's own text, not the one displayed, because the column callback is given the item as
  // the handlers know it.
  const std::string item = FromQt(index.data(ItemTextRole).toString());
  const uint32_t tag = index.data(ItemTagRole).toUInt();
  for (int column = 0; column < header_->count(); ++column) {
    if (!header_->isSectionHidden(column)) PaintColumn(painter, row, item, tag, column);
  }
  if ((option.state & QStyle::State_HasFocus) != 0) {
    QStyleOptionFocusRect focus;
    // Copies just the part common to all style options, such as rectangle, state and palette; the
    // focus option keeps its own type.
    focus.QStyleOption::operator=(row);
    row.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, row.widget);
  }
}

bool ListDetails::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index) {
  const int column = header_->logicalIndexAt(event->pos().x());
  // The column is -1 to the right of the last section. That case and the first column get the
  // default help, which shows the model's own tooltip.
  if (event->type() != QEvent::ToolTip || column <= 0 || !index.isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  const std::string item = FromQt(index.data(ItemTextRole).toString());
  // The last argument is true here and false when painting, so the callback can give a tooltip a
  // different text from the cell's.
  const QString full = ToQt(text_(item, index.data(ItemTagRole).toUInt(), column, true));
  if (full.isEmpty()) {
    // Removes a tooltip still up from another cell.
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPos(), full, view);
  }
  return true;
}

namespace {

ListDetails& DetailsOf(ControlRef list) {
  if (list == nullptr || list->form->closed) throw PlatformError("The control is not loaded");
  if (list->details == nullptr) throw PlatformError("'" + list->name + "' shows no details");
  return *list->details;
}

}  // namespace

void PresentDetails(ControlRef list, const std::vector<std::string>& titles, ItemKeyMaker makeKey,
                    ItemColumnText text, ItemRankOf rank, ColumnClicked clicked,
                    ItemTaggedSpeech speech) {
  if (list == nullptr || list->form->closed || list->kind != ControlKind::ListBox)
    throw PlatformError("Details need a loaded list box");
  // Set before the items arrive, since the model takes a key maker only while it is empty.
  list->items->SetKeyMaker(makeKey);
  list->items->SetTaggedSpeech(speech);
  // The list's widget is the parent and deletes the delegate; setItemDelegate doesn't take
  // ownership.
  list->details = new ListDetails(*list, titles, text, rank, clicked);
  ItemListView& view = ViewOf(*list);
  view.setItemDelegate(list->details);
  view.SetHeader(list->details->Header());
  // Matches the order a new model starts with, column 0 ascending, so there is nothing to sort.
  list->details->ShowOrder(0, false);
}

void SortListBy(ControlRef list, int32_t column, bool descending) {
  // Fetched first, so a list without details throws before anything has changed.
  ListDetails& details = DetailsOf(list);
  // Appended items wait in a batch of their own, so they are flushed before the rows are
  // reordered.
  FlushListItems(list);
  list->items->SetOrder(column, descending, details.Rank());
  details.ShowOrder(column, descending);
  ItemListView& view = ViewOf(*list);
  // The current item moves with its row when the order changes and may have left the visible part.
  if (view.currentIndex().isValid()) view.scrollTo(view.currentIndex());
}

std::vector<int32_t> ListColumnWidths(ControlRef list) {
  QHeaderView* header = DetailsOf(list).Header();
  std::vector<int32_t> widths;
  for (int column = 0; column < header->count(); ++column)
    widths.push_back(header->isSectionHidden(column) ? 0 : header->sectionSize(column));
  return widths;
}

// Takes what ListColumnWidths returns: with 300, 0, 80, column 1 is hidden and column 2 becomes 80
// wide. The first width is ignored because that column stretches. Columns beyond the end of the
// widths stay as they are, and surplus widths are dropped.
void SetListColumnWidths(ControlRef list, const std::vector<int32_t>& widths) {
  QHeaderView* header = DetailsOf(list).Header();
  for (int column = 1; column < header->count() && column < static_cast<int>(widths.size());
       ++column) {
    header->setSectionHidden(column, widths[static_cast<size_t>(column)] <= 0);
    if (widths[static_cast<size_t>(column)] > 0)
      header->resizeSection(column, widths[static_cast<size_t>(column)]);
  }
}

void RefreshListDetails(ControlRef list) {
  // Called for its checks alone. The repaint then asks the callback for every visible cell again,
  // but the order of the items stays as it was.
  DetailsOf(list);
  ViewOf(*list).viewport()->update();
}
