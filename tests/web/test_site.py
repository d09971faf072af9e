"""The shipped page as a player meets it, in headless Chromium: the folder to
deploy (WEB_BUILD/site) holds the page's own files alone and carries no test
hooks. Usage: test_site.py WEB_BUILD"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from browser import Browser, PageServer  # noqa: E402

WEB = None
# Every file the deployed page needs, and nothing of the build around it.
SITE_FILES = {"index.html", "index.js", "index.wasm", "index.data"}


class SiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = os.path.join(WEB, "site")
        cls.server = PageServer(cls.site)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = Browser()

    def tearDown(self):
        self.browser.close()

    def test_the_folder_holds_the_pages_files_alone(self):
        self.assertEqual(set(os.listdir(self.site)), SITE_FILES)

    def test_the_shipped_page_has_no_test_hooks_and_runs_on_its_own_clock(self):
        b = self.browser
        # A test's query asks for the fixed clock; the shipped page ignores it.
        b.open(self.server.url("?clock=0"))
        hooks = ["window.kembrikTest", "Module._kembrik_step", "Module._kembrik_trace",
                 "Module._kembrik_post", "Module._kembrik_set_up"]
        present = b.evaluate("[" + ", ".join(f"typeof {h} !== 'undefined'" for h in hooks) + "]")
        self.assertEqual(dict(zip(hooks, present)), dict.fromkeys(hooks, False))
        b.evaluate("""(() => { const tick = Module._kembrik_tick; window.ticks = 0;
            Module._kembrik_tick = () => { ++ticks; return tick(); }; })()""")
        b.wait_for("ticks > 3", timeout=5)


if __name__ == "__main__":
    WEB = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
