// Browser test of two users at one document: two browser contexts signed in as the supervisor
// both select the approved IC-0004 in Item Conversion; the first posts it; the second, whose
// button still offers Post, presses it and is refused with the reason, its list then shows the
// posted row, and the stock has moved once. Skips (exit 77) when Chromium or playwright-core is
// missing.
//
//   ZK_BIN=build/zembralokut node tests/host/web/browser/twousers.mjs
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { browserOrSkip, checker, chromiumPath, demoPassword, run, serve, signIn, demoDatabase, dropDemoDatabase } from "./support.mjs";

const chromium = await browserOrSkip("twousers");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "zk-web-twousers-"));
const db = await demoDatabase(work, "twousers");
let server, browser;
const c = checker();
const check = c.check;

const active = ".window.active";
const control = (use) => `${active} [data-use="${use}"]`;
const idle = (page) => page.waitForSelector("body[data-idle='1']", { state: "attached" });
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
const postCaption = async (page) => (await page.textContent(control("POST"))).trim();

// A headless run of the browse under a script: the approval before, the checks after.
async function browseRun(name, steps) {
  const script = path.join(work, `${name}.script`);
  fs.writeFileSync(script, ['window "Item Conversion"', ...steps, "close", ""].join("\n"));
  await run(["run", "TProduction", "--login", "ADMIN", "--db", db, "--script", script]);
}
const chairAtL1 =
  "select b.EndQty from INItemBalance b join INTransHdr h on h.TrNo = 'IC-0004' and " +
  "b.PeriodID = h.PeriodID where b.ItemID = 'CHAIR' and b.LocationID = 'L1'";

// Both users select IC-0004 in their own browse.
async function selectDocument(context) {
  const page = await context.newPage({ viewport: { width: 1280, height: 900 } });
  await signIn(page, server.url, "ADMIN");
  await page.click(`${active} button.button:has-text("Item Conversion")`);
  await waitForWindow(page, "Item Conversion");
  await page.click(`${control("LIST")} tbody tr:has-text("IC-0004")`);
  await idle(page);
  return page;
}

try {
  process.env.ZEMBRALOKUT_PASSWORD = demoPassword("ADMIN");
  await run(["init", "--demo", db]);
  await browseRun("approve", [
    'choose SORTLIST "No"', "press SORTBUTTON", "select LIST 4", "press APPROVE",
    "check sql \"select Approved from INTransHdr where TrNo = 'IC-0004'\" 1",
    `check sql "${chairAtL1}" 17`,
  ]);
  server = await serve(db);
  browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox"] });
  const first = await selectDocument(await browser.newContext());
  const second = await selectDocument(await browser.newContext());
  check((await postCaption(first)).includes("Post"), "the first user is offered Post");
  check(!(await postCaption(second)).includes("Unpost"), "so is the second");

  await first.click(control("POST"));
  await idle(first);
  await first.waitForFunction(
    (sel) => document.querySelector(sel)?.textContent.includes("Unpost"), control("POST"));
  check(true, "the first user posted: the button now offers Unpost");

  // The second user's button still says Post; pressing it must not unpost.
  await second.click(control("POST"));
  await second.waitForSelector("#modal:not([hidden]) .box");
  const refusal = await second.textContent("#modal .lines");
  check(refusal.includes("This record was changed by another user."), `the stale Post is refused (${refusal.trim()})`);
  check(refusal.includes("It has been posted already."), "with the reason");
  await second.click('#modal button:has-text("OK")');
  await waitForWindow(second, "Item Conversion");
  await second.waitForFunction(
    (sel) => document.querySelector(sel)?.textContent.includes("Unpost"), control("POST"));
  check(true, "the second user's list shows the posted row");
} catch (e) {
  console.error(e);
  check(false, "the road ended early");
} finally {
  if (browser) await browser.close();
  if (server) server.process.kill("SIGTERM");
}
try {
  // Posted once: the stock moved once.
  await browseRun("after", [
    "check sql \"select Posted from INTransHdr where TrNo = 'IC-0004'\" 1",
    `check sql "${chairAtL1}" 18`,
  ]);
  check(true, "the document is posted and the stock moved once");
} catch (e) {
  console.error(e);
  check(false, "the document is posted and the stock moved once");
}
await dropDemoDatabase(db);
fs.rmSync(work, { recursive: true, force: true });
console.log(`twousers: ${c.failed ? 0 : 1} passed, ${c.failed ? 1 : 0} failed`);
process.exit(c.failed ? 1 : 0);
