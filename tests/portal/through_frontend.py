"""A program's request through Debian's real xdg-desktop-portal to the
installed backend, on a bus and an Xvfb of the test's own: the client stays
connected and listens for the request's Response before it calls, and
xdotool answers the dialogue as a person would. Then a real Qt program calls
QFileDialog's static functions through Qt's own portal dialog; what the
backend got from it and what it got back go to standard error.
Usage: through_frontend.py BUILD-FOLDER QT-CLIENT"""

import glob
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from portal_bus import (Monitor, PrivateBus, PendingCall, answer_window, fail, filters, need,
                        path_bytes, run_until, start_x_server, uri, xdotool)

import dbus

FRONTEND = "/usr/libexec/xdg-desktop-portal"
DESKTOP = "org.freedesktop.portal.Desktop"
DESKTOP_PATH = "/org/freedesktop/portal/desktop"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}", file=sys.stderr)


def install(build, prefix):
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL, timeout=300)
    service = os.path.join(prefix, "share/dbus-1/services",
                           "org.freedesktop.impl.portal.desktop.seekpane.service")
    for wanted in ("libexec/seekpane-portal", "share/xdg-desktop-portal/portals/seekpane.portal"):
        if not os.path.exists(os.path.join(prefix, wanted)):
            fail(f"not installed: {wanted}")
    with open(service) as text:
        if f"Exec={prefix}/libexec/seekpane-portal\n" not in text.read():
            fail(f"the service file does not start the installed backend: {service}")


def make_home(home):
    os.makedirs(f"{home}/music")
    os.makedirs(f"{home}/notes")
    with open(f"{home}/alpha.txt", "w") as out:
        out.write("hello\n")
    with open(f"{home}/sound.dat", "wb") as out:
        out.write(b"RIFF\x38\x00\x00\x00WAVEfmt \x10\x00\x00\x00" + bytes(40))
    with open(f"{home}/picture.wav", "wb") as out:
        out.write(b"BM\x40\x00\x00\x00" + bytes(58))
    with open(f"{home}/music/tune.dat", "wb") as out:
        out.write(b"fLaC" + bytes(40))


class Client:
    """A program that calls the frontend and waits for its request's Response."""

    def __init__(self, connection):
        self.connection = connection
        self.sender = self.connection.get_unique_name()[1:].replace(".", "_")
        self.chooser = self.connection.get_object(DESKTOP, DESKTOP_PATH, introspect=False)
        self.count = 0

    def call(self, method, title, options):
        self.count += 1
        token = f"seekpane{self.count}"
        path = f"{DESKTOP_PATH}/request/{self.sender}/{token}"
        answer = {}
        match = self.connection.add_signal_receiver(
            lambda response, results: answer.update(response=int(response), results=results),
            signal_name="Response", dbus_interface="org.freedesktop.portal.Request", path=path)
        options = dict(options, handle_token=token)
        pending = PendingCall()
        self.chooser.get_dbus_method(method, "org.freedesktop.portal.FileChooser")(
            "", title, dbus.Dictionary(options, signature="sv"),
            reply_handler=pending.replied, error_handler=pending.failed, timeout=30)
        if not run_until(lambda: pending.done, 30) or pending.error is not None:
            fail(f"{method}: the frontend did not take the call: {pending.error}")
        check(str(pending.reply[0]) == path, f"the frontend's request is {pending.reply[0]}")
        return answer, match


def ask(client, method, title, options, keys, expected_response, expected_uris=None,
        expected_filter=None):
    answer, match = client.call(method, title, options)
    check(answer_window(title, keys), f"{title}: no window titled so")
    check(run_until(lambda: "response" in answer, 30), f"{title}: no Response within 30 s")
    match.remove()
    if "response" not in answer:
        return
    check(answer["response"] == expected_response,
          f"{title}: response {answer['response']}, not {expected_response}")
    results = answer["results"]
    if expected_uris is not None:
        got = [str(each) for each in results.get("uris", [])]
        check(got == expected_uris, f"{title}: uris {got}, not {expected_uris}")
    if expected_filter is not None:
        got = results.get("current_filter")
        check(got is not None and str(got[0]) == expected_filter,
              f"{title}: current_filter {got}")


QT_THEMES = "/usr/lib/*/qt6/plugins/platformthemes/libqxdgdesktopportal.so"
QT_FILTERS = [("Texts ", [(0, "*.txt")]), ("Sounds ", [(0, "*.wav")])]


def make_qt_folder(folder):
    os.makedirs(folder)
    for name in ("a.txt", "b.txt", "c.txt", "tune.wav"):
        with open(f"{folder}/{name}", "w") as out:
            out.write("x\n")


def ask_qt(program, environment, monitor, mode, folder, title, keys):
    """Runs the Qt client, answers its dialogue with keys; gives what the
    backend got (method, options) and the lines the client printed."""
    calls, responses = len(monitor.calls), len(monitor.responses)
    client = subprocess.Popen([program, mode, folder], env=environment, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    check(answer_window(title, keys), f"Qt {mode}: no window titled {title}")
    try:
        printed, errors = client.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        client.kill()
        printed, errors = client.communicate()
        check(False, f"Qt {mode}: the client did not end within 30 s")
    run_until(lambda: len(monitor.responses) > responses, 5)
    got = monitor.calls[calls:]
    for method, options in got:
        print(f"Qt {mode}: the backend got {method} {options}", file=sys.stderr)
    for response in monitor.responses[responses:]:
        print(f"Qt {mode}: the client got the Response {response}", file=sys.stderr)
    print(f"Qt {mode}: the client printed {printed.splitlines()}, exit {client.returncode}",
          file=sys.stderr)
    if errors.strip():
        print(f"Qt {mode}: the client's standard error: {errors.strip()}", file=sys.stderr)
    check(len(got) == 1, f"Qt {mode}: the backend got {len(got)} calls, not 1")
    return (got[0] if got else (None, {})), printed.splitlines()


def qt_client_asks(program, environment, monitor, folder):
    environment = dict(environment, QT_QPA_PLATFORM="xcb", QT_QPA_PLATFORMTHEME="xdgdesktopportal")
    # Save carries its folder; the two Opens start where the last Open chose.
    # It starts on the second filter; the user goes up to the first.
    (method, options), printed = ask_qt(program, environment, monitor, "save", folder,
                                        "Save a sound", ["key:Tab", "key:Up", "key:Return"])
    check(method == "SaveFile" and options.get("filters") == QT_FILTERS
          and options.get("current_filter") == QT_FILTERS[1],
          f"Qt save: the backend got {method} {options}")
    check(printed == [f"path: [{folder}/take.txt]", "filter: [Texts (*.txt)]"],
          f"Qt save: printed {printed}")
    # From the name box to the drop-down, down to the second filter, back to
    # the name box, where "tu" completes to the one file that filter lists.
    (method, options), printed = ask_qt(program, environment, monitor, "open", folder,
                                        "Pick a sound",
                                        ["key:Tab", "key:Down", "key:shift+Tab", "tu",
                                         "key:Return"])
    check(method == "OpenFile" and options.get("filters") == QT_FILTERS
          and options.get("multiple") is False and "current_filter" not in options,
          f"Qt open: the backend got {method} {options}")
    check(printed == [f"path: [{folder}/tune.wav]", "filter: [Sounds (*.wav)]"],
          f"Qt open: printed {printed}")
    (method, options), printed = ask_qt(program, environment, monitor, "open-files", folder,
                                        "Pick texts", ['"c.txt" "a.txt"', "key:Return"])
    check(method == "OpenFile" and options.get("multiple") is True,
          f"Qt open-files: the backend got {method} {options}")
    check(printed == [f"path: [{folder}/c.txt]", f"path: [{folder}/a.txt]"],
          f"Qt open-files: printed {printed}")


GTK_CLIENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gtk_choices_client.py")
GTK_CHOICES = [("encoding", "_Encoding", [("utf8", "UTF-8"), ("latin1", "Latin-1"),
                                          ("ascii", "ASCII")], "latin1"),
               ("bom", "Byte order _mark", [], "true")]


def screenshot(title):
    """The dialogue's picture into $SEEKPANE_PORTAL_SCREENSHOT, when it names a file."""
    path = os.environ.get("SEEKPANE_PORTAL_SCREENSHOT")
    if not path:
        return
    window = xdotool("search", "--onlyvisible", "--name", "^" + re.escape(title) + "$")
    subprocess.run(["import", "-window", window.split("\n")[0], path], check=True, timeout=30)
    print(f"the dialogue's picture is in {path}", file=sys.stderr)


def gtk_client_asks(environment, monitor, home):
    """A GTK 4 program's GtkFileChooserNative with two choices, through the
    frontend: the user changes both, and the program reads back the values
    the user left. Left out, and said so, where GTK 4 cannot start."""
    calls, responses = len(monitor.calls), len(monitor.responses)
    client = subprocess.Popen([sys.executable, GTK_CLIENT, home], env=dict(
        environment, GDK_BACKEND="x11", GDK_DEBUG="portals", GTK_USE_PORTAL="1",
        GSK_RENDERER="cairo", NO_AT_BRIDGE="1"), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        text=True)
    title = "GTK choices"
    if not run_until(lambda: client.poll() is not None or shown(title), 30) or \
            client.poll() is not None:
        printed, errors = client.communicate(timeout=30) if client.poll() is not None else ("", "")
        if client.returncode == 77:
            print(f"SKIP: the GTK 4 client: {errors.strip()}", file=sys.stderr)
            return
        client.kill()
        check(False, f"GTK: no dialogue titled {title}: {errors.strip()}")
        return
    # The name, then down to the encoding and the check box, each changed.
    check(answer_window(title, ["alpha.txt", "key:Tab", "key:Down", "key:Tab", "key:space"]),
          f"GTK: no window titled {title}")
    screenshot(title)
    answer_window(title, ["key:shift+Tab", "key:shift+Tab", "key:Return"])
    try:
        printed, errors = client.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        client.kill()
        printed, errors = client.communicate()
        check(False, "GTK: the client did not end within 30 s")
    run_until(lambda: len(monitor.responses) > responses, 5)
    got = monitor.calls[calls:]
    for method, options in got:
        print(f"GTK: the backend got {method} {options}", file=sys.stderr)
    for response in monitor.responses[responses:]:
        print(f"GTK: the client got the Response {response}", file=sys.stderr)
    print(f"GTK: the client printed {printed.splitlines()}, exit {client.returncode}",
          file=sys.stderr)
    check(len(got) == 1 and got[0][0] == "OpenFile" and got[0][1].get("choices") == GTK_CHOICES,
          f"GTK: the backend got {got}")
    check(printed.splitlines() == ["response: accept", f"file: {home}/alpha.txt",
                                   "encoding: ascii", "bom: false"],
          f"GTK: the client printed {printed.splitlines()}; its standard error: {errors.strip()}")


def shown(title):
    return xdotool("search", "--onlyvisible", "--name", "^" + re.escape(title) + "$") != ""


def callers_that_leave_end_their_dialogues(bus, client, frontend):
    """Two programs' dialogues open at once; the one that leaves the bus ends
    its own, and the other's stays until the frontend itself leaves."""
    leaving = dbus.bus.BusConnection(bus.address)
    Client(leaving).call("OpenFile", "Left behind", {})
    client.call("OpenFile", "Still here", {})
    check(run_until(lambda: shown("Left behind") and shown("Still here"), 30),
          "two programs asked, and their dialogues were not both shown")
    leaving.close()
    check(run_until(lambda: not shown("Left behind"), 10),
          "a program left the bus, and its dialogue stayed")
    # A search while another window goes can miss every window for a moment,
    # so the one that stays is looked for again before it counts as gone.
    check(run_until(lambda: shown("Still here"), 5),
          "a program left the bus, and another program's dialogue went")
    frontend.kill()
    check(run_until(lambda: not shown("Still here"), 10),
          "the frontend left the bus, and its dialogue stayed")


def main():
    build, qt_client = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    need("dbus-daemon", "Xvfb", "xdotool", FRONTEND, qt_client)
    if not glob.glob(QT_THEMES):
        fail("Qt's portal dialog is missing; bash scripts/setup.sh installs "
             "qt6-xdgdesktopportal-platformtheme")
    work = tempfile.mkdtemp(prefix="seekpane-frontend-")
    prefix, home = f"{work}/prefix", f"{work}/home"
    install(build, prefix)
    make_home(home)
    os.makedirs(f"{work}/runtime", mode=0o700)
    x_server, display = start_x_server(work)
    os.environ["DISPLAY"] = display
    environment = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home, "XDG_RUNTIME_DIR": f"{work}/runtime", "XDG_CONFIG_HOME": f"{home}/.config",
        "DISPLAY": display, "XDG_CURRENT_DESKTOP": "seekpane",
        "XDG_DESKTOP_PORTAL_DIR": f"{prefix}/share/xdg-desktop-portal/portals",
    }
    service = f"{prefix}/share/dbus-1/services/org.freedesktop.impl.portal.desktop.seekpane.service"
    with open(service) as text:
        services = [(os.path.basename(service), text.read())]
    bus = PrivateBus(services=services, environment=environment)
    frontend = subprocess.Popen([FRONTEND, "--replace"], env=dict(
        environment, DBUS_SESSION_BUS_ADDRESS=bus.address), stdout=bus.log, stderr=bus.log)
    try:
        if not run_until(lambda: bus.has_owner(DESKTOP), 30):
            fail("the frontend never owned its name: " + bus.log_text())
        client = Client(bus.connection)
        monitor = Monitor(bus)
        ask(client, "OpenFile", "Pick a picture",
            {"filters": filters(("Bitmaps", [(1, "image/bmp")]), ("All", [(0, "*")])),
             "accept_label": "_Use"},
            ["p", "key:Return"], 0, [uri(f"{home}/picture.wav")], "Bitmaps")
        ask(client, "SaveFile", "Save notes",
            {"current_file": path_bytes(os.fsencode(home) + b"/new caf\xe9.txt")},
            ["key:Return"], 0, [uri(os.fsencode(home) + b"/new caf\xe9.txt")])
        ask(client, "OpenFile", "Pick a folder", {"directory": True}, ["key:Escape"], 1)
        ask(client, "SaveFiles", "Save both",
            {"current_folder": path_bytes(f"{home}/music"),
             "files": dbus.Array([path_bytes("a.txt"), path_bytes("b c.txt")], signature="ay")},
            ["key:Return"], 0, [uri(f"{home}/music/a.txt"), uri(f"{home}/music/b c.txt")])
        # The frontend forwards no start folder of its own: every program
        # outside a sandbox is one to the backend, which keeps the folder of its
        # last Save apart from that of its last Open.
        ask(client, "SaveFile", "Save a copy", {"current_name": "copy.txt"}, ["key:Return"], 0,
            [uri(f"{home}/music/copy.txt")])
        ask(client, "OpenFile", "Pick a picture again", {}, ["pi", "key:Return"], 0,
            [uri(f"{home}/picture.wav")])
        # Neither does GTK's: its dialogue opens in the home folder, as the last
        # Open chose there.
        gtk_client_asks(dict(environment, DBUS_SESSION_BUS_ADDRESS=bus.address), monitor, home)
        # Qt's portal dialog forwards no folder for Open: it opens where this
        # one chose.
        make_qt_folder(f"{home}/qt")
        ask(client, "OpenFile", "Pick in the Qt folder", {}, [f"{home}/qt/a.txt", "key:Return"],
            0, [uri(f"{home}/qt/a.txt")])
        qt_client_asks(qt_client, dict(environment, DBUS_SESSION_BUS_ADDRESS=bus.address),
                       monitor, f"{home}/qt")
        callers_that_leave_end_their_dialogues(bus, client, frontend)
    finally:
        frontend.terminate()
        try:
            frontend.wait(timeout=10)
        except subprocess.TimeoutExpired:
            frontend.kill()
        log = bus.log_text()
        bus.close()
        x_server.terminate()
        x_server.wait(timeout=10)
        subprocess.run(["rm", "-rf", work], timeout=60)
    if failures:
        print("frontend's and backend's output:\n" + log, file=sys.stderr)
        fail(f"{len(failures)} checks failed")
    print("through the real frontend: all checks passed")


main()
