// The model's rules, row by row from the event tables.
#include "playermodel.h"

#include "stopwatch.h"

namespace kadrelo::model {

namespace {

const QString congratulationPrompt = QString::fromUtf8("いいですねー！！");
const QString congratulationTitle = QString::fromUtf8("おめでとうございます");
const QString nearMissPrompt = QString::fromUtf8("あーおしい・・・");
const QString nearMissTitle = QString::fromUtf8("ざんねんでした");
const QString credit = QString::fromUtf8("Kadrelo制作");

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

void tick(Count& count, QString& label)
{
    count.tenths += 1;
    if (count.tenths >= 600) {
        count.minutes += 1;
        count.tenths = 0;
    }
    label = QString::fromStdString(kadrelo::timeText(count.minutes, count.tenths));
}

void reset(Count& count, QString& label)
{
    count.tenths = 0;
    count.minutes = 0;
    label.clear();
}

QString lastTime(const Count& count)
{
    return count.lastTime.value_or(QString());
}

} // namespace

QString inputName(Input input)
{
    static const std::array<const char*, inputCount> names{
        "Form1 Start",         "Form1 Stop",    "Form1 Again",         "Form1 Clear list",
        "Form1 Training",      "menu Start",    "menu Stop",           "menu Again",
        "menu Clear list",     "menu Training", "menu Exit",           "menu Instructions",
        "menu About",          "Form1 tick",    "Form1 close request", "Form2 Close",
        "Form2 close request", "Form3 Start",   "Form3 Stop",          "Form3 Reset",
        "Form3 End training",  "Form3 tick",    "Form3 close request", "dismiss notice",
    };
    return QString::fromLatin1(names[static_cast<std::size_t>(input)]);
}

QStringList differences(const Observed& e, const Observed& a)
{
    QStringList lines;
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
    text("Form1", window(e.form1), window(a.form1));
    text("Form2", window(e.form2), window(a.form2));
    text("Form3", window(e.form3), window(a.form3));
    const auto states = [](std::initializer_list<bool> enabled) {
        QString s;
        for (bool on : enabled) {
            s += on ? u'T' : u'F';
        }
        return s;
    };
    const auto form1Buttons = [&states](const Form1Buttons& b) {
        return states({b.start, b.stop, b.again, b.clearList, b.training});
    };
    const auto form3Buttons = [&states](const Form3Buttons& b) {
        return states({b.start, b.stop, b.reset, b.endTraining});
    };
    if (e.form1.loaded && a.form1.loaded) {
        text("Form1 buttons", form1Buttons(e.form1Buttons), form1Buttons(a.form1Buttons));
        text("Text1", e.text1, a.text1);
        text("List1", e.list1.join(u'|'), a.list1.join(u'|'));
        text("Form1 Label1", e.form1Label, a.form1Label);
        text("Form1 interval", QString::number(e.form1Interval), QString::number(a.form1Interval));
    }
    if (e.form2.loaded && a.form2.loaded) {
        text("Form2 Label1", e.form2Label, a.form2Label);
    }
    if (e.form3.loaded && a.form3.loaded) {
        text("Form3 buttons", form3Buttons(e.form3Buttons), form3Buttons(a.form3Buttons));
        text("Form3 Label1", e.form3Label, a.form3Label);
        text("Form3 interval", QString::number(e.form3Interval), QString::number(a.form3Interval));
    }
    check("notices", e.notices, a.notices);
    text("beeps", QString::number(e.beeps), QString::number(a.beeps));
    check("notice up", e.noticeUp, a.noticeUp);
    return lines;
}

PlayerModel::PlayerModel()
{
    showForm1();
}

bool PlayerModel::deliverable(Input input) const
{
    if (seen_.ended) {
        return false;
    }
    const bool form1OnScreen = seen_.form1.loaded && seen_.form1.visible;
    const bool form1MenusOpen = form1OnScreen && seen_.form1.enabled && !seen_.noticeUp;
    switch (input) {
    case Input::Form1Start:
    case Input::Form1Stop:
    case Input::Form1Again:
    case Input::Form1ClearList:
    case Input::Form1Training:
    case Input::Form1CloseRequest:
        return form1OnScreen;
    case Input::MenuStart:
    case Input::MenuStop:
    case Input::MenuAgain:
    case Input::MenuClearList:
    case Input::MenuTraining:
    case Input::MenuExit:
    case Input::MenuInstructions:
    case Input::MenuAbout:
        return form1MenusOpen;
    case Input::Form1Tick:
        return seen_.form1.loaded && seen_.form1Interval != 0;
    case Input::Form2Close:
    case Input::Form2CloseRequest:
        return seen_.form2.loaded && seen_.form2.visible;
    case Input::Form3Start:
    case Input::Form3Stop:
    case Input::Form3Reset:
    case Input::Form3EndTraining:
    case Input::Form3CloseRequest:
        return seen_.form3.loaded && seen_.form3.visible;
    case Input::Form3Tick:
        return seen_.form3.loaded && seen_.form3Interval != 0;
    case Input::DismissNotice:
        return seen_.noticeUp;
    }
    return false;
}

void PlayerModel::apply(Input input)
{
    if (!deliverable(input)) {
        return;
    }
    if (input == Input::DismissNotice) {
        seen_.noticeUp = false;
        if (auto rest = std::exchange(afterDismissal_, nullptr)) {
            rest();
        }
        return;
    }
    // Timer events still come while a notice is up; nothing else gets through.
    if (seen_.noticeUp && input != Input::Form1Tick && input != Input::Form3Tick) {
        return;
    }
    auto& b1 = seen_.form1Buttons;
    auto& b3 = seen_.form3Buttons;
    const bool form1Disabled = !seen_.form1.enabled;
    switch (input) {
    case Input::Form1Start:
        if (form1Disabled || !b1.start) {
            return;
        }
        seen_.form1Interval = 100;
        b1.start = false;
        b1.stop = true;
        b1.again = false;
        b1.training = false;
        return;
    case Input::MenuStart:
        seen_.form1Interval = 98;
        b1.start = false;
        b1.stop = true;
        b1.again = false;
        return;
    case Input::Form1Stop:
    case Input::MenuStop:
        if (input == Input::Form1Stop && (form1Disabled || !b1.stop)) {
            return;
        }
        seen_.form1Interval = 0;
        form1Count_.lastTime = seen_.form1Label;
        b1.start = false;
        b1.stop = false;
        b1.again = true;
        if (input == Input::Form1Stop) {
            b1.training = false;
        }
        judge(seen_.form1Label, [this] { seen_.text1 = lastTime(form1Count_); });
        return;
    case Input::Form1Again:
    case Input::MenuAgain:
        if (input == Input::Form1Again && (form1Disabled || !b1.again)) {
            return;
        }
        reset(form1Count_, seen_.form1Label);
        seen_.list1.prepend(lastTime(form1Count_));
        seen_.text1.clear();
        b1.start = true;
        b1.stop = false;
        b1.again = false;
        if (input == Input::Form1Again) {
            b1.training = true;
        }
        return;
    case Input::Form1ClearList:
    case Input::MenuClearList:
        if (input == Input::Form1ClearList && (form1Disabled || !b1.clearList)) {
            return;
        }
        seen_.text1.clear();
        seen_.list1.clear();
        return;
    case Input::Form1Training:
        if (form1Disabled || !b1.training) {
            return;
        }
        seen_.form1.enabled = false;
        showForm3();
        return;
    case Input::MenuTraining:
        seen_.form1.visible = false;
        showForm3();
        return;
    case Input::MenuExit:
        end();
        return;
    case Input::MenuInstructions:
        showForm2();
        return;
    case Input::MenuAbout:
        notify(about(), nullptr);
        return;
    case Input::Form1Tick:
        tick(form1Count_, seen_.form1Label);
        return;
    case Input::Form1CloseRequest:
        if (!form1Disabled) {
            unloadForm1();
            endIfNothingLoaded();
        }
        return;
    case Input::Form2Close:
    case Input::Form2CloseRequest:
        unloadForm2();
        endIfNothingLoaded();
        return;
    case Input::Form3Start:
        if (!b3.start) {
            return;
        }
        seen_.form3Interval = 100;
        b3.start = false;
        b3.stop = true;
        b3.reset = false;
        return;
    case Input::Form3Stop:
        if (!b3.stop) {
            return;
        }
        seen_.form3Interval = 0;
        form3Count_.lastTime = seen_.form3Label;
        b3.start = false;
        b3.stop = false;
        b3.reset = true;
        judge(seen_.form3Label, nullptr);
        return;
    case Input::Form3Reset:
        if (!b3.reset) {
            return;
        }
        reset(form3Count_, seen_.form3Label);
        b3.start = true;
        b3.stop = false;
        b3.reset = false;
        return;
    case Input::Form3EndTraining:
    case Input::Form3CloseRequest:
        if (input == Input::Form3EndTraining && !b3.endTraining) {
            return;
        }
        unloadForm3();
        endIfNothingLoaded();
        if (!seen_.ended) {
            showForm1();
            seen_.form1.enabled = true;
        }
        return;
    case Input::Form3Tick:
        tick(form3Count_, seen_.form3Label);
        return;
    case Input::DismissNotice:
        return;
    }
}

void PlayerModel::loadForm1()
{
    seen_.form1 = {.loaded = true, .visible = false, .enabled = true};
    seen_.form1Buttons = {
        .start = true, .stop = true, .again = true, .clearList = true, .training = true};
    seen_.text1.clear();
    seen_.list1.clear();
    seen_.form1Label.clear();
    seen_.form1Interval = 0;
    // Load of Form1
    seen_.form1Buttons.start = true;
    seen_.form1Buttons.stop = false;
    seen_.form1Buttons.again = false;
}

void PlayerModel::showForm1()
{
    if (!seen_.form1.loaded) {
        loadForm1();
    }
    seen_.form1.visible = true;
}

void PlayerModel::showForm2()
{
    if (!seen_.form2.loaded) {
        seen_.form2 = {.loaded = true, .visible = false, .enabled = true};
        seen_.form2Label = instructions();
        seen_.beeps += 1;
    }
    seen_.form2.visible = true;
}

void PlayerModel::showForm3()
{
    if (!seen_.form3.loaded) {
        seen_.form3 = {.loaded = true, .visible = false, .enabled = true};
        seen_.form3Buttons = {.start = true, .stop = true, .reset = true, .endTraining = true};
        seen_.form3Label.clear();
        seen_.form3Interval = 0;
    }
    seen_.form3.visible = true;
}

void PlayerModel::unloadForm1()
{
    seen_.form1 = {};
    seen_.form1Interval = 0;
}

void PlayerModel::unloadForm2()
{
    seen_.form2 = {};
}

void PlayerModel::unloadForm3()
{
    seen_.form3 = {};
    seen_.form3Interval = 0;
}

void PlayerModel::endIfNothingLoaded()
{
    if (!seen_.form1.loaded && !seen_.form2.loaded && !seen_.form3.loaded) {
        end();
    }
}

void PlayerModel::end()
{
    unloadForm1();
    unloadForm2();
    unloadForm3();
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

void PlayerModel::notify(Notice notice, std::function<void()> afterDismissal)
{
    seen_.notices.push_back(std::move(notice));
    seen_.noticeUp = true;
    afterDismissal_ = std::move(afterDismissal);
}

} // namespace kadrelo::model
