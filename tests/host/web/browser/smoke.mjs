// Browser smoke test of the web display: makes a demo database, starts `zembralokut serve`, and in
// Debian's Chromium refuses a wrong password, signs in as the demo clerk, picks site, entity and
// period and takes a screenshot of the menu. Skips (exit 77) when Chromium or playwright-core is
// missing.
//
//   ZK_BIN=build/zembralokut node tests/host/web/browser/smoke.mjs
//
// ZK_BIN: the program (default build/zembralokut); CHROMIUM: the browser (default
// /usr/bin/chromium); ZK_SHOTS: where screenshots go (default build/web-shots).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { browserOrSkip, checker, chromiumPath, demoPassword, run, serve, shots, demoDatabase, dropDemoDatabase } from "./support.mjs";

const chromium = await browserOrSkip("smoke");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "zk-web-smoke-"));
const db = await demoDatabase(work, "smoke");
fs.mkdirSync(shots, { recursive: true });
let server, browser;
const c = checker();
const check = c.check;

try {
  await run(["init", "--demo", db]);
  server = await serve(db);
  browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox"] });
  const page = await browser.newPage({ viewport: { width: 1100, height: 720 } });
  await page.goto(server.url);

  await page.fill("#login", "CLERK");
  await page.fill("#password", "not-the-password");
  await page.click("#signin-form button[type=submit]");
  await page.waitForFunction(() => document.getElementById("signin-error").textContent !== "");
  check((await page.textContent("#signin-error")) === "Login or password is incorrect.", "a wrong password is refused");

  await page.fill("#password", demoPassword("CLERK"));
  await page.click("#signin-form button[type=submit]");
  await page.waitForSelector("#context:not([hidden])");
  check((await page.$$eval("#site option", (o) => o.length)) >= 1, "the clerk's sites are offered");
  await page.screenshot({ path: path.join(shots, "context.png") });
  await page.click("#context-form button[type=submit]");

  await page.waitForSelector(".window.active");
  const captions = await page.$$eval(".window .caption", (c) => c.map((x) => x.textContent));
  check(captions.length === 1 && captions[0] === "ZEMBRALOKUT", "the menu window shows");
  const entries = await page.$$eval(".window.active button.button", (b) => b.map((x) => x.textContent));
  check(entries.length === 5, `the menu lists the five entry windows (${entries.join(", ")})`);
  await page.screenshot({ path: path.join(shots, "menu.png") });

  await page.click("#signout");
  await page.waitForSelector("#signin:not([hidden])");
  check(true, "signed out");
} catch (e) {
  console.error(e);
  check(false, "the run ended early");
} finally {
  if (browser) await browser.close();
  if (server) server.process.kill("SIGTERM");
  await dropDemoDatabase(db);
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`smoke: ${c.failed ? 0 : 1} passed, ${c.failed ? 1 : 0} failed (screenshots in ${shots})`);
process.exit(c.failed ? 1 : 0);
