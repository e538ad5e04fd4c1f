// The accessibility factory for concealed labels and the windows.
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kadrelo::ui {

namespace {

class ConcealedLabelAccessible final : public QAccessibleWidget
{
public:
    explicit ConcealedLabelAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    [[nodiscard]] QString text(QAccessible::Text /*kind*/) const override { return {}; }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        hidden.offscreen = true;
        hidden.focusable = false;
        return hidden;
    }
};

// Concealed labels, and windows made of plain widgets, which Qt would present
// as nameless fillers: screen readers would not say which window has opened.
QAccessibleInterface* accessibilityFactory(const QString& className, QObject* object)
{
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(ConcealedLabel::staticMetaObject.className())) {
        return new ConcealedLabelAccessible(widget);
    }
    if (className == QLatin1String(DialogWindow::staticMetaObject.className())) {
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(accessibilityFactory);
}

} // namespace kadrelo::ui
