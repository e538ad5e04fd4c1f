// The main window's layout, menus and event handlers.
#include "mainwindow.h"

#include "about.h"
#include "accessibility.h"
#include "appearance.h"
#include "controls.h"
#include "fonts.h"
#include "intervaltimer.h"
#include "judgement.h"
#include "keyboard.h"
#include "program.h"
#include "resultslist.h"
#include "unmaximised.h"
#include "windowplaces.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace kadrelo::ui {

namespace {

constexpr int clientWidth = 5100;
constexpr int clientHeight = 2670;

} // namespace

struct Form1::Controls
{
    explicit Controls(QLabel* timeLabel) : label1(timeLabel) {}

    StepButton* command1 = nullptr;  // スタート (Start)
    StepButton* command2 = nullptr;  // ストップ (Stop)
    StepButton* command3 = nullptr;  // もう一度 (Again)
    QPushButton* command4 = nullptr; // リストクリア (Clear list)
    QPushButton* command5 = nullptr; // トレーニング (Training)
    QLineEdit* text1 = nullptr;      // the stopped time, shown once judged
    ResultsList* list1 = nullptr;    // the earlier times, newest first
    LabelCaption label1;             // the running time, out of sight
    IntervalTimer* timer1 = nullptr; // the stopwatch's tick
};

Form1::Form1(Program& program) : program_(program) {}

Form1::~Form1() = default;

QWidget* Form1::createWindow()
{
    auto* window =
        new QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowCloseButtonHint);
    window->setObjectName("Form1");
    window->setWindowTitle(QString::fromUtf8("Kadrelo-ぴったし3秒当てましょう-"));

    auto* client = new QWidget(window);
    client->setObjectName("client");
    client->setFixedSize(clientSize(clientWidth, clientHeight));
    window->setCentralWidget(client);

    // The time label: below the client area, out of sight and out of reach of
    // screen readers, or the game would be spoilt.
    auto* label1 =
        makeLabel<ConcealedLabel>(client, "Label1", "", {2280, 3120, 1815, 375}, Qt::AlignCenter);
    label1->setFont(layoutFont(roundedFace, 18));
    c_ = std::make_unique<Controls>(label1);
    Controls& c = *c_;

    // Start, Stop and Again are the steps of the game (keyboard.h).
    c.command1 = makeButton<StepButton>(client, "Command1", "スタート", {360, 120, 1575, 375});
    useWindowBackground(c.command1);
    c.command2 = makeButton<StepButton>(client, "Command2", "ストップ", {360, 720, 1575, 375});
    useWindowBackground(c.command2);
    c.command3 = makeButton<StepButton>(client, "Command3", "もう一度", {360, 1320, 1575, 375});
    c.command5 = makeButton(client, "Command5", "トレーニング", {360, 1920, 1575, 375});
    c.command4 = makeButton(client, "Command4", "リストクリア", {2880, 1920, 1455, 375});
    const QLabel* label3 =
        makeLabel(client, "Label3", "ただいまのタイム", {2400, 240, 1575, 255}, Qt::AlignCenter);

    c.text1 = new QLineEdit(client);
    c.text1->setObjectName("Text1");
    place(c.text1, {2280, 480, 2055, 495});
    c.text1->setFont(layoutFont(gothicFace, 18));
    c.text1->setReadOnly(true);
    c.text1->setAccessibleName(label3->text());

    const QLabel* label2 = makeLabel(client, "Label2", "今回の今までのタイム",
                                     {2400, 1080, 1815, 255}, Qt::AlignCenter);

    c.list1 = new ResultsList(client);
    c.list1->setObjectName("List1");
    place(c.list1, {2280, 1320, 2055, 600});
    c.list1->setAccessibleName(label2->text());

    // Out of sight too, so screen readers keep quiet about it as well.
    makeLabel<ConcealedLabel>(client, "Label4", "最大化しないでください", {2040, 3600, 1815, 255},
                              Qt::AlignLeft | Qt::AlignVCenter);

    c.timer1 = new IntervalTimer(window);
    c.timer1->setObjectName("Timer1");

    QWidget::setTabOrder(c.list1, c.command3);
    QWidget::setTabOrder(c.command3, c.command1);
    QWidget::setTabOrder(c.command1, c.command2);
    QWidget::setTabOrder(c.command2, c.text1);
    QWidget::setTabOrder(c.text1, c.command4);
    QWidget::setTabOrder(c.command4, c.command5);
    c.list1->setFocus();
    // A command that disables the focused one of these hands the focus on to
    // the next step of the game: Start, Stop, Again, Start again.
    StepButton::cycle({c.command1, c.command2, c.command3});

    // No item has a shortcut or an access key, and none is ever disabled.
    QMenuBar* bar = window->menuBar();
    QMenu* menu = bar->addMenu(QString::fromUtf8("メニュー"));
    menu->setObjectName("menu");
    QMenu* help = bar->addMenu(QString::fromUtf8("ヘルプ"));
    help->setObjectName("help");
    const auto addItem = [this](QMenu* to, const char* name, const char* caption,
                                void (Form1::*handler)()) {
        QAction* item = to->addAction(QString::fromUtf8(caption));
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, handler);
    };
    const auto addSeparator = [](QMenu* to, const char* name) {
        to->addSeparator()->setObjectName(name);
    };
    addItem(menu, "start", "スタート", &Form1::startClick);
    addItem(menu, "stop", "ストップ", &Form1::stopClick);
    addItem(menu, "mone", "もう一度", &Form1::moneClick);
    addItem(menu, "clear", "リストクリア", &Form1::clearClick);
    addSeparator(menu, "line");
    addItem(menu, "practice", "トレーニング", &Form1::practiceClick);
    addItem(menu, "end", "終了", &Form1::endClick);
    addItem(help, "use", "操作方法", &Form1::useClick);
    addSeparator(help, "l");
    addItem(help, "ver", "バージョン情報", &Form1::verClick);

    connect(c.command1, &QPushButton::clicked, this, &Form1::command1Click);
    connect(c.command2, &QPushButton::clicked, this, &Form1::command2Click);
    connect(c.command3, &QPushButton::clicked, this, &Form1::command3Click);
    connect(c.command4, &QPushButton::clicked, this, &Form1::command4Click);
    connect(c.command5, &QPushButton::clicked, this, &Form1::command5Click);
    connect(c.timer1, &IntervalTimer::timer, this, &Form1::timer1Timer);

    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window takes its size now, not when it is first shown: a window that
    // is resized after its native window exists is placed by its client area
    // instead of its frame.
    window->layout()->activate();
    keepUnmaximised(window);
    placeOnScreen(window, {pixels(3015), pixels(2175)});
    return window;
}

// The window is deleted only once the event loop is back, so its timer is
// stopped here: no tick may reach a stopwatch whose window has gone.
void Form1::discardControls()
{
    c_->timer1->setInterval(0);
    c_.reset();
}

void Form1::onLoad()
{
    c_->command1->setEnabled(true);
    c_->command2->setEnabled(false);
    c_->command3->setEnabled(false);
}

void Form1::command1Click()
{
    c_->timer1->setInterval(100);
    c_->command1->setEnabled(false);
    c_->command2->setEnabled(true);
    c_->command3->setEnabled(false);
    c_->command5->setEnabled(false);
}

// Unlike the Start button: 98 ms, and Training is left as it is.
void Form1::startClick()
{
    c_->timer1->setInterval(98);
    c_->command1->setEnabled(false);
    c_->command2->setEnabled(true);
    c_->command3->setEnabled(false);
}

void Form1::command2Click()
{
    c_->timer1->setInterval(0);
    captureStop(stopwatch_, c_->label1);
    c_->command1->setEnabled(false);
    c_->command2->setEnabled(false);
    c_->command3->setEnabled(true);
    c_->command5->setEnabled(false);
    judge(c_->label1.caption(), program_.desktop());
    c_->text1->setText(text(lastTimeText(stopwatch_)));
}

// Unlike the Stop button: Training is left as it is.
void Form1::stopClick()
{
    c_->timer1->setInterval(0);
    captureStop(stopwatch_, c_->label1);
    c_->command1->setEnabled(false);
    c_->command2->setEnabled(false);
    c_->command3->setEnabled(true);
    judge(c_->label1.caption(), program_.desktop());
    c_->text1->setText(text(lastTimeText(stopwatch_)));
}

void Form1::command3Click()
{
    reset(stopwatch_, c_->label1);
    c_->list1->insertItem(0, text(lastTimeText(stopwatch_)));
    c_->text1->setText({});
    c_->command1->setEnabled(true);
    c_->command2->setEnabled(false);
    c_->command3->setEnabled(false);
    c_->command5->setEnabled(true);
}

// Unlike the Again button: Training is left as it is.
void Form1::moneClick()
{
    reset(stopwatch_, c_->label1);
    c_->list1->insertItem(0, text(lastTimeText(stopwatch_)));
    c_->text1->setText({});
    c_->command1->setEnabled(true);
    c_->command2->setEnabled(false);
    c_->command3->setEnabled(false);
}

void Form1::command4Click()
{
    c_->text1->setText({});
    c_->list1->clear();
}

void Form1::clearClick()
{
    command4Click();
}

// The button keeps this window in view but disabled while training.
void Form1::command5Click()
{
    setEnabled(false);
    program_.form3().show();
}

// The menu item hides this window while training.
void Form1::practiceClick()
{
    hide();
    program_.form3().show();
}

void Form1::endClick()
{
    program_.end();
}

void Form1::useClick()
{
    program_.form2().show();
}

void Form1::verClick()
{
    program_.desktop().show(aboutNotice());
}

void Form1::timer1Timer()
{
    tick(stopwatch_, c_->label1);
}

} // namespace kadrelo::ui
