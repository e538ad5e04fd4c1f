// Form3, the training window: the same stopwatch as the main window, with the
// running time in plain view.
#pragma once

#include "form.h"
#include "stopwatch.h"

#include <memory>

namespace kadrelo::ui {

class Program;

class Form3 final : public Form
{
    Q_OBJECT
public:
    explicit Form3(Program& program);
    ~Form3() override;

private:
    QWidget* createWindow() override;
    void discardControls() override;
    void closeRequested() override;

    void command1Click(); // Start
    void command2Click(); // Stop
    void command3Click(); // Reset
    void command4Click(); // End training

    void timer1Timer();

    struct Controls;
    std::unique_ptr<Controls> c_;
    StopwatchState stopwatch_;
    Program& program_;
};

} // namespace kadrelo::ui
