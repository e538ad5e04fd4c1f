// The main window: the game itself. Its time label lies below the
// client area, so the running time is never seen here.
#pragma once

#include "core/stopwatch.h"
#include "ui/form.h"

#include <memory>

namespace kadrelo::ui {

class Program;

class MainWindow final : public Form
{
    Q_OBJECT
public:
    explicit MainWindow(Program& program);
    ~MainWindow() override;

private:
    QWidget* createWindow() override;
    void discardControls() override;
    void onLoad() override;
    QWidget* returnFocus() override;

    void startButtonClicked();
    void stopButtonClicked();
    void againButtonClicked();
    void clearListButtonClicked();
    void trainingButtonClicked();

    // The menu items; where one differs from its button, its handler says how.
    void startItemTriggered();
    void stopItemTriggered();
    void againItemTriggered();
    void clearListItemTriggered();
    void trainingItemTriggered();
    void exitItemTriggered();
    void instructionsItemTriggered();
    void aboutItemTriggered();

    void onTick();

    struct Controls;
    std::unique_ptr<Controls> c_;
    StopwatchState stopwatch_;
    Program& program_;
};

} // namespace kadrelo::ui
