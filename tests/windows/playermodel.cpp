// The model's rules, row by row from the event tables.
#include "playermodel.h"

#include "core/stopwatch.h"

namespace kadrelo::model {

namespace {

const QString congratulationPrompt = QString::fromUtf8("いいですねー！！");
const QString congratulationTitle = QString::fromUtf8("おめでとうございます");
const QString nearMissPrompt = QString::fromUtf8("あーおしい・・・");
const QString nearMissTitle = QString::fromUtf8("ざんねんでした");
const QString credit = QString::fromUtf8("Kadrelo制作");

// Built as plain text, line breaks included, because differences compares the label character by
// character. Seven ideographic spaces push the credit to the right on its last line.
QString instructions()
{
    return QString::fromUtf8("スタートを押し3秒たったら\nストップを押してください\n"
                             "トレーニングモードで3秒の感覚に慣れましょう\nただそれだけです\n") +
           QString(7, QChar(0x3000)) + credit;
}

Notice about()
{
    return {QString::fromUtf8("Kadrelo-ぴったし3秒当てましょう-\n") + QString(5, u' ') +
                QString(3, QChar(0x3000)) + QString(4, u' ') + QStringLiteral("ver1.01\n") +
                QString(5, QChar(0x3000)) + credit,
            QString::fromUtf8("バージョン情報"), informationStyle};
}

// Counts one event as a tenth, whatever interval the timer was set to. tenths stays within 0 to
// 599: at 599 the next event makes 600, which becomes one more minute and tenths 0. The label is
// written only here, so it stays empty until the first event after a load or reset.
void tick(Count& count, QString& label)
{
    count.tenths += 1;
    if (count.tenths >= 600) {
        count.minutes += 1;
        count.tenths = 0;
    }
    label = QString::fromStdString(kadrelo::timeText(count.minutes, count.tenths));
}

// Leaves count.lastTime alone on purpose: Again resets first and files the last time afterwards.
// The label becomes empty, not a zero time.
void reset(Count& count, QString& label)
{
    count.tenths = 0;
    count.minutes = 0;
    label.clear();
}

// Empty until the first stop has stored a time.
QString lastTime(const Count& count)
{
    return count.lastTime.value_or(QString());
}

} // namespace

// The enum value is used directly as the index, with no range check, so the names must stand in
// the order of Input. An entry added to one and not at the same place in the other shifts the
// names after it.
QString inputName(Input input)
{
    // clang-format off
    static const std::array<const char*, inputCount> names{
        "main window Start",
        "main window Stop",
        "main window Again",
        "main window Clear list",
        "main window Training",
        "menu Start",
        "menu Stop",
        "menu Again",
        "menu Clear list",
        "menu Training",
        "menu Exit",
        "menu Instructions",
        "menu About",
        "main window tick",
        "main window close request",
        "instructions Close",
        "instructions close request",
        "training Start",
        "training Stop",
        "training Reset",
        "training End training",
        "training tick",
        "training close request",
        "dismiss notice",
    };
    // clang-format on
    return QString::fromLatin1(names[static_cast<std::size_t>(input)]);
}

// Takes the expected state first and the actual one second, and returns a line for each
// difference; an empty list means the two agree.
QStringList differences(const Observed& e, const Observed& a)
{
    QStringList lines;
    // For values without a short text form: the line gives only the name of what differs.
    const auto check = [&lines](const char* what, const auto& expected, const auto& actual) {
        if (!(expected == actual)) {
            lines << QString::fromLatin1(what);
        }
    };
    const auto window = [](const Window& w) {
        return QStringLiteral("loaded=%1 visible=%2 enabled=%3")
            .arg(w.loaded)
            .arg(w.visible)
            .arg(w.enabled);
    };
    const auto text = [&lines](const char* what, const QString& expected, const QString& actual) {
        if (expected != actual) {
            lines << QStringLiteral("%1: expected \"%2\", got \"%3\"")
                         .arg(QString::fromLatin1(what), expected, actual);
        }
    };
    check("ended", e.ended, a.ended);
    text("main window", window(e.mainWindow), window(a.mainWindow));
    text("instructions window", window(e.instructionsWindow), window(a.instructionsWindow));
    text("training window", window(e.trainingWindow), window(a.trainingWindow));
    // One letter per button in the order passed, so a freshly loaded main window reads TFFTT:
    // start, clear list and training on, stop and again off.
    const auto states = [](std::initializer_list<bool> enabled) {
        QString s;
        for (bool on : enabled) {
            s += on ? u'T' : u'F';
        }
        return s;
    };
    const auto mainButtons = [&states](const MainButtons& b) {
        return states({b.start, b.stop, b.again, b.clearList, b.training});
    };
    const auto trainingButtons = [&states](const TrainingButtons& b) {
        return states({b.start, b.stop, b.reset, b.endTraining});
    };
    // Contents are compared only when both sides have the window loaded. If just one has, the
    // window line above already reports it, and the fields of an unloaded window may hold
    // leftovers, since unloading does not clear the labels or lists.
    if (e.mainWindow.loaded && a.mainWindow.loaded) {
        text("main window buttons", mainButtons(e.mainButtons), mainButtons(a.mainButtons));
        text("shown time", e.shownTime, a.shownTime);
        text("results", e.results.join(u'|'), a.results.join(u'|'));
        text("main window time", e.mainLabel, a.mainLabel);
        text("main window interval", QString::number(e.mainInterval),
             QString::number(a.mainInterval));
    }
    if (e.instructionsWindow.loaded && a.instructionsWindow.loaded) {
        text("instructions text", e.instructionsLabel, a.instructionsLabel);
    }
    if (e.trainingWindow.loaded && a.trainingWindow.loaded) {
        text("training buttons", trainingButtons(e.trainingButtons),
             trainingButtons(a.trainingButtons));
        text("training time", e.trainingLabel, a.trainingLabel);
        text("training interval", QString::number(e.trainingInterval),
             QString::number(a.trainingInterval));
    }
    // Compares the whole history of notices, order included, not just the latest one.
    check("notices", e.notices, a.notices);
    text("beeps", QString::number(e.beeps), QString::number(a.beeps));
    check("notice up", e.noticeUp, a.noticeUp);
    return lines;
}

PlayerModel::PlayerModel()
{
    showMain();
}

// Tells whether an input can be sent at all, not whether it will have an effect. A click on a
// disabled button counts as deliverable, and apply then ignores it: Stop on a fresh main window
// passes here and changes nothing.
bool PlayerModel::deliverable(Input input) const
{
    if (seen_.ended) {
        return false;
    }
    const bool mainOnScreen = seen_.mainWindow.loaded && seen_.mainWindow.visible;
    // Menus need more than the buttons do: the window must also be enabled and no notice up. The
    // menu cases in apply rely on this and do not test for a disabled window themselves.
    const bool mainMenusOpen = mainOnScreen && seen_.mainWindow.enabled && !seen_.noticeUp;
    switch (input) {
    case Input::MainStart:
    case Input::MainStop:
    case Input::MainAgain:
    case Input::MainClearList:
    case Input::MainTraining:
    case Input::MainCloseRequest:
        return mainOnScreen;
    case Input::MenuStart:
    case Input::MenuStop:
    case Input::MenuAgain:
    case Input::MenuClearList:
    case Input::MenuTraining:
    case Input::MenuExit:
    case Input::MenuInstructions:
    case Input::MenuAbout:
        return mainMenusOpen;
    case Input::MainTick:
        // Visibility is not asked for, so a main window hidden by the Training menu item goes on
        // counting while its timer runs.
        return seen_.mainWindow.loaded && seen_.mainInterval != 0;
    case Input::InstructionsClose:
    case Input::InstructionsCloseRequest:
        return seen_.instructionsWindow.loaded && seen_.instructionsWindow.visible;
    case Input::TrainingStart:
    case Input::TrainingStop:
    case Input::TrainingReset:
    case Input::TrainingEndTraining:
    case Input::TrainingCloseRequest:
        return seen_.trainingWindow.loaded && seen_.trainingWindow.visible;
    case Input::TrainingTick:
        return seen_.trainingWindow.loaded && seen_.trainingInterval != 0;
    case Input::DismissNotice:
        return seen_.noticeUp;
    }
    return false;
}

// Inputs that cannot be delivered are dropped first, then a dismissal is handled, then whatever a
// notice blocks is dropped, and only then does the switch change the state. Each button case tests
// its own enabled flag; the menu cases skip that test, so a menu item acts even when the matching
// button is off.
void PlayerModel::apply(Input input)
{
    if (!deliverable(input)) {
        return;
    }
    if (input == Input::DismissNotice) {
        seen_.noticeUp = false;
        // The stored step is taken out before it runs, so it cannot run twice, and a notice raised
        // by the step could store a new one without losing it.
        if (auto rest = std::exchange(afterDismissal_, nullptr)) {
            rest();
        }
        return;
    }
    // Timer events still come while a notice is up; nothing else gets through.
    if (seen_.noticeUp && input != Input::MainTick && input != Input::TrainingTick) {
        return;
    }
    auto& b1 = seen_.mainButtons;
    auto& b3 = seen_.trainingButtons;
    const bool mainDisabled = !seen_.mainWindow.enabled;
    switch (input) {
    case Input::MainStart:
        if (mainDisabled || !b1.start) {
            return;
        }
        seen_.mainInterval = 100;
        b1.start = false;
        b1.stop = true;
        b1.again = false;
        b1.training = false;
        return;
    case Input::MenuStart:
        // Differs from the button in two ways: the interval is 98 instead of 100, and the training
        // button keeps its state.
        seen_.mainInterval = 98;
        b1.start = false;
        b1.stop = true;
        b1.again = false;
        return;
    case Input::MainStop:
    case Input::MenuStop:
        if (input == Input::MainStop && (mainDisabled || !b1.stop)) {
            return;
        }
        seen_.mainInterval = 0;
        // Must come before judge, which may run the callback at once, and the callback reads this
        // value. Stopping before any tick stores an empty text.
        mainCount_.lastTime = seen_.mainLabel;
        b1.start = false;
        b1.stop = false;
        b1.again = true;
        if (input == Input::MainStop) {
            b1.training = false;
        }
        // With a notice the shown time waits for its dismissal; without one it is set immediately.
        // The stored time cannot change in between, because the interval is already 0 and Stop is
        // blocked while the notice is up.
        judge(seen_.mainLabel, [this] { seen_.shownTime = lastTime(mainCount_); });
        return;
    case Input::MainAgain:
    case Input::MenuAgain:
        if (input == Input::MainAgain && (mainDisabled || !b1.again)) {
            return;
        }
        reset(mainCount_, seen_.mainLabel);
        // Newest first. Nothing checks that a stop came before, so the menu item can file the
        // previous time again, or an empty line if there was none. The interval is untouched too:
        // chosen during a run, the count restarts from zero and the ticks go on.
        seen_.results.prepend(lastTime(mainCount_));
        seen_.shownTime.clear();
        b1.start = true;
        b1.stop = false;
        b1.again = false;
        if (input == Input::MainAgain) {
            b1.training = true;
        }
        return;
    case Input::MainClearList:
    case Input::MenuClearList:
        if (input == Input::MainClearList && (mainDisabled || !b1.clearList)) {
            return;
        }
        seen_.shownTime.clear();
        seen_.results.clear();
        return;
    case Input::MainTraining:
        if (mainDisabled || !b1.training) {
            return;
        }
        // The button disables the main window but leaves it on screen, while the menu item below
        // hides it and leaves it enabled. Leaving training undoes both.
        seen_.mainWindow.enabled = false;
        showTraining();
        return;
    case Input::MenuTraining:
        seen_.mainWindow.visible = false;
        showTraining();
        return;
    case Input::MenuExit:
        end();
        return;
    case Input::MenuInstructions:
        showInstructions();
        return;
    case Input::MenuAbout:
        notify(about(), nullptr);
        return;
    case Input::MainTick:
        tick(mainCount_, seen_.mainLabel);
        return;
    case Input::MainCloseRequest:
        // A disabled main window ignores the request. Otherwise only this window goes, and the
        // program lives on while another is loaded.
        if (!mainDisabled) {
            unloadMain();
            endIfNothingLoaded();
        }
        return;
    case Input::InstructionsClose:
    case Input::InstructionsCloseRequest:
        unloadInstructions();
        endIfNothingLoaded();
        return;
    case Input::TrainingStart:
        if (!b3.start) {
            return;
        }
        seen_.trainingInterval = 100;
        b3.start = false;
        b3.stop = true;
        b3.reset = false;
        return;
    case Input::TrainingStop:
        if (!b3.stop) {
            return;
        }
        seen_.trainingInterval = 0;
        trainingCount_.lastTime = seen_.trainingLabel;
        b3.start = false;
        b3.stop = false;
        b3.reset = true;
        judge(seen_.trainingLabel, nullptr);
        return;
    case Input::TrainingReset:
        if (!b3.reset) {
            return;
        }
        reset(trainingCount_, seen_.trainingLabel);
        b3.start = true;
        b3.stop = false;
        b3.reset = false;
        return;
    case Input::TrainingEndTraining:
    case Input::TrainingCloseRequest:
        if (input == Input::TrainingEndTraining && !b3.endTraining) {
            return;
        }
        unloadTraining();
        endIfNothingLoaded();
        if (!seen_.ended) {
            // Brings back a hidden main window with its contents kept; the next line undoes the
            // disabling done by the Training button.
            showMain();
            seen_.mainWindow.enabled = true;
        }
        return;
    case Input::TrainingTick:
        tick(trainingCount_, seen_.trainingLabel);
        return;
    case Input::DismissNotice:
        return;
    }
}

void PlayerModel::loadMain()
{
    seen_.mainWindow = {.loaded = true, .visible = false, .enabled = true};
    // Every button starts enabled, then the load step below turns stop and again off.
    seen_.mainButtons = {
        .start = true, .stop = true, .again = true, .clearList = true, .training = true};
    seen_.shownTime.clear();
    seen_.results.clear();
    seen_.mainLabel.clear();
    seen_.mainInterval = 0;
    // Load of the main window
    seen_.mainButtons.start = true;
    seen_.mainButtons.stop = false;
    seen_.mainButtons.again = false;
}

void PlayerModel::showMain()
{
    if (!seen_.mainWindow.loaded) {
        loadMain();
    }
    seen_.mainWindow.visible = true;
}

void PlayerModel::showInstructions()
{
    if (!seen_.instructionsWindow.loaded) {
        seen_.instructionsWindow = {.loaded = true, .visible = false, .enabled = true};
        seen_.instructionsLabel = instructions();
        // Once per load: choosing the item again while the window is open adds no beep.
        seen_.beeps += 1;
    }
    seen_.instructionsWindow.visible = true;
}

void PlayerModel::showTraining()
{
    if (!seen_.trainingWindow.loaded) {
        seen_.trainingWindow = {.loaded = true, .visible = false, .enabled = true};
        seen_.trainingButtons = {.start = true, .stop = true, .reset = true, .endTraining = true};
        seen_.trainingLabel.clear();
        seen_.trainingInterval = 0;
    }
    seen_.trainingWindow.visible = true;
}

void PlayerModel::unloadMain()
{
    seen_.mainWindow = {};
    seen_.mainInterval = 0;
}

void PlayerModel::unloadInstructions()
{
    seen_.instructionsWindow = {};
}

// trainingCount_ is not reset here, so the count outlives the window. Leave after 12 ticks without
// a reset, and the first tick of the next visit makes 13, though the label starts empty.
void PlayerModel::unloadTraining()
{
    seen_.trainingWindow = {};
    seen_.trainingInterval = 0;
}

void PlayerModel::endIfNothingLoaded()
{
    if (!seen_.mainWindow.loaded && !seen_.instructionsWindow.loaded &&
        !seen_.trainingWindow.loaded) {
        end();
    }
}

void PlayerModel::end()
{
    unloadMain();
    unloadInstructions();
    unloadTraining();
    // From here on deliverable refuses every input, so the state is final.
    seen_.ended = true;
}

void PlayerModel::judge(const QString& timeText, std::function<void()> afterDismissal)
{
    if (timeText == QStringLiteral("0:00:03:0")) {
        notify({congratulationPrompt, congratulationTitle, informationStyle},
               std::move(afterDismissal));
    } else if (timeText == QStringLiteral("0:00:02:9") || timeText == QStringLiteral("0:00:03:1")) {
        notify({nearMissPrompt, nearMissTitle, criticalStyle}, std::move(afterDismissal));
    } else if (afterDismissal) {
        afterDismissal();
    }
}

// One slot for the callback is enough: while a notice is up only ticks and the dismissal get
// through, and ticks raise no notice. A null callback means the dismissal does nothing more.
void PlayerModel::notify(Notice notice, std::function<void()> afterDismissal)
{
    seen_.notices.push_back(std::move(notice));
    seen_.noticeUp = true;
    afterDismissal_ = std::move(afterDismissal);
}

} // namespace kadrelo::model
