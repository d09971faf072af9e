// The page's half of the browser backend: the canvas the window is drawn on,
// the clock, Web Audio, and the DOM events handed to the game. Runs before the
// module; the module calls kembrikPage (src/platform/web/web_page.cpp).
var kembrikPage = (function () {
  // On a test's fixed clock (the test build's hooks) the test runs every
  // frame itself and no timer runs.
  let fixed = false;
  const canvas = document.getElementById("window");
  const context = canvas.getContext("2d", { alpha: false });
  let timer = null;
  let running = false;
  let audio = null;
  const decoded = new Map();
  let playing = null;
  let playToken = 0;
  let picture = null;
  let silent = false;
  let clockShift = 0;

  function tick() {
    timer = null;
    if (!running) return;
    const wait = Module._kembrik_tick();
    typing.update();
    if (wait >= 0) timer = setTimeout(tick, wait);
  }
  function soon() {
    if (!running || fixed) return;
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(tick, 0);
  }

  // Through the canvas's view (page_scaling.js).
  const where = (e) => kembrikScaling.where(e);
  let lastPointer = "mouse";
  function pointer(kind, e) {
    lastPointer = e.pointerType;
    const [x, y] = where(e);
    Module._kembrik_pointer(kind, x, y, e.button === 0 ? 1 : 0, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0);
    soon();
  }
  // The characters the game reads: the key's own when it types one byte of
  // the 1252 code page, and the control characters of the editing keys.
  const controls = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
  function typed(key) {
    if (key.length === 1 && key.charCodeAt(0) < 256) return key.charCodeAt(0);
    return controls[key] || 0;
  }
  function sendKey(down, vk, ch) {
    const plain = ch >= 65 && ch <= 90 ? ch + 32 : ch;
    Module._kembrik_key(down ? 1 : 0, vk, ch, plain, 0, 0, 0);
  }
  // The modifier keys themselves, which start no shortcut of the browser's.
  const modifiers = new Set(["Control", "Alt", "Shift", "AltGraph"]);
  function key(down, e) {
    // The phone's keyboard types into the typing field, which sends its own.
    if (e.target === typing.field) return;
    // Reload, the developer tools, full screen and the other shortcuts with
    // Ctrl stay the browser's; Ctrl+Alt (AltGr on many keyboards) is the
    // game's, as the window rules make ordinary keys of it.
    const shortcut = (e.ctrlKey && !e.altKey && !modifiers.has(e.key)) || e.metaKey;
    if (shortcut || e.key === "F5" || e.key === "F11" || e.key === "F12") return;
    e.preventDefault();
    if (about.shown) {
      Module._kembrik_about_key(down ? 1 : 0, e.keyCode);
      soon();
      return;
    }
    const ch = typed(e.key);
    const plain = ch >= 65 && ch <= 90 ? ch + 32 : ch;
    Module._kembrik_key(down ? 1 : 0, e.keyCode, ch, plain, e.altKey ? 1 : 0, e.ctrlKey ? 1 : 0,
                        e.repeat ? 1 : 0);
    soon();
  }
  // Typing on a phone: while the game waits for initials after a touch, a
  // button brings up the keyboard on a hidden field, and each letter typed,
  // Backspace and Enter reach the game as the same key messages a keyboard
  // sends (key down, its character, key up). The field keeps one placeholder
  // character, so that Backspace on it is an edit the page can see.
  const typing = (function () {
    const placeholder = " ";
    const field = document.createElement("input");
    field.id = "typing";
    const attributes = { autocapitalize: "characters", autocomplete: "off", autocorrect: "off",
                         spellcheck: "false", enterkeyhint: "done", "aria-label": "Initials" };
    for (const name of Object.keys(attributes)) field.setAttribute(name, attributes[name]);
    const prompt = document.createElement("button");
    prompt.id = "type-initials";
    prompt.type = "button";
    prompt.textContent = "Tap here to type your initials";
    prompt.hidden = true;
    let wanted = false;
    function reset() {
      field.value = placeholder;
      field.setSelectionRange(1, 1);
    }
    function press(vk, ch) {
      sendKey(true, vk, ch);
      sendKey(false, vk, ch);
      soon();
    }
    field.addEventListener("input", () => {
      const v = field.value;
      if (v.length < placeholder.length) {
        press(8, 8);
      } else {
        for (const c of v.slice(placeholder.length)) {
          const ch = typed(c);
          const upper = c.toUpperCase();
          const vk = upper.length === 1 && upper >= "A" && upper <= "Z" ? upper.charCodeAt(0)
                   : upper >= "0" && upper <= "9" ? upper.charCodeAt(0) : 0;
          if (vk) press(vk, ch);
        }
      }
      reset();
    });
    field.addEventListener("keydown", (e) => {
      if (e.key !== "Enter") return;
      e.preventDefault();
      press(13, 13);
    });
    prompt.addEventListener("click", () => {
      reset();
      field.focus();
    });
    document.body.append(field, prompt);
    return {
      field,
      // After frames ran: offers the keyboard while the game waits for text.
      update() {
        const now = running && Module._kembrik_wants_text();
        if (now === wanted) return;
        wanted = now;
        prompt.hidden = !(now && lastPointer === "touch");
        if (!now && document.activeElement === field) field.blur();
      },
    };
  })();

  // A recording to watch (?watch=...; page_watch.cpp plays it): a game on
  // the board by its id, a file the player dropped or picked (kept for the
  // reload in the tab's session storage), or one of the player's own
  // recordings kept beside the table. It is put into the module's file
  // system before the module starts.
  const watch = (function () {
    const source = new URLSearchParams(location.search).get("watch");
    const own = /^(last-game|hiscore-(0[1-9]|10))$/;
    const state = { path: null, sign: null };
    function bytesOf(base64) {
      return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    }
    function fetchRecording() {
      if (/^[0-9a-f]{32}$/.test(source)) {
        return fetch("api/games/" + source + "/recording").then((r) => {
          if (!r.ok) throw new Error("the board has no game " + source + " (" + r.status + ")");
          return r.arrayBuffer().then((b) => [source + ".kbr", new Uint8Array(b)]);
        });
      }
      if (source === "file") {
        const kept = sessionStorage.getItem("kembrik/watch-file");
        if (!kept) return Promise.reject(new Error("the dropped file is no longer there"));
        return Promise.resolve([sessionStorage.getItem("kembrik/watch-name"), bytesOf(kept)]);
      }
      if (own.test(source)) {
        const kept = localStorage.getItem("kembrik/" + source + ".kbr");
        if (!kept) return Promise.reject(new Error("there is no recording " + source + " here"));
        return Promise.resolve([source + ".kbr", bytesOf(kept)]);
      }
      return Promise.reject(new Error("no recording is called " + source));
    }
    if (source !== null) {
      Module.preRun = Module.preRun || [];
      Module.preRun.push(() => {
        Module.addRunDependency("kembrik-watch");
        fetchRecording().then(([name, bytes]) => {
          // Only plain names reach the file system.
          const file = name.replace(/[^A-Za-z0-9._-]/g, "_").slice(0, 64) || "recording.kbr";
          Module.FS_createPath("/", "watch", true, true);
          Module.FS_createDataFile("/watch", file, bytes, true, true, true);
          state.path = "/watch/" + file;
        }).catch((e) => alert("Kembrik replay\n\n" + e.message))
          .finally(() => Module.removeRunDependency("kembrik-watch"));
      });
    }
    // The sign that this is a replay, with the watcher's keys as buttons for
    // a touch screen.
    function button(label, vk) {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = label;
      b.addEventListener("click", () => {
        sendKey(true, vk, 0);
        sendKey(false, vk, 0);
        soon();
      });
      return b;
    }
    state.show = (paused, speed) => {
      if (!state.sign) {
        state.sign = document.createElement("div");
        state.sign.id = "replay";
        state.label = document.createElement("span");
        state.sign.append(state.label, button("Pause", 0x50), button("Step", 0x75),
                          button("4x", 0x34));
        document.body.append(state.sign);
      }
      state.label.textContent = "Replay" + (paused ? ", paused" : "") + (speed > 1 ? ", 4x" : "")
                              + " (P pause, F6 step, 4 faster)";
    };
    return state;
  })();
  // A recording dropped on the page, or picked, is watched in its place.
  function watchFile(file) {
    if (!file) return;
    file.arrayBuffer().then((b) => {
      const bytes = new Uint8Array(b);
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      try {
        sessionStorage.setItem("kembrik/watch-file", btoa(text));
        sessionStorage.setItem("kembrik/watch-name", file.name);
      } catch (e) {
        alert("Kembrik replay\n\n" + file.name + " is too large to watch here");
        return;
      }
      location.search = "?watch=file";
    });
  }
  // The picker: a button at the page's foot, where the page has room for it
  // beside the game.
  const picker = document.createElement("input");
  picker.type = "file";
  picker.accept = ".kbr";
  picker.id = "watch-file";
  picker.addEventListener("change", () => watchFile(picker.files[0]));
  const pick = document.createElement("label");
  pick.id = "watch-pick";
  pick.textContent = "Watch a recording file…";
  pick.append(picker);
  function placePick() {
    pick.hidden = (innerWidth - canvas.getBoundingClientRect().width) / 2 < 190;
  }
  addEventListener("load", () => {
    document.body.append(pick);
    placePick();
  });
  addEventListener("resize", placePick);
  addEventListener("dragover", (e) => e.preventDefault());
  addEventListener("drop", (e) => {
    e.preventDefault();
    watchFile(e.dataTransfer.files[0]);
  });

  // The About box: a page element over the canvas that fits the page, with
  // the game's texts; its OK button takes a tap or a click, and the keys go
  // to the box's rules while it is open (page_services.cpp).
  const about = { shown: false, element: null };
  function aboutBox(title, name, body, ok) {
    const backdrop = document.createElement("div");
    backdrop.id = "about";
    const box = document.createElement("div");
    box.className = "box";
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-modal", "true");
    const bar = document.createElement("div");
    bar.className = "title";
    bar.textContent = title;
    const head = document.createElement("div");
    head.className = "head";
    const icon = document.createElement("img");
    icon.src = "icons/kembrik-32.png";
    icon.alt = "";
    const nameText = document.createElement("div");
    nameText.className = "name";
    nameText.textContent = name;
    head.append(icon, nameText);
    const bodyText = document.createElement("div");
    bodyText.className = "body";
    bodyText.textContent = body;
    const button = document.createElement("button");
    button.type = "button";
    // The button's text without the mnemonic's ampersand.
    button.textContent = ok.replace(/&(.)/g, "$1");
    button.addEventListener("click", () => {
      Module._kembrik_about_ok();
      soon();
    });
    box.append(bar, head, bodyText, button);
    backdrop.append(box);
    // Touches on the backdrop are nobody's: the game beneath stands still.
    backdrop.addEventListener("pointerdown", (e) => e.target === backdrop && e.preventDefault());
    return backdrop;
  }

  function startAudio() {
    // Browsers let a page make sound only after the player has acted.
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) audio = new Context();
  }
  // The window is active while the page has the focus and its tab is shown.
  // The game hears of each change once, as a desktop window does: a tab put
  // behind another both loses the focus and is hidden, and a second
  // deactivation would paint the pause notice over itself again.
  const front = { focused: true, shown: true, active: true };
  function active(what, on) {
    front[what] = on;
    const now = front.focused && front.shown;
    // On the test clock too: like every message, it waits for the next frame.
    if (!running || now === front.active) return;
    front.active = now;
    Module._kembrik_activate(now ? 1 : 0);
    soon();
  }

  canvas.addEventListener("pointerdown", (e) => {
    startAudio();
    canvas.setPointerCapture(e.pointerId);
    e.preventDefault();
    pointer(0, e);
  });
  canvas.addEventListener("pointermove", (e) => pointer(1, e));
  canvas.addEventListener("pointerup", (e) => {
    pointer(2, e);
    if (canvas.hasPointerCapture(e.pointerId)) canvas.releasePointerCapture(e.pointerId);
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  // Browsers that scroll, zoom or refresh on a touch despite the page's
  // touch-action still let the page cancel the touch.
  // Outside the canvas the page scrolls while the board is below the game.
  const still = (e) => (e.target === canvas || !kembrikBoard.scrolls()) && e.preventDefault();
  document.addEventListener("touchmove", still, { passive: false });
  document.addEventListener("gesturestart", still);
  document.addEventListener("dblclick", still);
  addEventListener("keydown", (e) => {
    startAudio();
    key(true, e);
  });
  addEventListener("keyup", (e) => key(false, e));
  // After one visit the page starts without the network (sw.js keeps its
  // files); a page opened from a file, or in a browser without service
  // workers, simply has none.
  if ("serviceWorker" in navigator && location.protocol.startsWith("http"))
    addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch((e) =>
      console.warn("Kembrik: no offline copy of the page: " + e.message)));
  addEventListener("blur", () => active("focused", false));
  addEventListener("focus", () => active("focused", true));
  document.addEventListener("visibilitychange", () => active("shown", !document.hidden));

  return {
    firstFrameMs: null,
    sizeCanvas(width, height, title) {
      document.title = title;
      kembrikScaling.areaSized();
    },
    // The canvas's picture in the module's memory (web_page.cpp): one
    // ImageData over it, made again only when the memory has grown (which
    // replaces its buffer); a put shows one rectangle of it.
    showFrom(rgba, width, height) {
      picture = { rgba, width, height, image: null };
    },
    put(x, y, width, height) {
      if (!picture.image || picture.image.data.buffer !== HEAPU8.buffer) {
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, picture.rgba, picture.width * picture.height * 4);
        picture.image = new ImageData(bytes, picture.width, picture.height);
      }
      context.putImageData(picture.image, 0, 0, x, y, width, height);
    },
    clock: () => (Date.now() + clockShift) % 4294967296,
    // From now the clock reads ms on (a ticket's start clock).
    startClockAt(ms) {
      clockShift = ms - Date.now();
    },
    playWave(id, wav, size) {
      this.stopWave();
      // A wave not made yet (size 0) only stops the one playing.
      if (!audio || size === 0 || silent) return;
      const token = playToken;
      let buffer = decoded.get(id);
      if (!buffer) {
        buffer = audio.decodeAudioData(HEAPU8.slice(wav, wav + size).buffer);
        decoded.set(id, buffer);
      }
      buffer.then((b) => {
        // Only the wave asked for last plays; one cut off meanwhile stays silent.
        if (token !== playToken) return;
        const source = audio.createBufferSource();
        source.buffer = b;
        source.connect(audio.destination);
        source.start();
        playing = source;
      }, () => {});
    },
    stopWave() {
      ++playToken;
      if (playing) playing.stop();
      playing = null;
    },
    showAbout(title, name, body, ok) {
      this.hideAbout();
      about.element = aboutBox(title, name, body, ok);
      document.body.append(about.element);
      about.shown = true;
    },
    // After frames the test hooks ran.
    framesRan: () => typing.update(),
    hideAbout() {
      if (about.element) about.element.remove();
      about.element = null;
      about.shown = false;
      canvas.focus();
    },
    watchPath: () => watch.path,
    watchShown: (paused, speed) => watch.show(paused, speed),
    setSilent(on) {
      silent = on;
      if (on) this.stopWave();
    },
    alert(caption, text) {
      alert(caption + "\n\n" + text);
    },
    windowGone() {
      running = false;
      canvas.style.visibility = "hidden";
    },
    started(isFixed) {
      running = true;
      fixed = isFixed;
      this.firstFrameMs = performance.now();
      document.getElementById("loading").classList.add("gone");
      if (!isFixed) soon();
      // The sounds are made after the first frame, one between ticks.
      const synthesise = () => {
        if (Module._kembrik_synthesise_next()) setTimeout(synthesise, 0);
      };
      setTimeout(synthesise, 0);
    },
  };
})();
