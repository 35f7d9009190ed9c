// End-to-end tests of the web mode: kestrova-cli serve with the demo project,
// driven in headless Chromium (the system's /usr/bin/chromium) by
// playwright-core. Run: node tests/web-e2e/web_e2e.mjs [BUILD_DIR]
// (default build/native). Screenshots go to BUILD_DIR/web-e2e/.
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, rmSync, existsSync } from 'node:fs';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = path.resolve(process.argv[2] || path.join(root, 'build/native'));
const cli = path.join(build, 'kestrova-cli');
const out = path.join(build, 'web-e2e');
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
const project = path.join(out, 'web-demo.ksv');
execFileSync(cli, ['import', path.join(root, 'examples/web-demo.json'), project]);
execFileSync('python3', ['-c', `
import sqlite3
c = sqlite3.connect(${JSON.stringify(path.join(out, 'web-demo.db'))})
c.execute('create table products(id integer primary key, name text, price real)')
c.executemany('insert into products values(?,?,?)', [(1,'Apple',1.5),(2,'Banana',0.5),(3,'Cherry',3.0),
  (4,'<b>Date</b>',2.0),(5,'Elderberry',4.0),(6,'Fig',2.5),(7,'Grape',1.0)])
c.commit()`]);

// ---- server ------------------------------------------------------------------
function startServer(args = [], port = 0) {
  return new Promise((resolve, reject) => {
    const proc = spawn(cli, ['serve', project, '--port', String(port), ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    const timer = setTimeout(() => reject(new Error('server did not start: ' + log)), 10000);
    proc.stderr.on('data', (d) => {
      log += d;
      const m = /serving .* on http:\/\/127\.0\.0\.1:(\d+)\//.exec(log);
      if (m && !proc.url) {
        proc.url = `http://127.0.0.1:${m[1]}/`;
        proc.port = Number(m[1]);
        clearTimeout(timer);
        resolve(proc);
      }
    });
    proc.getLog = () => log;
    proc.on('exit', (code) => { proc.exitCode_ = code; });
  });
}
function stopServer(proc) {
  return new Promise((resolve) => {
    if (proc.exitCode_ !== undefined) return resolve(proc.exitCode_);
    const timer = setTimeout(() => { proc.kill('SIGKILL'); }, 5000);
    proc.on('exit', (code) => { clearTimeout(timer); resolve(code); });
    proc.kill('SIGTERM');
  });
}

// ---- browser -----------------------------------------------------------------
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  // playwright starts every launch on a fresh temporary --user-data-dir of its own.
});
let failures = 0, passed = 0;
const nativeDialogs = [];
async function newPage(options = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
  const page = await context.newPage();
  page.setDefaultTimeout(5000);
  page.on('dialog', async (d) => { nativeDialogs.push(d.message()); await d.dismiss(); });
  page.on('pageerror', (e) => { nativeDialogs.push('page error: ' + e.message); });
  return { context, page };
}
async function test(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    failures++;
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}
const label = (page, name) => page.locator(`#kv-o${name}`);
async function tagOf(page, text) {  // the control whose button or label shows text
  const id = await page.locator('.kv-o', { hasText: text }).first().getAttribute('id');
  return id.slice(4);
}
async function login(page, url, user = 'demo', password = 'secret') {
  await page.goto(url);
  await page.fill('#kv-user', user);
  await page.fill('#kv-pass', password);
  await page.click('#kv-login');
}
async function dialogText(page) {
  await page.waitForSelector('#kv-dialog[open]');
  const text = await page.textContent('#kv-dialog-text');
  await page.click('#kv-dialog-ok');
  await page.waitForSelector('#kv-dialog[open]', { state: 'detached' });
  return text;
}
const button = (page, caption) => page.locator('.kv-o button', { hasText: caption });
const textOf = async (page, id) => (await page.textContent(`#${id}`)) ?? '';
// Tags of the demo's main page (stream order of its objects).
const T = { Title: 0, CountLabel: 1, NameEdit: 3, Echo: 6, Fruit: 11, Choice: 12, Size: 13, SizeLabel: 14,
            Agree: 15, AgreeLabel: 16, XssLabel: 18, Notes: 19 };

const server = await startServer();
const url = server.url;

await test('login: two wrong, then right; the page shows form 0 with the title escaped', async () => {
  const { page, context } = await newPage();
  await page.goto(url);
  assert.equal(await page.title(), 'Kestrova Web Demo');
  for (let i = 0; i < 2; i++) {
    await page.fill('#kv-user', 'demo');
    await page.fill('#kv-pass', 'wrong');
    await page.click('#kv-login');
    assert.equal(await dialogText(page), 'Invalid user name or password.');
  }
  await page.fill('#kv-pass', 'secret');
  await page.click('#kv-login');
  await page.waitForSelector('#kv-o0');
  assert.equal(await page.title(), 'Kestrova web demo');
  assert.equal(await textOf(page, 'kv-o0'), 'Welcome <b>bold</b> & <script>alert(1)</script>');
  assert.equal(await page.locator('#kv-page script, #kv-page b').count(), 0);
  await page.screenshot({ path: path.join(out, 'main-page.png') });
  await context.close();
});

await test('three wrong logins end the session with the terminate message', async () => {
  const { page, context } = await newPage();
  await page.goto(url);
  for (let i = 0; i < 3; i++) {
    await page.fill('#kv-user', 'x');
    await page.fill('#kv-pass', 'y');
    await page.click('#kv-login');
    if (i < 2) assert.equal(await dialogText(page), 'Invalid user name or password.');
  }
  await page.waitForSelector('.kv-ended');
  assert.equal(await page.textContent('.kv-ended'), 'Good bye.');
  await context.close();
});

await test('cancel on the login page ends the session', async () => {
  const { page, context } = await newPage();
  await page.goto(url);
  await page.click('#kv-cancel');
  await page.waitForSelector('.kv-ended');
  assert.equal(await page.textContent('.kv-ended'), 'Good bye.');
  await context.close();
});

await test('buttons change labels and edits; edit values render as text', async () => {
  const { page, context } = await newPage();
  await login(page, url);
  await button(page, 'Count').click();
  await page.waitForFunction(() => document.querySelector('#kv-o1').textContent === '1');
  await button(page, 'Count').click();
  await page.waitForFunction(() => document.querySelector('#kv-o1').textContent === '2');
  await page.fill(`#kv-o${T.NameEdit} input`, '<b>x</b><img src=y onerror=alert(3)>');
  await button(page, 'Copy').click();
  await page.waitForFunction((id) => document.querySelector(id).textContent.length > 0, `#kv-o${T.Echo}`);
  assert.equal(await textOf(page, `kv-o${T.Echo}`), '<b>x</b><img src=y onerror=alert(3)>');
  assert.equal(await page.locator(`#kv-o${T.Echo} img, #kv-o${T.Echo} b`).count(), 0);
  await button(page, 'Set edit').click();
  await page.waitForFunction((id) => document.querySelector(id).value === 'changed by server', `#kv-o${T.NameEdit} input`);
  await button(page, 'Variable text').click();
  await page.waitForFunction((id) => document.querySelector(id).textContent.length > 0, `#kv-o${T.XssLabel}`);
  assert.equal(await textOf(page, `kv-o${T.XssLabel}`), '<img src=x onerror=alert(1)>');
  assert.equal(await page.inputValue(`#kv-o${T.Notes} textarea`), '</textarea><script>alert(2)</script>');
  await context.close();
});

await test('SetFocus in an action list focuses the control when the answer arrives', async () => {
  const { page, context } = await newPage();
  await login(page, url);
  await button(page, 'Focus the edit').click();
  await page.waitForFunction((id) => document.activeElement === document.querySelector(id), `#kv-o${T.NameEdit} input`);
  await context.close();
});

await test('a message shows as a dialog and runs no Yes/No branch', async () => {
  const { page, context } = await newPage();
  await login(page, url);
  await button(page, 'Message').click();
  assert.equal(await dialogText(page), 'Hello <i>there</i>');
  await button(page, 'Count').click();  // one more round trip
  await page.waitForFunction(() => document.querySelector('#kv-o1').textContent === '1');
  assert.equal(await textOf(page, `kv-o${T.Echo}`), '');
  await context.close();
});

await test('show page and close page with history; go-to, next, previous, first, last', async () => {
  const { page, context } = await newPage();
  await login(page, url);
  await button(page, 'Details').click();
  await page.waitForFunction(() => document.title === 'Details page');
  assert.match(await page.textContent('#kv-page'), /This is the details page/);
  await page.screenshot({ path: path.join(out, 'details-page.png') });
  await button(page, 'Back').click();  // back to the caller: the rest of its list did not run
  await page.waitForFunction(() => document.title === 'Kestrova web demo');
  assert.equal(await textOf(page, `kv-o${T.Echo}`), '');
  await button(page, 'Next page').click();
  await page.waitForFunction(() => document.title === 'Details page');
  await button(page, 'Next page').click();
  await page.waitForFunction(() => document.title === 'Products');
  await button(page, 'Main page').click();
  await page.waitForFunction(() => document.title === 'Kestrova web demo');
  await button(page, 'Last page').click();
  await page.waitForFunction(() => document.title === 'Products');
  await button(page, 'Main page').click();
  await page.waitForFunction(() => document.title === 'Kestrova web demo');
  await button(page, 'Details').click();
  await page.waitForFunction(() => document.title === 'Details page');
  await button(page, 'Previous page').click();
  await page.waitForFunction(() => document.title === 'Kestrova web demo');
  // The history still holds the first page's record: closing here ends the session.
  await button(page, 'Details').click();
  await page.waitForFunction(() => document.title === 'Details page');
  await button(page, 'First page').click();
  await page.waitForFunction(() => document.title === 'Kestrova web demo');
  await button(page, 'Quit').click();
  await page.waitForSelector('.kv-ended');
  assert.equal(await page.textContent('.kv-ended'), 'Good bye.');
  await context.close();
});

await test('list box, combo box and check box run their actions', async () => {
  const { page, context } = await newPage();
  await login(page, url);
  await page.selectOption(`#kv-o${T.Fruit} select`, { label: 'Banana' });
  await page.waitForFunction((id) => document.querySelector(id).textContent === 'Banana chosen', `#kv-o${T.Choice}`);
  await page.selectOption(`#kv-o${T.Fruit} select`, { label: 'Cherry' });
  await page.waitForFunction((id) => document.querySelector(id).textContent === 'Other chosen', `#kv-o${T.Choice}`);
  await page.selectOption(`#kv-o${T.Size} select`, { label: 'Large' });
  await page.waitForFunction((id) => document.querySelector(id).textContent === 'Size changed', `#kv-o${T.SizeLabel}`);
  await page.click(`#kv-o${T.Agree} input`);
  await page.waitForFunction((id) => document.querySelector(id).textContent === 'checked', `#kv-o${T.AgreeLabel}`);
  await page.click(`#kv-o${T.Agree} input`);
  await page.waitForFunction((id) => document.querySelector(id).textContent === 'unchecked', `#kv-o${T.AgreeLabel}`);
  assert.equal(await page.textContent(`#kv-o${T.Agree} span`), 'I agree <u>');
  await context.close();
});

await test('data grid over SQLite pages by the row limit; values render as text', async () => {
  const { page, context } = await newPage();
  await login(page, url);
  await button(page, 'Last page').click();
  await page.waitForFunction(() => document.title === 'Products');
  const names = async () => page.$$eval('.kv-grid tbody tr', (rows) => rows.map((r) => r.children[1].textContent));
  assert.deepEqual(await names(), ['Apple', 'Banana', 'Cherry']);
  await button(page, 'Next rows').click();
  await page.waitForFunction(() => document.querySelector('.kv-grid tbody tr td:nth-child(2)').textContent === '<b>Date</b>');
  assert.deepEqual(await names(), ['<b>Date</b>', 'Elderberry', 'Fig']);
  assert.equal(await page.locator('.kv-grid b').count(), 0);
  await page.screenshot({ path: path.join(out, 'grid-page.png') });
  await button(page, 'Prior rows').click();
  await page.waitForFunction(() => document.querySelector('.kv-grid tbody tr td:nth-child(2)').textContent === 'Apple');
  // A row click moves the current record: the bound text follows.
  await page.click('.kv-grid tbody tr:nth-child(3)');
  await page.waitForFunction(() => /Cherry/.test(document.querySelector('#kv-o2').textContent));
  await context.close();
});

await test('editing through a bound edit: post, reload, see it; a bad number changes nothing', async () => {
  const { page, context } = await newPage();
  await login(page, url);
  await button(page, 'Last page').click();
  await page.waitForFunction(() => document.title === 'Products');
  // Tags of the data page: the grid 1, the name and price edits 6 and 7, the navigator 8.
  assert.equal(await page.inputValue('#kv-o6 input'), 'Apple');
  await page.fill('#kv-o6 input', 'Apricot <i>');
  await page.click('#kv-o8 button[data-nav="7"]');  // post
  await page.waitForFunction(() => document.querySelector('.kv-grid tbody tr td:nth-child(2)').textContent === 'Apricot <i>');
  await page.reload();
  await page.waitForSelector('.kv-grid');
  const names = await page.$$eval('.kv-grid tbody tr', (rows) => rows.map((r) => r.children[1].textContent));
  assert.deepEqual(names, ['Apricot <i>', 'Banana', 'Cherry']);
  assert.equal(await page.inputValue('#kv-o6 input'), 'Apricot <i>');
  assert.equal(await page.locator('.kv-grid i').count(), 0);
  // Not a number: the type's message, the stored price shown again, no move.
  await page.fill('#kv-o7 input', 'abc');
  await page.click('#kv-o8 button[data-nav="2"]');  // next
  assert.equal(await dialogText(page), "'abc' is not a valid floating point value");
  assert.equal(await page.inputValue('#kv-o7 input'), '1.5');
  assert.equal(await page.inputValue('#kv-o6 input'), 'Apricot <i>');
  await page.screenshot({ path: path.join(out, 'edit-page.png') });
  // Put the name back for the other tests.
  await page.fill('#kv-o6 input', 'Apple');
  await page.click('#kv-o8 button[data-nav="7"]');
  await page.waitForFunction(() => document.querySelector('.kv-grid tbody tr td:nth-child(2)').textContent === 'Apple');
  await context.close();
});

await test('two browser contexts keep separate variables', async () => {
  const a = await newPage(), b = await newPage();
  await login(a.page, url);
  await login(b.page, url);
  for (let i = 0; i < 3; i++) {
    await button(a.page, 'Count').click();
    await a.page.waitForFunction((n) => document.querySelector('#kv-o1').textContent === String(n), i + 1);
  }
  await button(b.page, 'Count').click();
  await b.page.waitForFunction(() => document.querySelector('#kv-o1').textContent === '1');
  assert.equal(await textOf(a.page, 'kv-o1'), '3');
  await a.context.close();
  await b.context.close();
});

await test('at 200% zoom in a narrow window the page scrolls', async () => {
  const { page, context } = await newPage({ viewport: { width: 320, height: 400 }, deviceScaleFactor: 2 });
  await login(page, url);
  await page.waitForSelector('#kv-o0');
  const scroll = await page.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.clientWidth]);
  assert.ok(scroll[0] > scroll[1], `scroll width ${scroll[0]} <= ${scroll[1]}`);
  await page.mouse.wheel(0, 400);
  await page.screenshot({ path: path.join(out, 'narrow-200.png') });
  await button(page, 'Quit').click();
  await page.waitForSelector('.kv-ended');
  await context.close();
});

await test('an idle session times out', async () => {
  const short = await startServer(['--session-timeout', '3']);
  try {
    const { page, context } = await newPage();
    await login(page, short.url);
    await page.waitForSelector('#kv-o0');
    await page.waitForTimeout(5000);
    await button(page, 'Count').click();
    await page.waitForSelector('.kv-ended');
    assert.equal(await page.textContent('.kv-ended'), 'The session has ended.');
    await context.close();
  } finally {
    assert.equal(await stopServer(short), 0);
  }
});

await test('a server restart while a page is open: the page says so, nothing hangs', async () => {
  const first = await startServer();
  const { page, context } = await newPage();
  await login(page, first.url);
  await page.waitForSelector('#kv-o0');
  const started = Date.now();
  assert.equal(await stopServer(first), 0);
  assert.ok(Date.now() - started < 5000, 'the server took too long to stop');
  assert.match(first.getLog(), /stopped/);
  await button(page, 'Count').click();  // nobody listens
  await page.waitForSelector('.kv-ended');
  assert.equal(await page.textContent('.kv-ended'), 'The connection to the server was lost.');
  // A new server on the same port does not know the old session.
  const second = await startServer([], first.port);
  try {
    const p2 = await context.newPage();
    p2.on('dialog', async (d) => { nativeDialogs.push(d.message()); await d.dismiss(); });
    await p2.goto(second.url);
    await p2.waitForSelector('#kv-user');  // a new session's login page
    await context.close();
  } finally {
    assert.equal(await stopServer(second), 0);
  }
});

await test('no native dialog or script error happened in any page', async () => {
  assert.deepEqual(nativeDialogs, []);
});

await browser.close();
const code = await stopServer(server);
if (code !== 0) { failures++; console.log(`FAIL server exit code ${code}`); }
console.log(`${passed} passed, ${failures} failed; screenshots in ${out}`);
process.exit(failures ? 1 : 0);
