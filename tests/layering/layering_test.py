#!/usr/bin/env python3
"""The layering check itself: a tree that keeps the layers passes, and each kind of wrong include fails
naming the file, the line and the include."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import check_layers  # noqa: E402

# Folders of a small source tree; every case adds one file to it.
FOLDERS = ["platform/form", "platform/office", "platform/os", "data", "program", "billing", "cards", "dispatch",
           "app/main", "app/login", "view/preview", "worker/month", "worker/documents", "worker/state", "worker/jobs"]


class LayeringCheck(unittest.TestCase):
    def check(self, rel, lines):
        with tempfile.TemporaryDirectory() as root:
            for folder in FOLDERS:
                (pathlib.Path(root) / "src" / folder).mkdir(parents=True)
            path = pathlib.Path(root) / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("// a file\n" + "".join(line + "\n" for line in lines))
            return [p.replace(root + "/", "") for p in check_layers.check(root)]

    def test_includes_of_the_own_layer_and_below_pass(self):
        cases = [
            ("src/platform/os/a.cpp", ['#include "platform/form/form.h"', "#include <string>"]),
            ("src/data/a.cpp", ['#include "platform/os/ini_file.h"']),
            ("src/program/a.h", ['#include "data/tables.h"', '#include "program/design/all.inc"']),
            ("src/cards/a.cpp", ['#include "billing/charge_run.h"', '#include "program/program.h"']),
            ("src/app/login/a.cpp", ['#include "cards/card_month.h"']),
            ("src/app/main/main.cpp", ['#include "view/window.h"']),
            ("src/view/a.cpp", ['#include "platform/form/form.h"', "#include <QPainter>"]),
            ("src/view/preview/a.cpp", ['#include "platform/office/preview_size.h"']),
            ("src/billing/a.cpp", ['#include "beside.h"', '#include "data/tables.h"']),
            ("db/setup/a.cpp", ['#include "billing/charge_run.h"']),
        ]
        for rel, lines in cases:
            with self.subTest(rel):
                self.assertEqual(self.check(rel, lines), [])

    def test_each_wrong_include_fails_with_its_line(self):
        cases = [
            ("src/program/a.h", '#include "dispatch/menu.h"',
             'src/program/a.h:3: program may not include dispatch, a layer above it: #include "dispatch/menu.h"'),
            ("src/platform/os/a.cpp", '#include "data/tables.h"',
             'src/platform/os/a.cpp:3: platform may not include data, a layer above it: #include "data/tables.h"'),
            ("src/billing/a.cpp", '#include "app/driver.h"',
             'src/billing/a.cpp:3: billing may not include app, a layer above it: #include "app/driver.h"'),
            ("src/cards/a.cpp", '#include "view/window.h"',
             'src/cards/a.cpp:3: only app\'s entry points include the view: #include "view/window.h"'),
            ("src/app/login/a.cpp", '#include "view/window.h"',
             'src/app/login/a.cpp:3: only app\'s entry points include the view: #include "view/window.h"'),
            ("src/view/a.cpp", '#include "platform/sql/query.h"',
             "src/view/a.cpp:3: the view may include only view/, platform/form/: "
             '#include "platform/sql/query.h"'),
            ("src/view/a.cpp", '#include "program/program.h"',
             "src/view/a.cpp:3: the view may include only view/, platform/form/: "
             '#include "program/program.h"'),
            ("src/billing/a.cpp", '#include "program/program.h"',
             'src/billing/a.cpp:3: billing is the charge engine and includes nothing of the screen: '
             '#include "program/program.h"'),
            ("src/billing/a.cpp", '#include "platform/form/edit.h"',
             'src/billing/a.cpp:3: billing is the charge engine and includes nothing of the screen: '
             '#include "platform/form/edit.h"'),
            ("src/dispatch/a.cpp", "#include <QString>",
             "src/dispatch/a.cpp:3: Qt is included in the view only: #include <QString>"),
            ("src/platform/os/a.cpp", "#include <QtCore/QDir>",
             "src/platform/os/a.cpp:3: Qt is included in the view only: #include <QtCore/QDir>"),
        ]
        for rel, line, expected in cases:
            with self.subTest(line=line, file=rel):
                self.assertEqual(self.check(rel, ["#include <vector>", line]), [expected])

    def test_worker_rooms_include_their_own_the_shared_month_and_jobs_any(self):
        cases = [
            ("src/worker/documents/a.cpp", ['#include "worker/documents/frame.h"', '#include "worker/month/data.h"',
                                            '#include "program/program.h"', '#include "beside.h"']),
            ("src/worker/month/a.h", ['#include "worker/month/data.h"', '#include "data/tables.h"']),
            ("src/worker/state/a.cpp", ['#include "../month/data.h"', '#include "./upload.h"']),
            ("src/worker/jobs/a.cpp", ['#include "worker/documents/frame.h"', '#include "worker/state/upload.h"',
                                       '#include "worker/month/data.h"', '#include "worker/jobs/job_list.h"']),
            ("src/app/login/a.cpp", ['#include "worker/documents/frame.h"']),
            ("db/setup/a.cpp", ['#include "worker/month/tables.h"']),
        ]
        for rel, lines in cases:
            with self.subTest(rel):
                self.assertEqual(self.check(rel, lines), [])

    def test_each_include_across_worker_rooms_fails_with_its_line(self):
        cases = [
            ("src/worker/documents/a.cpp", '#include "worker/state/upload.h"',
             "src/worker/documents/a.cpp:3: worker/documents includes only its own room and worker/month, "
             'not worker/state: #include "worker/state/upload.h"'),
            ("src/worker/documents/a.cpp", '#include "worker/jobs/job_list.h"',
             "src/worker/documents/a.cpp:3: worker/documents includes only its own room and worker/month, "
             'not worker/jobs: #include "worker/jobs/job_list.h"'),
            ("src/worker/state/a.cpp", '#include "../documents/frame.h"',
             "src/worker/state/a.cpp:3: worker/state includes only its own room and worker/month, "
             'not worker/documents: #include "../documents/frame.h"'),
            ("src/worker/month/a.cpp", '#include "worker/documents/frame.h"',
             "src/worker/month/a.cpp:3: worker/month is shared by every room and includes only its own files: "
             '#include "worker/documents/frame.h"'),
            ("src/worker/state/a.cpp", '#include "worker/data.h"',
             "src/worker/state/a.cpp:3: worker's files live in its rooms, not beside them: "
             '#include "worker/data.h"'),
        ]
        for rel, line, expected in cases:
            with self.subTest(line=line, file=rel):
                self.assertEqual(self.check(rel, ["#include <vector>", line]), [expected])

    def test_a_worker_file_outside_the_rooms_fails(self):
        self.assertEqual(self.check("src/worker/a.cpp", ['#include "worker/month/data.h"']),
                         ["src/worker/a.cpp: worker's files live in its rooms (sub-folders), not in src/worker/ itself"])
        self.assertEqual(self.check("src/worker/CMakeLists.txt", ["tarvelon_module(worker)"]), [])

    def test_the_script_fails_on_a_wrong_include(self):
        with tempfile.TemporaryDirectory() as root:
            (pathlib.Path(root) / "src/data").mkdir(parents=True)
            (pathlib.Path(root) / "src/program").mkdir(parents=True)
            (pathlib.Path(root) / "src/data/a.h").write_text('#include "program/program.h"\n')
            self.assertEqual(check_layers.main(["check_layers.py", root]), 1)
            (pathlib.Path(root) / "src/data/a.h").write_text('#include "data/tables.h"\n')
            self.assertEqual(check_layers.main(["check_layers.py", root]), 0)


if __name__ == "__main__":
    unittest.main()
