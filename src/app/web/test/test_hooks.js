// The test build's hooks (test_hooks.cpp), for the page's tests. ?clock=MS
// starts the game on the runner's fixed clock, a frame whenever the test asks
// for one.
window.kembrikTest = (function () {
  const query = new URLSearchParams(location.search);
  return {
    clock: query.has("clock") ? Math.max(0, parseInt(query.get("clock"), 10) || 0) : -1,
    step: (n) => {
      Module._kembrik_step(n);
      kembrikPage.framesRan();
    },
    trace: () => UTF8ToString(Module._kembrik_trace()),
    post: (message, wParam, lParam) => Module._kembrik_post(message, wParam, lParam),
    // The game as it stands, parsed from its trace line.
    state: () => JSON.parse(UTF8ToString(Module._kembrik_state())),
    watchSpeed: (speed) => Module._kembrik_watch_speed(speed),
    // Saves a file (base64) in the game's folder as the game saves one.
    saveFile: (path, base64) => {
      const name = new TextEncoder().encode(path + "\0");
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const p = _malloc(name.length), b = _malloc(bytes.length || 1);
      HEAPU8.set(name, p);
      HEAPU8.set(bytes, b);
      return Module._kembrik_save_file(p, b, bytes.length);
    },
    // The clock the session started up at, and the ticket it started with.
    startClock: () => Module._kembrik_start_clock(),
    ticket: () => UTF8ToString(Module._kembrik_ticket()),
    // A WAVE resource's bytes as base64 ("" when there is none).
    wave: (id) => {
      const data = Module._kembrik_wave_data(id);
      const bytes = HEAPU8.subarray(data, data + Module._kembrik_wave_size(id));
      let s = "";
      for (let i = 0; i < bytes.length; i += 8192)
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return btoa(s);
    },
    // The set-up lines (spawn, special) of a runner's input script, each
    // applied at the start of its frame; "" or what is wrong with the script.
    setUp: (script) => {
      const bytes = new TextEncoder().encode(script);
      const text = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, text);
      HEAPU8[text + bytes.length] = 0;
      return UTF8ToString(Module._kembrik_set_up(text));
    },
  };
})();
