// font8.html in headless Chromium against the native programs: what the page
// shows, builds and downloads must be what font8 and font2c give on the
// command line, byte for byte. The page is opened from disk and may reach
// nothing else: every other request is refused and counted as a failure, as
// is any request that its content security policy stops and any error.
//
// Usage: node browser_test.js --web WEB_BUILD_DIR --font8 FONT8 --font2c FONT2C --source REPO_ROOT
//                             [--screenshot PATH]
// Exits 77 (skipped) without the page, Chromium or puppeteer-core (npm ci
// here), unless FONT2C_WEB_REQUIRED=1 asks for them.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { readZip } = require('./zip_reader');

const CHROMIUM = '/usr/bin/chromium';
const DEJAVU = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';
const VIEWPORT = { width: 1000, height: 640, deviceScaleFactor: 1 };

function option(name) {
    const at = process.argv.indexOf(name);
    return at < 0 ? undefined : process.argv[at + 1];
}

function skip(reason) {
    if (process.env.FONT2C_WEB_REQUIRED === '1') {
        console.error(`browser test: ${reason}, and FONT2C_WEB_REQUIRED=1`);
        process.exit(1);
    }
    console.log(`browser test skipped: ${reason}`);
    process.exit(77);
}

function loadPuppeteer() {
    try {
        return require(require.resolve('puppeteer-core', { paths: [__dirname] }));
    } catch {
        return skip(`no puppeteer-core (npm ci --prefix ${path.relative(process.cwd(), __dirname) || '.'})`);
    }
}

// --- The native programs, in a folder of their own ---------------------------

class Native {
    constructor(font8, font2c) {
        this.font8Path = font8;
        this.font2cPath = font2c;
        this.root = fs.mkdtempSync(path.join(os.tmpdir(), 'font8-browser-'));
    }

    folder(name) {
        const folder = path.join(this.root, name);
        fs.mkdirSync(folder, { recursive: true });
        return folder;
    }

    // {status, stdout (bytes), stderr (text)} of font8 on `args` in `cwd`.
    font8(cwd, args) {
        const run = spawnSync(this.font8Path, args, { cwd, maxBuffer: 1 << 28 });
        if (run.error) throw run.error;
        return { status: run.status, stdout: run.stdout, stderr: run.stderr.toString() };
    }

    // font8 build that must succeed: the font file's bytes and the summary.
    build(cwd, args, output) {
        const run = this.font8(cwd, ['build', ...args, '-o', output]);
        assert.equal(run.status, 0, `native font8 build ${args.join(' ')}: ${run.stderr}`);
        return { bytes: fs.readFileSync(path.join(cwd, output)), summary: run.stderr };
    }

    // The font source files font2c writes of `fontBytes`: {name: bytes}.
    sources(name, fontBytes) {
        const folder = fs.mkdtempSync(path.join(this.root, 'font2c-'));
        fs.writeFileSync(path.join(folder, name), fontBytes);
        execFileSync(this.font2cPath, [name], { cwd: folder, stdio: ['ignore', 'ignore', 'pipe'] });
        const files = {};
        for (const file of fs.readdirSync(folder).filter((file) => file !== name).sort()) {
            files[file] = fs.readFileSync(path.join(folder, file));
        }
        return files;
    }

    remove() {
        fs.rmSync(this.root, { recursive: true, force: true });
    }
}

function copyInto(folder, file, name = path.basename(file)) {
    fs.copyFileSync(file, path.join(folder, name));
    return path.join(folder, name);
}

function flipped(bytes, index, x, y) {
    const copy = Buffer.from(bytes);
    copy[index * 8 + y] ^= 0x80 >> x;
    return copy;
}

// The pixel rows of a font file in the columns layout: byte x of a
// character is its pixel column x, the top pixel in bit 0.
function rowsOfColumns(bytes) {
    const rows = new Uint8Array(bytes.length - (bytes.length % 8));
    for (let at = 0; at < rows.length; at += 8) {
        for (let y = 0; y < 8; y++) {
            for (let x = 0; x < 8; x++) rows[at + y] |= ((bytes[at + x] >> y) & 1) << (7 - x);
        }
    }
    return rows;
}

function assertSameBytes(actual, expected, what) {
    assert.equal(actual.length, expected.length, `${what}: ${actual.length} bytes, not ${expected.length}`);
    const differing = [];
    for (let at = 0; at < actual.length; at++) if (actual[at] !== expected[at]) differing.push(at);
    const told = differing.slice(0, 4).map((at) => `byte ${at} is ${actual[at]}, not ${expected[at]}`);
    assert.deepEqual(told, [], `${what}: ${differing.length} bytes differ`);
}

// --- The page ------------------------------------------------------------------

class Page {
    constructor(browser, page, downloads) {
        this.browser = browser;
        this.page = page;
        this.downloads = downloads;
        this.fontsShown = 0;
    }

    static async open(browser, pageUrl, refused) {
        const page = await browser.newPage();
        await page.setViewport(VIEWPORT);
        page.setDefaultTimeout(20000);
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            const url = request.url();
            if (url === pageUrl || url.startsWith('data:') || url.startsWith('blob:')) {
                request.continue();
            } else {
                refused.push(url);
                request.abort();
            }
        });
        page.on('pageerror', (error) => refused.push(`page error: ${error.message}`));
        // A request the page's content security policy stops never reaches
        // the interception: Chromium tells it on the console, as an error.
        page.on('console', (message) => {
            if (message.type() === 'error') refused.push(`console error: ${message.text()}`);
        });
        // Leaving with unsaved edits is a case's own to answer.
        page.on('dialog', (dialog) => (dialog.type() === 'beforeunload' ? undefined : dialog.accept()));
        const downloads = new Downloads(await page.createCDPSession());
        await downloads.start();
        await page.goto(pageUrl);
        await page.waitForSelector('body[data-ready]');
        return new Page(browser, page, downloads);
    }

    async setOptions({ order = '', layout = 'rows', size = '', rows = '', face = '' } = {}) {
        await this.page.evaluate(
            (values) => {
                for (const [id, value] of Object.entries(values)) document.getElementById(id).value = value;
            },
            { order, layout, size, rows, face },
        );
    }

    // Opens `files` as the file chooser would and waits for the font they make.
    async open(files) {
        const input = await this.page.$('#file-input');
        await input.uploadFile(...files);
        await this.waitForFont();
    }

    async waitForFont() {
        this.fontsShown += 1;
        await this.page.waitForSelector(`#sheet-viewport[data-fonts-shown="${this.fontsShown}"]`);
    }

    text(id) {
        return this.page.$eval(`#${id}`, (node) => node.textContent);
    }

    async click(id) {
        await this.page.click(`#${id}`);
    }

    async download(buttonId) {
        return this.downloads.of(() => this.click(buttonId));
    }

    // Every character that shows whole on the canvas, read back from its
    // pixels: {index: [8 rows, the leftmost pixel in the top bit]}.
    visibleCharacters() {
        return this.page.evaluate(() => {
            const viewport = document.getElementById('sheet-viewport');
            const canvas = document.getElementById('sheet-canvas');
            const data = viewport.dataset;
            const [size, pitch, columns, originX, originY, count] = [
                data.pixelSize, data.pitch, data.columns, data.originX, data.originY, data.count,
            ].map(Number);
            const picture = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
            const dark = (x, y) => picture.data[(y * picture.width + x) * 4] < 128;
            const characters = {};
            for (let index = 0; index < count; index++) {
                const left = originX + (index % columns) * pitch - viewport.scrollLeft;
                const top = originY + Math.floor(index / columns) * pitch - viewport.scrollTop;
                if (top > canvas.height) break;
                if (left < originX - 1 || top < originY - 1) continue;
                if (left + 8 * size > canvas.width || top + 8 * size > canvas.height) continue;
                characters[index] = Array.from({ length: 8 }, (_, y) => {
                    let row = 0;
                    for (let x = 0; x < 8; x++) {
                        const centre = [left + x * size + Math.floor(size / 2), top + y * size + Math.floor(size / 2)];
                        if (dark(...centre)) row |= 0x80 >> x;
                    }
                    return row;
                });
            }
            return characters;
        });
    }

    // Checks that the characters on the screen are those of `fontBytes`
    // (pixel rows), and that enough show to be a screen's worth.
    async assertScreenShows(fontBytes, what) {
        const characters = await this.visibleCharacters();
        const indices = Object.keys(characters).map(Number);
        assert.ok(indices.length >= 64, `${what}: ${indices.length} characters show whole`);
        for (const index of indices) {
            const expected = Array.from(fontBytes.subarray(index * 8, index * 8 + 8));
            assert.deepEqual(characters[index], expected, `${what}: character 0x${index.toString(16)} on the screen`);
        }
        const canvas = await this.page.$eval('#sheet-canvas', (node) => [node.width, node.height]);
        assert.ok(canvas[0] <= VIEWPORT.width && canvas[1] <= VIEWPORT.height, `${what}: a canvas of ${canvas}`);
    }

    // Where pixel (x, y) of character `index` is on the page, scrolled into view.
    async pixelPoint(index, x, y) {
        return this.page.evaluate(
            (index, x, y) => {
                const viewport = document.getElementById('sheet-viewport');
                // The buttons clicked before may have scrolled the sheet out of the window.
                viewport.scrollIntoView({ block: 'nearest', inline: 'nearest' });
                const data = viewport.dataset;
                const [size, pitch, columns, originX, originY] = [
                    data.pixelSize, data.pitch, data.columns, data.originX, data.originY,
                ].map(Number);
                const top = originY + Math.floor(index / columns) * pitch;
                if (top - originY < viewport.scrollTop || top + pitch > viewport.scrollTop + viewport.clientHeight) {
                    viewport.scrollTop = top - originY;
                }
                const bounds = document.getElementById('sheet-canvas').getBoundingClientRect();
                return {
                    x: bounds.left + originX + (index % columns) * pitch + x * size + size / 2 - viewport.scrollLeft,
                    y: bounds.top + top + y * size + size / 2 - viewport.scrollTop,
                };
            },
            index,
            x,
            y,
        );
    }

    async clickPixel(index, x, y) {
        const point = await this.pixelPoint(index, x, y);
        await this.page.mouse.click(point.x, point.y);
    }

    async dragPixels(index, from, to) {
        const start = await this.pixelPoint(index, ...from);
        const end = await this.pixelPoint(index, ...to);
        await this.page.mouse.move(start.x, start.y);
        await this.page.mouse.down();
        await this.page.mouse.move(end.x, end.y, { steps: 16 });
        await this.page.mouse.up();
    }

    async keys(...keys) {
        for (const key of keys) await this.page.keyboard.press(key);
    }

    async chord(modifiers, key) {
        for (const modifier of modifiers) await this.page.keyboard.down(modifier);
        await this.page.keyboard.press(key);
        for (const modifier of modifiers.reverse()) await this.page.keyboard.up(modifier);
    }
}

// Downloads through Chromium's own download manager, each under its GUID in
// a temporary folder: {name, bytes}.
class Downloads {
    constructor(session) {
        this.session = session;
        this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'font8-downloads-'));
        this.waiting = new Map();
        this.names = new Map();
    }

    async start() {
        this.session.on('Browser.downloadWillBegin', (event) => this.names.set(event.guid, event.suggestedFilename));
        this.session.on('Browser.downloadProgress', (event) => {
            if (event.state !== 'completed' && event.state !== 'canceled') return;
            const done = this.waiting.get('next');
            if (!done) return;
            this.waiting.delete('next');
            done(event);
        });
        await this.session.send('Browser.setDownloadBehavior', {
            behavior: 'allowAndName',
            downloadPath: this.folder,
            eventsEnabled: true,
        });
    }

    async of(action) {
        const finished = new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error('no download within 20 s')), 20000);
            this.waiting.set('next', (event) => {
                clearTimeout(timer);
                resolve(event);
            });
        });
        await action();
        const event = await finished;
        assert.equal(event.state, 'completed', 'the download completes');
        const file = path.join(this.folder, event.guid);
        const bytes = fs.readFileSync(file);
        fs.rmSync(file);
        return { name: this.names.get(event.guid), bytes };
    }

    remove() {
        fs.rmSync(this.folder, { recursive: true, force: true });
    }
}

// --- The cases -------------------------------------------------------------------

// A real font built as on the command line, edited with the mouse and the
// keyboard, stepped back and forth, and downloaded after each step.
async function editsAndDownloads({ page, native, screenshot }) {
    const folder = native.folder('edits');
    copyInto(folder, DEJAVU);
    const built = native.build(folder, ['DejaVuSansMono.ttf', '--order', 'cp437'], 'DejaVuSansMono.fnt');
    await page.setOptions({ order: 'cp437' });
    await page.open([DEJAVU]);
    assert.equal(await page.text('summary'), built.summary, 'the build summary');
    assert.equal(await page.text('errors'), '', 'no error');
    await page.assertScreenShows(built.bytes, 'the first screen');
    if (screenshot) await page.page.screenshot({ path: screenshot });

    const fontFile = async (what) => {
        const download = await page.download('download-font');
        assert.equal(download.name, 'DejaVuSansMono.fnt', `${what}: the font file's name`);
        return download.bytes;
    };
    assertSameBytes(await fontFile('as built'), built.bytes, 'the font file as built');

    const A = 0x41;
    const once = flipped(built.bytes, A, 3, 4);
    await page.clickPixel(A, 3, 4);
    assertSameBytes(await fontFile('one pixel'), once, 'the font file after a click');
    assert.deepEqual((await page.visibleCharacters())[A], Array.from(once.subarray(A * 8, A * 8 + 8)), 'the click shows');
    await page.chord(['Control'], 'z');
    assertSameBytes(await fontFile('undone'), built.bytes, 'the font file after Ctrl+Z');
    await page.chord(['Control', 'Shift'], 'z');
    assertSameBytes(await fontFile('redone'), once, 'the font file after Ctrl+Shift+Z');
    await page.click('undo');
    assertSameBytes(await fontFile('undone by button'), built.bytes, 'the font file after Undo');
    await page.chord(['Control'], 'y');
    assertSameBytes(await fontFile('redone by Ctrl+Y'), once, 'the font file after Ctrl+Y');

    // A drag from a clear pixel sets the whole row it crosses, one step.
    const space = 0x20;
    let dragged = Buffer.from(once);
    dragged[space * 8 + 2] = 0xff;
    assert.equal(once[space * 8 + 2], 0, 'the space is blank');
    await page.dragPixels(space, [0, 2], [7, 2]);
    assertSameBytes(await fontFile('dragged'), dragged, 'the font file after a drag');
    // From a set pixel it clears: the same row of A, whatever A's pixels are.
    const cleared = Buffer.from(dragged);
    const startsSet = (dragged[A * 8 + 1] & 0x80) !== 0;
    cleared[A * 8 + 1] = startsSet ? 0 : 0xff;
    await page.dragPixels(A, [0, 1], [7, 1]);
    assertSameBytes(await fontFile('second drag'), cleared, 'the font file after a drag from a set pixel');
    await page.click('undo');
    assertSameBytes(await fontFile('drag undone'), dragged, 'a drag is one undo step');

    // The keyboard: the cursor is where the last drag began, pixel (0, 1) of
    // A; one character to the right, into it, two pixels right, one down,
    // and Space.
    await page.page.focus('#sheet-viewport');
    await page.keys('ArrowRight', 'Enter', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'Space', 'Escape', 'ArrowDown');
    const keyed = flipped(dragged, A + 1, 2, 2);
    assertSameBytes(await fontFile('keyboard'), keyed, 'the font file after Space');

    // Differences, font source files and the sheet, of the font as edited.
    fs.writeFileSync(path.join(folder, 'original.fnt'), built.bytes);
    fs.writeFileSync(path.join(folder, 'edited.fnt'), keyed);
    const diff = native.font8(folder, ['diff', 'original.fnt', 'edited.fnt']);
    await page.click('diff-button');
    assert.equal(
        await page.text('diff-output'),
        `font8 diff original.fnt edited.fnt: exit status ${diff.status}\n${diff.stdout}${diff.stderr}`,
        'the differences',
    );

    const zip = await page.download('download-sources');
    assert.equal(zip.name, 'DejaVuSansMono-sources.zip');
    const entries = readZip(zip.bytes);
    const sources = native.sources('DejaVuSansMono.fnt', keyed);
    assert.deepEqual(Object.keys(entries), Object.keys(sources), 'the zip holds what font2c writes');
    for (const name of Object.keys(sources)) assertSameBytes(entries[name], sources[name], `${name} in the zip`);

    const sheet = await page.download('download-sheet');
    assert.equal(sheet.name, 'DejaVuSansMono-sheet.png');
    fs.writeFileSync(path.join(folder, 'DejaVuSansMono.fnt'), keyed);
    const nativeSheet = native.font8(folder, ['sheet', 'DejaVuSansMono.fnt', '-o', 'native-sheet.png']);
    assert.equal(nativeSheet.status, 0, nativeSheet.stderr);
    assertSameBytes(sheet.bytes, fs.readFileSync(path.join(folder, 'native-sheet.png')), 'the sheet');

    // font8 check of the font source files as font2c wrote them, then of one
    // with a byte changed, whose message is the native one's.
    const checkFolder = native.folder('edits/check');
    const damaged = Buffer.from(sources['font01.c']);
    damaged[damaged.indexOf('0x') + 2] ^= 1;
    const checks = [
        { what: 'as font2c wrote them', file: sources['font01.c'] },
        { what: 'with a byte changed', file: damaged },
    ];
    for (const { what, file } of checks) {
        fs.writeFileSync(path.join(checkFolder, 'font01.c'), file);
        const check = native.font8(folder, ['check', 'DejaVuSansMono.fnt', 'check']);
        const input = await page.page.$('#check-input');
        await input.uploadFile(path.join(checkFolder, 'font01.c'));
        await page.page.waitForFunction(
            (status) => document.getElementById('check-status').textContent.includes(`exit status ${status},`),
            {},
            check.status,
        );
        assert.equal(await page.text('check-output'), check.stdout.toString() + check.stderr, `check ${what}`);
    }

    // Unsaved edits ask before the page goes (the handler of beforeunload
    // cancels it); once downloaded they no longer do.
    const asksBeforeLeaving = () =>
        page.page.evaluate(() => {
            const leaving = new Event('beforeunload', { cancelable: true });
            window.dispatchEvent(leaving);
            return leaving.defaultPrevented;
        });
    assert.equal(await asksBeforeLeaving(), false, 'the font as downloaded: leaving asks nothing');
    await page.click('undo');
    assert.equal(await asksBeforeLeaving(), true, 'leaving with an edit not downloaded asks');
    await page.download('download-font');
    assert.equal(await asksBeforeLeaving(), false, 'leaving once it is downloaded asks nothing');
}

// Each layout's font file built natively comes out of the page unchanged.
async function layouts({ page, native }) {
    const folder = native.folder('layouts');
    copyInto(folder, DEJAVU);
    for (const layout of ['rows-lsb', 'columns']) {
        const built = native.build(
            folder,
            ['DejaVuSansMono.ttf', '--order', 'cp437', '--layout', layout],
            'DejaVuSansMono.fnt',
        );
        await page.setOptions({ order: 'cp437', layout });
        await page.open([DEJAVU]);
        assert.equal(await page.text('summary'), built.summary, `${layout}: the summary`);
        assertSameBytes((await page.download('download-font')).bytes, built.bytes, `${layout}: the font file`);
    }
}

// Font source files, a sheet of several pages and a font file, each of a
// font made natively, open as that font; a wrong option shows font8's error.
async function otherInputs({ page, native }) {
    const folder = native.folder('inputs');
    copyInto(folder, DEJAVU);
    const font = native.build(folder, ['DejaVuSansMono.ttf', '--order', 'jisx0201'], 'kana.fnt').bytes;
    await page.setOptions();

    const sourceFolder = native.folder('inputs/sources');
    const sources = native.sources('kana.fnt', font);
    for (const [name, bytes] of Object.entries(sources)) fs.writeFileSync(path.join(sourceFolder, name), bytes);
    const sourceFiles = Object.keys(sources).map((name) => path.join(sourceFolder, name));
    const fromSources = native.font8(sourceFolder, ['build', ...Object.keys(sources), '-o', 'font.fnt']);
    await page.open(sourceFiles);
    assert.equal(await page.text('summary'), fromSources.stderr, 'font source files: the summary');
    assertSameBytes((await page.download('download-font')).bytes, font, 'the font of font source files');

    // Options that build takes only from a real font are left out of its
    // command line for font source files and for a sheet, which build
    // would refuse with them; the chosen layout still draws the font.
    const fontOnly = { order: 'jisx0201', size: '12', rows: '1-8', face: '0' };
    await page.setOptions({ ...fontOnly, layout: 'columns' });
    await page.open(sourceFiles);
    assert.equal(
        await page.text('command-line'),
        ['font8', 'build', ...Object.keys(sources), '-o', 'font.fnt'].join(' '),
        'font source files: build takes no option of a real font',
    );
    assertSameBytes((await page.download('download-font')).bytes, font, 'font source files with a real font\'s options');
    await page.assertScreenShows(rowsOfColumns(font), 'font source files drawn in the chosen layout');
    await page.setOptions();

    const sheetFolder = native.folder('inputs/sheet');
    fs.writeFileSync(path.join(sheetFolder, 'kana.fnt'), font);
    const drawn = native.font8(sheetFolder, ['sheet', 'kana.fnt', '-o', 'kana.png', '--scale', '32', '--columns', '2']);
    assert.equal(drawn.status, 0, drawn.stderr);
    const pages = fs.readdirSync(sheetFolder).filter((name) => name.endsWith('.png')).sort();
    assert.ok(pages.length > 1, `a sheet of several pages: ${drawn.stderr}`);
    await page.setOptions(fontOnly);
    await page.open(pages.map((name) => path.join(sheetFolder, name)));
    assert.equal(
        await page.text('command-line'),
        ['font8', 'build', ...pages, '-o', 'kana.fnt', '--order', 'jisx0201'].join(' '),
        'a sheet: build takes the order, not the size, rows or face',
    );
    assertSameBytes((await page.download('download-font')).bytes, font, 'the font of a sheet of several pages');
    await page.setOptions();
    const sheet = await page.download('download-sheet');
    assert.equal(sheet.name, 'kana-sheet.png', 'one page at the default scale');

    // A sheet of the font read in columns: the page takes the layout from
    // the sheet's font8 chunk, whatever its own choice, shows the pixels the
    // sheet shows and gives the font file back in that layout.
    const columnsFolder = native.folder('inputs/columns');
    fs.writeFileSync(path.join(columnsFolder, 'kana.fnt'), font);
    const columns = native.font8(columnsFolder, ['sheet', 'kana.fnt', '-o', 'columns.png', '--layout', 'columns']);
    assert.equal(columns.status, 0, columns.stderr);
    await page.setOptions({ layout: 'rows' });
    await page.open([path.join(columnsFolder, 'columns.png')]);
    assert.equal(await page.page.$eval('#layout', (node) => node.value), 'columns', 'the sheet\'s layout chosen');
    assertSameBytes((await page.download('download-font')).bytes, font, 'the font of a sheet in columns');
    await page.assertScreenShows(rowsOfColumns(font), 'a sheet in columns');
    await page.setOptions();

    const fontFile = path.join(sheetFolder, 'kana.fnt');
    await page.open([fontFile]);
    assert.equal(await page.text('command-line'), 'kana.fnt: a font file, taken as it is');
    assertSameBytes((await page.download('download-font')).bytes, font, 'a font file taken as it is');
    await page.assertScreenShows(font, 'a font file taken as it is');

    const wrong = native.font8(folder, ['build', 'DejaVuSansMono.ttf', '-o', 'DejaVuSansMono.fnt', '--order', 'klingon']);
    await page.setOptions({ order: 'klingon' });
    const input = await page.page.$('#file-input');
    await input.uploadFile(DEJAVU);
    await page.page.waitForFunction(() => document.getElementById('errors').textContent !== '');
    assert.equal(await page.text('errors'), wrong.stderr, 'a wrong --order: font8 build error');
    await page.assertScreenShows(font, 'the font before a failed build');
}

// 65,536 characters: the first screen and the last, each of a canvas no
// larger than the viewport.
async function wholeUnicode({ page, native }) {
    const folder = native.folder('unicode');
    copyInto(folder, DEJAVU);
    const built = native.build(folder, ['DejaVuSansMono.ttf', '--order', 'unicode:0-0xFFFF'], 'DejaVuSansMono.fnt');
    await page.setOptions({ order: 'unicode:0-0xFFFF' });
    await page.open([DEJAVU]);
    assert.equal(await page.text('summary'), built.summary, 'the summary');
    await page.assertScreenShows(built.bytes, 'the first screen');
    await page.page.evaluate(() => {
        const viewport = document.getElementById('sheet-viewport');
        viewport.scrollTop = viewport.scrollHeight;
        viewport.scrollLeft = viewport.scrollWidth;
    });
    await page.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const last = await page.visibleCharacters();
    assert.ok(0xffff in last, 'the last character shows at the end');
    await page.assertScreenShows(built.bytes, 'the last screen');
    assertSameBytes((await page.download('download-font')).bytes, built.bytes, 'the font file');
}

const CASES = [
    ['a real font edited and downloaded', editsAndDownloads],
    ['layouts', layouts],
    ['font source files, a sheet and a font file', otherInputs],
    ['65,536 characters', wholeUnicode],
];

async function main() {
    const web = option('--web');
    const pageFile = web && path.join(web, 'font8.html');
    if (!pageFile || !fs.existsSync(pageFile)) skip(`no ${pageFile || 'font8.html'} (cmake --workflow --preset web)`);
    if (!fs.existsSync(CHROMIUM)) skip(`no ${CHROMIUM} (apt-get install chromium)`);
    const puppeteer = loadPuppeteer();
    for (const needed of ['--font8', '--font2c']) assert.ok(option(needed), `${needed} is needed`);
    if (!fs.existsSync(DEJAVU)) skip(`no ${DEJAVU} (apt-get install fonts-dejavu-core)`);

    const native = new Native(path.resolve(option('--font8')), path.resolve(option('--font2c')));
    const pageUrl = pathToFileURL(path.resolve(pageFile)).href;
    const browser = await puppeteer.launch({
        executablePath: CHROMIUM,
        headless: true,
        // Shared memory in /tmp: a chroot or a container may have no /dev/shm
        // of any size; and as root, no sandbox.
        args: ['--disable-dev-shm-usage', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
    });
    let failures = 0;
    try {
        for (const [name, run] of CASES) {
            const refused = [];
            const page = await Page.open(browser, pageUrl, refused);
            const screenshot = run === editsAndDownloads ? option('--screenshot') : undefined;
            try {
                await run({ page, native, screenshot });
                assert.deepEqual(refused, [], 'requests beyond the page, and errors');
                console.log(`ok: ${name}`);
            } catch (error) {
                failures += 1;
                console.log(`FAILED: ${name}: ${error.stack || error}`);
            } finally {
                page.downloads.remove();
                await page.page.close();
            }
        }
    } finally {
        await browser.close();
        native.remove();
    }
    process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
    console.error(error.stack || error);
    process.exit(1);
});
