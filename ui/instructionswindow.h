// The instructions window: four lines on how to play and a credit. It
// beeps each time it is loaded.
#pragma once

#include "ui/form.h"

#include <memory>

namespace kadrelo::ui {

class Program;

class InstructionsWindow final : public Form
{
    Q_OBJECT
public:
    explicit InstructionsWindow(Program& program);
    ~InstructionsWindow() override;

private:
    QWidget* createWindow() override;
    void discardControls() override;
    void onLoad() override;

    void closeButtonClicked();

    struct Controls;
    std::unique_ptr<Controls> c_;
    Program& program_;
};

} // namespace kadrelo::ui
