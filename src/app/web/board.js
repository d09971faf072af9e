// The high-score board beside the game, or below it where the page has no
// room beside: when the page is served by a board (kembrik-board), its top
// rows with a link to watch each game; served as plain files the page is the
// game alone; and a board that served the page before but does not answer
// now (no network) is said to be offline. Runs before page.js.
var kembrikBoard = (function () {
  const seen = "kembrik.board-seen";  // a board served this page before
  const width = 220;  // CSS pixels beside the canvas
  const panel = document.createElement("aside");
  panel.id = "board";
  panel.hidden = true;

  function remember(on) {
    try {
      if (on) localStorage.setItem(seen, "1");
      return localStorage.getItem(seen) === "1";
    } catch (e) {
      return on;  // storage refused (a private window)
    }
  }
  function cell(row, text) {
    const td = document.createElement("td");
    td.textContent = text;
    row.append(td);
    return td;
  }
  function title(text) {
    const h = document.createElement("h2");
    h.textContent = text;
    return h;
  }
  function showRows(answer) {
    remember(true);
    const table = document.createElement("table");
    for (const r of answer.rows || []) {
      const row = document.createElement("tr");
      cell(row, r.rank);
      cell(row, r.initials);
      cell(row, r.score).className = "score";
      cell(row, "L" + r.level);
      const watch = cell(row, "");
      // Only an id of the board's own form becomes a link.
      if (/^[0-9a-f]{32}$/.test(r.id)) {
        const a = document.createElement("a");
        a.href = "?watch=" + r.id;
        a.textContent = "Watch";
        watch.append(a);
      }
      table.append(row);
    }
    const note = document.createElement("p");
    note.textContent = answer.total ? answer.total + " verified games" : "No games yet";
    panel.replaceChildren(title("High-score board"), table, note);
    show(true);
  }
  function showOffline() {
    const note = document.createElement("p");
    note.textContent = "The board is offline.";
    panel.replaceChildren(title("High-score board"), note);
    show(true);
  }
  function show(on) {
    panel.hidden = !on;
    place();
  }
  // Beside the canvas when its margin holds the panel, else below the game,
  // where the page then scrolls to it (the canvas keeps every touch).
  function place() {
    const canvas = document.getElementById("window");
    const room = (innerWidth - canvas.getBoundingClientRect().width) / 2;
    const below = !panel.hidden && room < width + 16;
    document.body.classList.toggle("board-below", below);
    panel.classList.toggle("below", below);
  }
  addEventListener("resize", place);

  function ask() {
    return fetch("api/board?limit=10", { cache: "no-store" }).then((r) => {
      // A plain file server has no board: the game alone.
      if (r.status === 404) return null;
      if (!r.ok) throw new Error("the board answered " + r.status);
      return r.json();
    });
  }
  function shown(asked) {
    asked.then((answer) => (answer ? showRows(answer) : show(false)))
      .catch(() => (remember(false) ? showOffline() : show(false)));
  }
  // Asked at once: whether a board serves the page decides whether the game
  // starts with a ticket.
  const first = ask();

  // A session served by a board starts up with a start ticket (POST
  // /api/tickets), on the clock the ticket names, so that its recordings can
  // show when they were played; a recording watched needs none. The module
  // waits for it, three seconds at the most, then starts without.
  const ticket = { text: "", startClock: -1 };
  if (!new URLSearchParams(location.search).has("watch")) {
    Module.preRun = Module.preRun || [];
    Module.preRun.push(() => {
      Module.addRunDependency("kembrik-ticket");
      const stop = new AbortController();
      const late = setTimeout(() => stop.abort(), 3000);
      first
        .then((answer) => answer && fetch("api/tickets", { method: "POST", signal: stop.signal }))
        .then((r) => (r && r.status === 201 ? r.json() : null))
        .then((t) => {
          if (t && typeof t.ticket === "string" && t.ticket.length <= 200 &&
              /^[\x20-\x7e]*$/.test(t.ticket) && Number.isInteger(t.startClock) &&
              t.startClock >= 0 && t.startClock < 4294967296) {
            ticket.text = t.ticket;
            ticket.startClock = t.startClock;
          }
        })
        .catch(() => {})  // no ticket: the game starts unticketed
        .finally(() => {
          clearTimeout(late);
          Module.removeRunDependency("kembrik-ticket");
        });
    });
  }

  addEventListener("load", () => {
    document.body.append(panel);
    shown(first);
  });
  return {
    ticket: () => ticket,
    // The page may scroll to the panel below the game.
    scrolls: () => document.body.classList.contains("board-below"),
  };
})();
