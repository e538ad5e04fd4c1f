// The bell on X11 from the X server, and the sound theme's bell too where no
// desktop turns the X bell into a sound; on Wayland, which has no bell, the
// sound theme's bell alone. The sound theme's bell goes to the sound server
// through libcanberra, opened at the first beep that needs it: linked, it and
// the six libraries it brings would be loaded at every start-up, before the
// first frame, for a sound most games never play.
#include "platform/bell/bell.h"

#include "platform/bell/bellplan.h"
#include "platform/windowsystem.h"
#if KADRELO_X_BELL_CONTROLS
#include "platform/bell/xbell.h"
#endif

#include <QApplication>
#include <QByteArray>

#include <canberra.h>
#include <dlfcn.h>

namespace kadrelo::platform {

namespace {

// The library by its soname, the one its run-time package installs.
constexpr const char* canberraLibrary = "libcanberra.so.0";

template <typename Function> Function* symbol(void* library, const char* name)
{
    // POSIX guarantees that a function's address survives the trip through void*.
    return reinterpret_cast<Function*>(dlsym(library, name)); // NOLINT
}

} // namespace

// A libcanberra context, opened at the first beep that plays the sound theme's
// bell and kept. Where the library cannot be opened, no such bell plays.
struct Bell::SoundServer
{
    ca_context* context = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_play) play = nullptr;

    SoundServer()
    {
        // Never closed: its sound-server backends may keep threads of their own.
        void* library = dlopen(canberraLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            return;
        }
        auto* create = symbol<decltype(ca_context_create)>(library, "ca_context_create");
        auto* changeProps =
            symbol<decltype(ca_context_change_props)>(library, "ca_context_change_props");
        auto* destroyContext = symbol<decltype(ca_context_destroy)>(library, "ca_context_destroy");
        auto* playSound = symbol<decltype(ca_context_play)>(library, "ca_context_play");
        if (create == nullptr || changeProps == nullptr || destroyContext == nullptr ||
            playSound == nullptr || create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        destroy = destroyContext;
        play = playSound;
        const QByteArray name = QApplication::applicationName().toUtf8();
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        changeProps(context, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID,
                    id.constData(), nullptr);
    }
    ~SoundServer()
    {
        if (context != nullptr) {
            destroy(context);
        }
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    void playBell() const
    {
        if (context != nullptr) {
            // The freedesktop sound theme's name for the bell a window rings.
            play(context, 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr);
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
