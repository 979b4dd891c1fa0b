"""The backend's methods called directly on a session bus of the test's own,
the backend started by the bus on demand. Dialogues first open on Qt's
offscreen platform, where nobody answers them: so a request that is answered
at once was answered without a dialogue, and one that waits has its dialogue
open. Then they open on an Xvfb of the test's own, where xdotool answers them
as a person would, and the answers are checked whole.
Usage: backend_on_private_bus.py PATH-OF-SEEKPANE-PORTAL [PATH-OF-RECENT-ENTRY]
(the second in a build that keeps recent files)"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from portal_bus import (BACKEND, PrivateBus, answer_window, call_backend, choices,
                        close_request, dialogue_children, fail, filters, need, path_bytes, plain,
                        run_until, start_x_server, uri)

import dbus
import dbus.exceptions

IDLE_SECONDS = 2
ANSWERED_AT_ONCE = 10
failures = []
# Callers of the test's own, kept after they leave the bus: the bindings
# still hand their connection to the calls they left waiting.
callers = []


def new_caller(bus):
    callers.append(dbus.bus.BusConnection(bus.address))
    return callers[-1]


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
        ("OpenFile", {"choices": dbus.Array([dbus.Struct(("a", "b"))], signature="(ss)")},
         "choices is of type a(ss)"),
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


def is_held(bus, request):
    """Whether the backend still holds that request, unanswered, on the bus;
    asked without closing it."""
    try:
        bus.connection.get_object(BACKEND, request, introspect=False).Introspect(
            dbus_interface="org.freedesktop.DBus.Introspectable", timeout=10)
        return True
    except dbus.exceptions.DBusException as error:
        check(error.get_dbus_name() == "org.freedesktop.DBus.Error.UnknownObject", str(error))
        return False


# A flood of filters of one name, each told apart by a number of its own.
MANY = 10000
MANY_TEXTS = [("Texts", [(0, f"*.t{number}")]) for number in range(1, MANY + 1)]


def many_filters_leave_the_backend_listening(bus):
    """While the request of many filters is read and its dialogue opens, the
    backend still answers another caller."""
    pid = bus.owner_pid(BACKEND)
    many = call_backend(bus, "OpenFile", handle("many"), {"filters": filters(*MANY_TEXTS)})
    refused = call_backend(bus, "OpenFile", handle("refused"), {"multiple": "yes"},
                           connection=new_caller(bus))
    check(run_until(lambda: refused.done, ANSWERED_AT_ONCE) and response_of(refused) == 2,
          f"behind {MANY} filters another caller was answered {response_of(refused)}")
    check(run_until(lambda: len(dialogue_children(pid)) == 1, 20),
          f"the dialogue of {MANY} filters never opened")
    check(not many.done, f"the request of {MANY} filters answered {response_of(many)}")
    close_request(bus, handle("many"))
    check(run_until(lambda: many.done, ANSWERED_AT_ONCE) and response_of(many) == 1,
          f"the closed request of {MANY} filters answered {response_of(many)}")
    # Closed as soon as the backend holds it, maybe before its dialogue has read it.
    closed = call_backend(bus, "OpenFile", handle("many_closed"), {"filters": filters(*MANY_TEXTS)})
    run_until(lambda: is_held(bus, handle("many_closed")), ANSWERED_AT_ONCE)
    close_request(bus, handle("many_closed"))
    check(run_until(lambda: closed.done, ANSWERED_AT_ONCE) and response_of(closed) == 1,
          f"the request of {MANY} filters closed at once answered {response_of(closed)}")
    check(run_until(lambda: dialogue_children(pid) == [], 10), "a dialogue outlived its request")
    check(bus.has_owner(BACKEND) and bus.owner_pid(BACKEND) == pid,
          "the backend ended with a dialogue that had not read its whole request")


def callers_that_leave_end_their_dialogues(bus):
    """A caller that leaves the bus ends its requests, the one shown and the
    one waiting, and another caller's request is shown next; a request whose
    caller left before the backend read it ends too."""
    pid = bus.owner_pid(BACKEND)
    leaving = new_caller(bus)
    call_backend(bus, "OpenFile", handle("leaving1"), {}, connection=leaving)
    call_backend(bus, "SaveFile", handle("leaving2"), {}, connection=leaving)
    staying = call_backend(bus, "OpenFile", handle("staying"), {})
    check(run_until(lambda: len(dialogue_children(pid)) == 1, 20),
          "the leaving caller's dialogue never opened")
    opened = dialogue_children(pid)
    leaving.close()
    check(run_until(lambda: dialogue_children(pid) not in ([], opened), ANSWERED_AT_ONCE),
          "a caller left the bus, and the next caller's dialogue did not open")
    check(not is_held(bus, handle("leaving1")) and not is_held(bus, handle("leaving2")),
          "a caller left the bus, and its requests stayed")
    close_request(bus, handle("staying"))
    check(run_until(lambda: staying.done, ANSWERED_AT_ONCE) and response_of(staying) == 1,
          f"the staying caller's request answered {response_of(staying)}")
    gone = new_caller(bus)
    gone_name = gone.get_unique_name()
    call_backend(bus, "OpenFile", handle("gone"), {}, connection=gone)
    gone.close()
    # Once the bus has seen the caller go, its call is on the way to the
    # backend, which takes it before a later call of another caller.
    run_until(lambda: not bus.has_owner(gone_name), ANSWERED_AT_ONCE)
    later = call_backend(bus, "OpenFile", handle("later"), {"multiple": "yes"})
    run_until(lambda: later.done, ANSWERED_AT_ONCE)
    check(run_until(lambda: not is_held(bus, handle("gone")), ANSWERED_AT_ONCE),
          "a caller left right after its call, and its request stayed")
    check(run_until(lambda: dialogue_children(pid) == [], 10), "a dialogue outlived its caller")
    check(bus.owner_pid(BACKEND) == pid,
          "the backend ended with a dialogue that had not read its whole request")


def leaves_when_idle_and_comes_back_with_no_display(bus):
    check(run_until(lambda: not bus.has_owner(BACKEND), IDLE_SECONDS + 10),
          "the backend stayed with no request")
    bus.set_activation_environment({"QT_QPA_PLATFORM": "", "DISPLAY": "", "WAYLAND_DISPLAY": ""})
    pending = call_backend(bus, "OpenFile", handle("nodisplay"), {})
    run_until(lambda: pending.done, 30)
    check(response_of(pending) == 2, f"with no display answered {response_of(pending)}")
    check("no display" in bus.log_text(), "no message says the display is missing")


SOUNDS = ("Sounds", [(0, "*.wav")])
WORD = "application/vnd.openxmlformats-officedocument.wordprocessingml.document"
DOCUMENTS = ("Documents", [(1, WORD)])
TEXTS = ("Texts ", [(0, "*.txt")])
CHOICES = [("encoding", "Encoding", [("utf8", "UTF-8"), ("latin1", "Latin-1")], "latin1"),
           ("bom", "Byte order mark", [], "true")]


def ask(bus, method, title, options, keys, uris, current_filter, answered_choices):
    pending = call_backend(bus, method, handle(title.replace(" ", "_")), options, title=title)
    check(answer_window(title, keys), f"{title}: no window titled so")
    check(run_until(lambda: pending.done, 30), f"{title}: no answer within 30 s")
    if response_of(pending) != 0:
        check(False, f"{title}: answered {response_of(pending)}")
        return
    results = plain(pending.reply[1])
    check(results.get("uris") == uris, f"{title}: uris {results.get('uris')}, not {uris}")
    check(results.get("current_filter") == current_filter,
          f"{title}: current_filter {results.get('current_filter')}, not {current_filter}")
    check(results.get("choices") == answered_choices,
          f"{title}: choices {results.get('choices')}, not {answered_choices}")


EXISTING = "Files exist already"


def save_files(bus, title, options, steps, uris, response=0):
    """SaveFiles answered through each window of steps in turn, (title, keys)."""
    pending = call_backend(bus, "SaveFiles", handle(title.replace(" ", "_")), options, title=title)
    for shown, keys in steps:
        check(answer_window(shown, keys), f"{title}: no window titled {shown}")
    check(run_until(lambda: pending.done, 30), f"{title}: no answer within 30 s")
    if response_of(pending) != response:
        check(False, f"{title}: answered {response_of(pending)}")
        return
    if response != 0:
        return
    answered = plain(pending.reply[1]).get("uris")
    check(answered == uris, f"{title}: uris {answered}, not {uris}")


def save_files_overwrites_only_what_the_user_agreed_to(bus):
    """Names the chosen folder holds are asked about once: Replace answers them
    as they are, Keep Both (Enter) the first numbered names free, Go Back shows
    the folder dialogue again for another folder."""
    folder = os.path.join(bus.folder, "saving")
    other = os.path.join(folder, "other")
    os.makedirs(other)
    for name in ("a.txt", "a (1).txt"):
        with open(os.path.join(folder, name), "w") as out:
            out.write("kept\n")
    names = {"current_folder": path_bytes(folder),
             "files": dbus.Array([path_bytes("a.txt"), path_bytes("b.txt")], signature="ay")}
    save_files(bus, "Save replacing", names,
               [("Save replacing", ["key:Return"]), (EXISTING, ["key:alt+r"])],
               [uri(f"{folder}/a.txt"), uri(f"{folder}/b.txt")])
    save_files(bus, "Save keeping both", names,
               [("Save keeping both", ["key:Return"]), (EXISTING, ["key:Return"])],
               [uri(f"{folder}/a (2).txt"), uri(f"{folder}/b.txt")])
    save_files(bus, "Save elsewhere", names,
               [("Save elsewhere", ["key:Return"]), (EXISTING, ["key:Escape"]),
                ("Save elsewhere", ["key:shift+Tab", "key:Down", "key:Return", "key:Return"])],
               [uri(f"{other}/a.txt"), uri(f"{other}/b.txt")])
    save_files(bus, "Save with g", names,
               [("Save with g", ["key:Return"]), (EXISTING, ["key:g"]),
                ("Save with g", ["key:Escape"])], None, response=1)
    with open(os.path.join(folder, "a.txt")) as kept:
        check(kept.read() == "kept\n", "a file the user was asked about was written")
    # Nothing exists there: no question, the names as asked.
    save_files(bus, "Save anew", dict(names, current_folder=path_bytes(other)),
               [("Save anew", ["key:Return"])], [uri(f"{other}/a.txt"), uri(f"{other}/b.txt")])


RECENT_ENTRY = sys.argv[2] if len(sys.argv) > 2 else None


def recent_list(home):
    return os.path.join(home, ".local", "share", "recently-used.xbel")


def recent_entry(home, path):
    """The MIME type and the programs of path's entry in the recent files, as
    GLib reads them."""
    lines = subprocess.run([RECENT_ENTRY, recent_list(home), path], capture_output=True,
                           text=True, check=True, timeout=30).stdout.splitlines()
    return (lines[0], lines[1:]) if lines else (None, [])


def chosen_files_reach_the_recent_files(bus, home, folder):
    """Each file chosen goes into the desktop's recent files under the caller's
    app id, beside the entries already there; RememberRecent=false in the
    backend's settings keeps them out."""
    mime, programs = recent_entry(home, f"{folder}/report.docx")
    check(mime == WORD and programs == ["test.app"],
          f"the opened document's recent entry: {mime} {programs}")
    mime, programs = recent_entry(home, f"{folder}/new.txt")
    check(mime == "text/plain" and programs == ["test.app"],
          f"the saved file's recent entry: {mime} {programs}")
    mime, programs = recent_entry(home, f"{bus.folder}/saving/a (2).txt")
    check(mime == "text/plain" and programs == ["test.app"],
          f"a file of SaveFiles' recent entry: {mime} {programs}")
    check(recent_entry(home, "/kept/by/another.txt")[1] == ["Other editor"],
          "an entry of another program was lost")
    settings = os.path.join(home, ".config", "seekpane")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "portal.conf"), "w") as out:
        out.write("[General]\nRememberRecent=false\n")
    with open(os.path.join(folder, "unremembered.txt"), "w") as out:
        out.write("x\n")
    ask(bus, "OpenFile", "Pick unremembered", {"current_folder": path_bytes(folder)},
        ["unremembered.txt", "key:Return"], [uri(f"{folder}/unremembered.txt")], None, None)
    check(recent_entry(home, f"{folder}/unremembered.txt") == (None, []),
          "with RememberRecent=false a file still reached the recent files")
    os.remove(os.path.join(settings, "portal.conf"))


def kept_by_another_program(home):
    if RECENT_ENTRY is None:
        return
    os.makedirs(os.path.dirname(recent_list(home)), exist_ok=True)
    subprocess.run([RECENT_ENTRY, recent_list(home), "/kept/by/another.txt", "text/plain",
                    "Other editor"], check=True, timeout=30)


def answers_of_dialogues_accepted_by_keys(bus, home):
    folder = os.path.join(bus.folder, "files")
    os.mkdir(folder)
    # The hidden one stays out of sight in the desktop look, so Ctrl+A leaves it.
    for name in ("alpha.txt", "beta.txt", ".hidden.txt", "sound.wav", f"many.t{MANY}"):
        with open(os.path.join(folder, name), "w") as out:
            out.write("x\n")
    # A Word document, whose content alone says only ZIP.
    subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "..", "e2e",
                                                 "word_document.py"),
                    os.path.join(folder, "report.docx")], check=True)
    x_server, display = start_x_server(bus.folder)
    os.environ["DISPLAY"] = display
    try:
        check(run_until(lambda: not bus.has_owner(BACKEND), IDLE_SECONDS + 10),
              "the backend stayed with no request")
        bus.set_activation_environment({"QT_QPA_PLATFORM": "xcb", "DISPLAY": display})
        start = {"current_folder": path_bytes(folder)}
        # The filter shown first is current_filter; it comes back exactly as
        # sent. Ctrl+A in the list selects every file it lists.
        ask(bus, "OpenFile", "Pick texts",
            dict(start, filters=filters(SOUNDS, TEXTS), current_filter=filters(TEXTS)[0],
                 multiple=True, choices=choices(*CHOICES)),
            ["key:shift+Tab", "key:ctrl+a", "key:Return"],
            [uri(f"{folder}/alpha.txt"), uri(f"{folder}/beta.txt")], TEXTS,
            [("encoding", "latin1"), ("bom", "true")])
        # The desktop look takes the host's own path typed in the name box.
        ask(bus, "OpenFile", "Pick by path", dict(start, filters=filters(TEXTS)),
            [f"{folder}/beta.txt", "key:Return"], [uri(f"{folder}/beta.txt")], TEXTS, None)
        # A current_filter that is none of the list, by one blank, leaves the first.
        ask(bus, "OpenFile", "Pick a sound",
            dict(start, filters=filters(SOUNDS, TEXTS),
                 current_filter=filters(("Texts", TEXTS[1]))[0]),
            ["so", "key:Return"], [uri(f"{folder}/sound.wav")], SOUNDS, None)
        ask(bus, "SaveFile", "Save texts",
            dict(start, current_name="new.txt", filters=filters(SOUNDS, TEXTS),
                 current_filter=filters(TEXTS)[0], choices=choices(CHOICES[1])),
            ["key:Return"], [uri(f"{folder}/new.txt")], TEXTS, [("bom", "true")])
        ask(bus, "OpenFile", "Pick a document", dict(start, filters=filters(DOCUMENTS)),
            ["re", "key:Return"], [uri(f"{folder}/report.docx")], DOCUMENTS, None)
        # The last of many filters of one name, shown first, is the one answered.
        ask(bus, "OpenFile", "Pick the last",
            dict(start, filters=filters(*MANY_TEXTS), current_filter=filters(MANY_TEXTS[-1])[0]),
            ["m", "key:Return"], [uri(f"{folder}/many.t{MANY}")], MANY_TEXTS[-1], None)
        save_files_overwrites_only_what_the_user_agreed_to(bus)
        if RECENT_ENTRY is not None:
            chosen_files_reach_the_recent_files(bus, home, folder)
        else:
            check(not os.path.exists(recent_list(home)), "a build without GLib kept recent files")
    finally:
        x_server.terminate()
        x_server.wait(timeout=10)


def main():
    backend = os.path.abspath(sys.argv[1])
    need("dbus-daemon", "Xvfb", "xdotool", backend)
    home = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"seekpane-portal-home-{os.getpid()}")
    os.makedirs(home, exist_ok=True)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home,
                       XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        environment.pop(name, None)
    service = (f"[D-BUS Service]\nName={BACKEND}\n"
               f"Exec={backend} --idle-exit {IDLE_SECONDS}\n")
    bus = PrivateBus(services=[(f"{BACKEND}.service", service)], environment=environment)
    try:
        bad_input_is_refused_without_a_dialogue(bus)
        requests_wait_their_turn_and_close(bus)
        many_filters_leave_the_backend_listening(bus)
        callers_that_leave_end_their_dialogues(bus)
        leaves_when_idle_and_comes_back_with_no_display(bus)
        kept_by_another_program(home)
        answers_of_dialogues_accepted_by_keys(bus, home)
    finally:
        log = bus.log_text()
        bus.close()
        os.system(f"rm -rf '{home}'")
    if failures:
        print("backend's standard error:\n" + log, file=sys.stderr)
        fail(f"{len(failures)} checks failed")
    print("backend on a private bus: all checks passed")


main()
