"""A wayland: parent under a headless compositor of the test's own (mutter):
a GTK 4 caller exports its toplevel through xdg-foreign and the backend,
called on a bus of the test's own, shows its dialogue as a Wayland client
whose toplevel imports that handle and is set as its child. The dialogue's
own protocol log (WAYLAND_DEBUG) shows the import and set_parent_of; a bogus
handle is refused by the compositor, and the dialogue is shown without a
parent, with one line on standard error. Skips (77) where the compositor or
GTK cannot start.
Usage: wayland_parent.py PATH-OF-SEEKPANE-PORTAL"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from portal_bus import BACKEND, PrivateBus, call_backend, close_request, fail, need, run_until

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}", file=sys.stderr)


def skip(message):
    print(f"SKIP: {message}", file=sys.stderr)
    sys.exit(SKIP)


def handle(name):
    return f"/org/freedesktop/portal/desktop/request/1_1/{name}"


def start_compositor(bus, runtime, display):
    """mutter, headless with one virtual monitor and software rendering; None
    with its log when its socket never appears."""
    log = open(os.path.join(bus.folder, "mutter.log"), "w")
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime, DBUS_SESSION_BUS_ADDRESS=bus.address,
                       LIBGL_ALWAYS_SOFTWARE="1")
    environment.pop("DISPLAY", None)
    environment.pop("WAYLAND_DISPLAY", None)
    compositor = subprocess.Popen(["mutter", "--headless", "--wayland", "--no-x11",
                                   "--virtual-monitor", "1024x768", "--wayland-display", display],
                                  env=environment, stdout=log, stderr=log)
    socket = os.path.join(runtime, display)
    if run_until(lambda: os.path.exists(socket) or compositor.poll() is not None, 20) \
            and compositor.poll() is None:
        return compositor
    compositor.kill()
    compositor.wait(timeout=10)
    with open(log.name, errors="replace") as text:
        print(text.read()[-2000:], file=sys.stderr)
    return None


def exported_window(environment):
    """The GTK caller and the handle it exported; None for the handle when GTK
    could not start there."""
    caller = subprocess.Popen([sys.executable, os.path.join(HERE, "exported_window.py")],
                              env=dict(environment, GDK_BACKEND="wayland", GSK_RENDERER="cairo"),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = []
    os.set_blocking(caller.stdout.fileno(), False)
    run_until(lambda: line.append(caller.stdout.readline() or "") or
              any(each.startswith("handle: ") for each in line) or caller.poll() is not None, 20)
    found = [each.strip()[len("handle: "):] for each in line if each.startswith("handle: ")]
    return caller, (found[0] if found else None)


def dialogue_protocol(bus, since):
    return bus.log_text()[since:]


def shown_with(bus, number, parent, title):
    """Opens a dialogue for parent; gives what the backend's standard error said
    while it opened, and the pending call."""
    since = len(bus.log_text())
    pending = call_backend(bus, "OpenFile", handle(f"wayland{number}"), {}, parent=parent,
                           title=title)
    toplevel = re.compile(r"xdg_toplevel@\d+\.set_title\(\"" + re.escape(title) + r"\"\)")
    check(run_until(lambda: toplevel.search(dialogue_protocol(bus, since)), 30),
          f"{parent}: no Wayland toplevel titled {title} was shown")
    # Its first frames and whatever the compositor answers to the import.
    run_until(lambda: False, 1.5)
    return dialogue_protocol(bus, since), pending


def titled_surface(said, title):
    """The number of the wl_surface whose toplevel has this title."""
    toplevel = re.search(r"xdg_toplevel@(\d+)\.set_title\(\"" + re.escape(title) + r"\"\)", said)
    role = toplevel and re.search(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@" +
                                  toplevel.group(1) + r"\)", said)
    surface = role and re.search(r"get_xdg_surface\(new id xdg_surface@" + role.group(1) +
                                 r", wl_surface@(\d+)\)", said)
    return surface.group(1) if surface else None


def closed(bus, number, pending):
    close_request(bus, handle(f"wayland{number}"))
    check(run_until(lambda: pending.done, 10) and pending.reply and int(pending.reply[0]) == 1,
          f"the closed request answered {pending.reply or pending.error}")


def imported_and_parented(bus, exported):
    said, pending = shown_with(bus, 0, f"wayland:{exported}", "Wayland parent")
    # Unstable v2 where the compositor has it, else v1 (mutter 43 has only v1).
    imported = re.search(r"zxdg_importer_(v[12])@\d+\.import(?:_toplevel)?\(new id "
                         r"zxdg_imported_v[12]@(\d+), \"" + re.escape(exported) + r"\"\)", said)
    check(imported is not None, "the dialogue did not import the caller's handle")
    if imported:
        version, number = imported.groups()
        imported = f"zxdg_imported_{version}@{number}"
        parented = re.search(rf"{imported}\.set_parent_of\(wl_surface@(\d+)\)", said)
        check(parented and parented.group(1) == titled_surface(said, "Wayland parent"),
              "the dialogue's toplevel was not set as the imported window's child")
        check(f"{imported}.destroyed()" not in said,
              "the compositor refused the caller's handle")
    check("seekpane-portal:" not in said, f"a line on standard error: {said[-500:]}")
    closed(bus, 0, pending)


def bogus_handle_shown_without_parent(bus):
    said, pending = shown_with(bus, 1, "wayland:no-such-window", "Bogus parent")
    check("set_parent_of" not in said, "a bogus handle's dialogue got a parent")
    lines = [line for line in said.splitlines() if line.startswith("seekpane-portal:")]
    check(lines == ["seekpane-portal: the parent window 'wayland:no-such-window' cannot be used: "
                    "the compositor knows no window exported under that handle; the dialogue is "
                    "shown without a parent"], f"a bogus handle said {lines}")
    closed(bus, 1, pending)


def main():
    backend = os.path.abspath(sys.argv[1])
    need("dbus-daemon", backend)
    if shutil.which("mutter") is None:
        skip("mutter is missing; bash scripts/setup.sh installs it")
    home = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"seekpane-wayland-{os.getpid()}")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    display = f"seekpane-{os.getpid()}"
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                       XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=display)
    for name in ("DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"):
        environment.pop(name, None)
    service = f"[D-BUS Service]\nName={BACKEND}\nExec={backend}\n"
    bus = PrivateBus(services=[(f"{BACKEND}.service", service)], environment=environment)
    compositor = caller = None
    try:
        compositor = start_compositor(bus, runtime, display)
        if compositor is None:
            skip("mutter could not start headless here")
        caller, exported = exported_window(dict(environment, DBUS_SESSION_BUS_ADDRESS=bus.address))
        if exported is None:
            skip("GTK 4 could not show an exported window on the compositor")
        bus.set_activation_environment({"WAYLAND_DEBUG": "client"})
        imported_and_parented(bus, exported)
        bogus_handle_shown_without_parent(bus)
    finally:
        log = bus.log_text()
        for process in (caller, compositor):
            if process is not None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
        bus.close()
        shutil.rmtree(home, ignore_errors=True)
    if failures:
        print("backend's standard error, Wayland protocol lines left out:\n" +
              "\n".join(line for line in log.splitlines() if not line.startswith("[")),
              file=sys.stderr)
        fail(f"{len(failures)} checks failed")
    print("wayland parent under a headless compositor: all checks passed")


main()
