// The web display's page: signs in, picks the login context, draws the session's window stack
// from the server's JSON (every control kind of the window model) and sends the user's actions
// back. The window's order, focus and reactions are the server's: this page only shows them and
// reports keys and clicks; it never decides what a key does in a window.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  let csrf = "";
  let state = null;       // the last state the server sent
  let pending = 0;        // requests under way
  let workingTimer = 0;
  let dirty = new Map();  // control id -> text typed but not yet sent, in typing order
  let keepFocus = null;   // the control the user moved to while a left field was sent

  // ---- Requests --------------------------------------------------------------------------

  // Shown when a request takes longer than a blink, or at once while the windows work.
  function showWorking(on, now) {
    clearTimeout(workingTimer);
    const shown = () => {
      $("working").hidden = false;
      document.body.classList.add("busy");
    };
    if (on && now) {
      shown();
    } else if (on) {
      workingTimer = setTimeout(shown, 200);
    } else {
      $("working").hidden = true;
      document.body.classList.remove("busy");
    }
  }

  async function api(method, path, body) {
    pending++;
    delete document.body.dataset.idle;
    showWorking(true);
    try {
      const init = { method, credentials: "same-origin", headers: {} };
      if (method === "POST") {
        init.headers["Content-Type"] = "application/json";
        init.headers["X-CSRF-Token"] = csrf;
        init.body = JSON.stringify(body || {});
      }
      const res = await fetch(path, init);
      let data = {};
      try { data = await res.json(); } catch (e) { data = { error: "The server sent no answer." }; }
      if (res.status !== 401 && res.status !== 410 && csrf) heardFrom();
      return { status: res.status, data };
    } catch (e) {
      return { status: 0, data: { error: "The server cannot be reached." } };
    } finally {
      pending--;
      if (pending === 0 && !(state && state.busy)) showWorking(false);
    }
  }

  function sessionGone(message) {
    csrf = "";
    ahead.length = 0;
    idleSeconds = 0;
    heardFrom();
    state = null;
    show("signin");
    $("signin-error").textContent = message || "";
    $("login").focus();
  }

  // Answers that end the session send the user back to sign-in; others are shown.
  function handleFailure(r) {
    if (r.status === 401 || r.status === 410) {
      sessionGone(r.status === 410 ? r.data.error : "The session has ended; sign in again.");
      return true;
    }
    return false;
  }

  // ---- Idle end --------------------------------------------------------------------------

  // The server ends a session left idle; a few minutes before, the page says so, and a key or
  // a click keeps the session.
  let idleSeconds = 0, warnTimer = 0, countdown = 0;
  function heardFrom() {
    clearTimeout(warnTimer);
    clearInterval(countdown);
    $("idle-warning").hidden = true;
    if (!idleSeconds) return;
    const warnAfter = Math.max(idleSeconds - 180, Math.floor(idleSeconds * 0.8));
    warnTimer = setTimeout(warnIdle, warnAfter * 1000);
  }
  function warnIdle() {
    const ends = Date.now() + Math.min(180, Math.ceil(idleSeconds * 0.2)) * 1000;
    const tell = () => {
      const left = Math.max(0, Math.round((ends - Date.now()) / 1000));
      const time = left >= 60 ? `${Math.ceil(left / 60)} minutes` : `${left} seconds`;
      $("idle-warning").textContent = `Nothing has been done for a while: the session ends in ${time}, and work not saved is lost. Press a key or click to keep it.`;
    };
    tell();
    $("idle-warning").hidden = false;
    countdown = setInterval(tell, 1000);
  }
  const keepAlive = () => { if (!$("idle-warning").hidden && csrf) api("GET", "/api/session"); };
  document.addEventListener("keydown", keepAlive, true);
  document.addEventListener("mousedown", keepAlive, true);

  // ---- Pages -----------------------------------------------------------------------------

  function show(which) {
    for (const id of ["signin", "context", "desk"]) $(id).hidden = id !== which;
    $("signout").hidden = which === "signin";
    if (which === "signin") { $("who").textContent = ""; $("modal").hidden = true; }
  }

  function setStatus(text, refused) {
    $("status").textContent = text || "";
    $("status").classList.toggle("refused", !!refused);
  }

  async function boot() {
    const r = await api("GET", "/api/session");
    if (r.status !== 200) return sessionGone("");
    csrf = r.data.csrf;
    idleSeconds = r.data.idleSeconds || 0;
    $("who").textContent = r.data.login;
    await loadState(0);
  }

  $("signin-form").addEventListener("submit", async (ev) => {
    ev.preventDefault();
    $("signin-error").textContent = "";
    const r = await api("POST", "/api/signin", { login: $("login").value, password: $("password").value });
    $("password").value = "";
    if (r.status !== 200) { $("signin-error").textContent = r.data.error || "Sign-in failed."; return; }
    csrf = r.data.csrf;
    idleSeconds = r.data.idleSeconds || 0;
    $("who").textContent = r.data.login;
    await loadState(0);
  });

  $("signout").addEventListener("click", async () => {
    await api("POST", "/api/signout", {});
    sessionGone("Signed out.");
  });

  async function showContext() {
    const r = await api("GET", "/api/choices");
    if (r.status !== 200) { if (!handleFailure(r)) $("context-error").textContent = r.data.error; return; }
    const fill = (select, items, text, chosen) => {
      select.replaceChildren();
      for (const item of items) {
        const o = document.createElement("option");
        o.value = String(item.id);
        o.textContent = text(item);
        if (String(item.id) === String(chosen)) o.selected = true;
        select.append(o);
      }
    };
    fill($("site"), r.data.sites, (s) => s.id, r.data.sites.length ? r.data.sites[0].id : "");
    fill($("entity"), r.data.entities, (e) => e.description ? `${e.id} - ${e.description}` : e.id,
         r.data.entities.length ? r.data.entities[0].id : "");
    fill($("period"), r.data.periods,
         (p) => `${p.id}${p.description ? " - " + p.description : ""}${p.closed ? " (closed)" : ""}`,
         r.data.defaultPeriod);
    show("context");
    $("site").focus();
  }

  $("context-form").addEventListener("submit", async (ev) => {
    ev.preventDefault();
    $("context-error").textContent = "";
    const r = await api("POST", "/api/context", {
      site: $("site").value, entity: $("entity").value, period: Number($("period").value), wait: 5000,
    });
    if (r.status !== 200) { if (!handleFailure(r)) $("context-error").textContent = r.data.error; return; }
    apply(r.data);
  });

  async function loadState(wait) {
    const r = await api("GET", `/api/state?wait=${wait}`);
    if (r.status !== 200) { if (!handleFailure(r)) setStatus(r.data.error, true); return; }
    if (r.data.stage === "context") return showContext();
    apply(r.data);
  }

  // ---- State -----------------------------------------------------------------------------

  // An answer to input names the state it changes ("base"): each window comes whole, or as the
  // fields that changed of the window it was ("from") and of its controls (by index); what the
  // answer leaves out is as this page holds it.
  function whole(s) {
    if (s.base === undefined) return s;
    if (!state || state.seq !== s.base || !state.windows) return null;
    const held = state.windows;
    const windows = s.windows.map((d) => {
      if (d.from === undefined) return d;
      const was = held[d.from];
      const w = Object.assign({}, was, d.set);
      if (d.changed && d.changed.length) {
        w.controls = was.controls.slice();
        for (const [i, fields] of d.changed) w.controls[i] = Object.assign({}, was.controls[i], fields);
      }
      return w;
    });
    const out = Object.assign({}, state, s, { windows });
    delete out.base;
    return out;
  }

  function apply(reply) {
    const s = whole(reply);
    if (!s) return loadState(0);  // not the state this page holds: take it whole
    state = s;
    if (s.context) $("who").textContent = `${s.login} - ${s.context.site} / ${s.context.entity} / ${s.context.period}`;
    if (s.ended) return sessionGone("The session has ended.");
    show("desk");
    dirty = new Map();
    heardFrom();
    if (s.busy) {
      // Long work: keep showing that it runs and look again until the windows wait.
      showWorking(true, true);
      setTimeout(() => loadState(5000), 0);
      return;
    }
    if (pending === 0) showWorking(false);
    const focusTo = keepFocus;
    keepFocus = null;
    render(s.refused ? null : focusTo);
    offerReports(s.reports || []);
    if (s.refused) {
      // Named by its prompt, so that a field on another tab (a required extra field) is found.
      const name = fieldName(s.refused.control);
      const why = userTerms(s.refused.reason);
      setStatus(name ? `${name}: ${why}` : why, true);
      keepRefusedText(s.refused.control);
      showFieldError(s.refused.control, why);
    } else {
      setStatus(statusOf(s), false);
    }
    replayAhead();
    // Marks a page that waits for the user (tests wait for it between steps).
    if (pending === 0 && ahead.length === 0) document.body.dataset.idle = "1";
  }

  // What the last action did, in the status line: the notes the windows left (what was posted,
  // prepared or processed, a printed file's place, why nothing was printed).
  let lastShown = null;
  function statusOf(s) {
    const notes = (s.notes || []).filter((n) => n);
    const w = topWindow();
    const key = w ? `${s.windows.length}:${w.procedure}` : "";
    const lists = w ? w.controls.filter((c) => c.kind === "list" && c.visible) : [];
    const cells = lists.map((c) => (c.rows[c.current - 1] || []).join("|")).join("\n");
    let text = notes.join("  ");
    // The same window after a press that changed its current row, with nothing said: the
    // press is done.
    if (!text && lastShown && lastShown.key === key && lastShown.action && lastShown.cells !== cells)
      text = `${plain(lastShown.action)}: done`;
    lastShown = { key, cells, action: null };
    return text;
  }

  // The text a field refused stays in it, selected, to be put right or typed over.
  let sentTyped = new Map();
  function keepRefusedText(control) {
    const field = elementOf(state.windows.length - 1, control);
    const text = sentTyped.get(control);
    if (!field || text === undefined || field.tagName !== "INPUT" || field.value === text) return;
    field.value = text;
    dirty.set(control, text);
    field.select();
  }

  function fieldName(control) {
    const field = elementOf(state.windows.length - 1, control);
    const label = field && field.id ? document.querySelector(`label[for="${field.id}"]`) : null;
    const text = label ? label.textContent : field && field.closest("label") ? field.closest("label").textContent : "";
    return text.replace(/[:\s]+$/, "").trim();
  }

  // A refused value is shown beside its field, in the words a user knows.
  function showFieldError(control, text) {
    const field = elementOf(state.windows.length - 1, control);
    if (!field) return;
    field.classList.remove("refused-flash"); void field.offsetWidth; field.classList.add("refused-flash");
    field.setAttribute("aria-invalid", "true");
    const tip = el("div", "field-error", text);
    tip.setAttribute("role", "alert");
    const host = field.closest(".wbody") || field.parentElement;
    const a = field.getBoundingClientRect(), b = host.getBoundingClientRect();
    tip.style.left = `${a.left - b.left + host.scrollLeft}px`;
    tip.style.top = `${a.bottom - b.top + host.scrollTop + 2}px`;
    host.append(tip);
    const gone = () => { tip.remove(); field.removeAttribute("aria-invalid"); };
    field.addEventListener("input", gone, { once: true });
  }

  // Pictures as the user writes dates and numbers: "@d6-" is dd-mm-yyyy.
  const DATE_FORMS = { 1: ["mm", "dd", "yy"], 2: ["mm", "dd", "yyyy"], 6: ["dd", "mm", "yyyy"], 10: ["yyyy", "mm", "dd"], 17: ["dd", "mm", "yyyy"] };
  function userTerms(text) {
    return (text || "").replace(/ for @([dDnNtT])([^\s,;:]*)/g, (all, kind, rest) => {
      if (/[dD]/.test(kind)) {
        const m = /^(\d+)(.?)/.exec(rest);
        const form = m && DATE_FORMS[Number(m[1])];
        if (!form) return " (a date)";
        const sep = m[2] && !/[<>bB]/.test(m[2]) ? m[2] : "/";
        return ` (write it as ${form.join(sep === "." ? "." : sep === "_" ? " " : sep)})`;
      }
      if (/[tT]/.test(kind)) return " (write it as hh:mm)";
      const d = /\.(\d+)/.exec(rest);
      return d ? ` (a number with up to ${d[1]} decimals)` : " (a whole number)";
    });
  }

  // Reports the windows wrote: a preview opens in a tab, a print downloads. A link stays in the
  // status line in case the browser kept the tab from opening.
  let lastReport = -1;  // before the first state: a reloaded page does not open them again
  function offerReports(reports) {
    if (lastReport < 0) {
      lastReport = Math.max(0, ...reports.map((r) => r.id));
      return;
    }
    for (const r of reports) {
      if (r.id <= lastReport) continue;
      lastReport = r.id;
      const url = `/api/report?id=${r.id}`;
      const link = el("a", "report-link", `${r.title} (PDF)`);
      link.href = url;
      if (r.print) {
        link.download = "";
        link.click();
      } else {
        link.target = "_blank";
        link.rel = "noopener";
        window.open(url, "_blank", "noopener");
      }
      setTimeout(() => { $("status").append(" ", link); }, 0);
    }
  }

  // Sends actions to the wait on show; text typed but not sent goes first. While an answer is
  // under way the actions wait their turn (clicks as keys do), for the window they were meant for.
  async function send(actions, withEdits = true) {
    if (!state) return;
    if (state.busy || pending > 0) {
      if (ahead.length < 64) ahead.push({ kind: "send", win: windowKey(), actions, withEdits });
      return;
    }
    const all = withEdits ? editsFor(actions).concat(actions) : actions;
    if (all.length === 0) return;
    noteAction(actions);
    sentTyped = new Map(all.filter((a) => a.type === "type").map((a) => [a.control, a.text]));
    const r = await api("POST", "/api/input", { seq: state.seq, since: state.seq, actions: all, wait: 5000 });
    if (r.status !== 200) {
      // What was made ahead was meant for a window that did not answer: it is not carried out.
      ahead.length = 0;
      if (r.status === 409) { setStatus(r.data.error, true); return loadState(0); }
      if (!handleFailure(r)) setStatus(r.data.error, true);
      return;
    }
    apply(r.data);
  }

  // The text of the button an action presses, for the status line after it.
  function noteAction(actions) {
    const w = topWindow();
    const press = actions.find((a) => a.type === "press");
    const c = press && w && w.controls.find((x) => x.id === press.control);
    if (lastShown) lastShown.action = c && c.kind === "button" ? (c.text || c.tip || "") : null;
  }

  function windowKey() {
    const w = topWindow();
    return w ? `${state.windows.length}:${w.procedure}:${w.caption}` : "";
  }

  // An action waiting its turn still fits the window showing now: its controls are there and
  // can take it.
  function stillFits(actions) {
    const w = topWindow();
    if (!w) return false;
    return actions.every((a) => {
      if (!("control" in a)) return true;
      const c = w.controls.find((x) => x.id === a.control);
      if (!c || !c.visible || !c.enabled) return false;
      return a.type !== "select" || a.row <= c.rows.length;
    });
  }

  async function answer(button) {
    if (!state || pending > 0) return;
    const r = await api("POST", "/api/input", { seq: state.seq, since: state.seq, answer: button, wait: 5000 });
    if (r.status !== 200) {
      ahead.length = 0;
      if (r.status === 409) { setStatus(r.data.error, true); return loadState(0); }
      if (!handleFailure(r)) setStatus(r.data.error, true);
      return;
    }
    apply(r.data);
  }

  // The typed texts not yet sent, as type actions. A field the user moved into without the
  // window knowing is typed as it stands, so that the window's focus follows before a key.
  function editsFor(actions) {
    const out = [];
    for (const [id, text] of dirty) out.push({ type: "type", control: id, text });
    const active = document.activeElement;
    const win = topWindow();
    if (win && active && active.dataset && active.dataset.control && isTyping(active)) {
      const id = Number(active.dataset.control);
      const keyAction = actions.length && actions[0].type === "key";
      if (!dirty.has(id) && id !== win.focus && keyAction) out.push({ type: "type", control: id, text: active.value });
    }
    dirty = new Map();
    return out;
  }

  function isTyping(el) {
    return (el.tagName === "INPUT" && el.type === "text") || el.tagName === "TEXTAREA";
  }

  function topWindow() {
    return state && state.windows && state.windows.length ? state.windows[state.windows.length - 1] : null;
  }

  // ---- Drawing ---------------------------------------------------------------------------

  function el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // "&Select" shows "Select" with the S underlined; "&&" is a literal "&".
  function labelled(target, text) {
    target.replaceChildren();
    let key = "";
    for (let i = 0; i < text.length; i++) {
      const ch = text[i];
      if (ch === "&" && i + 1 < text.length) {
        i++;
        if (text[i] === "&") { target.append("&"); continue; }
        if (!key) key = text[i].toLowerCase();
        target.append(el("span", "hotkey", text[i]));
        continue;
      }
      target.append(ch);
    }
    return key;
  }

  function plain(text) { return (text || "").replace(/&(&?)/g, "$1"); }

  function elementId(w, id) { return `c-${w}-${id}`; }
  function elementOf(w, id) { return document.getElementById(elementId(w, id)); }

  function pictureWidth(picture) {
    const m = /^@?[sS](\d+)/.exec(picture || "") || /^@?[nN]-?0?(\d+)/.exec(picture || "");
    return m ? Number(m[1]) : 0;
  }
  function isNumberPicture(picture) { return /^@?[nN]/.test(picture || ""); }

  function render(focusTo) {
    const desk = $("desk");
    desk.replaceChildren();
    const windows = state.windows || [];
    windows.forEach((w, i) => desk.append(drawWindow(w, i, windows.length)));
    drawMessage();
    focusModel(focusTo);
  }

  function drawWindow(w, index, count) {
    const win = el("div", "window " + (w.active ? "active" : "inactive"));
    const offset = index * 28;
    win.style.left = `${offset}px`;
    win.style.top = `${offset}px`;
    // No taller than the page leaves it: the window scrolls its own body, its buttons stay.
    win.style.maxHeight = `calc(100vh - ${offset + 96}px)`;
    win.style.zIndex = String(10 + index);
    win.dataset.index = String(index);
    win.dataset.procedure = w.procedure || "";
    if (!w.active) win.inert = true;
    const bar = el("div", "titlebar");
    const caption = el("span", "caption");
    labelled(caption, w.caption || "");
    bar.append(caption);
    const close = el("button", "close", "\u00d7");
    close.type = "button";
    close.title = "Close (Esc)";
    close.tabIndex = -1;
    close.addEventListener("click", () => send([{ type: "close" }]));
    bar.append(close);
    const body = el("div", "wbody");
    const controls = new Map(w.controls.map((c) => [c.id, c]));
    const children = new Map();
    for (const c of w.controls) {
      const p = controls.has(c.parent) ? c.parent : 0;
      if (!children.has(p)) children.set(p, []);
      children.get(p).push(c);
    }
    const ctx = { w, index, controls, children, active: w.active && index === count - 1 };
    const form = drawChildren(body, 0, ctx);
    win.append(bar, body);
    // The window's closing buttons (OK, Cancel, Select, Exit) are its last bar: a footer.
    const last = form.lastElementChild;
    if (last && last.classList.contains("buttons")) {
      last.classList.add("footer");
      win.append(last);
    }
    return win;
  }

  // The browse kit's search and sort controls, numbered in either of two orders, each on the
  // line of their prompt: "Search: [locator] [clear]" and "Sort By: [list] [reverse]".
  const BROWSE_LINES = { SEARCHPROMPT: ["LOCATOR", "BUTTONLOCATORCLEAR"], VLBSORTPROMPT: ["SORTLIST", "SORTBUTTON"] };
  function browseLines(kids) {
    const use = (c) => (c.use || "").toUpperCase();
    let out = kids;
    for (const [prompt, fields] of Object.entries(BROWSE_LINES)) {
      const at = out.findIndex((c) => use(c) === prompt);
      if (at < 0) continue;
      const moved = fields.map((f) => out.find((c) => use(c) === f)).filter(Boolean);
      if (!moved.length) continue;
      const rest = out.filter((c) => !moved.includes(c));
      const p = rest.indexOf(out[at]);
      out = [...rest.slice(0, p + 1), ...moved, ...rest.slice(p + 1)];
    }
    return out;
  }

  // Whether a control has anything to show: a group with nothing visible inside is left out.
  function showsSomething(c, ctx) {
    if (!c.visible) return false;
    if (c.kind === "string") return !!(c.value || "").trim();
    if (c.kind !== "group") return true;
    return (ctx.children.get(c.id) || []).some((k) => showsSomething(k, ctx));
  }

  // Prompts standing alone, followed by groups that each hold one field per prompt (a figure in
  // each unit): a table with the prompts down the left and a column per group.
  function promptColumns(kids, k, ctx) {
    let n = 0;
    while (k + n < kids.length && kids[k + n].kind === "prompt") n++;
    if (n < 2) return null;
    const groups = [];
    let j = k + n;
    const fieldsOf = (g) => (ctx.children.get(g.id) || []).filter((x) => x.visible);
    while (j < kids.length && kids[j].kind === "group") {
      const fields = fieldsOf(kids[j]);
      if (fields.length !== n || !fields.every((f) => ["entry", "string", "droplist"].includes(f.kind))) break;
      groups.push({ group: kids[j], fields });
      j++;
    }
    if (!groups.length) return null;
    const table = el("div", "columns span");
    table.style.gridTemplateColumns = `max-content repeat(${groups.length}, max-content)`;
    table.append(el("span"));
    for (const g of groups) {
      const head = common(el("span", "column-head"), g.group, ctx);
      labelled(head, /^group\s*\d*$/i.test(plain(g.group.text || "").trim()) ? "" : g.group.text || "");
      table.append(head);
    }
    for (let r = 0; r < n; r++) {
      const prompt = drawControl(kids[k + r], ctx);
      table.append(prompt);
      groups.forEach((g, gi) => {
        const node = drawControl(g.fields[r], ctx);
        if (gi === 0 && !prompt.htmlFor) prompt.htmlFor = node.id;
        table.append(node);
      });
    }
    return { node: table, next: j };
  }

  function inEffect(drop, ctx) {
    const norm = (t) => plain(t || "").replace(/[:\s]+$/, "").trim().toLowerCase();
    for (const list of ctx.w.controls) {
      if (list.kind !== "list") continue;
      const col = list.columns.find((x) => x.sort);
      if (!col) continue;
      const at = drop.entries.findIndex((e) => norm(e) === norm(col.header));
      if (at >= 0) return at + 1;
    }
    return 1;
  }

  // A lookup's "..." button or an image button sits beside its field.
  function isSmallButton(c) {
    const text = plain(c.text || "").trim();
    return /^CALLLOOKUP/i.test(c.use || "") || /^\.+$/.test(text) || (!text && !!(c.icon || c.tip));
  }
  const isField = (c) => c.kind === "entry" || c.kind === "droplist";

  // Lays a container's children out as a form: a prompt in the left column and its fields in
  // the right, two fields of one prompt as a range "from - to" on one line, lookup buttons
  // beside their fields, runs of buttons as a bar, and lists, sheets and groups as panels
  // across both columns.
  function drawChildren(container, parent, ctx) {
    const grid = el("div", "form");
    container.append(grid);
    let line = null, bar = null;
    const kids = browseLines((ctx.children.get(parent) || []).filter((c) => showsSomething(c, ctx)));
    for (let k = 0; k < kids.length; k++) {
      const c = kids[k];
      const matrix = c.kind === "prompt" ? promptColumns(kids, k, ctx) : null;
      if (matrix) {
        grid.append(matrix.node);
        k = matrix.next - 1;
        line = bar = null;
        continue;
      }
      if (c.kind === "prompt") {
        bar = null;
        const cell = el("div", "cell");
        line = { cell, prompt: drawControl(c, ctx), fields: 0 };
        grid.append(line.prompt, cell);
        continue;
      }
      if (c.kind === "button" && line && isSmallButton(c)) { line.cell.append(drawControl(c, ctx)); continue; }
      if (c.kind === "button") {
        line = null;
        if (!bar) { bar = el("div", "buttons span"); grid.append(bar); }
        bar.append(drawControl(c, ctx));
        continue;
      }
      bar = null;
      const node = drawControl(c, ctx);
      const block = ["list", "sheet", "group", "text"].includes(c.kind) || (c.kind === "option" && !line);
      if (block) { node.classList.add("span"); grid.append(node); line = null; continue; }
      if (!line || (!line.prompt && isField(c) && line.fields > 0)) {
        // A field without a prompt of its own takes a line of its own.
        const cell = el("div", "cell");
        grid.append(el("span", "noprompt"), cell);
        line = { cell, prompt: null, fields: 0 };
      }
      if (isField(c)) {
        if (line.fields > 0) line.cell.append(el("span", "range-dash", "-"));
        line.fields++;
        if (line.prompt && !line.prompt.htmlFor) line.prompt.htmlFor = node.id;
      }
      line.cell.append(node);
      if (c.kind === "check" || c.kind === "option") line = null;
    }
    return grid;
  }

  // A number, date or time field takes what is typed: the first key replaces the shown value,
  // wherever the caret stood. Left, the field is sent at once, so the window shows the value
  // through its picture (or says what is wrong with it) while the user goes on.
  function formattedEntry(i, c, ctx) {
    i.dataset.fresh = "1";
    const clear = () => { i.value = ""; delete i.dataset.fresh; };
    i.addEventListener("keydown", (ev) => {
      if (i.dataset.fresh !== "1") return;
      if ((ev.key.length === 1 && !ev.ctrlKey && !ev.altKey) || ev.key === "Backspace" || ev.key === "Delete") clear();
      else if (["ArrowLeft", "ArrowRight", "Home", "End"].includes(ev.key)) delete i.dataset.fresh;
    });
    i.addEventListener("paste", () => { if (i.dataset.fresh === "1") clear(); });
    i.addEventListener("blur", (ev) => {
      if (!ctx.active || !dirty.has(c.id) || !state || state.message) return;
      const to = ev.relatedTarget && ev.relatedTarget.dataset ? ev.relatedTarget.dataset.control : null;
      const text = dirty.get(c.id);
      dirty.delete(c.id);
      keepFocus = to ? Number(to) : null;
      send([{ type: "type", control: c.id, text }], false);
    });
  }

  function common(node, c, ctx) {
    node.id = elementId(ctx.index, c.id);
    node.dataset.control = String(c.id);
    if (c.use) node.dataset.use = c.use;
    if (c.tip) node.title = c.tip;
    if (!c.enabled && "disabled" in node) node.disabled = true;
    return node;
  }

  function drawControl(c, ctx) {
    switch (c.kind) {
      case "prompt": {
        const l = common(el("label", "prompt"), c, ctx);
        l.dataset.hotkey = labelled(l, c.text);
        return l;
      }
      case "entry": {
        const i = common(el("input", "entry"), c, ctx);
        i.type = "text";
        i.value = c.value;
        i.readOnly = c.readonly;
        i.spellcheck = false;
        i.autocomplete = "off";
        if (isNumberPicture(c.picture)) i.classList.add("number");
        const width = pictureWidth(c.picture);
        i.size = Math.max(4, Math.min(width || 20, 40));
        if (/^@?[sS]/.test(c.picture || "") && width) i.maxLength = width;
        if (c.required) i.classList.add("required-field");
        i.addEventListener("input", () => { if (i.value === c.value) dirty.delete(c.id); else dirty.set(c.id, i.value); });
        i.addEventListener("focus", () => i.select());
        if (/^@?[nNdDtT]/.test(c.picture || "") && !c.readonly) formattedEntry(i, c, ctx);
        return i;
      }
      case "text": {
        const t = common(el("textarea", "text"), c, ctx);
        t.value = c.value;
        t.readOnly = c.readonly;
        t.addEventListener("input", () => dirty.set(c.id, t.value));
        return t;
      }
      case "string":
        return common(el("span", "string", c.value), c, ctx);
      case "button": {
        const b = common(el("button", "button" + (c.default ? " default" : "")), c, ctx);
        b.type = "button";
        // An image button shows a sign for its image; its tip says what it does.
        const icons = [[/refresh|sort/i, "\u21c5"], [/clear/i, "\u2715"], [/lookup|search|find/i, "\u2026"]];
        const named = `${c.icon || ""} ${c.use || ""}`;
        const sign = !c.text && (c.icon || (c.tip || "").length > 14) ? (icons.find(([re]) => re.test(named)) || [null, ""])[1] : "";
        const text = c.text || sign || c.tip || c.icon || "";
        b.dataset.hotkey = labelled(b, text);
        if (sign) b.setAttribute("aria-label", c.tip || c.icon);
        b.addEventListener("click", () => send([{ type: "press", control: c.id }]));
        return b;
      }
      case "check": {
        const l = el("label", "check");
        const i = common(el("input"), c, ctx);
        i.type = "checkbox";
        i.checked = !!c.checked;
        i.addEventListener("click", (ev) => { ev.preventDefault(); send([{ type: "press", control: c.id }]); });
        const t = el("span");
        l.dataset.hotkey = labelled(t, c.text);
        l.dataset.control = String(c.id);
        l.append(i, " ", t);
        return l;
      }
      case "option": {
        const f = common(el("fieldset", "option"), c, ctx);
        if (c.text) { const lg = el("legend"); labelled(lg, c.text); f.append(lg); }
        for (const r of ctx.children.get(c.id) || []) if (r.visible) f.append(drawControl(r, ctx));
        return f;
      }
      case "radio": {
        const l = el("label", "radio");
        const i = common(el("input"), c, ctx);
        i.type = "radio";
        i.name = `opt-${ctx.index}-${c.parent}`;
        i.checked = !!c.checked;
        i.addEventListener("click", (ev) => { ev.preventDefault(); send([{ type: "press", control: c.id }]); });
        const t = el("span");
        l.dataset.hotkey = labelled(t, c.text);
        l.dataset.control = String(c.id);
        l.append(i, " ", t);
        return l;
      }
      case "droplist": {
        const s = common(el("select", "droplist"), c, ctx);
        // Nothing chosen yet: a sort list shows the order in effect (the column its list is
        // sorted by), another drop list its first entry.
        const shown = !c.current && !(c.value || "").trim() && c.entries.length ? inEffect(c, ctx) : 0;
        if (shown) {
          // drawn below
        } else if (!c.current) {
          const o = el("option", "", c.value || "");
          o.value = "0";
          o.selected = true;
          s.append(o);
        }
        c.entries.forEach((text, k) => {
          const o = el("option", "", text);
          o.value = String(k + 1);
          if (k + 1 === (c.current || shown)) o.selected = true;
          s.append(o);
        });
        s.addEventListener("change", () => {
          const n = Number(s.value);
          if (n > 0) send([{ type: "choose", control: c.id, entry: n }]);
        });
        return s;
      }
      case "list":
        return drawList(c, ctx);
      case "sheet":
        return drawSheet(c, ctx);
      case "group": {
        const f = common(el("fieldset", "group"), c, ctx);
        if (c.text && !/^group\s*\d*$/i.test(plain(c.text).trim())) { const lg = el("legend"); labelled(lg, c.text); f.append(lg); }
        drawChildren(f, c.id, ctx);
        return f;
      }
      case "image":
        return common(el("span", "image", c.icon || "image"), c, ctx);
      default:
        return common(el("span", "string", c.value || c.text || ""), c, ctx);
    }
  }

  function drawSheet(c, ctx) {
    const sheet = common(el("div", "sheet"), c, ctx);
    const tabs = el("div", "tabs");
    tabs.setAttribute("role", "tablist");
    const panel = el("div", "tabpanel");
    for (const t of ctx.children.get(c.id) || []) {
      if (t.kind !== "tab" || !t.visible) continue;
      const b = common(el("button", t.id === c.current ? "current" : ""), t, ctx);
      b.type = "button";
      b.tabIndex = -1;
      b.setAttribute("role", "tab");
      b.dataset.hotkey = labelled(b, t.text);
      b.addEventListener("click", () => send([{ type: "tab", control: t.id }]));
      tabs.append(b);
      if (t.id === c.current) drawChildren(panel, t.id, ctx);
    }
    sheet.append(tabs, panel);
    return sheet;
  }

  function drawList(c, ctx) {
    const box = common(el("div", "list" + (c.enabled ? "" : " disabled")), c, ctx);
    box.tabIndex = c.enabled ? 0 : -1;
    box.setAttribute("role", "grid");
    const table = el("table");
    const colgroup = el("colgroup");
    const head = el("thead");
    // Column groups get a header row of their own over their columns.
    if (c.columns.some((col) => col.group)) {
      const tr = el("tr", "groups");
      let k = 0;
      while (k < c.columns.length) {
        const g = c.columns[k].group;
        let span = 1;
        while (k + span < c.columns.length && c.columns[k + span].group === g && g) span++;
        const th = el("th", "", plain(g));
        th.colSpan = span;
        tr.append(th);
        k += span;
      }
      head.append(tr);
    }
    const tr = el("tr");
    for (const col of c.columns) {
      const cg = el("col");
      if (col.width) cg.style.width = `${Math.max(18, Math.round(col.width * 1.6))}px`;
      colgroup.append(cg);
      const th = el("th", "a-" + col.headerAlign, plain(col.header));
      if (col.sort) th.append(el("span", "sort", col.sort === "asc" ? "\u25b2" : "\u25bc"));
      const column = tr.children.length + 1;
      th.title = "Sort by this column (again: the other way)";
      th.addEventListener("click", () => send([{ type: "header", control: c.id, column }]));
      tr.append(th);
    }
    head.append(tr);
    const body = el("tbody");
    c.rows.forEach((cells, r) => {
      const row = el("tr", r + 1 === c.current ? "current" : "");
      row.dataset.row = String(r + 1);
      cells.forEach((text, k) => {
        const col = c.columns[k] || { align: "left" };
        const td = el("td", "a-" + col.align);
        if (col.icon) {
          const n = parseInt(text, 10) || 0;
          const dot = el("span", `icon icon-${n}`);
          dot.title = `icon ${n}`;
          td.append(dot);
        } else {
          td.textContent = text;
        }
        row.append(td);
      });
      row.addEventListener("click", (ev) => {
        if (ev.detail > 1) return;  // the double-click that follows selects
        if (r + 1 !== c.current || state.windows[ctx.index].focus !== c.id)
          send([{ type: "select", control: c.id, row: r + 1 }]);
      });
      row.addEventListener("dblclick", () => send([{ type: "select", control: c.id, row: r + 1 }, { type: "key", key: "Enter" }]));
      body.append(row);
    });
    table.append(colgroup, head, body);
    box.append(table);
    // The list holds a page of rows: the wheel at its end fetches the next page.
    box.addEventListener("wheel", (ev) => {
      if (!ctx.active || !c.enabled || ev.deltaY === 0) return;
      const atEnd = ev.deltaY > 0 ? box.scrollTop + box.clientHeight >= box.scrollHeight - 2 : box.scrollTop <= 0;
      if (!atEnd) return;
      ev.preventDefault();
      if (pending > 0 || ahead.length || (state && state.busy)) return;
      const key = { type: "key", key: ev.deltaY > 0 ? "PgDn" : "PgUp" };
      const focused = state.windows[ctx.index].focus === c.id;
      send(focused || !c.current ? [key] : [{ type: "select", control: c.id, row: c.current }, key]);
    }, { passive: false });
    return box;
  }

  function drawMessage() {
    const modal = $("modal");
    const m = state.message;
    modal.replaceChildren();
    modal.hidden = !m;
    if (!m) return;
    const box = el("div", "box");
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-modal", "true");
    const bar = el("div", "titlebar");
    bar.append(el("span", "caption", m.caption || (m.stop ? "Stop" : "")));
    const content = el("div", "content");
    const glyphs = { error: "\u26d4", exclamation: "\u26a0", information: "\u2139", question: "?" };
    content.append(el("div", "glyph " + (m.icon || ""), glyphs[m.icon] || ""));
    const lines = el("div", "lines");
    for (const line of m.lines) lines.append(el("p", "", line));
    content.append(lines);
    const buttons = el("div", "buttons");
    for (const b of m.buttons) {
      const btn = el("button", "button" + (b.button === m.default ? " default" : ""));
      btn.type = "button";
      btn.dataset.button = String(b.button);
      btn.dataset.hotkey = labelled(btn, b.text);
      btn.addEventListener("click", () => answer(b.button));
      buttons.append(btn);
    }
    box.append(bar, content, buttons);
    modal.append(box);
    const def = buttons.querySelector(".default") || buttons.querySelector("button");
    if (def) def.focus();
  }

  // The focus is the window's: put the browser's where the model says.
  function focusModel(focusTo) {
    if (state.message) return;
    const w = topWindow();
    if (!w) return;
    const chosen = focusTo && w.controls.find((c) => c.id === focusTo && c.visible && c.enabled);
    const target = elementOf(state.windows.length - 1, chosen ? focusTo : w.focus);
    if (!target) return;
    target.focus({ preventScroll: false });
    if (target.classList.contains("list")) {
      const cur = target.querySelector("tr.current");
      if (cur) cur.scrollIntoView({ block: "nearest" });
    }
  }

  // ---- Keys ------------------------------------------------------------------------------

  const LIST_KEYS = { ArrowUp: "Up", ArrowDown: "Down", PageUp: "PgUp", PageDown: "PgDn", Home: "Home", End: "End", Insert: "Insert", Delete: "Delete", Enter: "Enter" };

  function keyName(ev, base) {
    return (ev.ctrlKey ? "Ctrl" : "") + (ev.altKey ? "Alt" : "") + (ev.shiftKey ? "Shift" : "") + base;
  }

  function messageKeys(ev) {
    const m = state.message;
    const buttons = [...$("modal").querySelectorAll("button")];
    if (ev.key === "Escape") {
      const cancel = m.buttons.find((b) => b.button === 64) || (m.buttons.length === 1 ? m.buttons[0] : null);
      if (cancel) { ev.preventDefault(); answer(cancel.button); }
      return;
    }
    if (ev.key === "ArrowLeft" || ev.key === "ArrowRight") {
      ev.preventDefault();
      const at = buttons.indexOf(document.activeElement);
      const next = (at + (ev.key === "ArrowLeft" ? -1 : 1) + buttons.length) % buttons.length;
      buttons[next].focus();
      return;
    }
    if (ev.key === "Tab") {
      ev.preventDefault();
      const at = buttons.indexOf(document.activeElement);
      buttons[(at + (ev.shiftKey ? -1 : 1) + buttons.length) % buttons.length].focus();
      return;
    }
    if (ev.key === "Enter") {
      ev.preventDefault();
      const b = document.activeElement && document.activeElement.dataset.button;
      answer(b ? Number(b) : m.default);
      return;
    }
    if (ev.key.length === 1 && !ev.ctrlKey) {
      const hit = buttons.find((b) => b.dataset.hotkey && b.dataset.hotkey === ev.key.toLowerCase());
      if (hit) { ev.preventDefault(); answer(Number(hit.dataset.button)); }
    }
  }

  // Typing a character into a list goes into the window's locator, as a search.
  function toLocator(ev) {
    const w = topWindow();
    const locator = w && w.controls.find((c) => c.use.toUpperCase() === "LOCATOR" && c.visible && c.enabled && !c.readonly);
    if (!locator) return false;
    const input = elementOf(state.windows.length - 1, locator.id);
    if (!input) return false;
    ev.preventDefault();
    input.focus();
    input.value = ev.key;
    dirty.set(locator.id, input.value);
    return true;
  }

  function hotkey(ev) {
    const win = $("desk").querySelector(".window.active");
    if (!win) return false;
    const k = ev.key.toLowerCase();
    const hit = [...win.querySelectorAll("[data-hotkey]")].find((n) => n.dataset.hotkey === k && !n.closest(".window.inactive"));
    if (!hit) return false;
    ev.preventDefault();
    const id = Number(hit.dataset.control);
    const c = topWindow().controls.find((x) => x.id === id);
    if (!c || !c.enabled) return true;
    if (c.kind === "prompt") {
      // A prompt's key goes to the field it labels; typing there tells the window.
      const target = hit.htmlFor && document.getElementById(hit.htmlFor);
      if (target) target.focus();
    } else if (c.kind === "tab") send([{ type: "tab", control: id }]);
    else if (c.kind === "button" || c.kind === "check" || c.kind === "radio") send([{ type: "press", control: id }]);
    return true;
  }

  // Keys and clicks made while the window's answer is under way are kept and replayed, in
  // order, once it has arrived, so a clerk working ahead loses nothing. A click meant for a
  // window that has gone since is dropped.
  const ahead = [];
  function replayAhead() {
    while (ahead.length && pending === 0 && state && !state.busy) {
      const k = ahead.shift();
      if (k.kind === "send") {
        if (k.win === windowKey() && !state.message && stillFits(k.actions)) send(k.actions, k.withEdits);
        continue;
      }
      if (k.kind === "list") {
        const list = topWindow() && topWindow().controls.find((c) => c.id === k.list);
        if (k.win === windowKey() && !state.message && list && list.current > 0)
          send([{ type: "select", control: list.id, row: list.current }, { type: "key", key: k.key }], false);
        continue;
      }
      const active = document.activeElement;
      if (k.key.length === 1 && !k.ctrlKey && !k.altKey && !state.message && active && isTyping(active) && !active.readOnly) {
        if (active.dataset.fresh === "1") { active.value = ""; delete active.dataset.fresh; }
        const from = active.selectionStart ?? active.value.length, to = active.selectionEnd ?? from;
        active.value = active.value.slice(0, from) + k.key + active.value.slice(to);
        active.selectionStart = active.selectionEnd = from + 1;
        active.dispatchEvent(new Event("input", { bubbles: true }));
        continue;
      }
      if ((k.key === "Enter" || k.key === " ") && !state.message && active && active.tagName === "BUTTON") {
        active.click();  // what the browser's own default would have done
        continue;
      }
      onKey({ ...k, preventDefault() {} });
    }
  }

  // A key for the list typed in its locator: the search typed goes first, then the key goes to
  // the row it found.
  function toListAfterLocating(key) {
    const w = topWindow();
    const list = w && w.controls.find((c) => c.kind === "list" && c.visible && c.enabled);
    if (!list) return send([{ type: "key", key }]);
    const edits = editsFor([]);
    if (edits.length) send(edits, false);
    ahead.push({ kind: "list", win: windowKey(), list: list.id, key });
    replayAhead();
  }

  function onKey(ev) {
    if (state.message) return messageKeys(ev);
    const active = document.activeElement;
    const onList = active && active.classList && active.classList.contains("list");
    const typing = active && isTyping(active);

    if (ev.key === "Tab") { ev.preventDefault(); return send([{ type: "key", key: ev.shiftKey ? "ShiftTab" : "Tab" }]); }
    if (ev.key === "Escape") { ev.preventDefault(); dirty = new Map(); return send([{ type: "key", key: "Esc" }], false); }
    if (ev.key === "Enter" && active && active.tagName === "TEXTAREA" && !ev.ctrlKey) return;
    if (ev.key === "Enter" && active && active.tagName === "BUTTON" && !onList) return;  // the button's own click
    if (onList && LIST_KEYS[ev.key]) { ev.preventDefault(); return send([{ type: "key", key: keyName(ev, LIST_KEYS[ev.key]) }]); }
    const inLocator = active && active.dataset && /^locator$/i.test(active.dataset.use || "");
    if (inLocator && ["ArrowUp", "ArrowDown", "PageUp", "PageDown", "Insert"].includes(ev.key) && !ev.altKey) {
      // The locator searches its list: moving and inserting there go to the list.
      const w = topWindow();
      const list = w && w.controls.find((c) => c.kind === "list" && c.visible && c.enabled);
      if (list) {
        ev.preventDefault();
        return toListAfterLocating(keyName(ev, LIST_KEYS[ev.key]));
      }
    }
    if (ev.key === "Enter" && !ev.ctrlKey && !ev.altKey && inLocator) {
      // Enter in a lookup's locator: search, then take the row found, as Enter on the list.
      ev.preventDefault();
      return toListAfterLocating("Enter");
    }
    if (ev.key === "Enter") { ev.preventDefault(); return send([{ type: "key", key: keyName(ev, "Enter") }]); }
    const fkey = /^F([1-9]|1[0-2])$/.exec(ev.key);
    if (fkey && !(ev.key === "F5" && !ev.ctrlKey) && ev.key !== "F12") {
      ev.preventDefault();
      return send([{ type: "key", key: keyName(ev, ev.key) }]);
    }
    if (ev.altKey && ev.key.length === 1 && hotkey(ev)) return;
    if (onList && !ev.ctrlKey && !ev.altKey && ev.key.length === 1 && ev.key !== " ") { toLocator(ev); return; }
    if (!typing && ev.ctrlKey && ev.key.length === 1 && /[a-z]/i.test(ev.key) && !["c", "v", "x", "a"].includes(ev.key.toLowerCase())) {
      ev.preventDefault();
      return send([{ type: "key", key: "Ctrl" + ev.key.toUpperCase() }]);
    }
  }

  document.addEventListener("keydown", (ev) => {
    if ($("desk").hidden || !state) return;
    if (pending > 0 || state.busy || ahead.length) {
      if (ev.key === "F5" || ["Shift", "Control", "Alt", "Meta"].includes(ev.key)) return;
      ev.preventDefault();
      if (ahead.length < 64)
        ahead.push({ kind: "key", key: ev.key, shiftKey: ev.shiftKey, ctrlKey: ev.ctrlKey, altKey: ev.altKey });
      return;
    }
    onKey(ev);
  });

  boot();
})();
