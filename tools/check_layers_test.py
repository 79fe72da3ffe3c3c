#!/usr/bin/env python3
"""The include check over small trees: which includes it resolves and which it rejects."""
import contextlib
import io
import os
import tempfile
import unittest

import check_layers


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                file.write(text)
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = check_layers.main(["check_layers.py", root])
        return status, output.getvalue().splitlines()


class IncludeLayersTest(unittest.TestCase):
    def test_arrows(self):
        base = {
            "platform/kit/include/kit/paths.h": "",
            "player_core/Sources/player.h": '#include "kit/paths.h"\n',
            "app/base/show/show_manager.h": '#include "player.h"\n',
            "app/shell/main_window/main.h": '#include "show/show_manager.h"\n',
            "tests/shell_support/fixture.h": "",
        }
        cases = [
            ("downward, also past a layer", "app/editing/model/edit_model.cpp",
             '#include "show/show_manager.h"\n#include "kit/paths.h"\n', []),
            ("upward from editing to the shell", "app/editing/model/edit_model.cpp",
             '#include "main_window/main.h"\n', ["app/shell"]),
            ("from the platform into the engine, spaced directive", "platform/testing/include/t/r.h",
             '#  include "player.h"\n', ["player_core"]),
            ("from a benchmark into the tests", "bench/x/x_bench.cpp",
             '#include "fixture.h"\n', ["tests"]),
            ("tests include anything", "tests/x/x_test.cpp",
             '#include "fixture.h"\n#include "main_window/main.h"\n', []),
            ("system and unknown headers are not the tree's", "platform/kit/src/paths.cpp",
             '#include <player.h>\n#include "QString"\n// #include "player.h"\n', []),
        ]
        for name, path, text, wrong_targets in cases:
            with self.subTest(name):
                status, lines = run_check({**base, path: text})
                listed = [line for line in lines if line.startswith(path + ":")]
                self.assertEqual([line.rsplit(" -> ", 1)[1].rstrip(")") for line in listed], wrong_targets)
                self.assertEqual(status, 1 if wrong_targets else 0)

    def test_same_name_resolves_to_the_nearest_file(self):
        files = {
            "player_core/Sources/settings.h": "",
            "platform/kit/include/settings.h": "",
            "platform/kit/src/paths.cpp": '#include "settings.h"\n',
        }
        self.assertEqual(run_check(files), (0, []))

    def test_every_wrong_include_is_listed(self):
        files = {
            "app/shell/a.h": "",
            "app/editing/b.cpp": '#include "a.h"\n',
            "app/editing/c.cpp": '#include "a.h"\n',
        }
        status, lines = run_check(files)
        self.assertEqual(status, 1)
        self.assertEqual(lines, ['app/editing/b.cpp:1: includes "a.h" (app/editing -> app/shell)',
                                 'app/editing/c.cpp:1: includes "a.h" (app/editing -> app/shell)',
                                 "2 includes cross a layer the wrong way"])


if __name__ == "__main__":
    unittest.main()
