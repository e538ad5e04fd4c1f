// What the browser tests share: Debian's Chromium through playwright-core, the
// page served from loopback, and the game's windows and controls found as Qt
// lays them out in the page. Every wait is for a condition; the stopwatch's
// time is the page's clock, held and moved on by the test, so that a loaded
// machine plays the same games as an idle one.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));

// Debian's Chromium, wherever PATH has it; never a browser of playwright's.
function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // the next name
    }
  }
  throw new Error("no chromium on PATH: install Debian's chromium package");
}

// How long one condition may take to come true on a loaded two-core machine:
// the first load compiles some 15 MB of WebAssembly.
// The objectNames of every window, control and menu item, read from the
// program's own list (ui/controlnames.h), window by window:
// names.mainWindow.start, names.trainingWindow.reset, ...
function readControlNames() {
  const header = readFileSync(resolve(here, "../../ui/controlnames.h"), "utf8");
  const names = {};
  let window = null;
  for (const line of header.split("\n")) {
    const opened = line.match(/^namespace (\w+) \{/);
    const name = line.match(/^inline constexpr const char\* (\w+) = "([^"]*)";/);
    if (opened && opened[1] !== "kadrelo") {
      window = names[opened[1]] = {};
    } else if (name && window) {
      window[name[1]] = name[2];
    }
  }
  return names;
}
export const names = readControlNames();

export const patience = 90_000;

export const titles = {
  main: "Kadrelo-ぴったし3秒当てましょう-",
  training: "トレーニング",
  congratulation: "おめでとうございます",
  nearMiss: "ざんねんでした",
};

// One test's browser, page server and page. `site` is the build folder with
// the page; `port` the server's, by default a free one the system picks, so
// that tests and whole runs beside each other never share one.
export async function open({ site, port = 0, context = {}, beforeLoad } = {}) {
  const server = await serve(resolve(site ?? process.env.KADRELO_WEB_SITE ?? `${here}/../../build-web`), port);
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    // Root has no user namespaces for Chromium's sandbox.
    chromiumSandbox: process.getuid?.() !== 0,
  });
  const browserContext = await browser.newContext({ viewport: { width: 1024, height: 768 }, ...context });
  const page = await browserContext.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  if (beforeLoad) await beforeLoad(page);
  const session = {
    browser, context: browserContext, page, problems, server, url,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
  return session;
}

// Loads the page and waits until the main window is there with its controls
// exposed: Qt's accessibility layer, switched on as a screen reader's user
// would, puts an element of each control, named after it, over the canvas.
export async function load(page, url) {
  await page.goto(url);
  await page.locator(".qt-window").first().waitFor({ timeout: patience });
  await page.locator("text=Enable Screen Reader").first().evaluate((button) => button.click());
  await mainWindowControl(page, names.mainWindow.start)
    .waitFor({ state: "attached", timeout: patience });
}

// A control of the main window by its objectName, as Qt exposes it.
export function mainWindowControl(page, name) {
  const { window, client } = names.mainWindow;
  return page.locator(`[id$="${window}.${client}.${name}"]`).first();
}

// The game's windows as the page shows them, front first: title and frame.
export async function windows(page) {
  return page.locator(".qt-window").evaluateAll((all) => all
    .filter((element) => element.style.display !== "none" && element.getClientRects().length > 0)
    .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))
    .map((element) => {
      const frame = element.getBoundingClientRect();
      return {
        title: element.querySelector(".window-name")?.textContent ?? "",
        left: frame.left, top: frame.top, width: frame.width, height: frame.height,
      };
    }));
}

export async function waitForWindow(page, title, { present = true } = {}) {
  await page.waitForFunction(
    ([wanted, present]) => {
      const shadow = document.querySelector("#qt-shadow-container")?.shadowRoot;
      const names = [...(shadow?.querySelectorAll(".qt-window") ?? [])]
        .filter((element) => element.style.display !== "none")
        .map((element) => element.querySelector(".window-name")?.textContent);
      return names.includes(wanted) === present;
    },
    [title, present], { timeout: patience, polling: 50 });
}

// Waits until the window with this title has the keyboard: Qt gives a window
// the page's focus once it has activated it, and a key pressed before goes to
// the window that had it.
export async function waitForKeyboard(page, title) {
  await page.waitForFunction(
    (wanted) => {
      const shadow = document.querySelector("#qt-shadow-container")?.shadowRoot;
      const focused = shadow?.activeElement?.closest?.(".qt-window");
      return Boolean(focused) && focused.style.display !== "none" &&
        (focused.querySelector(".window-name")?.textContent ?? "") === wanted;
    },
    title, { timeout: patience, polling: 50 });
}

// The page's clock, held still: the stopwatch's timer then ticks only as the
// test moves the clock on, a tenth of a second per 100 ms.
// Held a little ahead of the page's time as last read, the clock jumps there;
// on a loaded machine the page's time may have passed that already, and it is
// read again.
export async function holdClock(page) {
  for (let ahead = 50; ; ahead *= 2) {
    const now = await page.evaluate(() => Date.now());
    try {
      await page.clock.pauseAt(now + ahead);
      return;
    } catch (error) {
      if (!/to the past/.test(error.message) || ahead > 60_000) throw error;
    }
  }
}

// Moves the held clock on by so many milliseconds, firing every timer due.
export async function passTime(page, milliseconds) {
  await page.clock.runFor(milliseconds);
}

export async function releaseClock(page) {
  await page.clock.resume();
}

// Where a control of the window with this title is on the page: Qt puts an
// accessible element at each control's place in its window's canvas. (Not
// for a message box, whose elements keep the places and sizes its controls
// had before the box was laid out: see noticeButton.)
export async function placeIn(page, title, idSuffix, text = null) {
  const found = await page.waitForFunction(([title, idSuffix, text]) => {
    const shadow = document.querySelector("#qt-shadow-container")?.shadowRoot;
    const window = [...(shadow?.querySelectorAll(".qt-window") ?? [])]
      .find((element) => element.style.display !== "none" &&
        element.querySelector(".window-name")?.textContent === title);
    const wanted = [...(window?.querySelector(".qt-window-a11y-container")?.children ?? [])]
      .find((element) => element.id.endsWith(idSuffix) && (text === null || element.textContent === text));
    if (!wanted) return null;
    const canvas = window.querySelector("canvas").getBoundingClientRect();
    const at = (side) => parseFloat(wanted.style[side]);
    return { x: canvas.left + at("left") + at("width") / 2, y: canvas.top + at("top") + at("height") / 2 };
  }, [title, idSuffix, text], { timeout: patience, polling: 50 });
  return found.jsonValue();
}

// The OK button of the notice with this title: a message box's one button
// sits in its bottom right corner, the box's margin in from both edges.
const noticeMargin = 11;
export async function noticeButton(page, title) {
  const found = await page.waitForFunction(([title, margin]) => {
    const shadow = document.querySelector("#qt-shadow-container")?.shadowRoot;
    const window = [...(shadow?.querySelectorAll(".qt-window") ?? [])]
      .find((element) => element.style.display !== "none" &&
        element.querySelector(".window-name")?.textContent === title);
    const button = [...(window?.querySelector(".qt-window-a11y-container")?.children ?? [])]
      .find((element) => element.id.endsWith("qt_msgbox_buttonbox.QPushButton"));
    if (!button) return null;
    const canvas = window.querySelector("canvas").getBoundingClientRect();
    return {
      x: canvas.right - margin - parseFloat(button.style.width) / 2,
      y: canvas.bottom - margin - parseFloat(button.style.height) / 2,
    };
  }, [title, noticeMargin], { timeout: patience, polling: 50 });
  return found.jsonValue();
}

// Clicks (or taps) a place on the page.
export async function pressAt(page, { x, y }, { tap = false } = {}) {
  if (tap) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

// Chooses an item of the main window's menu bar: the menu by its caption
// ("メニュー", "ヘルプ"), then the item by its objectName ("end", "use"). The
// open menu is a window of its own without a title, as high as its items;
// Qt exposes the items among the main window's, all shifted alike by where
// the menu was before it opened, so the first one marks the menu's corner.
export async function chooseMenuItem(page, caption, item, { tap = false } = {}) {
  await pressAt(page, await placeIn(page, titles.main, "QMenuBar.QAction", caption), { tap });
  const found = await page.waitForFunction(([item]) => {
    const shadow = document.querySelector("#qt-shadow-container")?.shadowRoot;
    const popup = [...(shadow?.querySelectorAll(".qt-window:not(.has-title)") ?? [])]
      .find((element) => element.style.display !== "none" && element.getClientRects().length > 0);
    const entry = shadow?.querySelector(`[id$=".${item}"]`);
    if (!popup || !entry) return null;
    const menuId = entry.id.slice(0, entry.id.lastIndexOf(".") + 1);
    const items = [...shadow.querySelectorAll("[id]")].filter((element) => element.id.startsWith(menuId));
    const at = (element, side) => parseFloat(element.style[side]);
    const left = Math.min(...items.map((element) => at(element, "left")));
    const top = Math.min(...items.map((element) => at(element, "top")));
    const frame = popup.querySelector("canvas").getBoundingClientRect();
    return {
      x: frame.left + at(entry, "left") - left + at(entry, "width") / 2,
      y: frame.top + at(entry, "top") - top + at(entry, "height") / 2,
    };
  }, [item], { timeout: patience, polling: 50 });
  await pressAt(page, await found.jsonValue(), { tap });
}

// The notice with this title, answered with its OK button: pressed with the
// mouse, tapped, or with the key given (it has the focus).
export async function dismissNotice(page, title, { tap = false, key } = {}) {
  await waitForWindow(page, title);
  if (key) {
    await waitForKeyboard(page, title);
    await page.keyboard.press(key);
  } else {
    await pressAt(page, await noticeButton(page, title), { tap });
  }
  await waitForWindow(page, title, { present: false });
}

// The prompt of the notice in front.
export async function noticePrompt(page) {
  return page.locator('[id$="qt_msgbox_label"]').last().evaluate((element) => element.value);
}

// The title of the notice that comes up in front of the game's windows.
export async function noticeInFront(page) {
  return until("a notice", async () => {
    const [front] = await windows(page);
    return front && front.title !== titles.main && front.title !== titles.training && front.title;
  });
}

// Fails unless the condition comes true in time, saying what it waited for.
export async function until(what, condition, timeout = patience) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}
