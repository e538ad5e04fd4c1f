// The main window's layout, menus and event handlers.
#include "ui/mainwindow.h"

#include "core/judgement.h"
#include "platform/places/windowplaces.h"
#include "platform/tick/intervaltimer.h"
#include "platform/unmaximised.h"
#include "ui/about.h"
#include "ui/accessibility.h"
#include "ui/appearance.h"
#include "ui/controlnames.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/program.h"
#include "ui/resultslist.h"
#include "ui/stepbutton.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace kadrelo::ui {

namespace name = names::mainWindow;

namespace {

constexpr int clientWidth = 5100;
constexpr int clientHeight = 2670;

} // namespace

struct MainWindow::Controls
{
    explicit Controls(QLabel* label) : timeLabel(label) {}

    StepButton* startButton = nullptr;
    StepButton* stopButton = nullptr;
    StepButton* againButton = nullptr;
    QPushButton* clearListButton = nullptr;
    QPushButton* trainingButton = nullptr;
    QLineEdit* shownTime = nullptr;     // the stopped time, shown once judged
    ResultsList* resultsList = nullptr; // the earlier times, newest first
    LabelCaption timeLabel;             // the running time, out of sight
    platform::IntervalTimer* tickTimer = nullptr;
};

MainWindow::MainWindow(Program& program) : program_(program) {}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::createWindow()
{
    // A fixed single frame: on Windows no sizing border and no maximise button.
    auto* window =
        new QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setObjectName(name::window);
    window->setWindowTitle(QString::fromUtf8("Kadrelo-ぴったし3秒当てましょう-"));

    auto* client = new QWidget(window);
    client->setObjectName(name::client);
    client->setFixedSize(clientSize(clientWidth, clientHeight));
    window->setCentralWidget(client);

    // The time label: below the client area, out of sight and out of reach of
    // screen readers, or the game would be spoilt.
    auto* timeLabel = makeLabel<ConcealedLabel>(client, name::timeLabel, "",
                                                {2280, 3120, 1815, 375}, Qt::AlignCenter);
    timeLabel->setFont(layoutFont(roundedFace, 18));
    c_ = std::make_unique<Controls>(timeLabel);
    Controls& c = *c_;

    // Start, Stop and Again are the steps of the game (stepbutton.h).
    c.startButton = makeButton<StepButton>(client, name::start, "スタート", {360, 120, 1575, 375});
    useWindowBackground(c.startButton);
    c.stopButton = makeButton<StepButton>(client, name::stop, "ストップ", {360, 720, 1575, 375});
    useWindowBackground(c.stopButton);
    c.againButton = makeButton<StepButton>(client, name::again, "もう一度", {360, 1320, 1575, 375});
    c.trainingButton = makeButton(client, name::training, "トレーニング", {360, 1920, 1575, 375});
    c.clearListButton =
        makeButton(client, name::clearList, "リストクリア", {2880, 1920, 1455, 375});
    const QLabel* currentTimeCaption =
        makeLabel(client, name::currentTimeCaption, "ただいまのタイム", {2400, 240, 1575, 255},
                  Qt::AlignCenter);

    c.shownTime = new QLineEdit(client);
    c.shownTime->setObjectName(name::shownTime);
    place(c.shownTime, {2280, 480, 2055, 495});
    c.shownTime->setFont(layoutFont(gothicFace, 18));
    c.shownTime->setReadOnly(true);
    c.shownTime->setAccessibleName(currentTimeCaption->text());

    const QLabel* timesSoFarCaption =
        makeLabel(client, name::timesSoFarCaption, "今回の今までのタイム", {2400, 1080, 1815, 255},
                  Qt::AlignCenter);

    c.resultsList = new ResultsList(client);
    c.resultsList->setObjectName(name::results);
    place(c.resultsList, {2280, 1320, 2055, 600});
    c.resultsList->setAccessibleName(timesSoFarCaption->text());

    // Out of sight too, so screen readers keep quiet about it as well.
    makeLabel<ConcealedLabel>(client, name::doNotMaximise, "最大化しないでください",
                              {2040, 3600, 1815, 255}, Qt::AlignLeft | Qt::AlignVCenter);

    c.tickTimer = new platform::IntervalTimer(window);
    c.tickTimer->setObjectName(name::tickTimer);

    QWidget::setTabOrder(c.resultsList, c.againButton);
    QWidget::setTabOrder(c.againButton, c.startButton);
    QWidget::setTabOrder(c.startButton, c.stopButton);
    QWidget::setTabOrder(c.stopButton, c.shownTime);
    QWidget::setTabOrder(c.shownTime, c.clearListButton);
    QWidget::setTabOrder(c.clearListButton, c.trainingButton);
    c.resultsList->setFocus();
    // A command that disables the focused one of these hands the focus on to
    // the next step of the game: Start, Stop, Again, Start again.
    StepButton::cycle({c.startButton, c.stopButton, c.againButton});

    // No item has a shortcut or an access key, and none is ever disabled.
    QMenuBar* bar = window->menuBar();
    QMenu* menu = bar->addMenu(QString::fromUtf8("メニュー"));
    menu->setObjectName(name::menu);
    QMenu* help = bar->addMenu(QString::fromUtf8("ヘルプ"));
    help->setObjectName(name::helpMenu);
    const auto addItem = [this](QMenu* to, const char* name, const char* caption,
                                void (MainWindow::*handler)()) {
        QAction* item = to->addAction(QString::fromUtf8(caption));
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, handler);
    };
    const auto addSeparator = [](QMenu* to, const char* name) {
        to->addSeparator()->setObjectName(name);
    };
    addItem(menu, name::startItem, "スタート", &MainWindow::startItemTriggered);
    addItem(menu, name::stopItem, "ストップ", &MainWindow::stopItemTriggered);
    addItem(menu, name::againItem, "もう一度", &MainWindow::againItemTriggered);
    addItem(menu, name::clearListItem, "リストクリア", &MainWindow::clearListItemTriggered);
    addSeparator(menu, name::menuSeparator);
    addItem(menu, name::trainingItem, "トレーニング", &MainWindow::trainingItemTriggered);
    addItem(menu, name::exitItem, "終了", &MainWindow::exitItemTriggered);
    addItem(help, name::instructionsItem, "操作方法", &MainWindow::instructionsItemTriggered);
    addSeparator(help, name::helpSeparator);
    addItem(help, name::aboutItem, "バージョン情報", &MainWindow::aboutItemTriggered);

    connect(c.startButton, &QPushButton::clicked, this, &MainWindow::startButtonClicked);
    connect(c.stopButton, &QPushButton::clicked, this, &MainWindow::stopButtonClicked);
    connect(c.againButton, &QPushButton::clicked, this, &MainWindow::againButtonClicked);
    connect(c.clearListButton, &QPushButton::clicked, this, &MainWindow::clearListButtonClicked);
    connect(c.trainingButton, &QPushButton::clicked, this, &MainWindow::trainingButtonClicked);
    connect(c.tickTimer, &platform::IntervalTimer::timer, this, &MainWindow::onTick);

    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window takes its size now, not when it is first shown: a window that
    // is resized after its native window exists is placed by its client area
    // instead of its frame.
    window->layout()->activate();
    platform::keepUnmaximised(window);
    platform::placeOnScreen(window, {pixels(3015), pixels(2175)});
    return window;
}

// The window is deleted only once the event loop is back, so its timer is
// stopped here: no tick may reach a stopwatch whose window has gone.
void MainWindow::discardControls()
{
    c_->tickTimer->setInterval(0);
    c_.reset();
}

void MainWindow::onLoad()
{
    c_->startButton->setEnabled(true);
    c_->stopButton->setEnabled(false);
    c_->againButton->setEnabled(false);
}

// Back from training: the game goes on with the step it stopped at.
QWidget* MainWindow::returnFocus()
{
    return c_->startButton->enabledStep();
}

void MainWindow::startButtonClicked()
{
    c_->tickTimer->setInterval(100);
    c_->startButton->setEnabled(false);
    c_->stopButton->setEnabled(true);
    c_->againButton->setEnabled(false);
    c_->trainingButton->setEnabled(false);
}

// Unlike the Start button: 98 ms, and Training is left as it is.
void MainWindow::startItemTriggered()
{
    c_->tickTimer->setInterval(98);
    c_->startButton->setEnabled(false);
    c_->stopButton->setEnabled(true);
    c_->againButton->setEnabled(false);
}

void MainWindow::stopButtonClicked()
{
    c_->tickTimer->setInterval(0);
    captureStop(stopwatch_, c_->timeLabel);
    c_->startButton->setEnabled(false);
    c_->stopButton->setEnabled(false);
    c_->againButton->setEnabled(true);
    c_->trainingButton->setEnabled(false);
    judge(c_->timeLabel.caption(), program_.desktop());
    c_->shownTime->setText(text(lastTimeText(stopwatch_)));
}

// Unlike the Stop button: Training is left as it is.
void MainWindow::stopItemTriggered()
{
    c_->tickTimer->setInterval(0);
    captureStop(stopwatch_, c_->timeLabel);
    c_->startButton->setEnabled(false);
    c_->stopButton->setEnabled(false);
    c_->againButton->setEnabled(true);
    judge(c_->timeLabel.caption(), program_.desktop());
    c_->shownTime->setText(text(lastTimeText(stopwatch_)));
}

void MainWindow::againButtonClicked()
{
    reset(stopwatch_, c_->timeLabel);
    c_->resultsList->insertItem(0, text(lastTimeText(stopwatch_)));
    c_->shownTime->setText({});
    c_->startButton->setEnabled(true);
    c_->stopButton->setEnabled(false);
    c_->againButton->setEnabled(false);
    c_->trainingButton->setEnabled(true);
}

// Unlike the Again button: Training is left as it is.
void MainWindow::againItemTriggered()
{
    reset(stopwatch_, c_->timeLabel);
    c_->resultsList->insertItem(0, text(lastTimeText(stopwatch_)));
    c_->shownTime->setText({});
    c_->startButton->setEnabled(true);
    c_->stopButton->setEnabled(false);
    c_->againButton->setEnabled(false);
}

void MainWindow::clearListButtonClicked()
{
    c_->shownTime->setText({});
    c_->resultsList->clear();
}

void MainWindow::clearListItemTriggered()
{
    clearListButtonClicked();
}

// The button keeps this window in view but disabled while training.
void MainWindow::trainingButtonClicked()
{
    setEnabled(false);
    program_.trainingWindow().show();
}

// The menu item hides this window while training.
void MainWindow::trainingItemTriggered()
{
    hide();
    program_.trainingWindow().show();
}

void MainWindow::exitItemTriggered()
{
    program_.end();
}

void MainWindow::instructionsItemTriggered()
{
    program_.instructionsWindow().show();
}

void MainWindow::aboutItemTriggered()
{
    program_.desktop().show(aboutNotice());
}

void MainWindow::onTick()
{
    tick(stopwatch_, c_->timeLabel);
}

} // namespace kadrelo::ui
