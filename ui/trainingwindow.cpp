// The training window's layout and event handlers.
#include "trainingwindow.h"

#include "appearance.h"
#include "controls.h"
#include "fonts.h"
#include "inreach.h"
#include "intervaltimer.h"
#include "judgement.h"
#include "keyboard.h"
#include "program.h"
#include "unmaximised.h"
#include "windowplaces.h"

#include <QLabel>
#include <QPushButton>

namespace kadrelo::ui {

struct Form3::Controls
{
    explicit Controls(QLabel* timeLabel) : label1(timeLabel) {}

    StepButton* command1 = nullptr;  // スタート (Start)
    StepButton* command2 = nullptr;  // ストップ (Stop)
    StepButton* command3 = nullptr;  // リセット (Reset)
    QPushButton* command4 = nullptr; // トレーニング終了 (End training)
    LabelCaption label1;             // the running time, in plain view
    IntervalTimer* timer1 = nullptr; // the stopwatch's tick
};

Form3::Form3(Program& program) : program_(program) {}

Form3::~Form3() = default;

QWidget* Form3::createWindow()
{
    // No minimise or maximise button and no control box: End training is the way out.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setObjectName("Form3");
    window->setWindowTitle(QString::fromUtf8("トレーニング"));
    fixClientSize(window, 4695, 1545);

    auto* label1 = makeLabel(window, "Label1", "", {2280, 480, 1815, 375}, Qt::AlignCenter);
    label1->setFont(layoutFont(roundedFace, 18));
    c_ = std::make_unique<Controls>(label1);
    Controls& c = *c_;
    // Start, Stop and Reset are the steps of the practice (keyboard.h).
    c.command1 = makeButton<StepButton>(window, "Command1", "スタート", {240, 120, 1575, 375});
    useWindowBackground(c.command1);
    c.command2 = makeButton<StepButton>(window, "Command2", "ストップ", {240, 600, 1575, 375});
    useWindowBackground(c.command2);
    c.command3 = makeButton<StepButton>(window, "Command3", "リセット", {240, 1080, 1575, 375});
    c.command4 = makeButton(window, "Command4", "トレーニング終了", {2040, 1200, 2055, 255});
    auto* label2 = makeLabel(window, "Label2", "タイム", {2640, 120, 1215, 255}, Qt::AlignCenter);
    label2->setFont(layoutFont(roundedFace, 12));

    c.timer1 = new IntervalTimer(window);
    c.timer1->setObjectName("Timer1");

    QWidget::setTabOrder(c.command2, c.command1);
    QWidget::setTabOrder(c.command1, c.command3);
    QWidget::setTabOrder(c.command3, c.command4);
    c.command2->setFocus();
    // Start, Stop, Reset, Start again: the focus follows the practice.
    StepButton::cycle({c.command1, c.command2, c.command3});

    connect(c.command1, &QPushButton::clicked, this, &Form3::command1Click);
    connect(c.command2, &QPushButton::clicked, this, &Form3::command2Click);
    connect(c.command3, &QPushButton::clicked, this, &Form3::command3Click);
    connect(c.command4, &QPushButton::clicked, this, &Form3::command4Click);
    connect(c.timer1, &IntervalTimer::timer, this, &Form3::timer1Timer);

    placeOnScreen(window, {pixels(3390), pixels(5370)}, program_.form1().window());
    keepWithMainWindow(window, program_.form1().window());
    keepUnmaximised(window);
    return window;
}

// The window is deleted only once the event loop is back, so its timer is
// stopped here: no tick may reach a stopwatch whose window has gone.
void Form3::discardControls()
{
    c_->timer1->setInterval(0);
    c_.reset();
}

// The window has no close box, but a window manager can still ask it to close
// (Alt+F4, a task bar). Leaving that way must not strand the main window
// disabled or hidden, so it counts as End training.
void Form3::closeRequested()
{
    command4Click();
}

void Form3::command1Click()
{
    c_->timer1->setInterval(100);
    c_->command1->setEnabled(false);
    c_->command2->setEnabled(true);
    c_->command3->setEnabled(false);
}

void Form3::command2Click()
{
    c_->timer1->setInterval(0);
    captureStop(stopwatch_, c_->label1);
    c_->command1->setEnabled(false);
    c_->command2->setEnabled(false);
    c_->command3->setEnabled(true);
    judge(c_->label1.caption(), program_.desktop());
}

void Form3::command3Click()
{
    reset(stopwatch_, c_->label1);
    c_->command1->setEnabled(true);
    c_->command2->setEnabled(false);
    c_->command3->setEnabled(false);
}

void Form3::command4Click()
{
    unload();
    program_.form1().show();
    program_.form1().setEnabled(true);
}

void Form3::timer1Timer()
{
    tick(stopwatch_, c_->label1);
}

} // namespace kadrelo::ui
