// Key presses that the platform repeats while a key is held down, told from
// fresh ones.
#include "ui/heldkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kadrelo::ui {

namespace {

struct Release
{
    int key = 0;
    quint64 timestamp = 0;
};

// The last key released on a button or a message box.
Release& lastRelease()
{
    static Release last;
    return last;
}

} // namespace

void noteRelease(const QKeyEvent* key)
{
    lastRelease() = {key->key(), key->timestamp()};
}

bool isHeld(const QKeyEvent* key, bool pairs)
{
    const Release& last = lastRelease();
    return key->isAutoRepeat() || (pairs && key->key() == last.key &&
                                   key->timestamp() == last.timestamp && key->timestamp() != 0);
}

namespace {

// Lives as long as its box and watches every key event that reaches it.
class HeldKeyFilter final : public QObject
{
public:
    explicit HeldKeyFilter(QWidget* box) : QObject(box), box_(box)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
            return false;
        }
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != box_) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyRelease) {
            noteRelease(key);
            return false;
        }
        return isHeld(key, true);
    }

private:
    QWidget* box_;
};

} // namespace

void ignoreHeldKeys(QWidget* box)
{
    new HeldKeyFilter(box);
}

} // namespace kadrelo::ui
