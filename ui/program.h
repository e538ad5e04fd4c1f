// The program: its three windows, the desktop they share, and the rule that it
// ends when End runs or when no window is left loaded.
#pragma once

#include "ui/desktop.h"
#include "ui/instructionswindow.h"
#include "ui/mainwindow.h"
#include "ui/trainingwindow.h"

#include <QObject>

namespace kadrelo::ui {

class Program final : public QObject
{
    Q_OBJECT
public:
    // The application is readied first (bootstrap.h).
    explicit Program(Desktop& desktop);

    [[nodiscard]] Desktop& desktop() { return desktop_; }
    [[nodiscard]] MainWindow& mainWindow() { return mainWindow_; }
    [[nodiscard]] InstructionsWindow& instructionsWindow() { return instructionsWindow_; }
    [[nodiscard]] TrainingWindow& trainingWindow() { return trainingWindow_; }

    // Loads and shows the main window.
    void start();
    // End: closes every window at once and quits; no further event runs.
    void end();

private:
    void formUnloaded();

    Desktop& desktop_;
    MainWindow mainWindow_;
    InstructionsWindow instructionsWindow_;
    TrainingWindow trainingWindow_;
    bool ended_ = false;
};

} // namespace kadrelo::ui
