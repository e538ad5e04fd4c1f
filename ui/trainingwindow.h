// The training window: the same stopwatch as the main window, with the
// running time in plain view.
#pragma once

#include "core/stopwatch.h"
#include "ui/form.h"

#include <memory>

namespace kadrelo::ui {

class Program;

class TrainingWindow final : public Form
{
    Q_OBJECT
public:
    explicit TrainingWindow(Program& program);
    ~TrainingWindow() override;

private:
    QWidget* createWindow() override;
    void discardControls() override;
    void closeRequested() override;

    void startButtonClicked();
    void stopButtonClicked();
    void resetButtonClicked();
    void endTrainingButtonClicked();

    void onTick();

    struct Controls;
    std::unique_ptr<Controls> c_;
    StopwatchState stopwatch_;
    Program& program_;
};

} // namespace kadrelo::ui
