"""A StatusNotifierItem watcher and host of the test's own, on the session bus it is given.

sni.py watch FILE                   serves the watcher, as the only host, and appends the bus
                                    name of each item that registers to FILE
sni.py call NAME METHOD X Y [TIMES] calls Activate, SecondaryActivate or ContextMenu on an item,
                                    TIMES in a row (once unless told), as a host sends a double
                                    click's two activations
sni.py get NAME PROPERTY            prints one of the item's properties
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"

INTROSPECTION = """<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg type="s" direction="out"/></method>
  </interface>
</node>"""


class Watcher(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.items = []
        self.log = log

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names itself by its bus name, or by its object path on the caller's name.
        name = sender if service.startswith("/") else service
        self.items.append(name)
        with open(self.log, "a") as f:
            f.write(name + "\n")
        self.StatusNotifierItemRegistered(name)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    # Written out, as the generated one leaves out properties, and Qt reads them only where
    # the introspection names them.
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }


def watch(log):
    from gi.repository import GLib
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    # The host is this same process: items may ask that one is there before they register.
    names = [dbus.service.BusName("org.kde.StatusNotifierHost-%d" % os.getpid(), bus),
             dbus.service.BusName(WATCHER, bus)]
    watcher = Watcher(bus, log)
    watcher.StatusNotifierHostRegistered()
    open(log, "a").close()
    GLib.MainLoop().run()
    del names


def item(name):
    return dbus.SessionBus().get_object(name, ITEM_PATH)


def main():
    command, *args = sys.argv[1:]
    if command == "watch":
        watch(args[0])
    elif command == "call":
        name, method, x, y, *times = args
        call = getattr(item(name), method)
        for _ in range(int(times[0]) if times else 1):
            call(dbus.Int32(int(x)), dbus.Int32(int(y)), dbus_interface=ITEM)
    elif command == "get":
        name, prop = args
        print(item(name).Get(ITEM, prop, dbus_interface=dbus.PROPERTIES_IFACE))
    else:
        sys.exit("unknown command " + command)


main()
