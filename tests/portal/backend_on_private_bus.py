"""The backend's methods called directly on a session bus of the test's own,
the backend started by the bus on demand. Dialogues open on Qt's offscreen
platform, where nobody answers them: so a request that is answered at once
was answered without a dialogue, and one that waits has its dialogue open.
Usage: backend_on_private_bus.py PATH-OF-SEEKPANE-PORTAL"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from portal_bus import (BACKEND, PrivateBus, call_backend, close_request, dialogue_children,
                        fail, filters, need, path_bytes, run_until)

import dbus
import dbus.exceptions

IDLE_SECONDS = 2
ANSWERED_AT_ONCE = 10
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}", file=sys.stderr)


def handle(name):
    return f"/org/freedesktop/portal/desktop/request/1_1/{name}"


def response_of(pending):
    if pending.error is not None:
        return f"error {pending.error}"
    return int(pending.reply[0]) if pending.reply else None


def bad_input_is_refused_without_a_dialogue(bus):
    cases = [
        ("OpenFile", {"filters": "Sounds"}, "filters is of type s"),
        ("OpenFile", {"filters": dbus.Array([dbus.Struct(("a", "b"))], signature="(ss)")},
         "a(ss)"),
        ("OpenFile", {"current_filter": filters(("Sounds", [(1, "audio/wav")]))},
         "current_filter"),
        ("OpenFile", {"filters": filters(("Odd", [(7, "*")]))}, "kind 7"),
        ("OpenFile", {"multiple": "yes"}, "multiple"),
        ("SaveFile", {"current_folder": dbus.ByteArray(b"/tmp")}, "current_folder"),
        ("SaveFile", {"current_file": dbus.ByteArray(b"relative\0")}, "current_file"),
        ("SaveFile", {"current_name": "a/b"}, "slash"),
        ("SaveFiles", {"files": dbus.Array([path_bytes("x/y")], signature="ay")}, "files"),
    ]
    for number, (method, options, fault) in enumerate(cases):
        pending = call_backend(bus, method, handle(f"bad{number}"), options)
        run_until(lambda: pending.done, ANSWERED_AT_ONCE)
        check(response_of(pending) == 2, f"{method} {options}: answered {response_of(pending)}")
        check(fault in bus.log_text(), f"no message naming '{fault}' on standard error")
    pending = call_backend(bus, "OpenFile", handle("badparent"), {}, parent="x11:nothex")
    run_until(lambda: pending.done, ANSWERED_AT_ONCE)
    check(response_of(pending) == 2, "a malformed x11 parent was not refused")


def requests_wait_their_turn_and_close(bus):
    first = call_backend(bus, "OpenFile", handle("first"), {})
    second = call_backend(bus, "SaveFile", handle("second"), {"current_name": "a.txt"})
    third = call_backend(bus, "OpenFile", handle("third"), {"directory": True})
    pid = bus.owner_pid(BACKEND)
    check(run_until(lambda: len(dialogue_children(pid)) == 1, 20), "the first dialogue never opened")
    run_until(lambda: False, 1.5)
    check(not (first.done or second.done or third.done), "a request was answered with none chosen")
    check(len(dialogue_children(pid)) == 1, "more than one dialogue open at a time")
    # A waiting request that is closed goes at once; the open one stays.
    close_request(bus, handle("second"))
    check(run_until(lambda: second.done, ANSWERED_AT_ONCE) and response_of(second) == 1,
          f"the closed waiting request answered {response_of(second)}")
    check(not first.done, "closing a waiting request ended the open one")
    opened = dialogue_children(pid)
    close_request(bus, handle("first"))
    check(run_until(lambda: first.done, ANSWERED_AT_ONCE) and response_of(first) == 1,
          f"the closed open request answered {response_of(first)}")
    check(run_until(lambda: dialogue_children(pid) not in ([], opened), 20),
          "the next request's dialogue never opened")
    check(not third.done, "the third request was answered before its dialogue")
    close_request(bus, handle("third"))
    check(run_until(lambda: third.done, ANSWERED_AT_ONCE) and response_of(third) == 1,
          f"the third request answered {response_of(third)}")
    check(run_until(lambda: dialogue_children(pid) == [], 10), "a dialogue outlived its request")
    # An answered request is withdrawn from the bus.
    try:
        close_request(bus, handle("third"))
        check(False, "an answered request still takes Close")
    except dbus.exceptions.DBusException as error:
        check(error.get_dbus_name() == "org.freedesktop.DBus.Error.UnknownObject", str(error))


def leaves_when_idle_and_comes_back_with_no_display(bus):
    check(run_until(lambda: not bus.has_owner(BACKEND), IDLE_SECONDS + 10),
          "the backend stayed with no request")
    bus.set_activation_environment({"QT_QPA_PLATFORM": "", "DISPLAY": "", "WAYLAND_DISPLAY": ""})
    pending = call_backend(bus, "OpenFile", handle("nodisplay"), {})
    run_until(lambda: pending.done, 30)
    check(response_of(pending) == 2, f"with no display answered {response_of(pending)}")
    check("no display" in bus.log_text(), "no message says the display is missing")


def main():
    backend = os.path.abspath(sys.argv[1])
    need("dbus-daemon", backend)
    home = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"seekpane-portal-home-{os.getpid()}")
    os.makedirs(home, exist_ok=True)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home,
                       XDG_CONFIG_HOME=os.path.join(home, ".config"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        environment.pop(name, None)
    service = (f"[D-BUS Service]\nName={BACKEND}\n"
               f"Exec={backend} --idle-exit {IDLE_SECONDS}\n")
    bus = PrivateBus(services=[(f"{BACKEND}.service", service)], environment=environment)
    try:
        bad_input_is_refused_without_a_dialogue(bus)
        requests_wait_their_turn_and_close(bus)
        leaves_when_idle_and_comes_back_with_no_display(bus)
    finally:
        log = bus.log_text()
        bus.close()
        os.system(f"rm -rf '{home}'")
    if failures:
        print("backend's standard error:\n" + log, file=sys.stderr)
        fail(f"{len(failures)} checks failed")
    print("backend on a private bus: all checks passed")


main()
