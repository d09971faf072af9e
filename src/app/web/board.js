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
  // Scores as the game shows them, in tens: the board and the table keep
  // the game's own count.
  function shownScore(score) {
    return score > 0 ? score + "0" : "0";
  }
  function showRows(answer) {
    remember(true);
    const table = document.createElement("table");
    for (const r of answer.rows || []) {
      const row = document.createElement("tr");
      cell(row, r.rank);
      cell(row, r.initials);
      cell(row, shownScore(r.score)).className = "score";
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
    rows = answer.rows || [];
    panel.replaceChildren(title("High-score board"), table, note, mine);
    show(true);
    lookAtMine();
  }

  // The player's own games, as the page keeps them beside the table: where
  // the last one stands on the board, and, for a game that went into the
  // table (its row's recording is the last game's), an offer to submit it
  // with the board's answer once it is sent.
  const mine = document.createElement("div");
  mine.id = "board-mine";
  let rows = null;  // the board's rows shown, once a board answered
  let answered = null;  // the board's answer to the game sent last, this visit
  const offeredKey = "kembrik.board-offered";  // the last game offered, by its hash
  function keptGame(name) {
    try {
      return localStorage.getItem("kembrik/" + name);
    } catch (e) {
      return null;
    }
  }
  function hash(text) {
    let h = 5381;
    for (let i = 0; i < text.length; ++i) h = (h * 33 + text.charCodeAt(i)) >>> 0;
    return text.length + ":" + h;
  }
  // The score a recording claims: the first of the six numbers before its
  // checksum at the end of the file.
  function claimedScore(bytes) {
    if (bytes.length < 28) return null;
    return new DataView(bytes.buffer).getInt32(bytes.length - 28, true);
  }
  function bytesOf(base64) {
    return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  }
  function line(text) {
    const p = document.createElement("p");
    p.textContent = text;
    return p;
  }
  // The rows of the player's own table whose games the page keeps, each to
  // watch (the table's file: initials, score and level a line each, a row
  // after another).
  function ownTable() {
    const kept = keptGame("hiscores.dat");
    if (!kept) return;
    const lines = atob(kept).split("\r\n");
    const table = document.createElement("table");
    for (let r = 1; r <= 10; ++r) {
      const name = "hiscore-" + String(r).padStart(2, "0");
      if (!keptGame(name + ".kbr")) continue;
      const row = document.createElement("tr");
      cell(row, r);
      cell(row, lines[3 * (r - 1)] || "");
      cell(row, shownScore(Number(lines[3 * (r - 1) + 1]) || 0)).className = "score";
      const a = document.createElement("a");
      a.href = "?watch=" + name;
      a.textContent = "Watch";
      cell(row, "").append(a);
      table.append(row);
    }
    if (table.rows.length) mine.append(title("Your table"), table);
  }
  function lookAtMine() {
    if (!rows) return;
    const last = keptGame("last-game.kbr");
    mine.replaceChildren();
    if (!last) return ownTable();
    const score = claimedScore(bytesOf(last));
    if (score === null) return ownTable();
    const above = rows.filter((r) => r.score > score).length;
    mine.append(line("Your last game: " + shownScore(score) + (above < rows.length || rows.length < 10
        ? ", #" + (above + 1) + " on the board" : ", below the board's top " + rows.length)));
    let row = 0;
    for (let r = 1; r <= 10 && !row; ++r) {
      if (keptGame("hiscore-" + String(r).padStart(2, "0") + ".kbr") === last) row = r;
    }
    let offered = null;
    try {
      offered = localStorage.getItem(offeredKey);
    } catch (e) {
      // no storage: every look offers it again
    }
    if (answered && answered.game === hash(last)) mine.append(line(answered.text));
    if (row && offered !== hash(last)) {
      const offer = document.createElement("button");
      offer.type = "button";
      offer.textContent = "Submit it to the board";
      offer.addEventListener("click", () => submit(last, offer));
      mine.append(line("It went into your table at #" + row + "."), offer);
    }
    ownTable();
  }
  function submit(last, offer) {
    offer.disabled = true;
    try {
      localStorage.setItem(offeredKey, hash(last));
    } catch (e) {
      // offered again on the next look
    }
    const said = (text) => {
      answered = { game: hash(last), text };
      offer.replaceWith(line(text));
    };
    fetch("api/games", { method: "POST", headers: { "Content-Type": "application/octet-stream" },
                         body: bytesOf(last) })
      .then((r) => r.json().then((answer) => {
        if (r.status === 200 || r.status === 201) {
          said("On the board at #" + answer.rank + ".");
          shown(ask());
        } else if (r.status === 422) {
          said("The board refused it: " + answer.error);
        } else {
          said("The board could not take it now (" + r.status + "): " + answer.error);
        }
      }))
      .catch(() => said("The board is offline; it was not sent."));
  }
  let looking = null;
  addEventListener("kembrik-kept", () => {
    // A save moves several files at once: one look after them all.
    if (looking === null) looking = setTimeout(() => {
      looking = null;
      lookAtMine();
    }, 0);
  });
  function showOffline() {
    rows = null;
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
  // The canvas takes its size once the module has scaled it, after the
  // panel was first placed: placed again whenever it changes.
  if (window.ResizeObserver)
    new ResizeObserver(place).observe(document.getElementById("window"));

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
  // waits for it, three seconds at the most from the board's first question
  // to the ticket, then starts without: a board or proxy that takes the
  // connection and never answers must not keep the game from starting.
  const ticket = { text: "", startClock: -1 };
  if (!new URLSearchParams(location.search).has("watch")) {
    Module.preRun = Module.preRun || [];
    Module.preRun.push(() => {
      Module.addRunDependency("kembrik-ticket");
      const stop = new AbortController();
      let settled = false;
      const settle = () => {
        if (settled) return;
        settled = true;
        clearTimeout(late);
        stop.abort();  // a ticket still on its way would come too late
        Module.removeRunDependency("kembrik-ticket");
      };
      const late = setTimeout(settle, 3000);
      first
        .then((answer) => answer && !settled &&
              fetch("api/tickets", { method: "POST", signal: stop.signal }))
        .then((r) => (r && r.status === 201 ? r.json() : null))
        .then((t) => {
          if (!settled && t && typeof t.ticket === "string" && t.ticket.length <= 200 &&
              /^[\x20-\x7e]*$/.test(t.ticket) && Number.isInteger(t.startClock) &&
              t.startClock >= 0 && t.startClock < 4294967296) {
            ticket.text = t.ticket;
            ticket.startClock = t.startClock;
          }
        })
        .catch(() => {})  // no ticket: the game starts unticketed
        .finally(settle);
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
