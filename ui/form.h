// A window that is loaded and unloaded as a whole. Unloading discards its
// controls, which come back from the layout at the next load; the variables of
// the class that derives from Form live on until the program ends.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kadrelo::ui {

class Form : public QObject
{
    Q_OBJECT
public:
    ~Form() override;

    [[nodiscard]] bool isLoaded() const { return window_ != nullptr; }
    // The top-level widget while loaded, null otherwise.
    [[nodiscard]] QWidget* window() const { return window_.data(); }

    // Creates the window and its controls from the layout, then runs Load.
    void load();
    // Modeless; loads first if needed. A window already shown only comes to the
    // front, restored if it was minimised. A window shown again after hide
    // gives the focus to its returnFocus().
    void show();
    // Invisible but still loaded.
    void hide();
    // A disabled window and its menus take no mouse or keyboard input. A
    // window enabled again gives the focus to its returnFocus().
    void setEnabled(bool enabled);
    // Closes the window and discards its controls; their timers end with them.
    void unload();

signals:
    void unloaded();

protected:
    using QObject::QObject;

    // Builds the window and every control from the layout and returns the window.
    virtual QWidget* createWindow() = 0;
    // Stops the timers of the window being discarded and forgets the pointers
    // to its controls. The window itself is deleted later.
    virtual void discardControls() = 0;
    // The window's Load event.
    virtual void onLoad() {}
    // The close box or the window manager asks the window to close.
    virtual void closeRequested() { unload(); }
    // The control that the player goes on with when the window comes back
    // after it was hidden or disabled; null leaves the focus where it was.
    virtual QWidget* returnFocus() { return nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusOnReturn();

    QPointer<QWidget> window_;
    bool hidden_ = false; // by hide(), not yet shown again
};

} // namespace kadrelo::ui
