// The bell on X11 from the X server, and the sound theme's bell too where no
// desktop turns the X bell into a sound; on Wayland, which has no bell, the
// sound theme's bell alone. The sound theme's bell goes to the sound server
// through libcanberra.
#include "platform/bell/bell.h"

#include "platform/bell/bellplan.h"
#include "platform/windowsystem.h"
#if KADRELO_X_BELL_CONTROLS
#include "platform/bell/xbell.h"
#endif

#include <QApplication>
#include <QByteArray>

#include <canberra.h>

namespace kadrelo::platform {

// A libcanberra context, opened at the first beep on Wayland and kept.
struct Bell::SoundServer
{
    ca_context* context = nullptr;

    SoundServer()
    {
        if (ca_context_create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        const QByteArray name = QApplication::applicationName().toUtf8();
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, name.constData(),
                                CA_PROP_APPLICATION_ID, id.constData(), nullptr);
    }
    ~SoundServer()
    {
        if (context != nullptr) {
            ca_context_destroy(context);
        }
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    void playBell() const
    {
        if (context != nullptr) {
            // The freedesktop sound theme's name for the bell a window rings.
            ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr);
        }
    }
};

Bell::Bell() = default;

Bell::~Bell() = default;

namespace {

BellWindowSystem windowSystem()
{
    if (onWayland()) {
        return BellWindowSystem::Wayland;
    }
    return onX11() ? BellWindowSystem::X11 : BellWindowSystem::Other;
}

// Read anew at each beep: a desktop's bell handler may take the bell over
// after the program started.
std::optional<XBellControls> xBellControls(BellWindowSystem system)
{
#if KADRELO_X_BELL_CONTROLS
    if (system == BellWindowSystem::X11) {
        return readXBellControls();
    }
#endif
    static_cast<void>(system);
    return std::nullopt;
}

} // namespace

void Bell::ring()
{
    const BellWindowSystem system = windowSystem();
    const BellPlan plan = planBell(system, xBellControls(system));
    if (plan.ringXBell) {
        QApplication::beep();
    }
    if (plan.playThemeBell) {
        if (soundServer_ == nullptr) {
            soundServer_ = std::make_unique<SoundServer>();
        }
        soundServer_->playBell();
    }
}

} // namespace kadrelo::platform
