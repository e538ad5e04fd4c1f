// The results list: its entries kept in one string, oldest first, so that the
// newest is appended and emptying frees two blocks, however many entries.
#include "ui/resultslist.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <utility>
#include <vector>

namespace kadrelo::ui {

class ResultsModel final : public QAbstractListModel
{
public:
    explicit ResultsModel(QObject* parent) : QAbstractListModel(parent) {}

    [[nodiscard]] int count() const { return static_cast<int>(ends_.size()); }

    // The text shown at the row, 0 being the newest.
    [[nodiscard]] QString text(int row) const
    {
        const std::size_t at = stored(row);
        const qsizetype start = begin(at);
        return chars_.mid(start, ends_[at] - start);
    }

    void insert(int row, const QString& text)
    {
        beginInsertRows({}, row, row);
        // The row counts from the newest; the store from the oldest.
        const std::size_t at = ends_.size() - static_cast<std::size_t>(row);
        const qsizetype start = begin(at);
        chars_.insert(start, text);
        ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(at), start);
        shiftEnds(at, text.size());
        endInsertRows();
    }

    void remove(int row)
    {
        beginRemoveRows({}, row, row);
        const std::size_t at = stored(row);
        const qsizetype start = begin(at);
        const qsizetype length = ends_[at] - start;
        chars_.remove(start, length);
        ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(at));
        shiftEnds(at, -length);
        endRemoveRows();
    }

    void clear()
    {
        beginResetModel();
        QString().swap(chars_);
        std::vector<qsizetype>().swap(ends_);
        endResetModel();
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : count();
    }

    // The view asks for an index of every row each time it lays them out, so
    // this takes no more than it must.
    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (parent.isValid() || column != 0 || row < 0 || row >= count()) {
            return {};
        }
        return createIndex(row, 0);
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
            (role != Qt::DisplayRole && role != Qt::EditRole)) {
            return {};
        }
        return text(index.row());
    }

    // Entries are taken, never edited, checked or dragged.
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    [[nodiscard]] std::size_t stored(int row) const
    {
        return ends_.size() - 1 - static_cast<std::size_t>(row);
    }

    [[nodiscard]] qsizetype begin(std::size_t at) const { return at == 0 ? 0 : ends_[at - 1]; }

    // The entry at `at` took or gave up `by` characters: it and every newer
    // one end that much later.
    void shiftEnds(std::size_t at, qsizetype by)
    {
        std::for_each(ends_.begin() + static_cast<std::ptrdiff_t>(at), ends_.end(),
                      [by](qsizetype& end) { end += by; });
    }

    QString chars_;               // every entry's text, oldest first
    std::vector<qsizetype> ends_; // where each entry's text ends in chars_
};

namespace {

// The list's scroll bar, which in a list two rows high is shorter than its two
// arrows and a handle of the style's least length: there its arrows take a
// quarter of it each, so that the handle, as long as the rows in view are
// against them all, has room to be dragged. A longer bar is the style's own.
class ShortScrollBarStyle final : public QProxyStyle
{
public:
    // On the style the application's stands on, made anew; the bar owns it.
    explicit ShortScrollBarStyle(QScrollBar* bar) { setParent(bar); }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr || bar->orientation != Qt::Vertical) {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        const int length = bar->rect.height();
        const int width = bar->rect.width();
        if (length >= 4 * pixelMetric(PM_ScrollBarExtent, option, widget)) {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        const int arrow = length / 4;
        const int groove = length - 2 * arrow;
        int handle = groove;
        if (bar->maximum > bar->minimum) {
            const qint64 range = qint64(bar->maximum) - bar->minimum;
            handle = static_cast<int>(std::clamp<qint64>(
                qint64(bar->pageStep) * groove / (range + bar->pageStep), arrow, groove));
        }
        const int handleTop =
            arrow + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                            groove - handle, bar->upsideDown);
        QRect rect;
        switch (part) {
        case SC_ScrollBarSubLine:
            rect = {0, 0, width, arrow};
            break;
        case SC_ScrollBarAddLine:
            rect = {0, length - arrow, width, arrow};
            break;
        case SC_ScrollBarSubPage:
            rect = {0, arrow, width, handleTop - arrow};
            break;
        case SC_ScrollBarAddPage:
            rect = {0, handleTop + handle, width, length - arrow - handleTop - handle};
            break;
        case SC_ScrollBarGroove:
            rect = {0, arrow, width, groove};
            break;
        case SC_ScrollBarSlider:
            rect = {0, handleTop, width, handle};
            break;
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        return visualRect(bar->direction, bar->rect, rect);
    }
};

} // namespace

ResultsList::ResultsList(QWidget* parent) : FramedList(parent), entries_(new ResultsModel(this))
{
    setModel(entries_);
    // Every entry is one line of the same font, so the rows take one size:
    // filing a time then measures no text but the sample's, however long the list.
    setUniformItemSizes(true);
    // Scrolled a row at a time, yet down to the pixel at the end, so that the
    // oldest entry ends in the bottom row, with no blank row below it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setStyle(new ShortScrollBarStyle(verticalScrollBar()));
}

void ResultsList::insertItem(int row, const QString& text)
{
    const int at = std::clamp(row, 0, count());
    entries_->insert(at, text);
    // A time filed at the top, while the list is scrolled down, comes into view.
    scrollTo(entries_->index(at, 0, {}));
}

// A row at a time for the arrows and the wheel, as the list was laid out.
void ResultsList::updateGeometries()
{
    FramedList::updateGeometries();
    const int row = sizeHintForRow(0);
    if (row > 0) {
        verticalScrollBar()->setSingleStep(row);
    }
}

void ResultsList::removeItem(int row)
{
    if (row >= 0 && row < count()) {
        entries_->remove(row);
    }
}

// Emptied as a list box empties: the selection let go first, so a screen
// reader hears it go, then every entry at once.
void ResultsList::clear()
{
    selectionModel()->clear();
    entries_->clear();
}

int ResultsList::count() const
{
    return entries_->count();
}

} // namespace kadrelo::ui
