"""A session bus of the tests' own for the portal backend, and a client that
calls the file chooser on it: each call waits a bounded time, so nothing hangs."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import dbus
    import dbus.lowlevel
    import dbus.mainloop.glib
    from gi.repository import GLib
except ImportError as missing:
    print(f"FAIL: {missing}; bash scripts/setup.sh installs python3-dbus and python3-gi",
          file=sys.stderr)
    sys.exit(1)

BACKEND = "org.freedesktop.impl.portal.desktop.seekpane"
DESKTOP_PATH = "/org/freedesktop/portal/desktop"
IMPL_CHOOSER = "org.freedesktop.impl.portal.FileChooser"

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None and not os.path.exists(tool):
            fail(f"{tool} is missing; bash scripts/setup.sh installs it")


def path_bytes(text):
    """A path or name as the portal carries it: bytes ending with a NUL."""
    raw = text if isinstance(text, bytes) else os.fsencode(text)
    return dbus.ByteArray(raw + b"\0")


def filters(*entries):
    return dbus.Array([dbus.Struct((name, dbus.Array([dbus.Struct((dbus.UInt32(kind), text))
                                                      for kind, text in rules],
                                                     signature="(us)")))
                       for name, rules in entries], signature="(sa(us))")


def choices(*entries):
    """choices as the portal carries them: (id, label, [(id, label)], default) each."""
    return dbus.Array([dbus.Struct((id, label, dbus.Array([dbus.Struct(pair) for pair in options],
                                                          signature="(ss)"), default))
                       for id, label, options, default in entries], signature="(ssa(ss)s)")


def plain(value):
    """A D-Bus value as plain Python lists, tuples, strings and numbers."""
    if isinstance(value, dbus.Array) and value.signature == "y":
        return bytes(value)
    if isinstance(value, (dbus.Array, list)):
        return [plain(each) for each in value]
    if isinstance(value, (dbus.Struct, tuple)):
        return tuple(plain(each) for each in value)
    if isinstance(value, dbus.Dictionary):
        return {str(key): plain(each) for key, each in value.items()}
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.UInt32, dbus.Int32, dbus.UInt64, dbus.Int64, dbus.Byte)):
        return int(value)
    return value


class PrivateBus:
    """dbus-daemon --session in a folder of its own, whose services folder may
    start programs on demand; its output (the services' too) goes to a log."""

    def __init__(self, services=(), environment=None):
        self.folder = tempfile.mkdtemp(prefix="seekpane-portal-")
        services_folder = os.path.join(self.folder, "services")
        os.mkdir(services_folder)
        for name, text in services:
            with open(os.path.join(services_folder, name), "w") as out:
                out.write(text)
        self.add_service_folder = services_folder
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w") as out:
            out.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={self.folder}</listen>
  <servicedir>{services_folder}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        self.log_path = os.path.join(self.folder, "bus.log")
        self.log = open(self.log_path, "w")
        self.daemon = subprocess.Popen(
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=self.log, env=environment, text=True)
        self.address = self.daemon.stdout.readline().strip()
        if not self.address:
            fail("dbus-daemon gave no address")
        self.connection = dbus.bus.BusConnection(self.address)

    def log_text(self):
        self.log.flush()
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def has_owner(self, name):
        return bool(self.connection.name_has_owner(name))

    def owner_pid(self, name):
        bus = self.connection.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
        return int(bus.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus"))

    def set_activation_environment(self, values):
        bus = self.connection.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
        bus.UpdateActivationEnvironment(dbus.Dictionary(values, signature="ss"),
                                        dbus_interface="org.freedesktop.DBus")

    def close(self):
        try:
            self.connection.close()
        except Exception:
            pass
        self.daemon.terminate()
        try:
            self.daemon.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.daemon.kill()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class Monitor:
    """Watches the bus as dbus-monitor does: the calls the backend gets, each
    as (method, options), and the Responses programs get, each as (response,
    results), all as plain values."""

    def __init__(self, bus):
        self.calls = []
        self.responses = []
        self.connection = dbus.bus.BusConnection(bus.address)
        self.connection.add_message_filter(self.seen)
        rules = [f"type='method_call',interface='{IMPL_CHOOSER}'",
                 "type='signal',interface='org.freedesktop.portal.Request',member='Response'"]
        self.connection.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus.Monitoring", "BecomeMonitor", "asu",
                                      (rules, dbus.UInt32(0)))

    def seen(self, connection, message):
        arguments = message.get_args_list()
        if isinstance(message, dbus.lowlevel.MethodCallMessage) and len(arguments) == 5:
            self.calls.append((str(message.get_member()), plain(arguments[4])))
        elif isinstance(message, dbus.lowlevel.SignalMessage) and len(arguments) == 2:
            self.responses.append((int(arguments[0]), plain(arguments[1])))
        return dbus.lowlevel.HANDLER_RESULT_HANDLED


class PendingCall:
    """A method call whose reply comes later, while the main loop runs."""

    def __init__(self):
        self.reply = None
        self.error = None

    @property
    def done(self):
        return self.reply is not None or self.error is not None

    def replied(self, *reply):
        self.reply = reply

    def failed(self, error):
        self.error = error


def run_until(condition, seconds):
    """Runs the main loop until condition() holds or the time is up; true when
    it held. It is not asked again after it held: a window's title, say, may
    change a moment later, as its caption shows a listing's progress."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        if condition():
            return True
        if time.monotonic() >= deadline:
            return False
        context.iteration(False)
        time.sleep(0.01)


def call_backend(bus, method, handle, options, parent="", title="Pick", timeout=60,
                 connection=None, app_id="test.app"):
    """The call from connection, a caller of its own, or else from the bus's own;
    it is sent whole before this returns, however large, as the rest of a
    large one would wait for the main loop."""
    connection = connection or bus.connection
    chooser = connection.get_object(BACKEND, DESKTOP_PATH, introspect=False)
    pending = PendingCall()
    chooser.get_dbus_method(method, IMPL_CHOOSER)(
        dbus.ObjectPath(handle), app_id, parent, title,
        dbus.Dictionary(options, signature="sv"),
        reply_handler=pending.replied, error_handler=pending.failed, timeout=timeout)
    connection.flush()
    return pending


def close_request(bus, handle):
    request = bus.connection.get_object(BACKEND, handle, introspect=False)
    request.Close(dbus_interface="org.freedesktop.impl.portal.Request", timeout=10)


def dialogue_children(pid):
    """The processes that pid started to show a dialogue."""
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                arguments = cmdline.read().split(b"\0")
        except (OSError, IndexError, ValueError):
            continue
        if parent == pid and b"--dialogue" in arguments:
            children.append(int(entry))
    return children


def start_x_server(folder):
    """An Xvfb of the test's own; its log goes into folder."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=open(f"{folder}/xvfb.log", "w"))
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        fail("Xvfb gave no display number")
    return server, f":{number}"


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True,
                          timeout=25).stdout.strip()


def answer_window(title, keys):
    """Waits for the window titled title to show it steadily, then types keys:
    "key:NAME" presses a key, anything else is typed as text."""
    pattern = "^" + re.escape(title) + "$"
    window = xdotool("search", "--sync", "--onlyvisible", "--name", pattern).split("\n")[0]
    if not window:
        shown = [xdotool("getwindowname", each) for each in
                 xdotool("search", "--onlyvisible", "--name", ".").split("\n") if each]
        print(f"windows shown: {shown}", file=sys.stderr)
        return False
    steady = 0
    for _ in range(300):
        steady = steady + 1 if xdotool("getwindowname", window) == title else 0
        if steady >= 10:
            break
        time.sleep(0.03)
    xdotool("windowfocus", "--sync", window)
    for key in keys:
        if key.startswith("key:"):
            xdotool("key", "--delay", "40", key[4:])
        else:
            xdotool("type", "--delay", "40", key)
    return True


def uri(path):
    """The file:// URI the backend gives for a path."""
    unreserved = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/-._~"
    return "file://" + "".join(chr(b) if b in unreserved else f"%{b:02X}"
                               for b in os.fsencode(path))
