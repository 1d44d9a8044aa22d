// Browser test of the road through an entry window: signs in as the demo supervisor, opens Item
// Conversion from the menu, previews a document into a PDF tab, inserts a document, picks its
// project in the project lookup by typing into the locator and pressing Enter, picks its
// exchange-rate period in the suite's browse, cancels the form and answers the confirmation,
// and closes. Takes a screenshot of each window kind (menu, browse, form, lookup, sibling browse,
// message box). Skips (exit 77) when Chromium or playwright-core is missing.
//
//   ZK_BIN=build/zembralokut node tests/host/web/browser/entry.mjs
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { browserOrSkip, checker, chromiumPath, run, serve, shots, signIn, demoDatabase, dropDemoDatabase } from "./support.mjs";

const chromium = await browserOrSkip("entry");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "zk-web-entry-"));
const db = await demoDatabase(work, "entry");
fs.mkdirSync(shots, { recursive: true });
let server, browser;
const c = checker();
const check = c.check;

const active = ".window.active";
const control = (use) => `${active} [data-use="${use}"]`;
// The page waits for input with `caption` on the active window and no message box.
async function waitForWindow(page, caption) {
  await page.waitForFunction(
    (want) => {
      const cap = document.querySelector(".window.active .caption");
      return document.body.dataset.idle === "1" && cap && cap.textContent.includes(want) &&
        document.getElementById("modal").hidden;
    },
    caption,
    { timeout: 15000 },
  );
}
// Steps that click wait until the page has the window's answer (a click while a request is under
// way is not taken; keys are kept and replayed).
const idle = (page) => page.waitForSelector("body[data-idle='1']", { state: "attached" });
const shot = (page, name) => page.screenshot({ path: path.join(shots, `${name}.png`) });

try {
  await run(["init", "--demo", db]);
  server = await serve(db);
  browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox"] });
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await signIn(page, server.url, "ADMIN");
  await shot(page, "entry-menu");

  await page.click(`${active} button.button:has-text("Item Conversion")`);
  await waitForWindow(page, "Item Conversion");
  const documents = await page.$$eval(`${control("LIST")} tbody tr`, (r) => r.length);
  check(documents > 0, `the browse lists the period's documents (${documents})`);
  await shot(page, "entry-browse");

  // Preview: the document's PDF opens in a tab of its own, read through the session.
  await page.click(`${control("LIST")} tbody tr:first-child`);
  await idle(page);
  const popup = page.waitForEvent("popup", { timeout: 15000 });
  const pdf = page.context().waitForEvent("response", { predicate: (r) => r.url().includes("/api/report"), timeout: 15000 });
  await page.click(control("PREVIEW"));
  const [tab, answer] = await Promise.all([popup, pdf]);
  // The tab's own bytes are the browser's viewer's; the same address read again in the session.
  const bytes = await (await page.context().request.get(answer.url())).body();
  const stranger = await browser.newContext();
  const refused = await stranger.request.get(answer.url());
  check(refused.status() === 401, "another browser cannot read the report");
  await stranger.close();
  check(answer.status() === 200 && answer.headers()["content-type"] === "application/pdf" &&
    bytes.subarray(0, 5).toString() === "%PDF-" && /^inline/.test(answer.headers()["content-disposition"] || ""),
    `the preview opens as a PDF in a tab (${answer.status()} ${answer.headers()["content-type"]} ${answer.headers()["content-disposition"]})`);
  await tab.close();
  await idle(page);

  // The Insert key on the list opens the header form for a new document. It is pressed at once,
  // while the click's answer may still be under way: a key typed ahead is not lost.
  await page.click(`${control("LIST")} tbody tr:first-child`);
  await page.keyboard.press("Insert");
  await waitForWindow(page, "Record Will Be Added");
  await shot(page, "entry-form");
  await page.selectOption(control("LOC:TRTYPE"), { label: "Conversion from Sales Order" });
  await idle(page);
  await page.waitForSelector(`${control("CALLLOOKUP")}:not([disabled])`);

  // The project lookup: the locator finds the row, Select brings it back into the form.
  await page.click(control("CALLLOOKUP"));
  await waitForWindow(page, "Select Project");
  await page.fill(control("LOCATOR"), "PRJ2");
  await page.keyboard.press("Tab");
  await idle(page);
  await page.waitForFunction(() => {
    const row = document.querySelector(".window.active tr.current");
    return row && row.textContent.includes("PRJ2");
  });
  check(true, "typing into the locator moves to the project");
  await shot(page, "entry-lookup");
  // Enter in the locator takes the row found.
  await page.click(control("LOCATOR"));
  await page.keyboard.press("Enter");
  await waitForWindow(page, "Record Will Be Added");
  check((await page.inputValue(control("INT4:PROJECTID"))) === "PRJ2", "Enter in the locator brought the project into the form");

  // The suite's exchange-rate browse, from the form's second tab.
  await page.click(`${active} [role=tab]:has-text("Exchange Rate")`);
  await idle(page);
  await page.click(control("CALLLOOKUP:7"));
  await waitForWindow(page, "Select Exchange Rate Period");
  await shot(page, "entry-sibling-browse");
  await page.click(`${control("LIST")} tbody tr:first-child`);
  await idle(page);
  await page.click(control("SELECT"));
  await waitForWindow(page, "Record Will Be Added");
  const period = await page.inputValue(control("INT4:XRPERIOD"));
  check(period.trim() !== "" && period.trim() !== "0", `the chosen rate period is in the form (${period})`);

  // OK stops at the empty coded extra field, on its tab, and says which field it is.
  await page.click(control("OK"));
  await idle(page);
  const why = (await page.textContent("#status")).trim();
  const shownTab = (await page.textContent(`${active} [role=tab].current`)).trim();
  check(/^Department is empty: choose a code from its list\./.test(why) && shownTab === "Extra Fields",
    `OK says which extra field it needs (${why}; tab ${shownTab})`);

  // Esc cancels; the changed form asks first.
  await page.keyboard.press("Escape");
  await page.waitForSelector("#modal:not([hidden]) .box");
  const question = await page.textContent("#modal .lines");
  check(question.includes("Are you sure you want to cancel?"), "cancelling asks for confirmation");
  await shot(page, "entry-message");
  await page.click('#modal button:has-text("Yes")');
  await waitForWindow(page, "Item Conversion");
  check(
    (await page.$$eval(`${control("LIST")} tbody tr`, (r) => r.length)) === documents,
    "the cancelled document was not stored",
  );

  await page.click(control("EXIT"));
  await waitForWindow(page, "ZEMBRALOKUT");
  await page.click("#signout");
  await page.waitForSelector("#signin:not([hidden])");
  check(true, "closed and signed out");
} catch (e) {
  console.error(e);
  check(false, "the road ended early");
} finally {
  if (browser) await browser.close();
  if (server) server.process.kill("SIGTERM");
  await dropDemoDatabase(db);
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`entry: ${c.failed ? 0 : 1} passed, ${c.failed ? 1 : 0} failed (screenshots in ${shots})`);
process.exit(c.failed ? 1 : 0);
