"""The shipped page as a player meets it, in headless Chromium: the folder to
deploy (WEB_BUILD/site) holds the page's own files alone and carries no test
hooks; it shows a loading sign until its first frame; it is installable (its
manifest and service worker load without an error) and, after one visit, starts
without the network. Usage: test_site.py WEB_BUILD"""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from browser import PageServer, ServedPageTest  # noqa: E402

WEB = None
# Every file the deployed page needs, and nothing of the build around it.
SITE_FILES = {"index.html", "index.js", "index.wasm", "art.pack", "manifest.webmanifest", "sw.js",
              "icons/kembrik-32.png", "icons/kembrik-180.png", "icons/kembrik-192.png",
              "icons/kembrik-512.png"}
BOARD_PROBE = "/api/board?limit=10"  # how the page asks whether a board serves it
# A slow phone connection: 4 Mbit/s down, 1 up, 150 ms to the server.
SLOW = {"offline": False, "latency": 150, "downloadThroughput": 4e6 / 8,
        "uploadThroughput": 1e6 / 8}


def console_errors(events):
    """What the page reported as errors: exceptions, console.error and the
    browser's own error entries (failed loads, bad manifests)."""
    found = []
    for e in events:
        method, params = e.get("method"), e.get("params", {})
        if method == "Runtime.exceptionThrown":
            found.append(params["exceptionDetails"].get("text", "exception"))
        elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
            found.append(" ".join(str(a.get("value", a.get("description"))) for a in params["args"]))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            entry = params["entry"]
            # Asking a plain file server for the board gets its "not found",
            # which the browser always logs: that is how the page knows.
            if entry.get("url", "").endswith(BOARD_PROBE) and "404" in entry.get("text", ""):
                continue
            found.append(entry.get("text", "") + " " + entry.get("url", ""))
    return found


class SiteTest(ServedPageTest):
    @classmethod
    def folder(cls):
        return os.path.join(WEB, "site")

    @property
    def site(self):
        return self.folder()

    def test_the_folder_holds_the_pages_files_alone(self):
        found = {os.path.relpath(os.path.join(root, name), self.site)
                 for root, _, names in os.walk(self.site) for name in names}
        self.assertEqual(found, SITE_FILES)

    def test_a_loading_sign_shows_until_the_first_frame_on_a_slow_connection(self):
        b = self.browser
        b.page("Network.enable")
        b.page("Network.emulateNetworkConditions", SLOW)
        b.page("Page.navigate", {"url": self.server.url()})
        b.wait_for("document.getElementById('loading') !== null")
        shown = """(() => { const sign = document.getElementById('loading');
            return getComputedStyle(sign).display !== 'none' && sign.textContent; })()"""
        first = "typeof kembrikPage !== 'undefined' && kembrikPage.firstFrameMs"
        self.assertEqual(b.evaluate(f"[{shown}, {first}]"), ["Loading Kembrik", False])
        b.wait_for(first, timeout=30)
        self.assertFalse(b.evaluate(shown), "the sign stays over the game")

    def test_the_manifest_and_service_worker_load_without_errors(self):
        b = self.browser
        b.page("Log.enable")
        b.open(self.server.url())
        b.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
        manifest = b.page("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        self.assertTrue(manifest["url"].endswith("/manifest.webmanifest"))
        data = json.loads(manifest["data"])
        self.assertEqual({i["sizes"] for i in data["icons"]}, {"192x192", "512x512"})
        self.assertEqual(b.page("Page.getInstallabilityErrors")["installabilityErrors"], [])
        # The icons the page names are there and are pictures.
        icons = b.evaluate("""Promise.all([...document.querySelectorAll(
                "link[rel~=icon], link[rel=apple-touch-icon]")]
            .map((l) => fetch(l.href).then((r) => r.ok && r.headers.get('content-type'))))""")
        self.assertEqual(icons, ["image/png", "image/png"])
        self.assertEqual(console_errors(b.events), [])

    def test_the_about_box_on_the_page_closes_with_its_keys(self):
        b = self.browser
        b.open(self.server.url())
        box = "document.getElementById('about') !== null"
        for key, code, vk, text in (("Escape", "Escape", 27, None), ("Enter", "Enter", 13, "\r")):
            with self.subTest(key):
                alt_shift = 1 | 8
                b.key("keyDown", "?", "Slash", 0xBF, "?", modifiers=alt_shift)
                b.key("keyUp", "?", "Slash", 0xBF, modifiers=alt_shift)
                b.wait_for(box, timeout=5)
                b.key("keyDown", key, code, vk, text)
                b.key("keyUp", key, code, vk)
                b.wait_for(f"!({box})", timeout=5)

    def test_after_one_visit_the_page_starts_offline(self):
        b = self.browser
        b.open(self.server.url())
        b.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
        # No network at all: the browser told so, and the server gone.
        b.page("Network.enable")
        b.page("Network.emulateNetworkConditions", {**SLOW, "offline": True})
        server, self.server = self.server, None
        url = server.url()
        server.close()
        try:
            b.open(url)
            lit = b.evaluate("""(() => { const c = document.getElementById('window');
                const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
                let n = 0; for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) ++n;
                return n; })()""")
            self.assertGreater(lit, 288 * 576 // 2, "the title is not on the canvas")
        finally:
            type(self).server = PageServer(self.site)

    def test_the_shipped_page_has_no_test_hooks_and_runs_on_its_own_clock(self):
        b = self.browser
        # A test's query asks for the fixed clock; the shipped page ignores it.
        b.open(self.server.url("?clock=0"))
        hooks = ["window.kembrikTest", "Module._kembrik_step", "Module._kembrik_trace",
                 "Module._kembrik_post", "Module._kembrik_set_up"]
        present = b.evaluate("[" + ", ".join(f"typeof {h} !== 'undefined'" for h in hooks) + "]")
        self.assertEqual(dict(zip(hooks, present)), dict.fromkeys(hooks, False))
        # Module._kembrik_tick is a stub until its first call, which puts the
        # module's own export in its place (over any wrapper): wrapped after.
        b.wait_for("Module._kembrik_tick.toString().includes('[native code]')", timeout=10)
        b.evaluate("""(() => { const tick = Module._kembrik_tick; window.ticks = 0;
            Module._kembrik_tick = () => { ++ticks; return tick(); }; })()""")
        b.wait_for("ticks > 3", timeout=5)
        # Served as plain files, the page is the game alone: no board.
        self.assertTrue(b.evaluate("document.getElementById('board').hidden"))


if __name__ == "__main__":
    WEB = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
