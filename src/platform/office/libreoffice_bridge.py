# Converts workbook files for the program through a private, hidden LibreOffice that stays up between
# requests. Started by the program with Debian's own interpreter (it has the uno module); arguments:
# the soffice program, the profile folder and the pipe name, and "attach" to use a LibreOffice already
# listening on that pipe (left running at the end). Requests come one a line on standard input:
#   convert<TAB>source<TAB>target<TAB>filter
# and each gets one line back: "ok", or "error<TAB>message". "ready" (or "error...") is written first.
# When standard input closes, LibreOffice is shut down with the bridge.
import os
import signal
import subprocess
import sys
import time


def reply(text):
    sys.stdout.write(text.replace("\n", " ") + "\n")
    sys.stdout.flush()


def on_term(signum, frame):
    raise SystemExit(1)


def serve(uno, desktop, prop):
    """Converts what standard input asks until it closes or says "quit"."""
    for line in sys.stdin:
        parts = line.rstrip("\n").split("\t")
        if parts[0] == "quit":
            break
        # convert, the source, then a target and its filter once or more: one load for all targets.
        if parts[0] != "convert" or len(parts) < 4 or len(parts) % 2 != 0:
            reply("error\tunknown request")
            continue
        try:
            source = parts[1]
            targets = list(zip(parts[2::2], parts[3::2]))
            doc = desktop.loadComponentFromURL(
                uno.systemPathToFileUrl(source), "_blank", 0,
                (prop("Hidden", True), prop("ReadOnly", True), prop("MacroExecutionMode", 0)))
            if doc is None:
                raise RuntimeError("LibreOffice cannot open " + source)
            try:
                for target, filter_name in targets:
                    doc.storeToURL(uno.systemPathToFileUrl(target),
                                   (prop("FilterName", filter_name), prop("Overwrite", True)))
            finally:
                doc.close(True)
            reply("ok")
        except Exception as e:
            reply("error\t%s" % (getattr(e, "Message", "") or e))


def main():
    signal.signal(signal.SIGTERM, on_term)
    try:
        import uno
        from com.sun.star.beans import PropertyValue
    except Exception as e:
        reply("error\tPython uno module missing (package python3-uno): %s" % e)
        return

    def prop(name, value):
        p = PropertyValue()
        p.Name = name
        p.Value = value
        return p

    soffice, profile, pipe = sys.argv[1:4]
    attach = sys.argv[4:5] == ["attach"]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
    if attach:
        try:
            ctx = resolver.resolve(url)
            desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        except Exception as e:
            reply("error\tno LibreOffice on pipe %s: %s" % (pipe, getattr(e, "Message", "") or e))
            return
        reply("ready")
        serve(uno, desktop, prop)
        return
    office = subprocess.Popen(
        [soffice, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    desktop = None
    try:
        deadline = time.time() + 120
        while desktop is None:
            if office.poll() is not None:
                reply("error\tLibreOffice stopped while starting (code %s)" % office.returncode)
                return
            try:
                ctx = resolver.resolve(url)
                desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            except Exception:
                if time.time() > deadline:
                    reply("error\tLibreOffice did not start within 120 s")
                    return
                time.sleep(0.05)
        reply("ready")
        serve(uno, desktop, prop)
    finally:
        try:
            if desktop is not None:
                desktop.terminate()
        except Exception:
            pass
        try:
            office.wait(timeout=10)
        except Exception:
            pass
        try:
            os.killpg(office.pid, signal.SIGKILL)
        except Exception:
            pass


main()
