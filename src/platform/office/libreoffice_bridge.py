# Converts workbook files for the program through a private, hidden LibreOffice that stays up between
# requests. Started by the program with Debian's own interpreter (it has the uno module); arguments:
# the soffice program, the profile folder and the pipe name, and "attach" to use a LibreOffice already
# listening on that pipe (left running at the end). Requests come one a line on standard input:
#   convert<TAB>source<TAB>target<TAB>filter
# and each gets one line back: "ok", or "error<TAB>message". "ready" (or "error...") is written first.
# A sheet converted to PDF (to print it) gets a page break where its last page would hold nothing of its
# table (keep_ends_with_rows).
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


# A page never holds only the end of a sheet's table (its totals' lines, the signature, the supplier below
# the framed rows) under the repeated heading: where LibreOffice's own page breaks would leave the last page
# without a framed row, the last framed rows start that page, so that the end keeps with some of them.
KEPT_ROWS = 2
# The most rows a sheet's end below its table takes.
TAIL_ROWS = 30


def framed(sheet, row, last_column):
    """Whether a cell of the row has a vertical rule: a row of a table, not an underlined signature."""
    for column in range(last_column + 1):
        cell = sheet.getCellByPosition(column, row)
        if cell.LeftBorder.OuterLineWidth > 0 or cell.RightBorder.OuterLineWidth > 0:
            return True
    return False


def rows_height(sheet, first, last):
    """The height of rows first..last together (hundredths of a millimetre)."""
    rows = sheet.getRows()
    return sum(rows.getByIndex(row).Height for row in range(first, last + 1))


def page_starts(doc):
    """The first rows of each sheet's last two pages as LibreOffice prints them: {sheet: [last, previous]}."""
    starts = {}
    pages = doc.getRendererCount(doc, ())
    for page in range(pages - 1, -1, -1):
        props = {p.Name: p.Value for p in doc.getRenderer(page, doc, ())}
        area = props.get("SourceRange")
        if area is None:
            continue
        rows = starts.setdefault(area.Sheet, [])
        if len(rows) < 2 and area.StartRow not in rows:
            rows.append(area.StartRow)
        # Pages come sheet by sheet: the first sheet's two last pages end the search.
        if area.Sheet == 0 and len(rows) == 2:
            break
    return starts


def keep_end_with_rows(sheet, starts):
    if len(starts) < 2:
        return
    last_start, previous_start = starts
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    last_row = cursor.getRangeAddress().EndRow
    last_column = cursor.getRangeAddress().EndColumn
    # A long last page is more than an end, and a page the document itself begins is left as it is.
    if last_row - last_start >= TAIL_ROWS or sheet.getRows().getByIndex(last_start).IsManualPageBreak:
        return
    for row in range(last_row, last_start - 1, -1):
        if framed(sheet, row, last_column):
            return  # the last page holds a row of the table
    table_end = None
    for row in range(last_start - 1, max(-1, last_start - 1 - TAIL_ROWS), -1):
        if framed(sheet, row, last_column):
            table_end = row
            break
    if table_end is None:
        return
    first_kept = table_end - KEPT_ROWS + 1
    # The page above keeps a framed row of its own.
    if first_kept - 1 < previous_start or not framed(sheet, first_kept - 1, last_column):
        return
    # The rows that would start the last page must fit on one: no higher than the page above holds. Rows
    # from far up (a framed heading above tall unframed rows) would only move the break up the document.
    if rows_height(sheet, first_kept, last_row) > rows_height(sheet, previous_start, last_start - 1):
        return
    sheet.getRows().getByIndex(first_kept).IsStartOfNewPage = True


def keep_ends_with_rows(doc):
    """For printing: a failure here leaves LibreOffice's own pages and never stops the conversion."""
    try:
        if not doc.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
            return
        sheets = doc.getSheets()
        for index, starts in page_starts(doc).items():
            keep_end_with_rows(sheets.getByIndex(index), starts)
    except Exception:
        pass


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
                if any("pdf" in filter_name for _, filter_name in targets):
                    keep_ends_with_rows(doc)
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
