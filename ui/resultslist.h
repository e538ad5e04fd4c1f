// The main window's list of earlier times: newest at the top, filed one at a
// time and emptied at once.
#pragma once

#include "ui/appearance.h"

namespace kadrelo::ui {

class ResultsModel;

// A framed list box of one-line texts, every row the same height. Filing a
// text at the top and emptying the list take its store the same work however
// long the list is; placing the rows after an insertion is the view's, which
// visits every one.
class ResultsList final : public FramedList
{
    Q_OBJECT
public:
    explicit ResultsList(QWidget* parent);

    // Inserts the text at the row given, 0 being the top; the rows from there
    // on move down one.
    void insertItem(int row, const QString& text);
    void removeItem(int row);
    void clear();

    [[nodiscard]] int count() const;

protected:
    void updateGeometries() override;

private:
    ResultsModel* entries_;
};

} // namespace kadrelo::ui
