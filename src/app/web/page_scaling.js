// How large the game is on the page: the space is the page's, counted in
// device pixels (a phone's three device pixels a CSS pixel give it three
// times the pixels of CSS), and the module scales the picture to it whole or
// sharp as the player picked with F9 (kept in the browser's storage) or, until
// then, as the space decides (src/platform/web/page_picture.cpp). The pointer
// is mapped back through the module's same view. A phone held sideways gets
// a sign to turn it rather than a game cut off at top and bottom. Runs before
// page.js, which calls it.
var kembrikScaling = (function () {
  const stored = "kembrik.scaling";
  const choices = ["auto", "whole", "sharp"];
  let choice = 0;
  try {
    choice = Math.max(0, choices.indexOf(localStorage.getItem(stored)));
  } catch (e) {
    // Storage refused (a private window): the space decides.
  }
  const canvas = document.getElementById("window");
  let sized = false;  // the module has said the window's size
  let sharp = false;
  let sign = null;

  let shown = [0, 0];
  const ratio = () => window.devicePixelRatio || 1;
  // The nearest count of device pixels from n (up or down) that is a whole
  // number of 64ths of a CSS pixel.
  function exact(n, step) {
    const r = ratio();
    for (let m = n, i = 0; i < 64 && m >= 0; ++i, m += step) {
      const units = (m * 64) / r;
      if (Math.abs(units - Math.round(units)) < 1e-6) return m;
    }
    return n;
  }

  function sideways() {
    return matchMedia("(pointer: coarse)").matches && innerWidth > innerHeight;
  }
  function showSign(on) {
    if (!sign && on) {
      sign = document.createElement("div");
      sign.id = "turn-phone";
      sign.setAttribute("role", "alert");
      sign.textContent = "Turn your phone upright to play";
      sign.style.cssText = "position: fixed; inset: 0; display: flex; align-items: center; " +
        "justify-content: center; background: #000; color: #ffd27a; " +
        "font: bold 20px sans-serif; text-align: center; z-index: 10;";
      document.body.appendChild(sign);
    }
    if (sign) sign.style.display = on ? "flex" : "none";
  }

  function fit() {
    if (!sized) return;
    showSign(sideways());
    const r = ratio();
    sharp = Module._kembrik_view(Math.floor(innerWidth * r), Math.floor(innerHeight * r), choice) === 1;
  }

  function switchKey(e) {
    if (e.key !== "F9" || e.ctrlKey || e.metaKey || e.altKey) return;
    // The switch is the page's: the game never hears the key.
    e.preventDefault();
    e.stopImmediatePropagation();
    if (e.type !== "keydown" || e.repeat || !sized) return;
    choice = sharp ? 1 : 2;
    try {
      localStorage.setItem(stored, choices[choice]);
    } catch (err) {
      // Kept for this visit only.
    }
    fit();
  }
  // Before page.js's own key listeners, which hand keys to the game.
  addEventListener("keydown", switchKey, true);
  addEventListener("keyup", switchKey, true);
  addEventListener("resize", fit);

  return {
    // The window has its size (scale 1); the page fits it from now on.
    areaSized() {
      sized = true;
      fit();
    },
    // The module's canvas picture is width x height device pixels, drawn
    // one canvas pixel a device pixel: its place and size on whole device
    // pixels that are also whole 64ths of a CSS pixel (the browser's layout
    // unit; a size between two is drawn resampled, a row lost), the canvas
    // a few black pixels larger where the picture's size is not.
    place(width, height) {
      const r = ratio();
      const w = exact(width, 1), h = exact(height, 1);
      canvas.width = w;
      canvas.height = h;
      canvas.style.position = "absolute";
      canvas.style.left = exact(Math.max(0, Math.floor((innerWidth * r - w) / 2)), -1) / r + "px";
      canvas.style.top = exact(Math.max(0, Math.floor((innerHeight * r - h) / 2)), -1) / r + "px";
      canvas.style.width = w / r + "px";
      canvas.style.height = h / r + "px";
      shown = [width, height];
    },
    // The picture's size in device pixels.
    size: () => shown,
    // The window pixel under a pointer event.
    where(e) {
      const box = canvas.getBoundingClientRect();
      const r = ratio();
      return [Module._kembrik_view_x(Math.floor((e.clientX - box.left) * r)),
              Module._kembrik_view_y(Math.floor((e.clientY - box.top) * r))];
    },
    mode: () => (sharp ? "sharp" : "whole"),
  };
})();
