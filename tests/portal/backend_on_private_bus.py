"""The backend's methods called directly on a session bus of the test's own,
the backend started by the bus on demand. Dialogues first open on Qt's
offscreen platform, where nobody answers them: so a request that is answered
at once was answered without a dialogue, and one that waits has its dialogue
open. Then they open on an Xvfb of the test's own, where xdotool answers them
as a person would, and the answers are checked whole.
Usage: backend_on_private_bus.py PATH-OF-SEEKPANE-PORTAL [PATH-OF-RECENT-ENTRY]
(the second in a build that keeps recent files)"""

import os
import re
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from portal_bus import (BACKEND, PrivateBus, answer_window, call_backend, choices,
                        close_request, dialogue_children, fail, filters, need, path_bytes, plain,
                        run_until, start_x_server, uri, xdotool)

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
        ("OpenFile", {"choices": choices(*[(f"c{n}", "C", [], "true") for n in range(1000)])},
         "1000 choices, more than 64"),
        ("OpenFile", {"choices": choices(("a", "A", [], "true"), ("a", "B", [], "false"))},
         "the id 'a' twice"),
        ("OpenFile", {"choices": choices(("e", "E", [("x", "X"), ("x", "Y")], "x"))},
         "the choice 'e' holds an option's id twice"),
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


def new_dialogue(pid, before):
    """Waits for one more dialogue process of pid than before; gives it."""
    opened = []
    run_until(lambda: opened.extend(set(dialogue_children(pid)) - set(before)) or opened, 20)
    return opened[0] if opened else None


def requests_open_at_once_and_end_alone(bus):
    """Each request shows its dialogue at once beside those open, whoever the
    caller; a Close, or a dialogue process that dies, ends that request alone."""
    first = call_backend(bus, "OpenFile", handle("first"), {})
    pid = bus.owner_pid(BACKEND)
    first_process = new_dialogue(pid, [])
    second = call_backend(bus, "SaveFile", handle("second"), {"current_name": "a.txt"},
                          connection=new_caller(bus))
    second_process = new_dialogue(pid, [first_process])
    third = call_backend(bus, "OpenFile", handle("third"), {"directory": True},
                         connection=new_caller(bus))
    third_process = new_dialogue(pid, [first_process, second_process])
    check(None not in (first_process, second_process, third_process),
          f"three requests, and only {len(dialogue_children(pid))} dialogues open")
    run_until(lambda: False, 1.5)
    check(not (first.done or second.done or third.done), "a request was answered with none chosen")
    close_request(bus, handle("second"))
    check(run_until(lambda: second.done, ANSWERED_AT_ONCE) and response_of(second) == 1,
          f"the closed request answered {response_of(second)}")
    check(run_until(lambda: sorted(dialogue_children(pid)) == sorted([first_process,
                                                                      third_process]), 10),
          f"closing one request left the dialogues {dialogue_children(pid)}")
    os.kill(third_process, signal.SIGKILL)
    check(run_until(lambda: third.done, ANSWERED_AT_ONCE) and response_of(third) == 2,
          f"the request whose dialogue was killed answered {response_of(third)}")
    check("a dialogue's process ended without an answer" in bus.log_text(),
          "no message says a dialogue's process ended")
    run_until(lambda: False, 1)
    check(not first.done and dialogue_children(pid) == [first_process],
          "a dialogue killed, and the other request's ended too")
    close_request(bus, handle("first"))
    check(run_until(lambda: first.done, ANSWERED_AT_ONCE) and response_of(first) == 1,
          f"the last open request answered {response_of(first)}")
    check(run_until(lambda: dialogue_children(pid) == [], 10), "a dialogue outlived its request")
    # An answered request is withdrawn from the bus.
    try:
        close_request(bus, handle("first"))
        check(False, "an answered request still takes Close")
    except dbus.exceptions.DBusException as error:
        check(error.get_dbus_name() == "org.freedesktop.DBus.Error.UnknownObject", str(error))


MOST_OPEN = 16


def at_most_sixteen_open_at_once(bus):
    """Sixteen dialogues open, never answered; the next request is refused at
    once, and once one closes another may open."""
    held = [call_backend(bus, "OpenFile", handle(f"held{number}"), {},
                         connection=new_caller(bus)) for number in range(MOST_OPEN)]
    pid = bus.owner_pid(BACKEND)
    check(run_until(lambda: len(dialogue_children(pid)) == MOST_OPEN, 60),
          f"{MOST_OPEN} requests, and {len(dialogue_children(pid))} dialogues open")
    refused = call_backend(bus, "OpenFile", handle("refused"), {}, connection=new_caller(bus))
    check(run_until(lambda: refused.done, ANSWERED_AT_ONCE) and response_of(refused) == 2,
          f"the request beyond {MOST_OPEN} open answered {response_of(refused)}")
    check("16 dialogues are open already" in bus.log_text(),
          "no message says why the request beyond the most was refused")
    check(not any(each.done for each in held), "a request held open was answered")
    close_request(bus, handle("held0"))
    check(run_until(lambda: held[0].done, ANSWERED_AT_ONCE) and response_of(held[0]) == 1,
          f"a held request closed answered {response_of(held[0])}")
    later = call_backend(bus, "OpenFile", handle("after_one_closed"), {})
    run_until(lambda: False, 1.5)
    check(not later.done, f"with one closed, the next request answered {response_of(later)}")
    for name in [f"held{number}" for number in range(1, MOST_OPEN)] + ["after_one_closed"]:
        close_request(bus, handle(name))
    check(run_until(lambda: all(each.done for each in held + [later]), ANSWERED_AT_ONCE)
          and {response_of(each) for each in held + [later]} == {1},
          f"the held requests closed answered {[response_of(each) for each in held + [later]]}")
    check(run_until(lambda: dialogue_children(pid) == [], 20), "a dialogue outlived its request")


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
    """A caller that leaves the bus ends its requests, both open, and another
    caller's dialogue stays; a request whose caller left before the backend
    read it ends too."""
    pid = bus.owner_pid(BACKEND)
    leaving = new_caller(bus)
    call_backend(bus, "OpenFile", handle("leaving1"), {}, connection=leaving)
    call_backend(bus, "SaveFile", handle("leaving2"), {}, connection=leaving)
    check(run_until(lambda: len(dialogue_children(pid)) == 2, 20),
          "the leaving caller's dialogues never opened")
    leaving_processes = dialogue_children(pid)
    staying = call_backend(bus, "OpenFile", handle("staying"), {})
    staying_process = new_dialogue(pid, leaving_processes)
    check(staying_process is not None, "the staying caller's dialogue never opened")
    leaving.close()
    check(run_until(lambda: dialogue_children(pid) == [staying_process], ANSWERED_AT_ONCE),
          f"a caller left the bus, and the dialogues {dialogue_children(pid)} stayed")
    check(not is_held(bus, handle("leaving1")) and not is_held(bus, handle("leaving2")),
          "a caller left the bus, and its requests stayed")
    check(not staying.done, f"a caller left the bus, and another's answered {response_of(staying)}")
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
    return results


def shown(title):
    return xdotool("search", "--onlyvisible", "--name", "^" + re.escape(title) + "$") != ""


def answered(pending, title, uris):
    check(run_until(lambda: pending.done, 30), f"{title}: no answer within 30 s")
    got = plain(pending.reply[1]).get("uris") if response_of(pending) == 0 else None
    check(got == uris, f"{title}: answered {response_of(pending)} with {got}, not {uris}")


def two_callers_answered_apart(bus, folder):
    """Two callers' dialogues stand side by side; each is answered as its own
    user chose, the later one first."""
    start = {"current_folder": path_bytes(folder)}
    first = call_backend(bus, "OpenFile", handle("first_of_two"), start, title="First of two",
                         connection=new_caller(bus))
    second = call_backend(bus, "SaveFile", handle("second_of_two"),
                          dict(start, current_name="both.txt"), title="Second of two",
                          connection=new_caller(bus))
    check(run_until(lambda: shown("First of two") and shown("Second of two"), 30),
          "two callers asked, and their windows were not both shown")
    check(answer_window("Second of two", ["key:Return"]), "Second of two: no window titled so")
    answered(second, "Second of two", [uri(f"{folder}/both.txt")])
    # A search while the other window goes can miss every window for a moment.
    check(not first.done and run_until(lambda: shown("First of two"), 5),
          "one caller's dialogue answered, and the other's ended")
    check(answer_window("First of two", ["beta.txt", "key:Return"]),
          "First of two: no window titled so")
    answered(first, "First of two", [uri(f"{folder}/beta.txt")])


def choose(bus, method, app_id, title, options, keys, uris):
    pending = call_backend(bus, method, handle(title.replace(" ", "_")), options, title=title,
                           app_id=app_id, connection=new_caller(bus))
    check(answer_window(title, keys), f"{title}: no window titled so")
    answered(pending, title, uris)


def window_of(title):
    return xdotool("search", "--sync", "--onlyvisible", "--name",
                   "^" + re.escape(title) + "$").split("\n")[0]


def size_of(window):
    for line in xdotool("getwindowgeometry", window).split("\n"):
        if line.strip().startswith("Geometry:"):
            return line.split(":")[1].strip()
    return None


def sized(bus, app_id, title, new_size=None):
    """The size the dialogue of app_id opened at; with new_size, the user
    gives it that size before Cancel."""
    pending = call_backend(bus, "OpenFile", handle(title.replace(" ", "_")), {}, title=title,
                           app_id=app_id, connection=new_caller(bus))
    window = window_of(title)
    run_until(lambda: False, 1)
    opened = size_of(window)
    if new_size:
        xdotool("windowsize", window, *new_size.split("x"))
        check(run_until(lambda: size_of(window) == new_size, 10),
              f"{title}: the window took no size {new_size}")
        run_until(lambda: False, 0.5)
    check(answer_window(title, ["key:Escape"]), f"{title}: no window titled so")
    check(run_until(lambda: pending.done, 30) and response_of(pending) == 1,
          f"{title}: Escape answered {response_of(pending)}")
    return opened


def memory_per_program_across_a_restart(bus, home):
    """Each app_id keeps the folder of its last Open and of its last Save, the
    empty one as one program, from one run of the backend to the next; a
    folder gone gives the one above; current_folder and current_file win."""
    top = os.path.join(bus.folder, "memory")
    one, deep, two, saved = (os.path.join(top, name) for name in
                             ("one", "one/deep", "two", "saved"))
    for each in (deep, two, saved):
        os.makedirs(each)
    for path in (f"{one}/o.txt", f"{deep}/d.txt", f"{two}/t.txt", f"{home}/h.txt"):
        with open(path, "w") as out:
            out.write("x\n")
    choose(bus, "OpenFile", "org.one", "One opens", {"current_folder": path_bytes(deep)},
           ["d.txt", "key:Return"], [uri(f"{deep}/d.txt")])
    choose(bus, "OpenFile", "org.two", "Two opens", {"current_folder": path_bytes(two)},
           ["t.txt", "key:Return"], [uri(f"{two}/t.txt")])
    choose(bus, "SaveFile", "", "Nobody saves",
           {"current_folder": path_bytes(saved), "current_name": "s.txt"}, ["key:Return"],
           [uri(f"{saved}/s.txt")])
    usual = sized(bus, "org.one", "One is sized", "900x620")
    check(run_until(lambda: not bus.has_owner(BACKEND), IDLE_SECONDS + 10),
          "the backend stayed with no request")
    shutil.rmtree(deep)
    check(sized(bus, "org.one", "One is sized again") == "900x620",
          "a program's dialogue did not open at the size its user gave it")
    check(sized(bus, "org.two", "Two keeps its size") == usual,
          "another program's dialogue took the size one program's user gave")
    choose(bus, "OpenFile", "org.two", "Two opens again", {}, ["t.txt", "key:Return"],
           [uri(f"{two}/t.txt")])
    choose(bus, "OpenFile", "org.one", "One opens above", {}, ["o.txt", "key:Return"],
           [uri(f"{one}/o.txt")])
    choose(bus, "SaveFile", "", "Nobody saves again", {"current_name": "again.txt"},
           ["key:Return"], [uri(f"{saved}/again.txt")])
    choose(bus, "OpenFile", "", "Nobody opens", {}, ["h.txt", "key:Return"],
           [uri(f"{home}/h.txt")])
    choose(bus, "OpenFile", "org.one", "One opens where asked", {"current_folder": path_bytes(two)},
           ["t.txt", "key:Return"], [uri(f"{two}/t.txt")])
    choose(bus, "SaveFile", "", "Nobody saves where asked",
           {"current_file": path_bytes(f"{one}/new.txt")}, ["key:Return"],
           [uri(f"{one}/new.txt")])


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
        # The choices are shown under the name box, after it in the Tab cycle,
        # then "Open read-only": what the user left in them is answered.
        results = ask(bus, "OpenFile", "Pick with choices",
                      dict(start, filters=filters(TEXTS), choices=choices(*CHOICES)),
                      ["alpha", "key:Tab", "key:Up", "key:Tab", "key:space", "key:Tab",
                       "key:space", "key:shift+Tab", "key:shift+Tab", "key:shift+Tab",
                       "key:Return"],
                      [uri(f"{folder}/alpha.txt")], TEXTS, [("encoding", "utf8"), ("bom", "false")])
        check(results is not None and results.get("writable") is False,
              "read-only ticked: writable is not false")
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
        two_callers_answered_apart(bus, folder)
        memory_per_program_across_a_restart(bus, home)
        save_files_overwrites_only_what_the_user_agreed_to(bus)
        if RECENT_ENTRY is not None:
            chosen_files_reach_the_recent_files(bus, home, folder)
        else:
            check(not os.path.exists(recent_list(home)), "a build without GLib kept recent files")
    finally:
        x_server.terminate()
        x_server.wait(timeout=10)


def window_property(window, name):
    return subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True,
                          timeout=10).stdout


def callers_window():
    """A window of another program, as a caller's own would be."""
    shown = subprocess.Popen(["xmessage", "-title", "Caller", "a caller's window"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Caller$"],
                            capture_output=True, text=True, timeout=30).stdout.split("\n")[0]
    return shown, int(window)


def parents_and_modality(bus):
    """An x11 parent is kept: modal to it unless modal is false. A handle that
    names no window, or of a kind the backend cannot use, shows the dialogue
    without that parent, and the backend says so on one line."""
    x_server, display = start_x_server(bus.folder)
    os.environ["DISPLAY"] = display
    try:
        check(run_until(lambda: not bus.has_owner(BACKEND), IDLE_SECONDS + 10),
              "the backend stayed with no request")
        bus.set_activation_environment({"QT_QPA_PLATFORM": "xcb", "DISPLAY": display})
        caller, window_id = callers_window()
        kept_above = f"0x{window_id:x}"
        missing = "0x7ffffff0"
        cases = [
            (f"x11:{kept_above[2:]}", {}, kept_above, True, None),
            (f"x11:{kept_above}", {"modal": dbus.Boolean(True)}, kept_above, True, None),
            (f"x11:{kept_above}", {"modal": dbus.Boolean(False)}, kept_above, False, None),
            (f"x11:{missing}", {}, None, None, "names no window"),
            ("mir:42", {}, None, None, "'mir:42' is of a kind this backend cannot use"),
            ("wayland:exported", {}, None, None,
             "'wayland:exported' cannot be used: the dialogue is no Wayland client"),
        ]
        for number, (parent, options, owner, modal, said) in enumerate(cases):
            title = f"Parent {number}"
            pending = call_backend(bus, "OpenFile", handle(f"parent{number}"), options,
                                   parent=parent, title=title)
            window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                     f"^{title}$"], capture_output=True, text=True,
                                    timeout=30).stdout.split("\n")[0]
            check(window != "", f"{parent}: no dialogue shown")
            if not window:
                continue
            transient_for = window_property(window, "WM_TRANSIENT_FOR")
            state = window_property(window, "_NET_WM_STATE")
            if owner is not None:
                check(f"window id # {owner}" in transient_for,
                      f"{parent}: transient for {transient_for.strip()}, not {owner}")
            else:
                check(missing not in transient_for, f"{parent}: transient for a missing window")
            if modal is not None:
                check(("_NET_WM_STATE_MODAL" in state) == modal,
                      f"{parent} {options}: _NET_WM_STATE is {state.strip()}")
            if said is not None:
                check(run_until(lambda: said in bus.log_text(), 10), f"{parent}: not said why")
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Escape"],
                           timeout=25)
            check(run_until(lambda: pending.done, 30) and response_of(pending) == 1,
                  f"{parent}: Escape answered {response_of(pending)}")
        caller.terminate()
        caller.wait(timeout=10)
    finally:
        x_server.terminate()
        x_server.wait(timeout=10)


def main():
    backend = os.path.abspath(sys.argv[1])
    need("dbus-daemon", "Xvfb", "xdotool", "xprop", "xmessage", backend)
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
        requests_open_at_once_and_end_alone(bus)
        at_most_sixteen_open_at_once(bus)
        many_filters_leave_the_backend_listening(bus)
        callers_that_leave_end_their_dialogues(bus)
        leaves_when_idle_and_comes_back_with_no_display(bus)
        kept_by_another_program(home)
        answers_of_dialogues_accepted_by_keys(bus, home)
        parents_and_modality(bus)
    finally:
        log = bus.log_text()
        bus.close()
        os.system(f"rm -rf '{home}'")
    if failures:
        print("backend's standard error:\n" + log, file=sys.stderr)
        fail(f"{len(failures)} checks failed")
    print("backend on a private bus: all checks passed")


main()
