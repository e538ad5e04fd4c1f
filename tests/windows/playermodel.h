// An independent model of everything a player can observe of Kadrelo, written
// straight from the event tables and the rules of loading, showing and ending.
// It shares no code with the windows; only the core's time text is reused.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kadrelo::model {

enum class Input {
    // Main window: buttons, menu items, its timer, its close box.
    MainStart,
    MainStop,
    MainAgain,
    MainClearList,
    MainTraining,
    MenuStart,
    MenuStop,
    MenuAgain,
    MenuClearList,
    MenuTraining,
    MenuExit,
    MenuInstructions,
    MenuAbout,
    MainTick,
    MainCloseRequest,
    // Instructions window.
    InstructionsClose,
    InstructionsCloseRequest,
    // Training window.
    TrainingStart,
    TrainingStop,
    TrainingReset,
    TrainingEndTraining,
    TrainingTick,
    TrainingCloseRequest,
    // The OK button of the notice that is up.
    DismissNotice,
};
inline constexpr int inputCount = static_cast<int>(Input::DismissNotice) + 1;

QString inputName(Input input);

// The message-box style codes of the notices' icons.
inline constexpr int criticalStyle = 16;
inline constexpr int informationStyle = 64;

struct Notice
{
    QString prompt;
    QString title;
    int style; // criticalStyle or informationStyle
    friend bool operator==(const Notice&, const Notice&) = default;
};

struct Window
{
    bool loaded = false;
    bool visible = false;
    bool enabled = true;
    friend bool operator==(const Window&, const Window&) = default;
};

// The Enabled settings of the main window's buttons.
struct MainButtons
{
    bool start = false;
    bool stop = false;
    bool again = false;
    bool clearList = false;
    bool training = false;
    friend bool operator==(const MainButtons&, const MainButtons&) = default;
};

// The Enabled settings of the training window's buttons.
struct TrainingButtons
{
    bool start = false;
    bool stop = false;
    bool reset = false;
    bool endTraining = false;
    friend bool operator==(const TrainingButtons&, const TrainingButtons&) = default;
};

struct Count
{
    int tenths = 0;
    int minutes = 0;
    std::optional<QString> lastTime;
};

// What the player can see, and what the model needs to predict it.
struct Observed
{
    bool ended = false;
    Window mainWindow;
    Window instructionsWindow;
    Window trainingWindow;
    MainButtons mainButtons;
    QString shownTime;
    QStringList results;
    QString mainLabel;
    int mainInterval = 0;
    QString instructionsLabel;
    TrainingButtons trainingButtons;
    QString trainingLabel;
    int trainingInterval = 0;
    std::vector<Notice> notices;
    int beeps = 0;
    bool noticeUp = false;

    friend bool operator==(const Observed&, const Observed&) = default;
};

// Lines naming each difference between two observations.
QStringList differences(const Observed& expected, const Observed& actual);

class PlayerModel
{
public:
    PlayerModel(); // the program has just started

    [[nodiscard]] const Observed& observed() const { return seen_; }

    // Whether the player can deliver the input at all: a window that is not on
    // screen cannot be clicked, a menu of a window that is hidden, disabled or
    // behind a notice cannot be opened, and only an open notice can be dismissed.
    // Clicks on disabled buttons and on windows behind a notice are deliverable;
    // they just do nothing.
    [[nodiscard]] bool deliverable(Input input) const;

    void apply(Input input);

private:
    void loadMain();
    void showMain();
    void showInstructions();
    void showTraining();
    void unloadMain();
    void unloadInstructions();
    void unloadTraining();
    void endIfNothingLoaded();
    void end();
    void judge(const QString& timeText, std::function<void()> afterDismissal);
    void notify(Notice notice, std::function<void()> afterDismissal);

    Observed seen_;
    Count mainCount_;
    Count trainingCount_;
    std::function<void()> afterDismissal_;
};

} // namespace kadrelo::model
