#!/usr/bin/env node
// Plays the browser game in Debian's Firefox ESR (Gecko), driven over WebDriver BiDi by
// puppeteer-core, as a player would: level 3 by mouse drags to its end, the place message, a
// name typed and the next level; HiScore.Dat read back from the browser's storage byte for byte,
// and again after a reload; two tabs finishing at once, both results kept; a game saved,
// downloaded and opened again. A picture of every step is kept in the output folder.
//
//   node play_in_firefox.js --site build/web/site --out build/web/firefox
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const SIGNATURE = Buffer.from('Pylons1.0V1265AKPQ45', 'latin1');
// What the page shows of the game: its caption, panels, rings, the ring in hand, the question.
const SHOWN = `(() => { ${fs.readFileSync(path.join(__dirname, 'shown.js'), 'utf8')} })()`;
const seconds = (clock) => clock.split(':').reduce((sum, part) => sum * 60 + Number(part), 0);
const DEFAULT_RECORD = Buffer.concat([Buffer.from('Wim Kolckenberger'.padEnd(25) + '0:00:00   ',
                                                  'latin1'), float64(9999999)]);
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};

function float64(value) {
  const bytes = Buffer.alloc(8);
  bytes.writeDoubleLE(value);
  return bytes;
}

// A script run before the page's own: the wall clock of the tab (which dates every file the
// game writes) stays within one second, a millisecond on at every reading, from `offset`
// milliseconds into it, as two players a moment apart meet it.
function clockInOneSecond(offset) {
  return `(() => {
    let tick = 0;
    Date.now = () => 1800000000000 + ${offset} + (++tick);
  })();`;
}

class StepFailed extends Error {}
function check(ok, why) {
  if (!ok) {
    throw new StepFailed(why);
  }
}

// The shortest way to move a tower of n rings from `from` to `to` over three poles.
function solve(n, from = 1, to = 3, over = 2) {
  return n === 0 ? [] : [...solve(n - 1, from, over, to), [from, to], ...solve(n - 1, over, to, from)];
}

// The page's folder on a static server of its own; every load asks it again.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(request.url.split('?')[0]).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-cache'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

class Player {
  constructor(browser, url, out, work) {
    this.browser = browser;
    this.url = url;
    this.out = out;
    this.work = work;
    this.shots = 0;
    this.stacks = [[3, 2, 1], [], []];
  }

  async shot(name) {
    this.shots += 1;
    await this.page.screenshot({path: path.join(this.out, `${String(this.shots).padStart(2, '0')}-${name}.png`)});
  }

  async waitFor(what, condition, timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
      let result = null;
      try {
        result = await condition();
      } catch (error) {
        result = null;
      }
      if (result) {
        return result;
      }
      if (Date.now() > end) {
        throw new StepFailed(what);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  text(id) {
    return this.page.evaluate((i) => {
      const e = document.getElementById(i);
      return e ? e.textContent : null;
    }, id);
  }
  moves() { return this.text('panel1'); }
  said() { return this.text('announcer'); }
  title() { return this.page.title(); }

  async box(id) {
    return this.page.evaluate((i) => {
      const r = document.getElementById(i).getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    }, id);
  }
  // Waits until no ring glides (the board is busy while one does).
  async settled() {
    await this.waitFor('a ring never landed', () => this.page.$eval('#board',
      (board) => board.getAttribute('aria-busy') !== 'true'));
  }
  async ringCentre(ring) {
    await this.settled();
    const [left, top, width, height] = await this.box(`picRing${ring}`);
    return [left + width / 2, top + height / 2];
  }
  async columnPoint(pole) {
    const [left, top, width] = await this.box('board');
    return [left + width * (2 * pole - 1) / (2 * this.stacks.length), top + 60];
  }

  async drag(start, end) {
    const mouse = this.page.mouse;
    await mouse.move(...start);
    await mouse.down();
    for (let step = 1; step <= 8; ++step) {
      await mouse.move(start[0] + (end[0] - start[0]) * step / 8,
                       start[1] + (end[1] - start[1]) * step / 8);
    }
    await mouse.up();
  }
  async move(source, target) {
    const ring = this.stacks[source - 1].at(-1);
    await this.drag(await this.ringCentre(ring), await this.columnPoint(target));
    const onto = this.stacks[target - 1];
    if (onto.length === 0 || onto.at(-1) > ring) {
      this.stacks[source - 1].pop();
      onto.push(ring);
    }
  }

  // The dialog the page shows now: its title, or null.
  dialogTitle() {
    return this.page.evaluate(() => {
      const dialog = document.querySelector('dialog.game[open]');
      return dialog ? dialog.querySelector('header').textContent : null;
    });
  }
  async waitDialog(title) {
    await this.waitFor(`no dialog titled ${title} came`, async () => (await this.dialogTitle()) === title);
    return this.page.evaluate(() => document.querySelector('dialog.game[open]').textContent);
  }
  async press(caption) {
    const buttons = await this.page.$$('dialog.game[open] button');
    for (const button of buttons) {
      if ((await button.evaluate((b) => b.textContent)) === caption) {
        await button.click();
        await this.waitFor('the dialog stayed open', async () => (await this.dialogTitle()) === null ||
                           !(await button.evaluate((b) => b.isConnected)));
        return;
      }
    }
    throw new StepFailed(`the dialog has no button ${caption}`);
  }
  async menu(menu, item) {
    await this.page.click(`#${menu}`);
    await this.waitFor(`${menu} did not open`, () => this.page.$eval(`#${item}`, (e) => e.getClientRects().length > 0));
    await this.page.click(`#${item}`);
  }

  // A file of the game's folder as the browser's storage keeps it, or null.
  async inStorage(path) {
    const bytes = await this.page.evaluate((path) => new Promise((done) => {
      const open = indexedDB.open('/scores');
      open.onerror = () => done(null);
      open.onsuccess = () => {
        const db = open.result;
        const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(path);
        get.onsuccess = () => { done(get.result ? Array.from(get.result.contents) : null); db.close(); };
        get.onerror = () => { done(null); db.close(); };
      };
    }), path);
    return bytes ? Buffer.from(bytes) : null;
  }

  // HiScore.Dat as the browser's storage keeps it.
  scores() {
    return this.inStorage('/scores/HiScore.Dat');
  }

  async load() {
    await this.page.goto(this.url);
    await this.waitFor('the page never showed the game', async () => (await this.title()).startsWith('Pylons - '), 30000);
  }

  // The game ended as a player ends it (File, Quit), and the page opened again: the page keeps
  // no game then, and the visit starts at level 3.
  async newVisit() {
    await this.menu('mnuFile', 'mnuQuit');
    await this.waitFor('the game the player ended is still kept',
                       async () => (await this.inStorage('/scores/Session.Dat')) === null);
    await this.load();
  }

  async answerFirstPlace(name) {
    await this.waitDialog('Pylons');
    await this.press('OK');
    await this.waitDialog('Hiscore');
    await this.page.$eval('#name', (field) => { field.value = ''; });
    await this.page.type('#name', name);
    check(await this.page.$eval('#name', (field) => field.value) === name, 'the name field reads otherwise');
    await this.press('OK');
  }

  writeGame(name, level, poles, moves, elapsed) {
    const rings = [];
    for (let p = 0; p < 9; ++p) {
      const on = poles[p] || [];
      rings.push(...on, ...Array(9 - on.length).fill(0));
    }
    const file = path.join(this.work, name);
    fs.writeFileSync(file, Buffer.concat([SIGNATURE, Buffer.from([level, ...rings]), float64(moves),
                                          float64(elapsed)]));
    return file;
  }
  async openGame(file) {
    await this.menu('mnuFile', 'mnuLoad');
    await this.waitDialog('Pylons');
    const input = await this.page.$('#file');
    await input.uploadFile(file);
    await this.press('OK');
  }

  // --- the story ---

  async stepStart() {
    this.page = (await this.browser.pages())[0] || await this.browser.newPage();
    await this.page.setViewport({width: 900, height: 700});
    await this.load();
    await this.shot('start');
    check(await this.title() === 'Pylons - Level 3', `the title is ${await this.title()}`);
    check(await this.moves() === 'Moves 0', `panel 1 reads ${await this.moves()}`);
    const measure = fs.readFileSync(path.join(__dirname, 'measure.js'), 'utf8');
    // eslint-disable-next-line no-new-func
    const found = await this.page.evaluate(new Function(measure));
    check(found.flaws.length === 0, `in Firefox: ${found.flaws.join('; ')}`);
    await this.waitFor('HiScore.Dat was not stored', async () => {
      const stored = await this.scores();
      return stored && stored.equals(Buffer.concat(Array(21).fill(DEFAULT_RECORD)));
    });
  }

  async stepLevel3ByDragsAndAName() {
    this.stacks = [[3, 2, 1], [], []];
    const moves = solve(3);
    for (const [number, [source, target]] of moves.entries()) {
      const ring = this.stacks[source - 1].at(-1);
      await this.move(source, target);
      if (number + 1 < moves.length) {
        const words = `Ring ${ring} to pole ${target}`;
        await this.waitFor(`move ${number + 1} was not made: ${await this.said()}`, async () =>
          (await this.said()) === words && (await this.moves()) === `Moves = ${number + 1}`);
      }
    }
    const place = await this.waitDialog('Pylons');
    await this.shot('first-place');
    check(place.includes('FIRST place'), `the place message reads ${place}`);
    await this.answerFirstPlace('Zoë Fox');
    const next = await this.waitDialog('Pylons');
    check(next.includes('Good, Next Level!'), `the level ended with ${next}`);
    await this.press('OK');
    await this.waitFor('level 4 did not start', async () => (await this.title()) === 'Pylons - Level 4');
    await this.shot('level-4');
    const stored = await this.waitFor('HiScore.Dat holds no new result', async () => {
      const data = await this.scores();
      return data && data.subarray(0, 7).equals(Buffer.from('Zo\xeb Fox', 'latin1')) ? data : null;
    });
    check(stored.length === 903, `HiScore.Dat is ${stored.length} bytes`);
    check(stored.subarray(0, 25).equals(Buffer.from('Zo\xeb Fox'.padEnd(25), 'latin1')),
          `the name is stored as ${stored.subarray(0, 25)}`);
    check(/^0:00:[0-5][0-9]   $/.test(stored.subarray(25, 35).toString('latin1')),
          `the time is stored as ${stored.subarray(25, 35)}`);
    check(stored.readDoubleLE(35) === 7, `the moves are ${stored.readDoubleLE(35)}`);
    check(stored.subarray(43).equals(Buffer.concat(Array(20).fill(DEFAULT_RECORD))), 'other records changed');
    this.stored = stored;
  }

  async stepReloadKeepsTheScores() {
    await this.newVisit();
    await this.shot('reloaded');
    const stored = await this.scores();
    check(stored && stored.equals(this.stored), 'HiScore.Dat changed over a reload');
    const time = this.stored.subarray(25, 35).toString('latin1');
    check(await this.text('panel2') === `Fastest time ${time}`, `panel 2 reads ${await this.text('panel2')}`);
  }

  // Both tabs write HiScore.Dat within the same second of the wall clock: each result is still
  // stored in the browser.
  async stepTwoTabsAtOnce() {
    const near = this.writeGame('near.WIM', 3, [[], [1], [3, 2]], 6, 20);
    const first = this.page;
    const firstClock = await first.evaluateOnNewDocument(clockInOneSecond(0));
    await this.load();
    await first.removeScriptToEvaluateOnNewDocument(firstClock.identifier);
    await this.openGame(near);
    await this.waitFor('the game did not open', async () => (await this.moves()) === 'Moves 6');
    const second = await this.browser.newPage();
    await second.setViewport({width: 900, height: 700});
    this.page = second;
    await second.evaluateOnNewDocument(clockInOneSecond(500));
    await this.load();
    await this.openGame(near);
    await this.waitFor('the game did not open in the second tab', async () => (await this.moves()) === 'Moves 6');
    for (const tab of [first, second]) {
      this.page = tab;
      await tab.bringToFront();
      this.stacks = [[], [1], [3, 2]];
      await this.move(2, 3);
      await this.waitDialog('Pylons');
    }
    for (const [tab, name] of [[first, 'Ann'], [second, 'Bob']]) {
      this.page = tab;
      await tab.bringToFront();
      await this.answerFirstPlace(name);
    }
    for (const tab of [first, second]) {
      this.page = tab;
      await tab.bringToFront();
      await this.waitDialog('Pylons');
      await this.press('OK');
    }
    await this.shot('two-tabs');
    const data = await this.waitFor('both results did not reach HiScore.Dat', async () => {
      const stored = await this.scores();
      const names = [0, 1, 2].map((i) => stored.subarray(i * 43, i * 43 + 25).toString('latin1').trimEnd());
      return names.includes('Ann') && names.includes('Bob') ? names : null;
    });
    check(data.includes('Zo\xeb Fox'), `level 3 lost its first place: ${data}`);
    await second.close();
    this.page = first;
    await first.bringToFront();
  }

  shown() {
    return this.page.evaluate(SHOWN);
  }
  async keys(...keys) {
    for (const key of keys) {
      await this.page.keyboard.press(key);
    }
  }
  async undo() {
    await this.page.keyboard.down('Control');
    await this.page.keyboard.press('z');
    await this.page.keyboard.up('Control');
  }

  // The tab closed and the page opened in a new one (it keeps its game, clock and all, as it
  // goes): it shows the frame the player saw, or `expected` where a ring was on its way, with
  // no ring in hand, its clock as it stood (the clock shows a second more than it counted, two
  // at its first tick: a tick between the look and the close moves it by up to two).
  async moment(what, expected = null) {
    if (expected === null) {
      await this.settled();
      expected = await this.shown();
    }
    const shown = await this.shown();
    await this.page.close();
    this.page = await this.browser.newPage();
    await this.page.setViewport({width: 900, height: 700});
    await this.load();
    if (expected.question) {
      await this.waitFor(`${what}: the question was not asked again`, async () => (await this.dialogTitle()) !== null);
    }
    await this.settled();
    await this.shot(what.replace(/ /g, '-'));
    const back = await this.shown();
    for (const key of ['title', 'rings', 'question', 'held']) {
      check(JSON.stringify(back[key]) === JSON.stringify(key === 'held' ? false : expected[key]),
            `${what}: ${key} came back as ${JSON.stringify(back[key])}, not ${JSON.stringify(expected[key])}`);
    }
    check(JSON.stringify(back.panels.slice(0, 2)) === JSON.stringify(expected.panels.slice(0, 2)),
          `${what}: the panels came back as ${back.panels}, not ${expected.panels}`);
    const came = seconds(back.panels[2]);
    const was = seconds(shown.panels[2]);
    check(Math.abs(came - was) <= 2, `${what}: the clock came back at ${back.panels[2]}, shown ${shown.panels[2]}`);
  }

  // The tab closed at moments of a level and the page opened again: after moves, mid-glide,
  // after Undo, at each of a level's questions; Undo still undoes, and the result is entered
  // once. (The first tab of the two before is still open behind: it writes nothing over the
  // game played on here.)
  async stepTakenAwayAndBack() {
    await this.moment('level 4 opened');
    const board = await this.shown();
    await this.keys('2', '3');  // ring 1 onto ring 2
    const counted = `Moves = ${Number(board.panels[0].split(' ').at(-1)) + 1}`;
    await this.waitFor('the move was not made', async () => (await this.moves()) === counted);
    await this.moment('mid-glide', {...board, rings: [3, 3, 1, 1], panels: [counted, ...board.panels.slice(1)]});
    await this.keys('1', '2');  // ring 3 to pole 2
    await this.moment('two moves made');
    await this.undo();
    await this.waitFor('Undo did not take ring 3 back', async () => (await this.shown()).rings[2] === 1);
    await this.moment('after Undo');
    await this.undo();
    await this.waitFor('Undo did not take ring 1 back', async () => (await this.shown()).rings[0] === 2);
    this.stacks = [[], [1], [3, 2]];
    await this.openGame(this.writeGame('close.WIM', 3, [[], [1], [3, 2]], 2, 0));
    await this.waitFor('the game did not open', async () => (await this.moves()) === 'Moves 2');
    await this.move(2, 3);
    await this.waitDialog('Pylons');
    const finished = await this.shown();
    await this.moment('the place\'s message');
    await this.press('OK');
    await this.waitDialog('Hiscore');
    await this.moment('the name prompt');
    await this.page.type('#name', 'Fay');
    await this.press('OK');
    await this.waitDialog('Pylons');
    await this.moment('the level\'s message');
    await this.press('OK');
    await this.waitFor('level 4 did not start', async () => (await this.title()) === 'Pylons - Level 4');
    const data = await this.scores();
    const names = [0, 1, 2].map((i) => data.subarray(i * 43, i * 43 + 25).toString('latin1').trimEnd());
    check(names.filter((name) => name === 'Fay').length === 1, `level 3's results are ${names}`);
    const at = names.indexOf('Fay') * 43;
    check(data.subarray(at + 25, at + 35).toString('latin1').trimEnd() === finished.panels[2] &&
          data.readDoubleLE(at + 35) === 3, `the result is stored as ${data.subarray(at, at + 43)}`);
  }

  async stepASavedGameDownloadedAndOpened() {
    this.stacks = [[4, 3, 2, 1], [], []];
    await this.waitFor('level 4 is not on', async () => (await this.title()) === 'Pylons - Level 4');
    await this.move(1, 2);
    await this.move(1, 3);
    await this.waitFor('the moves were not made', async () => (await this.moves()) === 'Moves = 2');
    const board = await this.page.$eval('#board', (b) => b.getAttribute('aria-label'));
    await this.menu('mnuFile', 'mnuSave');
    await this.waitDialog('Pylons');
    await this.page.$eval('#file', (field) => { field.value = ''; });
    await this.page.type('#file', 'fox');
    await this.press('OK');
    const saved = path.join(this.downloads, 'fox.WIM');
    await this.waitFor('no fox.WIM was downloaded', () => fs.existsSync(saved) && fs.statSync(saved).size === 118);
    const bytes = fs.readFileSync(saved);
    check(bytes.subarray(0, 20).equals(SIGNATURE) && bytes[20] === 4, 'the saved game is not level 4 of ours');
    await this.menu('mnuGame', 'mnuRestart');
    await this.waitFor('Restart left the moves', async () => (await this.moves()) === 'Moves 0');
    await this.openGame(saved);
    await this.waitFor('the saved game did not come back', async () => (await this.moves()) === 'Moves 2');
    const shown = await this.page.$eval('#board', (b) => b.getAttribute('aria-label'));
    check(shown === board, `the game opened again shows ${shown}, not ${board}`);
    await this.shot('saved-and-opened');
  }
}

async function main() {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) {
    args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  }
  const out = path.resolve(args.out);
  fs.rmSync(out, {recursive: true, force: true});
  fs.mkdirSync(out, {recursive: true});
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pylons-firefox-'));
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const server = await serve(path.resolve(args.site));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    extraPrefsFirefox: {
      'browser.download.folderList': 2,
      'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
      'browser.download.alwaysOpenPanel': false,
      'intl.accept_languages': 'en-US',
    },
  });
  const player = new Player(browser, `http://127.0.0.1:${server.address().port}/`, out, work);
  player.downloads = downloads;
  const steps = ['stepStart', 'stepLevel3ByDragsAndAName', 'stepReloadKeepsTheScores',
                 'stepTwoTabsAtOnce', 'stepASavedGameDownloadedAndOpened', 'stepTakenAwayAndBack'];
  let current = 'starting';
  let status = 0;
  try {
    for (const step of steps) {
      current = step.replace(/^step/, '').replace(/([A-Z0-9])/g, ' $1').trim().toLowerCase();
      console.log('step:', current);
      await player[step]();
    }
    console.log('all steps passed; screenshots in', out);
  } catch (error) {
    console.log(`FAILED at step '${current}': ${error.message}`);
    status = 1;
    try {
      await player.shot(`failed-${current.replace(/ /g, '-')}`);
    } catch (ignored) {
      // no picture to be had
    }
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  process.exit(status);
}

main();
