"""A GTK 4 program that asks for a file through GtkFileChooserNative, over
the desktop portal (GDK_DEBUG=portals), with two choices of its own: an
encoding among options and a check box. It prints what it got back, one
"name: value" a line, and exits 0; 77 when GTK cannot start.
Usage: gtk_choices_client.py START-FOLDER"""

import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gio, GLib, Gtk  # noqa: E402

if not Gtk.init_check():
    print("GTK 4 cannot start on this display", file=sys.stderr, flush=True)
    sys.exit(77)

loop = GLib.MainLoop()
caller = Gtk.Window(title="GTK caller")
chooser = Gtk.FileChooserNative(title="GTK choices", action=Gtk.FileChooserAction.OPEN,
                                transient_for=caller, modal=True)
chooser.add_choice("encoding", "_Encoding", ["utf8", "latin1", "ascii"],
                   ["UTF-8", "Latin-1", "ASCII"])
chooser.add_choice("bom", "Byte order _mark", None, None)
chooser.set_choice("encoding", "latin1")
chooser.set_choice("bom", "true")
chooser.set_current_folder(Gio.File.new_for_path(sys.argv[1]))


def answered(dialogue, response):
    print(f"response: {Gtk.ResponseType(response).value_nick}")
    chosen = dialogue.get_file()
    print(f"file: {chosen.get_path() if chosen else None}")
    for choice in ("encoding", "bom"):
        print(f"{choice}: {dialogue.get_choice(choice)}")
    sys.stdout.flush()
    loop.quit()


def shown(window):
    chooser.show()


chooser.connect("response", answered)
caller.connect("map", shown)
caller.present()
loop.run()
