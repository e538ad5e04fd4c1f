// The bell on X11 from the X server; on Wayland, which has no bell, the sound
// theme's bell through the sound server with libcanberra.
#include "beep.h"

#include "windowsystem.h"

#include <QApplication>
#include <QByteArray>

#include <canberra.h>

namespace kadrelo::ui {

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

void Bell::ring()
{
    if (!onWayland()) {
        QApplication::beep();
        return;
    }
    if (soundServer_ == nullptr) {
        soundServer_ = std::make_unique<SoundServer>();
    }
    soundServer_->playBell();
}

} // namespace kadrelo::ui
