// The results list: its entries kept in one string, oldest first, so that the
// newest is appended and emptying frees two blocks, however many entries.
#include "resultslist.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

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

ResultsList::ResultsList(QWidget* parent) : FramedList(parent), entries_(new ResultsModel(this))
{
    setModel(entries_);
    // Every entry is one line of the same font, so the rows take one size:
    // filing a time then measures no text but the sample's, however long the list.
    setUniformItemSizes(true);
}

void ResultsList::insertItem(int row, const QString& text)
{
    entries_->insert(std::clamp(row, 0, count()), text);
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
