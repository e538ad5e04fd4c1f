// Form2, the instructions window: four lines on how to play and a credit. It
// beeps each time it is loaded.
#pragma once

#include "form.h"

#include <memory>

namespace kadrelo::ui {

class Program;

class Form2 final : public Form
{
    Q_OBJECT
public:
    explicit Form2(Program& program);
    ~Form2() override;

private:
    QWidget* createWindow() override;
    void discardControls() override;
    void onLoad() override;

    void command1Click(); // Close

    struct Controls;
    std::unique_ptr<Controls> c_;
    Program& program_;
};

} // namespace kadrelo::ui
