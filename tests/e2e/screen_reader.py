"""A real AT-SPI client, as a screen reader is one, against seekpane-pick.

Reads the dialogue's tree of names and roles, follows the focus events that
Tab and the name box's type-ahead raise, watches the progress while a large
folder is listed, asking the progress bar for its value at each change as
Orca does, and reads the texts of each language. Prints what a reader
is told; exits 1 with each failure on standard error.
Usage: screen_reader.py PATH-OF-SEEKPANE-PICK WORK-FOLDER
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

picker, work = sys.argv[1], sys.argv[2]
fixture = os.path.join(work, "fixture")
failures = []
events = []
# A folder of many empty files, as many as a reader was shown failing at,
# beside the fixture.
many = os.path.join(work, "many")
MANY = 150000
# The progress bar's value as read back at each of its changes, while
# watched; None where the read failed.
value_reads = None
WAVE = b"RIFF\x38\x00\x00\x00WAVEfmt \x10\x00\x00\x00" + bytes(40)


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def on_event(event):
    events.append((event.type, event.source, event.detail1, event.any_data))
    if value_reads is not None and event.type == "object:property-change:accessible-value":
        value_reads.append(current_value(event.source))


def current_value(accessible):
    try:
        return accessible.queryValue().currentValue
    except Exception:
        return None


def pump(seconds, step=0.02):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(step)


def role_and_name(accessible):
    try:
        return accessible.getRoleName(), accessible.name
    except Exception:
        return "gone", ""


def make_fixture():
    os.makedirs(os.path.join(fixture, "Documents", "inner"))
    with open(os.path.join(fixture, "song.wav"), "wb") as sound:
        sound.write(WAVE)
    with open(os.path.join(fixture, "notes.txt"), "w") as notes:
        notes.write("plain text\n")
    big = os.path.join(fixture, "big")
    os.mkdir(big)
    for index in range(20000):
        with open(os.path.join(big, "sound%05d.wav" % index), "wb") as sound:
            sound.write(WAVE)
    os.mkdir(many)
    for index in range(MANY):
        open(os.path.join(many, "empty%06d" % index), "wb").close()


class Picker:
    """seekpane-pick in a window of its own, found on the accessibility bus."""

    def __init__(self, arguments, title, language="C.UTF-8"):
        # Settings the picker keeps go to the test's own folder.
        environment = dict(os.environ, LANG=language,
                           XDG_CONFIG_HOME=os.path.join(fixture, ".config"))
        self.process = subprocess.Popen([picker] + arguments, cwd=fixture, env=environment,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.window = None
        end = time.time() + 30
        while self.window is None and time.time() < end:
            pump(0.2)
            self.window = self.find_window(title)
        if self.window is None:
            raise SystemExit("FAIL: no window named %r on the accessibility bus" % title)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "seekpane-pick",
                        "windowfocus", "--sync"], check=False, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pump(1.0)

    def find_window(self, title):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is None or application.name != "seekpane-pick":
                continue
            for child in application:
                if child is not None and child.name == title:
                    return child
        return None

    def controls(self, showing=True):
        """Each object below the window, but a list's entries; only those showing
        unless told."""
        found = []

        def walk(accessible):
            for child in accessible:
                if child is None:
                    continue
                if showing and not child.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                found.append(child)
                if child.getRole() != pyatspi.ROLE_LIST:
                    walk(child)

        walk(self.window)
        return found

    def named(self, role, name):
        for accessible in self.controls():
            if accessible.getRoleName() == role and accessible.name == name:
                return accessible
        return None

    def end(self):
        key("Escape")
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return self.process.returncode


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(names), check=True, timeout=30)
    pump(0.6)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True, timeout=30)
    pump(0.8)


def key_binding(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return ""
    bindings = [action.getKeyBinding(index) for index in range(action.nActions)]
    return ", ".join(binding for binding in bindings if binding)


def focus_claims():
    """The objects that events told had gained the focus, in order."""
    claims = []
    for kind, source, detail, _ in events:
        if kind.startswith("object:state-changed:focused") and detail == 1:
            claims.append(role_and_name(source))
        elif kind.startswith("object:state-changed:selected") and detail == 1:
            try:
                if source.getState().contains(pyatspi.STATE_FOCUSED):
                    claims.append(role_and_name(source))
            except Exception:
                pass
    return claims


def read_tree():
    dialogue = Picker(["open", "--start", fixture + "/song.wav"], "Open...")
    print("What a screen reader is told of each control (Open):")
    print("  window: %s, %r" % role_and_name(dialogue.window))
    expected = [
        ("list", "Places"),
        ("text", "Folder"),
        ("combo box", "Copy or paste the folder path"),
        ("push button", "Up one folder"),
        ("push button", "Root of the drive"),
        ("push button", "New folder"),
        ("check box", "Show hidden files"),
        ("check box", "Show the preview"),
        ("table column header", "Name, sorted ascending"),
        ("list", "Files"),
        ("text", "File name"),
        ("push button", "Open"),
        ("push button", "Cancel"),
    ]
    for role, name in expected:
        control = dialogue.named(role, name)
        check(control is not None, "no %s named %r in the tree" % (role, name))
        if control is None:
            continue
        print("  %s, %r: %r%s" % (role, name, control.description,
                                 "; key " + key_binding(control) if key_binding(control) else ""))
    files = dialogue.named("list", "Files")
    if files is not None:
        entries = [(item.getRoleName(), item.name) for item in files]
        print("  the list's entries: %s" % ", ".join("%s %r" % entry for entry in entries))
        # A file tells its size and date, as the details columns show them.
        said = [name for _, name in entries]
        check(said[:2] == ["big, folder", "Documents, folder"] and len(said) == 4 and
              said[2].startswith("notes.txt, 11 bytes, modified ") and
              said[3].startswith("song.wav, 60 bytes, modified "),
              "the list's entries read %r" % entries)
    up = dialogue.named("push button", "Up one folder")
    check(up is not None and "Alt+Up" in key_binding(up), "the up button tells of no Alt+Up")
    name_box = dialogue.named("text", "File name")
    check(name_box is not None and "Alt+N" in key_binding(name_box),
          "the name box tells of no Alt+N")
    # A toggle's action is "toggle", which Qt gives no key binding: its
    # description tells of the key.
    hidden = dialogue.named("check box", "Show hidden files")
    check(hidden is not None and "Ctrl+H" in hidden.description,
          "the hidden files' toggle tells of no Ctrl+H")
    preview = dialogue.named("check box", "Show the preview")
    check(preview is not None and "F9" in preview.description,
          "the preview's toggle tells of no F9")
    return dialogue


def follow_tab(dialogue):
    # The name box has the focus; Tab goes once round every control.
    order = [("push button", "Open"), ("push button", "Cancel"), ("list", "Places"),
             ("text", "Folder"),
             ("combo box", "Copy or paste the folder path"), ("push button", "Up one folder"),
             ("push button", "Root of the drive"), ("push button", "New folder"),
             ("check box", "Show hidden files"), ("check box", "Show the preview"),
             ("table column header", "Name, sorted ascending"),
             ("list", "Files"), ("text", "File name")]
    print("Focus events for each Tab from the name box:")
    for expected in order:
        del events[:]
        key("Tab")
        claims = focus_claims()
        print("  Tab: %s" % "; ".join("%s %r" % claim for claim in claims))
        check(claims and claims[-1] == expected and all(claim == expected for claim in claims),
              "Tab to %r told of %r" % (expected, claims))
    print("Focus events for Shift+Tab back from the name box:")
    for expected in reversed(order[:-1]):
        del events[:]
        key("shift+Tab")
        claims = focus_claims()
        check(claims and all(claim == expected for claim in claims),
              "Shift+Tab to %r told of %r" % (expected, claims))
    key("alt+n")


def expect_no_focus_but_the_name_box(act, what):
    del events[:]
    act()
    claims = focus_claims()
    print("Focus events for %s: %r" % (what, claims))
    check(all(claim == ("text", "File name") for claim in claims),
          "%s told of the focus of %r" % (what, claims))


def follow_type_ahead(dialogue):
    expect_no_focus_but_the_name_box(lambda: type_text("Doc"), "'Doc' typed in the name box")
    key("Return")
    expect_no_focus_but_the_name_box(lambda: key("alt+Up"),
                                     "Alt+Up, which selects the folder left again")
    check(dialogue.end() == 1, "Escape did not cancel the picker")


def read_preview():
    # The name's type-ahead selects notes.txt; the pane tells of it as a whole,
    # and each fact by its label with its value as the description.
    dialogue = Picker(["open", "--start", fixture + "/"], "Open...")
    type_text("notes")
    pump(1.0)
    pane = [control for control in dialogue.controls() if control.name == "Preview"]
    labels = {control.description: control.name for control in dialogue.controls()
              if control.getRoleName() == "label" and control.description}
    print("The preview: %r; its labels %r" % (pane[0].description if pane else None, labels))
    check(bool(pane) and "notes.txt" in pane[0].description, "the preview tells not of notes.txt")
    check(labels.get("Size") == "11 bytes", "the preview's size is not told")
    check(labels.get("Type") == "plain text document", "the preview's type is not told")
    check(labels.get("First lines") == "plain text", "the preview's first lines are not told")
    dialogue.end()


def watch_progress():
    dialogue = Picker(["open", "--start", os.path.join(fixture, "big") + "/", "--type", "wav"],
                      "Open...")
    key("shift+Tab")
    del events[:]
    key("F5")
    end = time.time() + 60
    while time.time() < end and dialogue.named("list", "Files") is None:
        pump(0.2)
    pump(1.0)
    values = [event for event in events if event[0] == "object:property-change:accessible-value"]
    sources = {role_and_name(event[1]) for event in values}
    print("While 20000 files are listed: %d value changes of %r" % (len(values), sorted(sources)))
    check(len(values) >= 10, "only %d progress value changes while a large folder was listed"
          % len(values))
    check(sources == {("progress bar", "Listing files")},
          "value changes came from %r" % sorted(sources))
    bar = pyatspi.utils.findAllDescendants(
        dialogue.window, lambda item: item.getRole() == pyatspi.ROLE_PROGRESS_BAR)
    check(len(bar) == 1 and not bar[0].getState().contains(pyatspi.STATE_SHOWING),
          "the progress bar is still shown after the listing")
    dialogue.end()


def progress_bar(dialogue):
    bars = [control for control in dialogue.controls(showing=False)
            if control.getRole() == pyatspi.ROLE_PROGRESS_BAR]
    return bars[0] if len(bars) == 1 else None


def list_again(dialogue):
    """F5 in the list; returns once the listing is done and its events are in.

    The key is sent without waiting for it, so that events are read as they
    come, as a screen reader reads them."""
    bar = progress_bar(dialogue)
    key("shift+Tab")
    del events[:]
    sending = subprocess.Popen(["xdotool", "key", "F5"])
    end = time.time() + 60
    while time.time() < end and not any(
            event[0] == "object:property-change:accessible-value" for event in events):
        pump(0.001, step=0.001)
    while time.time() < end and bar is not None and bar.getState().contains(pyatspi.STATE_SHOWING):
        pump(0.001, step=0.001)
    sending.wait(timeout=30)
    pump(1.0)


def check_reads(reads, what):
    """The values read back at each change are real, rise, and were read as
    they changed; what may have listed the folder more than once, each time
    from 0 again."""
    real = [value for value in reads if value is not None and 0 <= value <= 100]
    during = {value for value in real if value < 100}
    starts = 1 + sum(1 for before, after in zip(real, real[1:]) if after < before)
    print("%s %d files: %d value changes, %d read back from 0 to 100, %d other; read while"
          " it listed: %s" % (what, MANY, len(reads), len(real), len(reads) - len(real),
                              " ".join("%g" % value for value in sorted(during))))
    check(len(reads) >= 50, "%s %d files: only %d value changes" % (what, MANY, len(reads)))
    check(len(real) >= 0.95 * len(reads),
          "%s %d files: %d of %d reads of the progress bar gave no value from 0 to 100: %r"
          % (what, MANY, len(reads) - len(real), len(reads), reads))
    check(starts <= 2, "%s %d files: the values read fall back %d times: %r"
          % (what, MANY, starts - 1, real))
    check(len(during) >= 10, "%s %d files: only %d values were read while it listed: %r"
          % (what, MANY, len(during), reads))


def read_progress_at_each_change():
    # As Orca does: at each change of the progress bar's value, the reader asks
    # the bar for its value, and the dialogue, busy listing, must answer. The
    # content filter reads each file, so that a listing lasts a while.
    global value_reads
    value_reads = []
    dialogue = Picker(["open", "--start", many + "/", "--type", "wav"], "Open...")
    opening, value_reads = value_reads, []
    list_again(dialogue)
    again, value_reads = value_reads, None
    check_reads(opening, "Opening on")
    check_reads(again, "F5 in")
    dialogue.end()


def save_with_empty_name():
    dialogue = Picker(["save", "--start", fixture + "/", "--default-ext", "wav"], "Save...")
    key("Return")
    check(dialogue.process.poll() is None, "Save with an empty name box accepted")
    check(dialogue.named("text", "File name").getState().contains(pyatspi.STATE_FOCUSED),
          "Save with an empty name box left the name box")
    check(dialogue.end() == 1, "the save picker did not cancel")


def languages():
    cases = [("de_DE.UTF-8", "Öffnen...", "Ordner", "Dateien", "Dateiname", "Abbrechen",
              "big, Ordner"),
             ("fr_FR.UTF-8", "Ouvrir...", "Dossier", "Fichiers", "Nom du fichier", "Annuler",
              "big, dossier"),
             ("es_ES.UTF-8", "Abrir...", "Carpeta", "Archivos", "Nombre de archivo", "Cancelar",
              "big, carpeta"),
             ("pt_BR.UTF-8", "Open...", "Folder", "Files", "File name", "Cancel",
              "big, folder")]
    for language, title, path_box, files, name_box, cancel, folder_entry in cases:
        dialogue = Picker(["open", "--start", fixture + "/"], title, language)
        for role, name in [("text", path_box), ("list", files), ("text", name_box),
                           ("push button", cancel)]:
            check(dialogue.named(role, name) is not None,
                  "%s: no %s named %r" % (language, role, name))
        listed = dialogue.named("list", files)
        check(listed is not None and listed[0].name == folder_entry,
              "%s: the folder entry reads %r" % (language, listed[0].name if listed else None))
        print("%s: %r, %r, %r, %r, %r" % (language, title, path_box, files, name_box, cancel))
        dialogue.end()


pyatspi.Registry.registerEventListener(
    on_event, "object:state-changed:focused", "object:state-changed:selected",
    "object:property-change:accessible-value", "object:property-change:accessible-name")
make_fixture()
opened = read_tree()
follow_tab(opened)
follow_type_ahead(opened)
read_preview()
watch_progress()
read_progress_at_each_change()
save_with_empty_name()
languages()
sys.exit(1 if failures else 0)
