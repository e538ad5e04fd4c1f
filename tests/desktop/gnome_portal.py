#!/usr/bin/python3
"""The desktop portal's settings, as a GNOME session's portal answers them.

    gnome_portal.py BUTTON_LAYOUT

The toolkit's own title bar on GNOME learns which buttons to show, and the
title font, from org.freedesktop.portal.Settings. The session has no portal of
its own, so this one answers on the session bus: the title font from the
session's GNOME settings, and BUTTON_LAYOUT as the window-manager layout (in
org.gnome.desktop.wm.preferences' button-layout form, "appmenu:close").
"""

import sys

from gi.repository import Gio, GLib

NAME, PATH = "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"
INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""


def settings(button_layout):
    wm = Gio.Settings.new("org.gnome.desktop.wm.preferences")
    return {
        "org.gnome.desktop.wm.preferences": {
            "button-layout": GLib.Variant("s", button_layout),
            "titlebar-font": GLib.Variant("s", wm.get_string("titlebar-font")),
        },
        # No preference between light and dark.
        "org.freedesktop.appearance": {"color-scheme": GLib.Variant("u", 0)},
    }


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    known = settings(sys.argv[1])

    def wanted(namespace, pattern):
        # A namespace asked for may end in a wildcard; an empty one means all.
        return not pattern or namespace == pattern or (
            pattern.endswith("*") and namespace.startswith(pattern[:-1]))

    def call(connection, sender, path, interface, method, parameters, invocation):
        if method == "ReadAll":
            patterns = parameters.unpack()[0] or [""]
            found = {namespace: values for namespace, values in known.items()
                     if any(wanted(namespace, pattern) for pattern in patterns)}
            invocation.return_value(GLib.Variant("(a{sa{sv}})", (found,)))
            return
        namespace, key = parameters.unpack()
        value = known.get(namespace, {}).get(key)
        if value is None:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                         f"no setting {namespace} {key}")
        elif method == "Read":
            # The first version's answer: the value inside a second variant.
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))
        else:
            invocation.return_value(GLib.Variant("(v)", (value,)))

    def get(connection, sender, path, interface, name):
        return GLib.Variant("u", 2)

    loop = GLib.MainLoop()

    def acquired(connection, name):
        print(f"{NAME} answering", flush=True)

    def bus(connection, name):
        connection.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0],
                                   call, get, None)

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, bus, acquired,
                     lambda connection, name: loop.quit())
    loop.run()
    sys.exit(f"{NAME} not owned: another portal answers on this bus")


if __name__ == "__main__":
    main()
