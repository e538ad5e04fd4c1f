// Random play against the model: long seeded sequences of every input a player
// has (clicks on enabled and disabled buttons, menu items, timer events, close
// requests, notices dismissed), delivered to the real windows through the
// window system path, with the windows compared to the model after every step.
// On a difference the test prints the seed and the shortest failing sequence it
// can find. KADRELO_RANDOM_PLAY_STEPS and KADRELO_RANDOM_PLAY_SEEDS widen the run,
// from seed KADRELO_RANDOM_PLAY_FIRST_SEED on.
#include "playermodel.h"
#include "tests/support/testsupport.h"
#include "ui/program.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <random>

using namespace kadrelo;
using model::Input;
namespace mainWindow = kadrelo::names::mainWindow;
namespace instructionsWindow = kadrelo::names::instructionsWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;

namespace {

struct Step
{
    Input input;
    int ticks = 1; // for the two tick inputs
};

QString describe(const std::vector<Step>& steps)
{
    QStringList lines;
    for (const Step& step : steps) {
        lines << model::inputName(step.input) +
                     (step.ticks > 1 ? QStringLiteral(" x%1").arg(step.ticks) : QString());
    }
    return lines.join(QStringLiteral("\n    "));
}

// Real message boxes, with every notice and beep recorded; while a box is up
// the player goes on playing against it.
class PlayingDesktop final : public ui::Desktop
{
public:
    void show(const Notice& notice) override
    {
        notices.push_back(
            {ui::text(notice.prompt), ui::text(notice.title), static_cast<int>(notice.style)});
        QTimer::singleShot(0, [this] { whileNoticeIsUp(); });
        real.show(notice);
    }
    void beep() override { ++beeps; }
    void quit() override { ++quits; }

    ui::QtDesktop real;
    std::vector<model::Notice> notices;
    int beeps = 0;
    int quits = 0;
    std::function<void()> whileNoticeIsUp;
};

// Plays one sequence, given or drawn from a seed, on a fresh program and model.
class Game
{
public:
    Game(std::uint32_t seed, int length) : random_(seed), length_(length) { restart(); }
    explicit Game(std::vector<Step> script)
        : script_(std::move(script)), scripted_(true), length_(int(script_.size()))
    {
        restart();
    }

    // Plays to the end; returns false at the first difference.
    bool play()
    {
        while (auto step = next()) {
            if (!perform(*step)) {
                return false;
            }
        }
        return true;
    }

    [[nodiscard]] const std::vector<Step>& played() const { return played_; }
    [[nodiscard]] const QStringList& failure() const { return failure_; }
    [[nodiscard]] int stepsRun() const { return int(played_.size()); }

private:
    void restart()
    {
        program_.reset();
        ui::bootstrapApplication();
        desktop_ = std::make_unique<PlayingDesktop>();
        desktop_->whileNoticeIsUp = [this] { playAgainstNotice(); };
        program_ = std::make_unique<ui::Program>(*desktop_);
        program_->start();
        model_ = model::PlayerModel();
        watchTimers();
    }

    // Every event of a window's timer, whether the test raised it or the real
    // timer did, is a tick for the model too.
    void watchTimers()
    {
        const auto watch = [this](const ui::Form& form, Input tick) {
            auto* timer = test::tickTimer(form);
            if (timer == nullptr || timer->property("watched").toBool()) {
                return;
            }
            timer->setProperty("watched", true);
            QObject::connect(timer, &platform::IntervalTimer::timer, timer,
                             [this, tick] { model_.apply(tick); });
        };
        watch(program_->mainWindow(), Input::MainTick);
        watch(program_->trainingWindow(), Input::TrainingTick);
    }

    std::optional<Step> next()
    {
        if (int(played_.size()) >= length_) {
            return std::nullopt;
        }
        Step step{Input::DismissNotice};
        if (scripted_) {
            step = script_[played_.size()];
        } else {
            step.input = static_cast<Input>(
                std::uniform_int_distribution<int>(0, model::inputCount - 1)(random_));
            if (step.input == Input::MenuExit && random_() % 8 != 0) {
                step.input = Input::MainTick; // Exit ends the game: keep it rare
            }
            if (step.input == Input::MainTick || step.input == Input::TrainingTick) {
                step.ticks = std::uniform_int_distribution<int>(1, 35)(random_);
            }
        }
        played_.push_back(step);
        return step;
    }

    // Plays one step and compares. The path is re-entrant: a step that shows a
    // notice (Stop at a judged time, About) runs perform, then deliver, then the
    // click that opens the box, whose own event loop then runs while the box is
    // up; there PlayingDesktop calls playAgainstNotice, which goes on drawing
    // steps and calls perform for each of them, nested inside the first, until
    // a step dismisses the box. Only then does the outer deliver return.
    bool perform(const Step& step)
    {
        if (model_.observed().ended) {
            restart(); // a new run of the program
        }
        if (!model_.deliverable(step.input)) {
            return true;
        }
        watchTimers();
        // Timer events reach the model through the watch on the timers.
        bool applied = step.input == Input::MainTick || step.input == Input::TrainingTick;
        applyOpener_ = [this, &step, &applied] {
            if (!applied) {
                applied = true;
                model_.apply(step.input);
            }
        };
        const bool delivered = deliver(step);
        applyOpener_ = nullptr;
        if (!delivered) {
            failure_
                << QStringLiteral("%1 could not be delivered").arg(model::inputName(step.input));
            return false;
        }
        if (!applied) {
            model_.apply(step.input);
        }
        watchTimers();
        return compare();
    }

    // While a box is up, the player keeps trying; the OK button ends it. The
    // click that opened the box has not returned yet, so the model is told of
    // it here first.
    void playAgainstNotice()
    {
        if (applyOpener_) {
            applyOpener_();
        }
        if (!compare()) {
            model_.apply(Input::DismissNotice);
            dismissNotice();
            return;
        }
        while (auto step = next()) {
            if (step->input == Input::DismissNotice) {
                model_.apply(Input::DismissNotice);
                dismissNotice();
                return;
            }
            if (!perform(*step)) {
                break;
            }
        }
        model_.apply(Input::DismissNotice);
        dismissNotice();
    }

    // False when the input could not be given at all: a control that is not
    // there (the test is failed then too), or ticks for a timer that is stopped.
    [[nodiscard]] bool deliver(const Step& step)
    {
        switch (step.input) {
        case Input::MainStart:
            return click(program_->mainWindow(), mainWindow::start);
        case Input::MainStop:
            return click(program_->mainWindow(), mainWindow::stop);
        case Input::MainAgain:
            return click(program_->mainWindow(), mainWindow::again);
        case Input::MainClearList:
            return click(program_->mainWindow(), mainWindow::clearList);
        case Input::MainTraining:
            return click(program_->mainWindow(), mainWindow::training);
        case Input::MenuStart:
            return choose(mainWindow::startItem);
        case Input::MenuStop:
            return choose(mainWindow::stopItem);
        case Input::MenuAgain:
            return choose(mainWindow::againItem);
        case Input::MenuClearList:
            return choose(mainWindow::clearListItem);
        case Input::MenuTraining:
            return choose(mainWindow::trainingItem);
        case Input::MenuExit:
            return choose(mainWindow::exitItem);
        case Input::MenuInstructions:
            return choose(mainWindow::instructionsItem);
        case Input::MenuAbout:
            return choose(mainWindow::aboutItem);
        case Input::MainTick:
            return tick(program_->mainWindow(), step.ticks);
        case Input::MainCloseRequest:
            return requestClose(program_->mainWindow());
        case Input::InstructionsClose:
            return click(program_->instructionsWindow(), instructionsWindow::close);
        case Input::InstructionsCloseRequest:
            return requestClose(program_->instructionsWindow());
        case Input::TrainingStart:
            return click(program_->trainingWindow(), trainingWindow::start);
        case Input::TrainingStop:
            return click(program_->trainingWindow(), trainingWindow::stop);
        case Input::TrainingReset:
            return click(program_->trainingWindow(), trainingWindow::reset);
        case Input::TrainingEndTraining:
            return click(program_->trainingWindow(), trainingWindow::endTraining);
        case Input::TrainingTick:
            return tick(program_->trainingWindow(), step.ticks);
        case Input::TrainingCloseRequest:
            return requestClose(program_->trainingWindow());
        case Input::DismissNotice:
            return true;
        }
        return false;
    }

    // A press and release as the window system delivers them, so that disabled
    // buttons and windows behind a notice are left out as they are for a player.
    // False, with the test failed, when the window never came up to be clicked.
    [[nodiscard]] static bool clickAt(QWidget* widget)
    {
        QWidget* window = widget->window();
        if (!window->windowHandle()->isExposed()) {
            [window] { QVERIFY(QTest::qWaitForWindowExposed(window)); }();
            if (QTest::currentTestFailed()) {
                return false;
            }
        }
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(window, widget->rect().center()));
        return true;
    }

    [[nodiscard]] static bool click(const ui::Form& form, const char* name)
    {
        QPushButton* target = test::button(form, name);
        if (target == nullptr) {
            return test::missingControl(form, "button", name);
        }
        return clickAt(target);
    }

    [[nodiscard]] bool choose(const char* item)
    {
        return test::choose(program_->mainWindow(), item);
    }

    [[nodiscard]] static bool tick(const ui::Form& form, int ticks)
    {
        return test::tick(form, ticks);
    }

    // As a window manager asks: through the window, which a notice blocks.
    static bool requestClose(const ui::Form& form)
    {
        form.window()->windowHandle()->close();
        return true;
    }

    void dismissNotice()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            const model::Notice shown{box->text(), box->windowTitle(),
                                      box->icon() == QMessageBox::Critical
                                          ? model::criticalStyle
                                          : model::informationStyle};
            if (model_.observed().notices.empty() || !(model_.observed().notices.back() == shown)) {
                failure_ << QStringLiteral("the box on screen is not the notice expected");
            }
            if (!clickAt(box->button(QMessageBox::Ok))) {
                failure_ << QStringLiteral("the box could not be dismissed");
            }
        }
    }

    // A button's own Enabled setting; a disabled window greys it without changing it.
    static bool ownEnabled(const QWidget* button)
    {
        return !button->testAttribute(Qt::WA_ForceDisabled);
    }

    [[nodiscard]] model::Observed observe() const
    {
        model::Observed seen;
        seen.ended = desktop_->quits > 0;
        const auto window = [](const ui::Form& form) {
            if (!form.isLoaded()) {
                return model::Window{};
            }
            return model::Window{true, form.window()->isVisible(), form.window()->isEnabled()};
        };
        seen.mainWindow = window(program_->mainWindow());
        seen.instructionsWindow = window(program_->instructionsWindow());
        seen.trainingWindow = window(program_->trainingWindow());
        if (seen.mainWindow.loaded) {
            const ui::Form& main = program_->mainWindow();
            const auto own = [&main](const char* name) {
                return ownEnabled(test::button(main, name));
            };
            seen.mainButtons = {.start = own(mainWindow::start),
                                .stop = own(mainWindow::stop),
                                .again = own(mainWindow::again),
                                .clearList = own(mainWindow::clearList),
                                .training = own(mainWindow::training)};
            seen.shownTime = test::textBoxText(main, mainWindow::shownTime);
            seen.results = test::listItems(main);
            seen.mainLabel = test::caption(main, mainWindow::timeLabel);
            seen.mainInterval = test::interval(main);
            if (qobject_cast<QMainWindow*>(main.window())->menuBar()->isEnabled() !=
                seen.mainWindow.enabled) {
                seen.mainWindow.enabled = !seen.mainWindow.enabled; // shows up as a difference
            }
        }
        if (seen.instructionsWindow.loaded) {
            seen.instructionsLabel =
                test::caption(program_->instructionsWindow(), instructionsWindow::instructions);
        }
        if (seen.trainingWindow.loaded) {
            const ui::Form& training = program_->trainingWindow();
            const auto own = [&training](const char* name) {
                return ownEnabled(test::button(training, name));
            };
            seen.trainingButtons = {.start = own(trainingWindow::start),
                                    .stop = own(trainingWindow::stop),
                                    .reset = own(trainingWindow::reset),
                                    .endTraining = own(trainingWindow::endTraining)};
            seen.trainingLabel = test::caption(training, trainingWindow::timeLabel);
            seen.trainingInterval = test::interval(training);
        }
        seen.notices = desktop_->notices;
        seen.beeps = desktop_->beeps;
        seen.noticeUp = QApplication::activeModalWidget() != nullptr;
        return seen;
    }

    bool compare()
    {
        const model::Observed actual = observe();
        failure_ << model::differences(model_.observed(), actual);
        return failure_.isEmpty();
    }

    std::mt19937 random_;
    std::vector<Step> script_;
    bool scripted_ = false;
    int length_;
    std::vector<Step> played_;
    std::unique_ptr<PlayingDesktop> desktop_;
    std::unique_ptr<ui::Program> program_;
    model::PlayerModel model_;
    QStringList failure_;
    std::function<void()> applyOpener_;
};

// The shortest sequence that still fails, as far as a bounded search finds it:
// runs of steps are dropped, halving their length down to single steps, and
// single steps again until none can go.
std::vector<Step> shorten(std::vector<Step> steps)
{
    int replaysLeft = 4000;
    const auto failsWithout = [&steps, &replaysLeft](std::size_t from, std::size_t count) {
        std::vector<Step> shorter = steps;
        shorter.erase(shorter.begin() + std::ptrdiff_t(from),
                      shorter.begin() + std::ptrdiff_t(std::min(from + count, shorter.size())));
        --replaysLeft;
        Game game(shorter);
        const bool failed = !game.play();
        if (failed) {
            steps.assign(game.played().begin(), game.played().end());
        }
        test::flushDeletes();
        return failed;
    };
    std::size_t run = std::max<std::size_t>(1, steps.size() / 2);
    while (replaysLeft > 0) {
        bool dropped = false;
        for (std::size_t i = 0; i < steps.size() && replaysLeft > 0;) {
            if (failsWithout(i, run)) {
                dropped = true;
            } else {
                i += run;
            }
        }
        if (run == 1 && !dropped) {
            break;
        }
        run = std::max<std::size_t>(1, run / 2);
    }
    return steps;
}

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class TestRandomPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::quietOffscreenPlatform(); }

    void randomPlayMatchesTheModel_data()
    {
        QTest::addColumn<std::uint32_t>("seed");
        const int first = environmentNumber("KADRELO_RANDOM_PLAY_FIRST_SEED", 1);
        const int seeds = environmentNumber("KADRELO_RANDOM_PLAY_SEEDS", 24);
        for (int s = first; s < first + seeds; ++s) {
            QTest::addRow("seed %d", s) << std::uint32_t(s * 7919);
        }
    }

    void randomPlayMatchesTheModel()
    {
        QFETCH(std::uint32_t, seed);
        const int steps = environmentNumber("KADRELO_RANDOM_PLAY_STEPS", 400);
        Game game(seed, steps);
        const bool same = game.play();
        if (!same) {
            const QStringList why = game.failure();
            const std::vector<Step> shortest = shorten(game.played());
            Game again(shortest);
            again.play();
            QFAIL(qPrintable(QStringLiteral("seed %1 differs after %2 steps:\n  %3\n"
                                            "shortest failing sequence:\n    %4\n  %5")
                                 .arg(seed)
                                 .arg(game.stepsRun())
                                 .arg(why.join(QStringLiteral("\n  ")), describe(shortest),
                                      again.failure().join(QStringLiteral("\n  ")))));
        }
        test::flushDeletes();
    }
};

QTEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
