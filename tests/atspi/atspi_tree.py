#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the program's windows as a screen reader does, through the desktop's
accessibility bus (AT-SPI), and checks that every control goes by its name
and the role it acts as.

    atspi_tree.py SHOW_DIALOGS

SHOW_DIALOGS is vexlor-show-dialogs, which shows the editor window and every
dialog with the scripted shell. VEXLOR_ATSPI_VERBOSE=1 lists every window's
tree. The script starts a private X server (Xvfb)
and a private session bus (whose accessibility bus at-spi-bus-launcher
brings up on demand), with HOME and the XDG folders in a scratch folder, and
ends everything it started, whatever happens. Exit status 77 (skipped) when
Xvfb, dbus-run-session, the accessibility bus or pyatspi is missing.
"""

import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Every wait is bounded; the whole run as well.
TOTAL_SECONDS = 120
READY_SECONDS = 30
FIND_SECONDS = 30

LAUNCHER_PATHS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")

# name -> role of the controls each window must show, the window known by
# its title. Names are compared with runs of blanks made one. The caption's
# cells are painted, not controls, and are found all the same.
EDITOR = "霓影手机壁纸编辑器"
CLOSE_CELL = ("关闭", "push button")
EXPECTED = {
    EDITOR: [
        CLOSE_CELL,
        ("最小化", "push button"),
        ("关于 Vexlor", "push button"),
        ("我想赞助", "link"),
        ("https://www.vexlor.com/", "link"),
        ("打开图片", "push button"),
        ("上一页", "push button"),
        ("下一页", "push button"),
        ("手机屏幕尺寸", "panel"),
        ("自定义", "radio button"),
        ("自定义", "combo box"),
        ("框饰选择", "combo box"),
        ("图像尺寸", "text"),
        ("-", "push button"),
        ("+", "push button"),
        ("浮雕", "push button"),
        ("添加文字", "push button"),
        ("撤销", "push button"),
        ("重做", "push button"),
        ("导出壁纸", "push button"),
        ("退出", "push button"),
        ("壁纸搜索", "text"),
        ("搜索", "push button"),
    ],
    "添加文字": [
        ("文 字", "text"),
        ("横排文字", "radio button"),
        ("竖排文字", "radio button"),
        ("字 体", "combo box"),
        ("字 号", "combo box"),
        ("角 度", "text"),
        ("颜 色", "combo box"),
        ("镂 空", "check box"),
        ("填充颜色", "combo box"),
        ("下划线", "check box"),
        ("斜 体", "check box"),
        ("删除线", "check box"),
        ("确 定", "push button"),
        ("取 消", "push button"),
        CLOSE_CELL,
    ],
    "其他屏幕尺寸": [
        ("宽", "text"),
        ("高", "text"),
        ("确 定", "push button"),
        ("取 消", "push button"),
        CLOSE_CELL,
    ],
    "关于 霓影手机壁纸编辑器": [
        ("霓影手机壁纸编辑器", "image"),
        ("确定", "push button"),
        CLOSE_CELL,
    ],
}
# Of those, the ones a reader must be able to press (not pressed here: one
# would close a window, another open a browser).
PRESSABLE = {CLOSE_CELL, ("最小化", "push button"), ("关于 Vexlor", "push button"), ("我想赞助", "link"),
             ("https://www.vexlor.com/", "link")}
# The screen sizes of the editor: every preset and 自定义 a radio button.
EDITOR_RADIOS = 18


def log(*args):
    print(*args, flush=True)


def skip(why):
    log("SKIP:", why)
    sys.exit(SKIP)


def normal(name):
    return " ".join((name or "").split())


def outer(show_dialogs):
    """Xvfb and a session bus of our own, then the reading itself under it."""
    for tool in ("Xvfb", "dbus-run-session"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not any(os.access(p, os.X_OK) for p in LAUNCHER_PATHS):
        skip("at-spi-bus-launcher (at-spi2-core) is not installed")
    try:
        import pyatspi  # noqa: F401
    except Exception as e:  # noqa: BLE001 - any failure to load means no reader
        skip("pyatspi cannot be loaded: %s" % e)
    if not os.access(show_dialogs, os.X_OK):
        log("no program at", show_dialogs)
        return 1

    scratch = tempfile.mkdtemp(prefix="vexlor-atspi-")
    started = []
    try:
        xvfb, display = start_xvfb()
        if xvfb is None:
            skip("Xvfb did not start")
        started.append(xvfb)

        env = dict(os.environ)
        for key in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                    "SESSION_MANAGER", "XAUTHORITY"):
            env.pop(key, None)
        for sub in ("home", "config", "cache", "data", "runtime"):
            os.makedirs(os.path.join(scratch, sub), mode=0o700)
        env.update({
            "DISPLAY": display,
            "HOME": os.path.join(scratch, "home"),
            "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
            "XDG_CACHE_HOME": os.path.join(scratch, "cache"),
            "XDG_DATA_HOME": os.path.join(scratch, "data"),
            "XDG_RUNTIME_DIR": os.path.join(scratch, "runtime"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        })
        reader = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--inner",
                                   show_dialogs], env=env, start_new_session=True)
        started.append(reader)
        try:
            return reader.wait(timeout=TOTAL_SECONDS)
        except subprocess.TimeoutExpired:
            log("FAIL: the reading did not end within", TOTAL_SECONDS, "seconds")
            return 1
    finally:
        for p in reversed(started):
            stop(p)
        shutil.rmtree(scratch, ignore_errors=True)


def x_answers(number):
    """Whether an X server listens on display `number`'s local socket."""
    path = "/tmp/.X11-unix/X%d" % number
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(1)
        try:
            s.connect(path)
            return True
        except OSError:
            return False


def start_xvfb():
    """An Xvfb of our own on a free display: (process, ":N"), or (None, None).

    The display is chosen here rather than by -displayfd, whose number came
    back unusable now and then while other servers started and stopped on
    the same machine."""
    first = 200 + os.getpid() % 500
    for number in range(first, first + 20):
        if os.path.exists("/tmp/.X%d-lock" % number) or x_answers(number):
            continue
        xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + READY_SECONDS
        while time.monotonic() < deadline and xvfb.poll() is None:
            if x_answers(number):
                return xvfb, ":%d" % number
            time.sleep(0.1)
        stop(xvfb)
    return None, None


def stop(p):
    """Ends a process we started and everything it started (its own group)."""
    if p.poll() is None:
        try:
            os.killpg(p.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait(timeout=5)
    else:
        # The leader is gone; what it left in its group goes too.
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass


def action_names(acc):
    try:
        action = acc.queryAction()
        return {action.getName(i).lower() for i in range(action.nActions)}
    except Exception:  # noqa: BLE001 - an object with no actions
        return set()


def walk(acc, depth=0, out=None):
    """(name, role, states, actions) of every object under `acc`, bounded in
    depth."""
    if out is None:
        out = []
    if acc is None or depth > 12 or len(out) > 2000:
        return out
    try:
        states = acc.getState()
        out.append((normal(acc.name), acc.getRoleName(), states, action_names(acc)))
        children = [acc.getChildAtIndex(i) for i in range(min(acc.childCount, 300))]
    except Exception:  # noqa: BLE001 - an object that went away meanwhile
        return out
    for child in children:
        walk(child, depth + 1, out)
    return out


def windows_of(app):
    found = {}
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None:
            found[normal(w.name)] = w
    return found


def window_for(title, windows):
    if title in windows:
        return windows[title]
    # The editor's title goes on to name the version and, later, the file.
    for name, w in windows.items():
        if name.startswith(title) and title == EDITOR:
            return w
    return None


def out_of_time(signum, frame):
    raise TimeoutError("the reading took too long")


def inner(show_dialogs):
    import pyatspi
    # The program ends with this script: its standard input closes.
    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(TOTAL_SECONDS - 10)

    program = subprocess.Popen([show_dialogs, str(TOTAL_SECONDS)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=sys.stderr, start_new_session=True)
    try:
        ready, _, _ = select.select([program.stdout], [], [], READY_SECONDS)
        if not ready or program.stdout.readline().strip() != b"ready":
            log("FAIL: vexlor-show-dialogs did not show its windows")
            return 1

        app_name = os.path.basename(show_dialogs)
        deadline = time.monotonic() + FIND_SECONDS
        windows = {}
        while time.monotonic() < deadline:
            desktop = pyatspi.Registry.getDesktop(0)
            apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
            app = next((a for a in apps if a is not None and a.name == app_name), None)
            if app is not None:
                windows = windows_of(app)
                if all(window_for(t, windows) is not None for t in EXPECTED):
                    break
            time.sleep(0.5)
        else:
            log("FAIL: windows on the accessibility bus:", sorted(windows) or "none")
            return 1

        failures = []
        for title, controls in EXPECTED.items():
            tree = walk(window_for(title, windows))
            seen = {(name, role): actions for name, role, _, actions in tree}
            for name, role in controls:
                if (name, role) not in seen:
                    also = sorted({r for n, r, _, _ in tree if n == name})
                    failures.append("%s: no %s named %r (that name goes to: %s)" %
                                    (title, role, name, ", ".join(also) or "nothing"))
                elif (name, role) in PRESSABLE and "press" not in seen[(name, role)]:
                    failures.append("%s: the %s %r cannot be pressed (actions: %s)" %
                                    (title, role, name, ", ".join(sorted(seen[(name, role)])) or "none"))
            # Whatever the keyboard reaches has a name.
            for name, role, states, _ in tree:
                if (states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING)
                        and not name):
                    failures.append("%s: a %s the keyboard reaches has no name" % (title, role))
            if title == EDITOR:
                radios = sum(1 for _, role, _, _ in tree if role == "radio button")
                boxes = sum(1 for _, role, _, _ in tree if role == "check box")
                if radios != EDITOR_RADIOS or boxes:
                    failures.append("%s: %d radio buttons and %d check boxes, expected %d and none" %
                                    (title, radios, boxes, EDITOR_RADIOS))
        # Told to end, the program ends cleanly (under the sanitizers too).
        program.stdin.close()
        try:
            status = program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            status = "still running"
        if status != 0:
            failures.append("vexlor-show-dialogs did not end cleanly (status %s)" % status)
        if os.environ.get("VEXLOR_ATSPI_VERBOSE") or failures:
            for title in EXPECTED:
                log("--", title)
                for name, role, _, _ in walk(window_for(title, windows)):
                    log("   %-16s %s" % (role, name))
        for f in failures:
            log("FAIL:", f)
        if not failures:
            log("every control named, with its role, in", len(EXPECTED), "windows")
        return 1 if failures else 0
    finally:
        if not program.stdin.closed:
            program.stdin.close()
        stop(program)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2]))
    if len(sys.argv) < 2:
        log(__doc__)
        sys.exit(2)
    sys.exit(outer(os.path.abspath(sys.argv[1])))


if __name__ == "__main__":
    main()
