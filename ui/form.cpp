// Load, show, hide, enable and unload of a window.
#include "ui/form.h"

#include "platform/inreach.h"

#include <QApplication>
#include <QCloseEvent>

#include <utility>

namespace kadrelo::ui {

Form::~Form()
{
    if (window_ != nullptr) {
        window_->removeEventFilter(this);
        delete window_;
    }
}

void Form::load()
{
    if (isLoaded()) {
        return;
    }
    window_ = createWindow();
    window_->installEventFilter(this);
    onLoad();
}

void Form::show()
{
    load();
    // Brought to the front also means back from the task bar.
    platform::bringToFront(window_);
    if (std::exchange(hidden_, false)) {
        focusOnReturn();
    }
}

void Form::hide()
{
    if (isLoaded()) {
        window_->hide();
        hidden_ = true;
    }
}

void Form::setEnabled(bool enabled)
{
    if (!isLoaded()) {
        return;
    }
    const bool returning = enabled && !window_->isEnabled();
    window_->setEnabled(enabled);
    if (returning) {
        focusOnReturn();
    }
}

// Qt leaves the focus of a window that comes back wherever its last focus
// happened to go: a disabled window drops it, and one hidden and shown again
// may hand it on along the tab order.
void Form::focusOnReturn()
{
    if (QWidget* control = returnFocus()) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void Form::unload()
{
    if (!isLoaded()) {
        return;
    }
    QWidget* discarded = window_;
    window_ = nullptr;
    hidden_ = false;
    discardControls();
    discarded->removeEventFilter(this);
    discarded->hide();
    // The window may be in the middle of delivering the very click that unloads
    // it, so it is deleted once control is back in the event loop. Until then it
    // must not reach this form any more.
    const auto children = discarded->findChildren<QObject*>();
    for (const QObject* child : children) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
    discarded->deleteLater();
    emit unloaded();
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        event->ignore();
        // A disabled window, or one behind a notice, takes no input: its close box
        // does nothing, as its buttons do nothing.
        const QWidget* modal = QApplication::activeModalWidget();
        if (window_->isEnabled() && (modal == nullptr || modal == window_)) {
            closeRequested();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kadrelo::ui
