// The page in Debian's Chromium, one scenario a run:
//   node play.mjs SCENARIO [--port PORT] [--site FOLDER]
// Each plays what a visitor does and fails at the first thing that is not as
// it should be. CTest runs each as a test of its own (label web).
import assert from "node:assert/strict";
import { parseArgs } from "node:util";
import * as k from "./kadrelo.mjs";

const { mainWindow: main, trainingWindow: training, instructionsWindow: instructions } = k.names;

// The layouts' places of the windows' outer frames, in pixels (twips / 15).
const places = {
  [k.titles.main]: { left: 201, top: 145 },
  [k.titles.training]: { left: 226, top: 358 },
  操作方法: { left: 196, top: 375 },
};

// The buttons of each window as the layouts place them in the client area,
// in twips, and the client area's height: the canvas holds the client area
// at its bottom, below the menu bar where there is one.
const layouts = {
  [k.titles.main]: {
    height: 2670,
    [main.start]: [360, 120, 1575, 375], [main.stop]: [360, 720, 1575, 375],
    [main.again]: [360, 1320, 1575, 375], [main.training]: [360, 1920, 1575, 375],
    [main.clearList]: [2880, 1920, 1455, 375], [main.shownTime]: [2280, 480, 2055, 495],
  },
  [k.titles.training]: {
    height: 1545,
    [training.start]: [240, 120, 1575, 375], [training.stop]: [240, 600, 1575, 375],
    [training.reset]: [240, 1080, 1575, 375], [training.endTraining]: [2040, 1200, 2055, 255],
  },
  操作方法: { height: 3015, [instructions.close]: [2160, 2640, 1215, 375] },
};

// Presses a button by its objectName, with the mouse or by a tap.
async function pressControl(page, title, name, options) {
  const [left, top, width, height] = layouts[title][name].map((twips) => twips / 15);
  const canvas = await page.waitForFunction((title) => {
    const shadow = document.querySelector("#qt-shadow-container")?.shadowRoot;
    const window = [...(shadow?.querySelectorAll(".qt-window") ?? [])]
      .find((element) => element.style.display !== "none" &&
        element.querySelector(".window-name")?.textContent === title);
    const frame = window?.querySelector("canvas")?.getBoundingClientRect();
    return frame && { left: frame.left, bottom: frame.bottom };
  }, title, { timeout: k.patience, polling: 50 });
  const { left: x0, bottom } = await canvas.jsonValue();
  const y0 = bottom - layouts[title].height / 15;
  await k.pressAt(page, { x: x0 + left + width / 2, y: y0 + top + height / 2 }, options);
}

// One game on the main window's buttons, the clock held from Start to Stop:
// the stopwatch sees exactly `milliseconds` pass. Resolves to the title of
// the notice it gave, or null, with the notice answered and Again pressed.
async function playGame(page, milliseconds, { tap = false } = {}) {
  await k.holdClock(page);
  await pressControl(page, k.titles.main, main.start, { tap });
  await k.passTime(page, milliseconds);
  await pressControl(page, k.titles.main, main.stop, { tap });
  // A notice is up as soon as the press has been handled.
  const [front] = await k.windows(page);
  await k.releaseClock(page);
  let notice = null;
  if (front.title !== k.titles.main) {
    notice = front.title;
    await k.dismissNotice(page, notice, { tap });
  }
  await pressControl(page, k.titles.main, main.again, { tap });
  return notice;
}

// Each window's frame wholly inside the page's viewport.
async function assertAllInView(page) {
  const { width, height } = page.viewportSize();
  for (const window of await k.windows(page)) {
    assert.ok(window.left >= 0 && window.top >= 0 && window.left + window.width <= width &&
      window.top + window.height <= height,
      `${window.title || "a menu"} at ${window.left},${window.top} ${window.width}x${window.height} is not wholly in ${width}x${height}`);
  }
}

async function assertAtPlace(page, title) {
  const window = (await k.windows(page)).find((candidate) => candidate.title === title);
  assert.ok(window, `no window ${title}`);
  assert.deepEqual({ left: window.left, top: window.top }, places[title], `${title} is not at its place`);
}

// Tones the page's audio has started, counted from outside.
const countTones = (page) => page.addInitScript(() => {
  globalThis.kadreloTonesPlayed = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...when) {
    globalThis.kadreloTonesPlayed += 1;
    return start.apply(this, when);
  };
});
const tonesPlayed = (page) => page.evaluate(() => globalThis.kadreloTonesPlayed);

const scenarios = {
  // The page loads with no error: its title, icon and manifest, a progress
  // bar while the program comes, the Japanese faces taken by the browser, the
  // main window at its place; and a line for a browser without WebAssembly.
  async load(session) {
    const { page, url, context } = session;
    const served = await (await fetch(url)).text();
    assert.match(served, /<progress id="progress"/);
    await k.load(page, url);
    assert.equal(await page.title(), k.titles.main);
    assert.equal(await page.locator('link[rel="icon"]').getAttribute("href"), "icons/kadrelo-32.png");
    const manifest = await (await fetch(new URL("manifest.webmanifest", url))).json();
    assert.equal(manifest.display, "standalone");
    assert.ok(manifest.icons.some((icon) => icon.sizes === "512x512"));
    const faces = await page.evaluate(async () => {
      await document.fonts.ready;
      return [...document.fonts].map((face) => `${face.family} ${face.status}`);
    });
    assert.deepEqual(faces.map((face) => face.replaceAll('"', "")).sort(),
      ["MotoyaLMaru loaded", "Noto Sans CJK JP loaded"]);
    await page.locator("#loading").waitFor({ state: "hidden" });
    assert.deepEqual((await k.windows(page)).map((window) => window.title), [k.titles.main]);
    await assertAtPlace(page, k.titles.main);

    const old = await context.newPage();
    await old.addInitScript(() => { delete globalThis.WebAssembly; });
    await old.goto(url);
    await old.locator("#unsupported").waitFor({ state: "visible", timeout: k.patience });
    assert.match(await old.locator("#unsupported").innerText(), /WebAssembly/);
    await old.close();
  },

  // Five games stopped at 3.00 to 3.05 s are judged 3.0; 2.95 s and 3.14 s
  // near misses; 2.55 s passes without a notice.
  async games({ page, url }) {
    await page.clock.install();
    await k.load(page, url);
    for (const milliseconds of [3000, 3010, 3020, 3040, 3050]) {
      assert.equal(await playGame(page, milliseconds), k.titles.congratulation, `${milliseconds} ms`);
    }
    assert.equal(await playGame(page, 2950), k.titles.nearMiss, "2950 ms");
    assert.equal(await playGame(page, 3140), k.titles.nearMiss, "3140 ms");
    assert.equal(await playGame(page, 2550), null, "2550 ms");
    assert.deepEqual((await k.windows(page)).map((window) => window.title), [k.titles.main]);
  },

  // Training from its button (the main window stays, disabled) and from the
  // menu (the main window goes): the window at its place, its stopwatch
  // judged as the game's, and End training back to the main window.
  async training({ page, url }) {
    await page.clock.install();
    await k.load(page, url);
    await pressControl(page, k.titles.main, main.training);
    await k.waitForWindow(page, k.titles.training);
    await assertAtPlace(page, k.titles.training);
    assert.deepEqual((await k.windows(page)).map((window) => window.title), [k.titles.training, k.titles.main]);
    await k.holdClock(page);
    await pressControl(page, k.titles.training, training.start);
    await k.passTime(page, 3020);
    await pressControl(page, k.titles.training, training.stop);
    await k.releaseClock(page);
    await k.dismissNotice(page, k.titles.congratulation);
    await pressControl(page, k.titles.training, training.endTraining);
    await k.waitForWindow(page, k.titles.training, { present: false });

    await k.chooseMenuItem(page, "メニュー", main.trainingItem);
    await k.waitForWindow(page, k.titles.training);
    await k.waitForWindow(page, k.titles.main, { present: false });
    await pressControl(page, k.titles.training, training.endTraining);
    await k.waitForWindow(page, k.titles.main);
    await k.waitForWindow(page, k.titles.training, { present: false });
  },

  // The instructions window at its place, one tone each time it is loaded
  // (none when it only comes to the front), closed by its button; and About.
  async instructions({ page, url }) {
    await countTones(page);
    await k.load(page, url);
    await k.chooseMenuItem(page, "ヘルプ", main.instructionsItem);
    await k.waitForWindow(page, "操作方法");
    await assertAtPlace(page, "操作方法");
    await k.until("a tone", async () => (await tonesPlayed(page)) === 1);
    await k.chooseMenuItem(page, "ヘルプ", main.instructionsItem);
    await pressControl(page, "操作方法", instructions.close);
    await k.waitForWindow(page, "操作方法", { present: false });
    assert.equal(await tonesPlayed(page), 1, "a window brought to the front is not loaded again");
    await k.chooseMenuItem(page, "ヘルプ", main.instructionsItem);
    await k.waitForWindow(page, "操作方法");
    await k.until("a second tone", async () => (await tonesPlayed(page)) === 2);
    await pressControl(page, "操作方法", instructions.close);
    await k.waitForWindow(page, "操作方法", { present: false });
    await k.chooseMenuItem(page, "ヘルプ", main.aboutItem);
    const about = await k.until("the About notice in front", async () => {
      const [front] = await k.windows(page);
      return front && front.title !== k.titles.main ? front : null;
    });
    assert.match(await k.noticePrompt(page), /1\.01/);
    await k.dismissNotice(page, about.title);
  },

  // A whole game from the keyboard: from the text box, Tab round the tab
  // order to Start, Space; Return on Stop (the focus follows the game), Return
  // on the notice, Space on Again, and a second game on Space alone; then a
  // menu chosen with the arrow keys and Return. (Alt alone does not reach the
  // menu bar in Qt's browser platform: the menu is opened with the mouse.)
  async keyboard({ page, url }) {
    await page.clock.install();
    await k.load(page, url);
    await pressControl(page, k.titles.main, main.shownTime);
    // The shown time, Clear list, Training, the list, (Again is disabled) Start.
    for (let tab = 0; tab < 4; tab += 1) await page.keyboard.press("Tab");
    await k.holdClock(page);
    await page.keyboard.press("Space");
    await k.passTime(page, 3000);
    await page.keyboard.press("Enter");
    await k.releaseClock(page);
    assert.equal(await k.noticeInFront(page), k.titles.congratulation);
    await k.dismissNotice(page, k.titles.congratulation, { key: "Enter" });
    await page.keyboard.press("Space");
    await k.holdClock(page);
    await page.keyboard.press("Space");
    await k.passTime(page, 2900);
    await page.keyboard.press("Space");
    await k.releaseClock(page);
    assert.equal(await k.noticeInFront(page), k.titles.nearMiss);
    await k.dismissNotice(page, k.titles.nearMiss, { key: "Enter" });

    await k.pressAt(page, await k.placeIn(page, k.titles.main, "QMenuBar.QAction", "ヘルプ"));
    // The menu, a window without a title, once it has the keyboard.
    await k.waitForWindow(page, "", { present: true });
    await k.waitForKeyboard(page, "");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await k.waitForWindow(page, "操作方法");
  },

  // A phone: 390 x 844, touch only. Every window whole in view, and a game,
  // training and the instructions played by taps.
  async touch({ page, url }) {
    await page.clock.install();
    await k.load(page, url);
    await assertAllInView(page);
    assert.equal(await playGame(page, 3000, { tap: true }), k.titles.congratulation);
    await k.holdClock(page);
    await pressControl(page, k.titles.main, main.start, { tap: true });
    await k.passTime(page, 3100);
    await pressControl(page, k.titles.main, main.stop, { tap: true });
    await assertAllInView(page);
    await k.releaseClock(page);
    await k.dismissNotice(page, k.titles.nearMiss, { tap: true });
    await pressControl(page, k.titles.main, main.again, { tap: true });
    await pressControl(page, k.titles.main, main.training, { tap: true });
    await k.waitForWindow(page, k.titles.training);
    await assertAllInView(page);
    await pressControl(page, k.titles.training, training.endTraining, { tap: true });
    await k.chooseMenuItem(page, "ヘルプ", main.instructionsItem, { tap: true });
    await k.waitForWindow(page, "操作方法");
    await assertAllInView(page);
    await pressControl(page, "操作方法", instructions.close, { tap: true });
    await k.waitForWindow(page, "操作方法", { present: false });
  },

  // 終了 leaves a page that says the game has ended, whose button starts it
  // again.
  async exit({ page, url }) {
    await k.load(page, url);
    await k.chooseMenuItem(page, "メニュー", main.exitItem);
    await page.locator("#ended").waitFor({ state: "visible", timeout: k.patience });
    assert.match(await page.locator("#ended").innerText(), /終了しました/);
    assert.equal(await page.locator(".qt-window").count(), 0);
    await page.locator("#again").click();
    await k.load(page, page.url());
    assert.deepEqual((await k.windows(page)).map((window) => window.title), [k.titles.main]);
  },

  // After one visit the page plays with the network cut: a reload comes from
  // the service worker's cache, and a game is judged.
  async offline({ page, url, context }) {
    await k.load(page, url);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((done) => setTimeout(done, 50));
      return registration.active.state;
    });
    await context.setOffline(true);
    await page.clock.install();
    await page.reload();
    await k.load(page, url);
    assert.equal(await playGame(page, 3000), k.titles.congratulation);
  },
};

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { port: { type: "string" }, site: { type: "string" } },
});
const [name] = positionals;
if (!scenarios[name]) {
  console.error(`usage: node play.mjs (${Object.keys(scenarios).join("|")}) [--port PORT] [--site FOLDER]`);
  process.exit(2);
}
const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const session = await k.open({
  site: values.site, port: Number(values.port ?? 0), context: name === "touch" ? phone : {},
});
try {
  await scenarios[name](session);
  assert.deepEqual(session.problems, [], "the page reported errors");
  console.log(`${name}: passed`);
} catch (error) {
  await session.page.screenshot({ path: `web-${name}-failed.png` }).catch(() => {});
  console.error(`${name}: ${error.stack ?? error}`);
  process.exitCode = 1;
} finally {
  await session.close();
}
