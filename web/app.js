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

  function apply(s) {
    state = s;
    if (s.context) $("who").textContent = `${s.login} - ${s.context.site} / ${s.context.entity} / ${s.context.period}`;
    if (s.ended) return sessionGone("The session has ended.");
    show("desk");
    dirty = new Map();
    if (s.busy) {
      // Long work: keep showing that it runs and look again until the windows wait.
      showWorking(true, true);
      setTimeout(() => loadState(5000), 0);
      return;
    }
    if (pending === 0) showWorking(false);
    render();
    replayTypeAhead();
    // Marks a page that waits for the user (tests wait for it between steps).
    if (pending === 0) document.body.dataset.idle = "1";
    if (s.refused) {
      setStatus(s.refused.reason, true);
      const el = elementOf(s.windows.length - 1, s.refused.control);
      if (el) { el.classList.remove("refused-flash"); void el.offsetWidth; el.classList.add("refused-flash"); }
    } else {
      setStatus("");
    }
  }

  // Sends actions to the wait on show; text typed but not sent goes first.
  async function send(actions, withEdits = true) {
    if (!state || state.busy || pending > 0) return;
    const all = withEdits ? editsFor(actions).concat(actions) : actions;
    if (all.length === 0) return;
    const r = await api("POST", "/api/input", { seq: state.seq, actions: all, wait: 5000 });
    if (r.status === 409) { setStatus(r.data.error, true); return loadState(0); }
    if (r.status !== 200) { if (!handleFailure(r)) setStatus(r.data.error, true); return; }
    apply(r.data);
  }

  async function answer(button) {
    if (!state || pending > 0) return;
    const r = await api("POST", "/api/input", { seq: state.seq, answer: button, wait: 5000 });
    if (r.status === 409) { setStatus(r.data.error, true); return loadState(0); }
    if (r.status !== 200) { if (!handleFailure(r)) setStatus(r.data.error, true); return; }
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

  function render() {
    const desk = $("desk");
    desk.replaceChildren();
    const windows = state.windows || [];
    windows.forEach((w, i) => desk.append(drawWindow(w, i, windows.length)));
    drawMessage();
    focusModel();
  }

  function drawWindow(w, index, count) {
    const win = el("div", "window " + (w.active ? "active" : "inactive"));
    win.style.left = `${index * 28}px`;
    win.style.top = `${index * 28}px`;
    win.style.zIndex = String(10 + index);
    win.dataset.index = String(index);
    if (!w.active) win.inert = true;
    const bar = el("div", "titlebar");
    const caption = el("span", "caption");
    labelled(caption, w.caption || "");
    bar.append(caption, el("span", "procedure", w.procedure || ""));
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
    drawChildren(body, 0, ctx);
    win.append(bar, body);
    return win;
  }

  // Lays out a container's children in order: a prompt and the field after it share a row,
  // buttons in a run share a bar, lists, sheets and groups take their own blocks.
  function drawChildren(container, parent, ctx) {
    let row = null, buttons = null;
    for (const c of ctx.children.get(parent) || []) {
      if (!c.visible) continue;
      if (c.kind === "button") {
        row = null;
        if (!buttons) { buttons = el("div", "buttons"); container.append(buttons); }
        buttons.append(drawControl(c, ctx));
        continue;
      }
      buttons = null;
      if (c.kind === "prompt") {
        row = el("div", "row");
        row.append(drawControl(c, ctx));
        container.append(row);
        continue;
      }
      const node = drawControl(c, ctx);
      const block = ["list", "sheet", "group", "option", "text"].includes(c.kind);
      if (row && !block) { row.append(node); const label = row.querySelector("label.prompt"); if (label && !label.htmlFor) label.htmlFor = elementId(ctx.index, c.id); row = null; continue; }
      row = null;
      if (block) { container.append(node); continue; }
      const own = el("div", "row");
      own.append(node);
      container.append(own);
    }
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
        const text = c.text || c.tip || c.icon || "";
        b.dataset.hotkey = labelled(b, text);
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
        if (!c.current) {
          const o = el("option", "", c.value || "");
          o.value = "0";
          o.selected = true;
          s.append(o);
        }
        c.entries.forEach((text, k) => {
          const o = el("option", "", text);
          o.value = String(k + 1);
          if (k + 1 === c.current) o.selected = true;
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
        if (c.text) { const lg = el("legend"); labelled(lg, c.text); f.append(lg); }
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
      row.addEventListener("click", () => {
        if (r + 1 !== c.current || state.windows[ctx.index].focus !== c.id)
          send([{ type: "select", control: c.id, row: r + 1 }]);
      });
      row.addEventListener("dblclick", () => send([{ type: "select", control: c.id, row: r + 1 }, { type: "key", key: "Enter" }]));
      body.append(row);
    });
    table.append(colgroup, head, body);
    box.append(table);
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
  function focusModel() {
    if (state.message) return;
    const w = topWindow();
    if (!w) return;
    const target = elementOf(state.windows.length - 1, w.focus);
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

  // Keys pressed while the window's answer is under way are kept and replayed, in order, once
  // it has arrived, so a clerk typing ahead loses nothing.
  const typeAhead = [];
  function replayTypeAhead() {
    while (typeAhead.length && pending === 0 && state && !state.busy) {
      const k = typeAhead.shift();
      const active = document.activeElement;
      if (k.key.length === 1 && !k.ctrlKey && !k.altKey && !state.message && active && isTyping(active) && !active.readOnly) {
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
    if (pending > 0 || state.busy) {
      if (ev.key === "F5" || ["Shift", "Control", "Alt", "Meta"].includes(ev.key)) return;
      ev.preventDefault();
      if (typeAhead.length < 64)
        typeAhead.push({ key: ev.key, shiftKey: ev.shiftKey, ctrlKey: ev.ctrlKey, altKey: ev.altKey });
      return;
    }
    onKey(ev);
  });

  boot();
})();
