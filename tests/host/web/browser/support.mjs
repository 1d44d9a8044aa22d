// What the browser tests share: where the program, the browser and the screenshots are, the
// demo passwords, making a demo database and starting `zembralokut serve` on an ephemeral
// loopback port. A test skips (exit 77, CTest's skip) when Chromium or playwright-core is missing.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../../../..");
export const bin = path.resolve(process.env.ZK_BIN || path.join(repo, "build/zembralokut"));
export const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
export const shots = path.resolve(process.env.ZK_SHOTS || path.join(repo, "build/web-shots"));

export function skip(name, why) {
  console.log(`${name}: skipped (${why})`);
  process.exit(77);
}

// Chromium through playwright-core, or a skip when either is missing.
export async function browserOrSkip(name) {
  if (!fs.existsSync(chromiumPath)) skip(name, `no browser at ${chromiumPath}; run scripts/install-web-test.sh`);
  let chromium;
  try {
    ({ chromium } = await import("playwright-core"));
  } catch (e) {
    skip(name, "playwright-core is not installed; run scripts/install-web-test.sh");
  }
  if (!fs.existsSync(bin)) {
    console.error(`${name}: no program at ${bin} (set ZK_BIN)`);
    process.exit(1);
  }
  return chromium;
}

// A demo login's password, from the one file that holds the demo passwords.
export function demoPassword(login) {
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

// The demo database a test serves: a file in `work`, or, when ZK_TEST_DB names a PostgreSQL
// server (the test command's second run), a database of its own on that server, so `init
// --demo`, `serve` and the windows are tried on a server database too.
export const testServer = process.env.ZK_TEST_DB || "";
const psql = process.env.ZK_PSQL ||
  (fs.existsSync("/usr/lib/postgresql/15/bin/psql") ? "/usr/lib/postgresql/15/bin/psql" : "psql");

function onServer(sql) {
  return new Promise((resolve, reject) => {
    const p = spawn(psql, ["-X", "-q", "-v", "ON_ERROR_STOP=1", testServer, "-c", sql],
      { stdio: ["ignore", "pipe", "pipe"] });
    let err = "";
    p.stderr.on("data", (d) => (err += d));
    p.on("error", reject);
    p.on("exit", (code) => (code === 0 ? resolve() : reject(new Error(`psql: ${err}`))));
  });
}

export async function demoDatabase(work, name) {
  if (!testServer) return path.join(work, "demo.db");
  const database = `zkweb_${name}_${process.pid}`;
  await onServer(`DROP DATABASE IF EXISTS ${database} WITH (FORCE)`);
  await onServer(`CREATE DATABASE ${database}`);
  return testServer.replace(/^(postgres(?:ql)?:\/\/[^/?]*\/)[^?]*/, `$1${database}`);
}

// Removes a server database made by demoDatabase (a file goes with the test's folder).
export async function dropDemoDatabase(db) {
  if (!testServer || !/^postgres(ql)?:/.test(db)) return;
  const database = /^postgres(?:ql)?:\/\/[^/?]*\/([^?]*)/.exec(db)[1];
  await onServer(`DROP DATABASE IF EXISTS ${database} WITH (FORCE)`).catch(() => {});
}

export function run(args) {
  return new Promise((resolve, reject) => {
    const p = spawn(bin, args, { stdio: ["ignore", "pipe", "pipe"] });
    let err = "";
    p.stderr.on("data", (d) => (err += d));
    p.on("exit", (code) => (code === 0 ? resolve() : reject(new Error(`${args[0]} failed: ${err}`))));
  });
}

// Starts the server and answers its address once it says where it listens.
export function serve(db) {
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

// Prints each check and counts the failures.
export function checker() {
  const c = { failed: 0 };
  c.check = (ok, what) => {
    console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
    if (!ok) c.failed++;
  };
  return c;
}

// Signs in and takes the offered site, entity and period.
export async function signIn(page, url, login) {
  await page.goto(url);
  await page.fill("#login", login);
  await page.fill("#password", demoPassword(login));
  await page.click("#signin-form button[type=submit]");
  await page.waitForSelector("#context:not([hidden])");
  await page.click("#context-form button[type=submit]");
  await page.waitForSelector(".window.active");
}
