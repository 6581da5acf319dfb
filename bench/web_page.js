// font8.html in headless Chromium, timed and weighed (bench/web runs it):
//
// 1. Build and first screen: a 65,536-character font, from the input
//    element's change event to the frame after the page shows the font's
//    first screen (the page's own clock, performance.now), for DejaVu Sans
//    Mono built with --order unicode:0-0xFFFF and for the font file that
//    native font8 builds of it, taken as it is. Target: under 2 s.
// 2. Pixel edit to paint: a mouse click on a pixel of that font, from the
//    pointerdown event's time stamp to the start of the next animation frame
//    (the frame that draws the redrawn character; frames come every 16.7 ms
//    here), and beside it the page's own work (the event to the end of its
//    handler). Target: under 50 ms.
// 3. Memory: after the build, the downloads of font source files (32 files)
//    and of the sheet (5 pages), the renderer process's peak resident size
//    (VmHWM of the process that CDP's SystemInfo names), and beside it the
//    JavaScript heap (CDP Performance metrics) and the WebAssembly memory.
//    Target: under 256 MiB.
//
// Usage: node web_page.js PAGE_HTML FONT8 [RUNS]; prints medians of RUNS.
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require(require.resolve('puppeteer-core', { paths: [path.join(__dirname, '../tests/web')] }));

const [pageFile, font8, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const DEJAVU = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

let failed = false;
function verdict(name, value, limit, unit) {
    const met = value <= limit;
    if (!met) failed = true;
    console.log(`  ${name.padEnd(58)} ${value.toFixed(1).padStart(8)} ${unit}  (target < ${limit})  ${met ? 'met' : 'MISSED'}`);
}

async function openPage(browser) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 640, deviceScaleFactor: 1 });
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
    await page.goto(pathToFileURL(path.resolve(pageFile)).href);
    await page.waitForSelector('body[data-ready]');
    return { page, session };
}

// ms from the file chooser's change event to the frame after the font shows.
async function buildAndFirstScreen(page, file, order) {
    await page.evaluate((order) => {
        document.getElementById('order').value = order;
        const input = document.getElementById('file-input');
        const viewport = document.getElementById('sheet-viewport');
        const shown = viewport.dataset.fontsShown;
        window.benchDone = new Promise((resolve) => {
            input.addEventListener(
                'change',
                () => {
                    const start = performance.now();
                    const watch = new MutationObserver(() => {
                        if (viewport.dataset.fontsShown === shown) return;
                        watch.disconnect();
                        requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - start)));
                    });
                    watch.observe(viewport, { attributes: true });
                },
                { once: true, capture: true },
            );
        });
    }, order);
    await (await page.$('#file-input')).uploadFile(file);
    return page.evaluate(() => window.benchDone);
}

// ms from pointerdown to the next frame, and to the end of the page's
// handler, over `count` clicks.
async function pixelEdits(page, count) {
    const times = [];
    const work = [];
    for (let click = 0; click < count; click++) {
        const point = await page.evaluate((click) => {
            const viewport = document.getElementById('sheet-viewport');
            const data = viewport.dataset;
            const [size, pitch, columns, originX, originY] = [
                data.pixelSize, data.pitch, data.columns, data.originX, data.originY,
            ].map(Number);
            const index = 0x41 + click;
            const bounds = document.getElementById('sheet-canvas').getBoundingClientRect();
            // Captured before the canvas's handler runs, bubbled after it.
            window.benchEdit = new Promise((resolve) => {
                let handled = 0;
                window.addEventListener('pointerdown', () => (handled = performance.now()), { once: true });
                window.addEventListener(
                    'pointerdown',
                    (event) => {
                        const start = event.timeStamp;
                        requestAnimationFrame((frame) => resolve([frame - start, handled - start]));
                    },
                    { once: true, capture: true },
                );
            });
            return {
                x: bounds.left + originX + (index % columns) * pitch + 3 * size + size / 2 - viewport.scrollLeft,
                y: bounds.top + originY + Math.floor(index / columns) * pitch + 3 * size + size / 2 - viewport.scrollTop,
            };
        }, click);
        await page.mouse.click(point.x, point.y);
        const [frame, handler] = await page.evaluate(() => window.benchEdit);
        times.push(frame);
        work.push(handler);
    }
    return { times, work };
}

async function rendererPeak(browser) {
    const session = await browser.target().createCDPSession();
    const { processInfo } = await session.send('SystemInfo.getProcessInfo');
    let peak = 0;
    for (const process of processInfo.filter((each) => each.type === 'renderer')) {
        const status = fs.readFileSync(`/proc/${process.id}/status`, 'utf8');
        peak = Math.max(peak, Number(/VmHWM:\s+(\d+)/.exec(status)[1]) / 1024);
    }
    return peak;
}

async function main() {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'font8-web-bench-'));
    const fontFile = path.join(work, 'unicode.fnt');
    const built = spawnSync(font8, ['build', DEJAVU, '--order', 'unicode:0-0xFFFF', '-o', fontFile]);
    if (built.status !== 0) throw new Error(built.stderr.toString());
    const browser = await puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        // Shared memory in /tmp: a chroot or a container may have no /dev/shm
        // of any size; and as root, no sandbox.
        args: ['--disable-dev-shm-usage', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
    });
    try {
        const fromFont = [];
        const fromFontFile = [];
        const edits = [];
        const handlers = [];
        for (let run = 0; run < runs; run++) {
            const { page } = await openPage(browser);
            fromFont.push(await buildAndFirstScreen(page, DEJAVU, 'unicode:0-0xFFFF'));
            const { times, work } = await pixelEdits(page, 10);
            edits.push(...times);
            handlers.push(...work);
            await page.close();
            const second = await openPage(browser);
            fromFontFile.push(await buildAndFirstScreen(second.page, fontFile, ''));
            await second.page.close();
        }
        console.log(`Build and first screen of 65,536 characters, change event to the frame after (median of ${runs}):`);
        verdict('DejaVu Sans Mono TTF, --order unicode:0-0xFFFF', median(fromFont), 2000, 'ms');
        verdict('its font file (512 KiB), taken as it is', median(fromFontFile), 2000, 'ms');
        console.log(`Pixel edit, pointerdown to the next frame (median of ${edits.length}, worst ${Math.max(...edits).toFixed(1)} ms):`);
        verdict('click on a pixel', median(edits), 50, 'ms');
        console.log(`  the page's handler alone: median ${median(handlers).toFixed(2)} ms, worst ${Math.max(...handlers).toFixed(2)} ms`);

        const { page, session } = await openPage(browser);
        await buildAndFirstScreen(page, DEJAVU, 'unicode:0-0xFFFF');
        await pixelEdits(page, 3);
        for (const button of ['download-sources', 'download-sheet', 'diff-button']) {
            await page.click(`#${button}`);
        }
        await session.send('Performance.enable');
        const { metrics } = await session.send('Performance.getMetrics');
        const metric = (name) => metrics.find((each) => each.name === name).value / 1048576;
        const wasm = await page.evaluate(() => state.toolkit.module.HEAP8.buffer.byteLength / 1048576);
        const peak = await rendererPeak(browser);
        console.log('Memory after the build, 3 edits, the zip of 32 font source files, 5 sheet pages and a diff:');
        console.log(`  JavaScript heap (CDP Performance.getMetrics)  used ${metric('JSHeapUsedSize').toFixed(1)} MiB of ${metric('JSHeapTotalSize').toFixed(1)} MiB`);
        console.log(`  WebAssembly memory (the module's HEAP8)       ${wasm.toFixed(1)} MiB`);
        verdict("renderer process's peak resident size (VmHWM)", peak, 256, 'MiB');
    } finally {
        await browser.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
    process.exit(failed ? 1 : 0);
}

main().catch((error) => {
    console.error(error.stack || error);
    process.exit(1);
});
