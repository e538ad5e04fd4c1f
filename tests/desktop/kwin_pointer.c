/* Real pointer clicks on a KWin Wayland session, through KWin's fake-input
 * protocol (offered to every client when KWin runs with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
 *
 *   kwin_pointer X Y     moves the pointer to X,Y of the workspace and clicks
 *
 * Exits 0 once KWin has taken the click, 1 when it offers no fake input, 2 on
 * bad usage or without a Wayland display. */
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* input;

static void announced(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3) {
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3);
    }
}

static void withdrawn(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {announced, withdrawn};

static void pause_briefly(void)
{
    const struct timespec pause = {0, 40 * 1000 * 1000};
    nanosleep(&pause, NULL);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: kwin_pointer X Y\n");
        return 2;
    }
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin_pointer: no Wayland display\n");
        return 2;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!input) {
        fprintf(stderr, "kwin_pointer: the compositor offers no fake input\n");
        wl_display_disconnect(display);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "kwin_pointer", "desktop tests");
    org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(atof(argv[1])),
                                                    wl_fixed_from_double(atof(argv[2])));
    wl_display_roundtrip(display);
    pause_briefly();
    org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    wl_display_roundtrip(display);
    pause_briefly();
    org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
