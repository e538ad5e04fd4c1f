// The training window's layout and event handlers.
#include "ui/trainingwindow.h"

#include "core/judgement.h"
#include "platform/inreach.h"
#include "platform/places/secondarywindow.h"
#include "platform/places/windowplaces.h"
#include "platform/tick/intervaltimer.h"
#include "platform/unmaximised.h"
#include "ui/appearance.h"
#include "ui/controlnames.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/program.h"
#include "ui/stepbutton.h"

#include <QLabel>
#include <QPushButton>

namespace kadrelo::ui {

namespace name = names::trainingWindow;

struct TrainingWindow::Controls
{
    explicit Controls(QLabel* label) : timeLabel(label) {}

    StepButton* startButton = nullptr;
    StepButton* stopButton = nullptr;
    StepButton* resetButton = nullptr;
    QPushButton* endTrainingButton = nullptr;
    LabelCaption timeLabel; // the running time, in plain view
    platform::IntervalTimer* tickTimer = nullptr;
};

TrainingWindow::TrainingWindow(Program& program) : program_(program) {}

TrainingWindow::~TrainingWindow() = default;

QWidget* TrainingWindow::createWindow()
{
    // No minimise or maximise button and no control box: End training is the way out.
    // A fixed single frame, without a sizing border on Windows too.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::MSWindowsFixedSizeDialogHint);
    window->setObjectName(name::window);
    window->setWindowTitle(QString::fromUtf8("トレーニング"));
    fixClientSize(window, 4695, 1545);

    auto* timeLabel =
        makeLabel(window, name::timeLabel, "", {2280, 480, 1815, 375}, Qt::AlignCenter);
    timeLabel->setFont(layoutFont(roundedFace, 18));
    c_ = std::make_unique<Controls>(timeLabel);
    Controls& c = *c_;
    // Start, Stop and Reset are the steps of the practice (stepbutton.h).
    c.startButton = makeButton<StepButton>(window, name::start, "スタート", {240, 120, 1575, 375});
    useWindowBackground(c.startButton);
    c.stopButton = makeButton<StepButton>(window, name::stop, "ストップ", {240, 600, 1575, 375});
    useWindowBackground(c.stopButton);
    c.resetButton = makeButton<StepButton>(window, name::reset, "リセット", {240, 1080, 1575, 375});
    c.endTrainingButton =
        makeButton(window, name::endTraining, "トレーニング終了", {2040, 1200, 2055, 255});
    auto* timeCaption =
        makeLabel(window, name::timeCaption, "タイム", {2640, 120, 1215, 255}, Qt::AlignCenter);
    timeCaption->setFont(layoutFont(roundedFace, 12));

    c.tickTimer = new platform::IntervalTimer(window);
    c.tickTimer->setObjectName(name::tickTimer);

    QWidget::setTabOrder(c.stopButton, c.startButton);
    QWidget::setTabOrder(c.startButton, c.resetButton);
    QWidget::setTabOrder(c.resetButton, c.endTrainingButton);
    c.stopButton->setFocus();
    // Start, Stop, Reset, Start again: the focus follows the practice.
    StepButton::cycle({c.startButton, c.stopButton, c.resetButton});

    connect(c.startButton, &QPushButton::clicked, this, &TrainingWindow::startButtonClicked);
    connect(c.stopButton, &QPushButton::clicked, this, &TrainingWindow::stopButtonClicked);
    connect(c.resetButton, &QPushButton::clicked, this, &TrainingWindow::resetButtonClicked);
    connect(c.endTrainingButton, &QPushButton::clicked, this,
            &TrainingWindow::endTrainingButtonClicked);
    connect(c.tickTimer, &platform::IntervalTimer::timer, this, &TrainingWindow::onTick);

    platform::placeOnScreen(window, {pixels(3390), pixels(5370)}, program_.mainWindow().window());
    platform::keepWithMainWindow(window, program_.mainWindow().window());
    platform::keepUnmaximised(window);
    return window;
}

// The window is deleted only once the event loop is back, so its timer is
// stopped here: no tick may reach a stopwatch whose window has gone.
void TrainingWindow::discardControls()
{
    c_->tickTimer->setInterval(0);
    c_.reset();
}

// The window has no close box, but a window manager can still ask it to close
// (Alt+F4, a task bar). Leaving that way must not strand the main window
// disabled or hidden, so it counts as End training.
void TrainingWindow::closeRequested()
{
    endTrainingButtonClicked();
}

void TrainingWindow::startButtonClicked()
{
    c_->tickTimer->setInterval(100);
    c_->startButton->setEnabled(false);
    c_->stopButton->setEnabled(true);
    c_->resetButton->setEnabled(false);
}

void TrainingWindow::stopButtonClicked()
{
    c_->tickTimer->setInterval(0);
    captureStop(stopwatch_, c_->timeLabel);
    c_->startButton->setEnabled(false);
    c_->stopButton->setEnabled(false);
    c_->resetButton->setEnabled(true);
    judge(c_->timeLabel.caption(), program_.desktop());
}

void TrainingWindow::resetButtonClicked()
{
    reset(stopwatch_, c_->timeLabel);
    c_->startButton->setEnabled(true);
    c_->stopButton->setEnabled(false);
    c_->resetButton->setEnabled(false);
}

void TrainingWindow::endTrainingButtonClicked()
{
    unload();
    program_.mainWindow().show();
    program_.mainWindow().setEnabled(true);
}

void TrainingWindow::onTick()
{
    tick(stopwatch_, c_->timeLabel);
}

} // namespace kadrelo::ui
