// The page's figures in headless Chromium, as a Markdown section for
// bench/results.md: the bytes a first visit transfers (compressed as the
// server sends them, the service worker's copies included) and the time from
// navigation to the main window's first frame, on a first visit and on a
// visit from the service worker's cache.
//   node bench/web/run.mjs LABEL=FOLDER...      e.g. trimmed=build-web
//   VISITS (environment) visits of each kind, default 5; PORT, default 8590.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { chromium } from "../../tests/web/node_modules/playwright-core/index.mjs";
import { serve } from "../../tests/web/server.mjs";
import { execFileSync } from "node:child_process";

const visits = Number(process.env.VISITS ?? 5);
const port = Number(process.env.PORT ?? 8590);
const sites = process.argv.slice(2).map((argument) => {
  const [label, folder] = argument.split("=");
  return { label, folder };
});

const chromiumPath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Stamps, on the page's own clock, when the main window is first drawn: the
// frame after its element is in the page.
function stampFirstFrame() {
  const watch = new MutationObserver(() => {
    const shadow = document.querySelector("#qt-shadow-container")?.shadowRoot;
    if (!shadow?.querySelector(".qt-window canvas")) return;
    watch.disconnect();
    requestAnimationFrame(() => requestAnimationFrame(() => { globalThis.kadreloFirstFrame = performance.now(); }));
  });
  addEventListener("DOMContentLoaded", () => watch.observe(document, { childList: true, subtree: true }));
  const attach = Element.prototype.attachShadow;
  Element.prototype.attachShadow = function (options) {
    const root = attach.call(this, options);
    watch.observe(root, { childList: true, subtree: true });
    return root;
  };
}

async function firstFrame(page) {
  await page.waitForFunction(() => globalThis.kadreloFirstFrame, null, { timeout: 120_000, polling: 20 });
  return page.evaluate(() => globalThis.kadreloFirstFrame);
}

// Waits until the service worker has kept every file of the page.
async function keptByServiceWorker(page, files) {
  await page.waitForFunction(async (count) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration?.active) return false;
    for (const name of await caches.keys()) {
      if ((await (await caches.open(name)).keys()).length >= count) return true;
    }
    return false;
  }, files, { timeout: 120_000, polling: 100 });
}

async function measure({ folder }) {
  const server = await serve(folder, port);
  const browser = await chromium.launch({ executablePath: chromiumPath, chromiumSandbox: process.getuid?.() !== 0 });
  const files = readFileSync(join(folder, "site-files.txt"), "utf8").trim().split("\n").length;
  const url = `http://127.0.0.1:${port}/`;
  const first = [];
  const again = [];
  let bytes = 0;
  for (let visit = 0; visit < visits; visit += 1) {
    const context = await browser.newContext();
    await context.addInitScript(stampFirstFrame);
    const page = await context.newPage();
    server.sent = 0;
    await page.goto(url);
    first.push(await firstFrame(page));
    await keptByServiceWorker(page, files);
    bytes = server.sent;
    await page.reload();
    again.push(await firstFrame(page));
    await context.close();
  }
  await browser.close();
  await new Promise((done) => server.close(done));
  const size = (name, suffix = "") => {
    try {
      return readFileSync(join(folder, name + suffix)).length;
    } catch {
      return NaN;
    }
  };
  return {
    bytes, first: median(first), again: median(again),
    wasm: size("kadrelo.wasm"), wasmGzip: size("kadrelo.wasm", ".gz"), wasmBrotli: size("kadrelo.wasm", ".br"),
  };
}

const mb = (value) => `${(value / 1024 / 1024).toFixed(2)} MiB`;
const rows = [];
for (const site of sites) rows.push({ ...site, ...(await measure(site)) });

console.log(`### In a browser (headless Chromium ${execFileSync(chromiumPath, ["--version"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim().replace(/^Chromium /, "").replace(/ built on .*/, "")}, page served from loopback with brotli, median of ${visits} visits)\n`);
console.log("| build | first visit, bytes transferred | first frame, first visit | first frame, from the service worker | .wasm | .wasm.gz | .wasm.br |");
console.log("|---|---|---|---|---|---|---|");
for (const row of rows) {
  console.log(`| ${row.label} | ${mb(row.bytes)} | ${row.first.toFixed(0)} ms | ${row.again.toFixed(0)} ms | ` +
    `${mb(row.wasm)} | ${mb(row.wasmGzip)} | ${mb(row.wasmBrotli)} |`);
}
console.log("\nBytes: the bodies the server sent, compressed as served, until the service worker had kept every file. " +
  "First frame: from navigation to the frame after the main window is in the page. " +
  "trimmed: Qt without the modules and features the game does not use (scripts/web.sh); untrimmed: KADRELO_WEB_TRIM=0.");
