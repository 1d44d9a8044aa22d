// Browser smoke test of the web display: makes a demo database, starts `zembralokut serve` on an
// ephemeral loopback port, and in Debian's Chromium refuses a wrong password, signs in as the
// demo clerk, picks site, entity and period and takes a screenshot of the menu. Skips (exit 0)
// when Chromium or playwright-core is missing.
//
//   ZK_BIN=build/zembralokut node tests/host/web/browser/smoke.mjs
//
// ZK_BIN: the program (default build/zembralokut); CHROMIUM: the browser (default
// /usr/bin/chromium); ZK_SHOTS: where screenshots go (default build/web-shots).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../../../..");
const bin = path.resolve(process.env.ZK_BIN || path.join(repo, "build/zembralokut"));
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
const shots = path.resolve(process.env.ZK_SHOTS || path.join(repo, "build/web-shots"));

function skip(why) {
  console.log(`smoke: skipped (${why})`);
  process.exit(0);
}

if (!fs.existsSync(chromiumPath)) skip(`no browser at ${chromiumPath}; run scripts/install-web-test.sh`);
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch (e) {
  skip("playwright-core is not installed; run scripts/install-web-test.sh");
}
if (!fs.existsSync(bin)) {
  console.error(`smoke: no program at ${bin} (set ZK_BIN)`);
  process.exit(1);
}

// The demo clerk's password, from the one file that holds the demo passwords.
function demoPassword(login) {
  const text = fs.readFileSync(path.join(repo, "config/demo-users.ini"), "utf8");
  let section = "";
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    const head = /^\[(.+)\]$/.exec(line);
    if (head) { section = head[1].trim().toUpperCase(); continue; }
    const entry = /^Password\s*=\s*(.*)$/i.exec(line);
    if (entry && section === login) return entry[1].trim();
  }
  throw new Error(`no password for ${login} in config/demo-users.ini`);
}

function run(args) {
  return new Promise((resolve, reject) => {
    const p = spawn(bin, args, { stdio: ["ignore", "pipe", "pipe"] });
    let err = "";
    p.stderr.on("data", (d) => (err += d));
    p.on("exit", (code) => (code === 0 ? resolve() : reject(new Error(`${args[0]} failed: ${err}`))));
  });
}

// Starts the server and answers its address once it says where it listens.
function serve(db) {
  return new Promise((resolve, reject) => {
    const p = spawn(bin, ["serve", "--db", db, "--listen", "127.0.0.1:0"], { stdio: ["ignore", "pipe", "pipe"] });
    let out = "", err = "";
    const timer = setTimeout(() => reject(new Error(`serve did not start: ${out}${err}`)), 20000);
    p.stdout.on("data", (d) => {
      out += d;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) { clearTimeout(timer); resolve({ process: p, url: m[1] }); }
    });
    p.stderr.on("data", (d) => (err += d));
    p.on("exit", (code) => { clearTimeout(timer); reject(new Error(`serve ended (${code}): ${err}`)); });
  });
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "zk-web-smoke-"));
const db = path.join(work, "demo.db");
fs.mkdirSync(shots, { recursive: true });
let server, browser, failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failed++;
};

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
  failed++;
} finally {
  if (browser) await browser.close();
  if (server) server.process.kill("SIGTERM");
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`smoke: ${failed ? 0 : 1} passed, ${failed ? 1 : 0} failed (screenshots in ${shots})`);
process.exit(failed ? 1 : 0);
