// Browser test of a clerk's day in a 1280x800 window: a stocktake entered with a date typed over
// the shown one (and a wrong date refused beside its field in dd-mm-yyyy), a row opened with a
// double-click on a row that was not current, the preparation dialog fitting the page with OK
// in sight, the count-result list sorted by a header click and paged with the wheel, a count
// typed into a number field that already had the cursor, and the stocktake form printed into a
// PDF download. Screenshots in build/web-shots. Skips (exit 77) without Chromium or
// playwright-core.
//
//   ZK_BIN=build/zembralokut node tests/host/web/browser/day.mjs
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { browserOrSkip, checker, chromiumPath, run, serve, shots, signIn, demoDatabase, dropDemoDatabase } from "./support.mjs";

const chromium = await browserOrSkip("day");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "zk-web-day-"));
const db = await demoDatabase(work, "day");
fs.mkdirSync(shots, { recursive: true });
let server, browser;
const c = checker();
const check = c.check;

const active = ".window.active";
const control = (use) => `${active} [data-use="${use}"]`;
// The page waits for input on a window whose caption holds `caption` (or whose procedure is
// it), with no message box.
async function waitForWindow(page, caption) {
  await page.waitForFunction(
    (want) => {
      const win = document.querySelector(".window.active");
      const cap = win && win.querySelector(".caption");
      return document.body.dataset.idle === "1" && cap && (cap.textContent.includes(want) || win.dataset.procedure === want) &&
        document.getElementById("modal").hidden;
    },
    caption,
    { timeout: 20000 },
  );
}
const idle = (page) => page.waitForFunction(() => document.body.dataset.idle === "1", null, { timeout: 20000 });
// After an action: wait until the page has sent it and shows the answer.
async function settle(page) {
  await page.waitForTimeout(50);
  await idle(page);
}
const shot = (page, name) => page.screenshot({ path: path.join(shots, `${name}.png`) });
const rowTexts = (page, use) =>
  page.$$eval(`${control(use)} tbody tr`, (rows) => rows.map((r) => [...r.cells].map((td) => td.textContent.trim())));

try {
  await run(["init", "--demo", db]);
  server = await serve(db);
  browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox"] });
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  const page = await context.newPage();
  await signIn(page, server.url, "ADMIN");
  await page.click(`${active} button.button:has-text("Stocktake")`);
  await waitForWindow(page, "Stocktake");
  await shot(page, "day-stocktakes");

  // A double-click on a row that is not current opens that row.
  const orders = await rowTexts(page, "LIST");
  const second = orders[1].find((t) => /^ST-/.test(t));
  await page.dblclick(`${control("LIST")} tbody tr:nth-child(2)`);
  await waitForWindow(page, "FStockTake");
  check((await page.inputValue(control("INC3:ORDERNO"))).trim() === second, `the double-click opened ${second}`);
  await page.keyboard.press("Escape");
  await waitForWindow(page, "Stocktake");

  // A new stocktake, by keyboard from the search field: the date typed over the shown one,
  // wherever the caret stood.
  await page.click(control("LOCATOR"));
  await page.keyboard.press("Insert");
  await waitForWindow(page, "FStockTake");
  await page.fill(control("INC3:ORDERNO"), "ST-0009");
  await page.keyboard.press("Tab");
  await settle(page);
  const date = control("INC3:ORDERDATE");
  await page.click(date);
  await page.click(date, { position: { x: 4, y: 5 } });  // the caret at the start, as a second click leaves it
  await page.keyboard.type("99-99-2026");
  await page.keyboard.press("Tab");
  await settle(page);
  const error = await page.textContent(`${active} .field-error`).catch(() => "");
  check(/dd-mm-yyyy/.test(error || ""), `a wrong date is refused beside the field in the user's terms (${error})`);
  await shot(page, "day-date-refused");
  await page.click(date, { position: { x: 30, y: 5 } });
  await page.keyboard.type("27-12-2026");
  await page.keyboard.press("Tab");
  await settle(page);
  check((await page.inputValue(date)) === "27-12-2026", `the typed date replaced the shown one (${await page.inputValue(date)})`);
  await page.fill(control("INC3:SUPERVISOR"), "Day counter");
  await page.click(control("OK"));
  await waitForWindow(page, "Stocktake");
  const row = `${control("LIST")} tbody tr:has-text("ST-0009")`;
  check((await page.$$(row)).length === 1, "the new stocktake is listed");

  // Preparing: the dialog fits 1280x800 with OK in sight.
  await page.click(row);
  await settle(page);
  await page.click(control("PREPARE"));
  await waitForWindow(page, "Prepare Stocktake List");
  await shot(page, "day-prepare");
  const box = await page.$eval(active, (w) => { const r = w.getBoundingClientRect(); return { top: r.top, bottom: r.bottom }; });
  check(box.bottom <= 800, `the preparation dialog fits the page (bottom ${Math.round(box.bottom)})`);
  const okSeen = await page.$eval(control("OK"), (b) => {
    const r = b.getBoundingClientRect();
    return r.bottom <= window.innerHeight && document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === b;
  });
  check(okSeen, "OK is in sight without scrolling");
  await page.click(control("OK"));
  await waitForWindow(page, "Stocktake");
  const listed = await page.textContent("#status");
  check(/^\d+ items listed for stocktake ST-0009/.test(listed.trim()), `the status line says what was prepared (${listed.trim()})`);

  // The count results: a header click sorts, the wheel pages.
  await page.click(row);
  await settle(page);
  await page.click(control("VIEWRESULT"));
  await waitForWindow(page, "TCountResult_Lot");
  await shot(page, "day-count-result");
  const headers = await page.$$eval(`${control("LIST")} thead tr:last-child th`, (t) => t.map((h) => h.textContent.trim()));
  const column = headers.findIndex((h) => /^Item ID/i.test(h));
  check(column >= 0, `the count list has an Item ID column (${headers.join(", ")})`);
  await page.click(`${control("LIST")} thead tr:last-child th:nth-child(${column + 1})`);
  await settle(page);
  const sortedUp = (await rowTexts(page, "LIST")).map((r) => r[column]);
  await page.click(`${control("LIST")} thead tr:last-child th:nth-child(${column + 1})`);
  await settle(page);
  const sortedDown = (await rowTexts(page, "LIST")).map((r) => r[column]);
  const mark = await page.textContent(`${control("LIST")} thead tr:last-child th:nth-child(${column + 1}) .sort`).catch(() => "");
  const ordered = (a, dir) => a.every((v, i) => i === 0 || dir * a[i - 1].localeCompare(v, "en", { sensitivity: "base" }) <= 0);
  check(ordered(sortedUp, 1) && ordered(sortedDown, -1) && sortedUp[0] !== sortedDown[0] && mark === "\u25bc",
    `header clicks sort up, then down (${sortedUp[0]}.., ${sortedDown[0]}..)`);

  const before = await rowTexts(page, "LIST");
  const list = await page.$(control("LIST"));
  const lb = await list.boundingBox();
  await page.mouse.move(lb.x + lb.width / 2, lb.y + lb.height / 2);
  for (let i = 0; i < 6; i++) {
    await page.mouse.wheel(0, 600);
    await page.waitForTimeout(80);
    await idle(page);
  }
  const after = await rowTexts(page, "LIST");
  const beforeKeys = new Set(before.map((r) => r.join("|")));
  const fresh = after.filter((r) => !beforeKeys.has(r.join("|"))).length;
  check(fresh > 0, `the wheel at the list's end brings further rows (${fresh} new of ${after.length})`);

  // A count typed into the number field that already has the cursor replaces its value.
  await page.click(`${control("LIST")} tbody tr:first-child`);
  await settle(page);
  const count = control("LOC:COUNT");
  await page.click(count);
  await settle(page);
  await page.click(count, { position: { x: 6, y: 5 } });
  await page.keyboard.type("5");
  check((await page.inputValue(count)) === "5", `typing 5 gives 5 (${await page.inputValue(count)})`);
  await page.keyboard.press("Tab");
  await settle(page);
  const shown = await page.inputValue(count);
  check(/^\s*5(\.0+)?\s*$/.test(shown), `left, the field shows 5 through its picture (${shown})`);
  await shot(page, "day-count-typed");
  await page.click(control("SAVE"));
  await settle(page);
  // A count that replaces an earlier one asks first.
  if (await page.$("#modal:not([hidden]) .box")) await page.click('#modal button:has-text("Yes")');
  await waitForWindow(page, "TCountResult_Lot");

  // Processing: the dialog by keyboard, the adjustment documents named when done.
  await page.click(control("PROCESS"));
  await waitForWindow(page, "Process Stock Take");
  await page.fill(control("LOC:CODE"), "1-5900");
  await page.keyboard.press("Tab");
  await settle(page);
  await page.selectOption(control("DBTYPE1"), { label: "Debit Adjustment" });
  await settle(page);
  await page.selectOption(control("CRTYPE1"), { label: "Credit Adjustment" });
  await settle(page);
  await shot(page, "day-process");
  const processBox = await page.$eval(active, (w) => w.getBoundingClientRect().bottom);
  check(processBox <= 800, `the process dialog fits the page (bottom ${Math.round(processBox)})`);
  await page.click(control("OK"));
  await waitForWindow(page, "TCountResult_Lot");
  const processed = (await page.textContent("#status")).trim();
  check(/^Stocktake ST-0009 processed: \S+/.test(processed), `the status line names the adjustment documents (${processed})`);
  await page.click(control("EXIT"));
  await waitForWindow(page, "Stocktake");

  // The stocktake form prints into a PDF that the browser downloads.
  await page.click(row);
  await settle(page);
  const download = page.waitForEvent("download", { timeout: 20000 });
  await page.click(control("PRINTFORM"));
  const file = await download;
  const saved = path.join(work, "form.pdf");
  await file.saveAs(saved);
  check(fs.readFileSync(saved).subarray(0, 5).toString() === "%PDF-", `the print arrived as a PDF (${file.suggestedFilename()})`);
  await settle(page);
  await shot(page, "day-printed");
  const status = await page.textContent("#status");
  check(/written to /.test(status), `the status line says where the file was written (${status.trim().slice(0, 80)}...)`);

  await page.click("#signout");
  await page.waitForSelector("#signin:not([hidden])");
} catch (e) {
  console.error(e);
  check(false, "the day ended early");
} finally {
  if (browser) await browser.close();
  if (server) server.process.kill("SIGTERM");
  await dropDemoDatabase(db);
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`day: ${c.failed ? 0 : 1} passed, ${c.failed ? 1 : 0} failed (screenshots in ${shots})`);
process.exit(c.failed ? 1 : 0);
