#!/usr/bin/python3
"""A settings portal of the test's own, on the session bus it is started on: it answers Read,
ReadOne and ReadAll of org.freedesktop.portal.Settings as the desktop's portal does (Read wraps
its value in a second variant, as the portal's first version did) and signals SettingChanged
when told to change a setting.

  fake_portal.py [NAMESPACE KEY TYPE VALUE]...

It prints "ready" once it owns org.freedesktop.portal.Desktop. Then each line it reads,
"NAMESPACE KEY TYPE VALUE" (TYPE a D-Bus type: b, u, s), changes that setting and signals it,
and is answered "changed"; it ends when its input ends."""

import sys
import threading

from gi.repository import Gio, GLib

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
PATH = "/org/freedesktop/portal/desktop"


def value_of(kind, text):
    if kind == "b":
        return GLib.Variant("b", text == "true")
    if kind == "u":
        return GLib.Variant("u", int(text))
    return GLib.Variant("s", text)


settings = {}
for i in range(1, len(sys.argv) - 3, 4):
    settings[(sys.argv[i], sys.argv[i + 1])] = value_of(sys.argv[i + 2], sys.argv[i + 3])

loop = GLib.MainLoop()
connection = None


def called(_connection, _sender, _path, _interface, method, parameters, invocation):
    if method == "ReadAll":
        wanted = parameters.unpack()[0]
        found = {}
        for (space, key), value in settings.items():
            if not wanted or space in wanted:
                found.setdefault(space, {})[key] = value
        invocation.return_value(GLib.Variant("(a{sa{sv}})", (found,)))
        return
    space, key = parameters.unpack()
    value = settings.get((space, key))
    if value is None:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                     "Requested setting not found")
    elif method == "Read":
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))
    else:
        invocation.return_value(GLib.Variant("(v)", (value,)))


def property_of(*_args):
    return GLib.Variant("u", 2)


def change(line):
    space, key, kind, text = line.split()
    settings[(space, key)] = value_of(kind, text)
    connection.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                           GLib.Variant("(ssv)", (space, key, settings[(space, key)])))
    connection.flush_sync(None)
    print("changed", flush=True)
    return False


def read_input():
    for line in sys.stdin:
        if line.strip():
            GLib.idle_add(change, line)
    GLib.idle_add(loop.quit)


def acquired(bus, _name):
    print("ready", flush=True)
    threading.Thread(target=read_input, daemon=True).start()


def lost(_bus, _name):
    print("the portal's name is taken", file=sys.stderr, flush=True)
    loop.quit()


connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
connection.register_object(PATH, node.interfaces[0], called, property_of, None)
Gio.bus_own_name_on_connection(connection, "org.freedesktop.portal.Desktop",
                               Gio.BusNameOwnerFlags.NONE, acquired, lost)
loop.run()
