"""A Wayland caller's window: a GTK 4 toplevel exported through xdg-foreign;
prints "handle: HANDLE" once the compositor gave it, then stays until killed."""

import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("GdkWayland", "4.0")
from gi.repository import GdkWayland, GLib, Gtk  # noqa: E402


def exported(toplevel, handle, *data):
    print(f"handle: {handle}", flush=True)


def mapped(window):
    surface = window.get_surface()
    if not isinstance(surface, GdkWayland.WaylandToplevel):
        print("not a Wayland toplevel", file=sys.stderr, flush=True)
        sys.exit(1)
    surface.export_handle(exported)


if not Gtk.init_check():
    print("GTK cannot start on this display", file=sys.stderr, flush=True)
    sys.exit(1)
window = Gtk.Window(title="Caller")
window.connect("map", mapped)
window.present()
GLib.MainLoop().run()
