// Form1, the main window: the game itself. Its time label lies below the
// client area, so the running time is never seen here.
#pragma once

#include "form.h"
#include "stopwatch.h"

#include <memory>

namespace kadrelo::ui {

class Program;

class Form1 final : public Form
{
    Q_OBJECT
public:
    explicit Form1(Program& program);
    ~Form1() override;

private:
    QWidget* createWindow() override;
    void discardControls() override;
    void onLoad() override;

    void command1Click(); // Start button
    void command2Click(); // Stop button
    void command3Click(); // Again button
    void command4Click(); // Clear list button
    void command5Click(); // Training button

    void startClick();    // menu Start
    void stopClick();     // menu Stop
    void moneClick();     // menu Again
    void clearClick();    // menu Clear list
    void practiceClick(); // menu Training
    void endClick();      // menu Exit
    void useClick();      // menu Instructions
    void verClick();      // menu About

    void timer1Timer();

    struct Controls;
    std::unique_ptr<Controls> c_;
    StopwatchState stopwatch_;
    Program& program_;
};

} // namespace kadrelo::ui
