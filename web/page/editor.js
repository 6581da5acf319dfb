// The page: fonts of any kind that font8 reads, built with font8 build as on
// the command line, edited pixel by pixel on the sheet, compared with the
// font as loaded (font8 diff), checked against font source files (font8
// check) and downloaded as a font file, font source files (font2c) and a
// sheet (font8 sheet). Every result is a run of the real programs through
// the Toolkit; the page itself only edits pixel rows.
'use strict';

const element = (id) => document.getElementById(id);

const state = {
    toolkit: null,
    // The files the font is built of, kept to build it again with other options.
    inputs: [],
    fontName: '',
    layout: 'rows',
    // The font file's bytes as built or opened, which the edits are told against.
    loadedBytes: null,
    font: null,
    // The rows as last downloaded (or loaded): leaving with others asks first.
    savedRows: null,
    drag: null,
    showingDifferences: false,
    differencesTimer: 0,
};

const view = new SheetView(element('sheet-viewport'), element('sheet-spacer'), element('sheet-canvas'));

// --- Messages --------------------------------------------------------------

function tellStatus(text) {
    element('status').textContent = text;
}

// A command line as a shell would take it back.
function commandText(program, args) {
    const quoted = args.map((word) => (/^[\w.,:/+=@%-]+$/.test(word) ? word : `'${word.replace(/'/g, "'\\''")}'`));
    return [program, ...quoted].join(' ');
}

function textOf(bytes) {
    return new TextDecoder().decode(bytes);
}

// Lets the browser paint what was just said before a long run.
function nextPaint() {
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

// --- Opening and building --------------------------------------------------

async function openFiles(files) {
    if (files.length === 0 || !confirmDiscardingEdits()) return;
    state.inputs = await Promise.all(
        Array.from(files, async (file) => ({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) })),
    );
    element('input-names').textContent = state.inputs.map((input) => input.name).join(', ');
    await buildFont();
}

// The options of build as chosen, each only when it is given, and only
// those that build takes from inputs of `kind` (as font8's inputKind names
// it): a sheet takes the order and the layout, font source files none,
// their bytes being the font file's as they are (the chosen layout still
// draws them).
function buildOptions(kind) {
    const options = [];
    if (kind === 'font_sources') return options;
    const order = element('order').value.trim();
    if (order) options.push('--order', order);
    const layout = element('layout').value;
    if (layout !== 'rows') options.push('--layout', layout);
    if (kind === 'sheet') return options;
    const size = element('size').value.trim();
    if (size) options.push(element('outlines').checked ? '--outlines' : '--size', size);
    const rows = element('rows').value.trim();
    if (rows) options.push('--rows', rows);
    const face = element('face').value.trim();
    if (face) options.push('--face', face);
    return options;
}

// The font file's name: the first input's, without its endings; that of
// font source files is "font", that of a sheet's pages without the page.
function fontFileName(inputs) {
    const first = inputs[0].name;
    let base = first.replace(/\.gz$/i, '').replace(/\.[^.]*$/, '') || 'font';
    if (/\.c$/.test(first)) base = 'font';
    if (/\.png$/i.test(first)) base = base.replace(/-\d+$/, '');
    const name = `${base}.fnt`;
    return inputs.some((input) => input.name === name) ? `${base}-built.fnt` : name;
}

function putInputs(toolkit) {
    toolkit.removeAll();
    for (const input of state.inputs) toolkit.put(input.name, input.bytes);
}

async function buildFont() {
    if (state.inputs.length === 0) return;
    const toolkit = state.toolkit;
    const output = fontFileName(state.inputs);
    tellStatus('Building…');
    await nextPaint();
    putInputs(toolkit);
    const kind = toolkit.inputKind(state.inputs[0].name);
    const args = ['build', ...state.inputs.map((input) => input.name), '-o', output, ...buildOptions(kind)];
    element('command-line').textContent = commandText('font8', args);
    const taken = fontFileTakenAsIs(toolkit);
    const result = taken ? null : toolkit.run('font8', args);
    const built = result && result.status === 0 ? toolkit.file(output) : null;
    // A font built of sheets is in the layout their font8 chunk tells.
    const layout = built ? layoutBuilt(toolkit) : null;
    toolkit.removeAll();
    if (built) {
        element('summary').textContent = result.errors;
        element('errors').textContent = '';
        element('layout').value = layout;
        showFont(output, built);
    } else if (taken) {
        element('command-line').textContent = `${taken.name}: a font file, taken as it is`;
        element('summary').textContent = '';
        element('errors').textContent = '';
        showFont(taken.name, taken.bytes);
    } else {
        element('errors').textContent = result.errors;
        tellStatus(`font8 build failed (exit status ${result.status})${state.font ? ': the sheet shows the font before' : ''}`);
    }
}

// A lone input that font8 reads as a font file rather than as a font, a
// sheet or font source files, by font8's own rule.
function fontFileTakenAsIs(toolkit) {
    if (state.inputs.length !== 1) return null;
    const input = state.inputs[0];
    return toolkit.inputKind(input.name) === 'font_file' ? input : null;
}

// The layout of the font file that build wrote: the chosen one, or the one
// that the sheets' font8 chunk tells.
function layoutBuilt(toolkit) {
    const chosen = element('layout').value;
    const sheet = state.inputs.find((input) => toolkit.inputKind(input.name) === 'sheet');
    return sheet ? toolkit.sheetLayout(sheet.name, chosen) : chosen;
}

function showFont(name, bytes) {
    const layout = element('layout').value;
    state.fontName = name;
    state.layout = layout;
    state.loadedBytes = bytes;
    state.font = new FontPixels(state.toolkit.rowsOfFont(layout, bytes));
    state.savedRows = state.font.rows.slice();
    view.show(state.font);
    for (const id of ['download-font', 'download-sources', 'download-sheet', 'diff-button', 'check-input']) {
        element(id).disabled = false;
    }
    element('diff-output').textContent = '';
    element('results-output').textContent = '';
    element('results-command').textContent = '';
    element('check-status').textContent = '';
    element('check-output').textContent = '';
    state.showingDifferences = false;
    updateEditState();
    const partial = bytes.length % 8 === 0 ? '' : ` and ${bytes.length % 8} bytes of a partial one, kept as they are`;
    tellStatus(`${name}: ${state.font.count} characters${partial}, ${layout}`);
    const viewport = element('sheet-viewport');
    viewport.dataset.fontsShown = Number(viewport.dataset.fontsShown || 0) + 1;
}

function hasUnsavedEdits() {
    return state.font !== null && state.font.differsFrom(state.savedRows);
}

function confirmDiscardingEdits() {
    return !hasUnsavedEdits() || window.confirm('The edits made since the last download of the font file will be lost.');
}

// --- Editing -----------------------------------------------------------------

function updateEditState() {
    const font = state.font;
    element('undo').disabled = !font || font.undoSteps.length === 0;
    element('redo').disabled = !font || font.redoSteps.length === 0;
    const changed = font ? font.changed.size : 0;
    element('changes-status').textContent = font
        ? `${changed} character${changed === 1 ? '' : 's'} changed${hasUnsavedEdits() ? ', not downloaded' : ''}`
        : '';
    tellCursor();
}

function tellCursor() {
    const font = state.font;
    if (!font) return;
    const cursor = view.cursor;
    const code = `0x${cursor.index.toString(16).toUpperCase().padStart(4, '0')}`;
    const pixel = cursor.inside
        ? `, pixel ${cursor.x},${cursor.y} ${font.pixel(cursor.index, cursor.x, cursor.y) ? 'set' : 'clear'}`
        : '';
    const changed = font.isChanged(cursor.index) ? ', changed' : '';
    element('cursor-status').textContent = `${code}${changed}${pixel}`;
}

function setPixel(index, x, y, on) {
    if (state.font.setPixel(index, x, y, on)) view.drawCell(index);
}

function afterStep() {
    updateEditState();
    if (state.showingDifferences) {
        clearTimeout(state.differencesTimer);
        state.differencesTimer = setTimeout(showDifferences, 300);
    }
}

function startDrag(event) {
    if (event.button !== 0 || !state.font) return;
    const hit = view.pixelAt(event.clientX, event.clientY);
    if (!hit) return;
    event.preventDefault();
    element('sheet-viewport').focus({ preventScroll: true });
    view.moveCursor({ index: hit.index, inside: view.cursor.inside, x: hit.x, y: hit.y });
    // The drag sets what the first pixel was not, on every pixel it crosses.
    state.drag = { on: !state.font.pixel(hit.index, hit.x, hit.y), pointer: event.pointerId };
    element('sheet-canvas').setPointerCapture(event.pointerId);
    state.font.beginStep();
    setPixel(hit.index, hit.x, hit.y, state.drag.on);
    tellCursor();
}

function continueDrag(event) {
    if (!state.drag || event.pointerId !== state.drag.pointer) return;
    const events = event.getCoalescedEvents ? event.getCoalescedEvents() : [event];
    for (const each of events.length > 0 ? events : [event]) {
        const hit = view.pixelAt(each.clientX, each.clientY);
        if (hit) setPixel(hit.index, hit.x, hit.y, state.drag.on);
    }
}

function endDrag(event) {
    if (!state.drag || event.pointerId !== state.drag.pointer) return;
    state.drag = null;
    state.font.endStep();
    afterStep();
}

function undo() {
    replay(state.font.undo());
}

function redo() {
    replay(state.font.redo());
}

function replay(indices) {
    if (indices.length === 0) return;
    view.scrollIntoView(indices[0]);
    for (const index of indices) view.drawCell(index);
    afterStep();
}

// Arrows between characters, or between pixels once Enter entered one.
function sheetKey(event) {
    const font = state.font;
    if (!font || event.ctrlKey || event.metaKey || event.altKey) return;
    const cursor = { ...view.cursor };
    const columns = view.columns;
    const moves = cursor.inside
        ? { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }
        : {
              ArrowLeft: -1,
              ArrowRight: 1,
              ArrowUp: -columns,
              ArrowDown: columns,
              PageUp: -columns * view.rowsInView(),
              PageDown: columns * view.rowsInView(),
              Home: event.shiftKey ? -cursor.index : -(cursor.index % columns),
              End: event.shiftKey ? font.count : columns - 1 - (cursor.index % columns),
          };
    if (event.key in moves) {
        if (cursor.inside) {
            const [dx, dy] = moves[event.key];
            cursor.x = Math.min(7, Math.max(0, cursor.x + dx));
            cursor.y = Math.min(7, Math.max(0, cursor.y + dy));
        } else {
            cursor.index = Math.min(font.count - 1, Math.max(0, cursor.index + moves[event.key]));
        }
    } else if (event.key === 'Enter' && !cursor.inside) {
        cursor.inside = true;
    } else if (event.key === 'Escape' && cursor.inside) {
        cursor.inside = false;
    } else if (event.key === ' ' && cursor.inside) {
        font.beginStep();
        setPixel(cursor.index, cursor.x, cursor.y, !font.pixel(cursor.index, cursor.x, cursor.y));
        font.endStep();
        afterStep();
    } else {
        return;
    }
    event.preventDefault();
    view.moveCursor(cursor);
    tellCursor();
}

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y anywhere but in a text field, which has its own.
function historyKey(event) {
    if (!state.font || !(event.ctrlKey || event.metaKey) || event.altKey) return;
    const target = event.target;
    if (target instanceof HTMLInputElement && target.type !== 'file' && target.type !== 'checkbox') return;
    const key = event.key.toLowerCase();
    if (key === 'z' && !event.shiftKey) undo();
    else if ((key === 'z' && event.shiftKey) || key === 'y') redo();
    else return;
    event.preventDefault();
}

// --- Results -----------------------------------------------------------------

function editedBytes() {
    return state.toolkit.fontOfRows(state.layout, state.font.rows);
}

function baseName() {
    return state.fontName.replace(/\.[^.]*$/, '') || 'font';
}

function layoutOptions() {
    return state.layout === 'rows' ? [] : ['--layout', state.layout];
}

function save(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    // Revoked once the download surely has its bytes.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Runs a program on the font file as edited, alone in the store, and shows
// its messages; the result and the store's paths, which it then empties.
function runOnFontFile(program, args, extraFiles = []) {
    const toolkit = state.toolkit;
    toolkit.removeAll();
    toolkit.put(state.fontName, editedBytes());
    for (const [path, bytes] of extraFiles) toolkit.put(path, bytes);
    const result = toolkit.run(program, args);
    return { result, paths: toolkit.paths() };
}

function showRun(program, args, result) {
    element('results-command').textContent = `${commandText(program, args)}: exit status ${result.status}`;
    element('results-output').textContent = textOf(result.output) + result.errors;
}

function downloadFont() {
    const bytes = editedBytes();
    save(state.fontName, bytes, 'application/octet-stream');
    state.savedRows = state.font.rows.slice();
    updateEditState();
    tellStatus(`${state.fontName}: ${bytes.length} bytes downloaded`);
}

function downloadSources() {
    const args = [state.fontName];
    const { result, paths } = runOnFontFile('font2c', args);
    showRun('font2c', args, result);
    const sources = paths.filter((path) => /^font\d{2,}\.c$/.test(path));
    if (result.status === 0 && sources.length > 0) {
        const name = `${baseName()}-sources.zip`;
        save(name, state.toolkit.zipOf(sources), 'application/zip');
        tellStatus(`${name}: ${sources.join(', ')} downloaded`);
    }
    state.toolkit.removeAll();
}

function downloadSheet() {
    const sheet = `${baseName()}-sheet.png`;
    const args = ['sheet', state.fontName, '-o', sheet, ...layoutOptions()];
    const { result, paths } = runOnFontFile('font8', args);
    showRun('font8', args, result);
    const pages = paths.filter((path) => path !== state.fontName);
    if (result.status === 0 && pages.length === 1) {
        save(pages[0], state.toolkit.file(pages[0]), 'image/png');
        tellStatus(`${pages[0]} downloaded`);
    } else if (result.status === 0 && pages.length > 1) {
        const name = `${baseName()}-sheet.zip`;
        save(name, state.toolkit.zipOf(pages), 'application/zip');
        tellStatus(`${name}: ${pages.length} pages downloaded`);
    }
    state.toolkit.removeAll();
}

function showDifferences() {
    if (!state.font) return;
    const args = ['diff', 'original.fnt', 'edited.fnt', ...layoutOptions()];
    const toolkit = state.toolkit;
    toolkit.removeAll();
    toolkit.put('original.fnt', state.loadedBytes);
    toolkit.put('edited.fnt', editedBytes());
    const result = toolkit.run('font8', args);
    toolkit.removeAll();
    state.showingDifferences = true;
    element('diff-output').textContent =
        `${commandText('font8', args)}: exit status ${result.status}\n` + textOf(result.output) + result.errors;
}

async function checkSources(files) {
    if (!state.font || files.length === 0) return;
    const sources = await Promise.all(
        Array.from(files, async (file) => [`check/${file.name}`, new Uint8Array(await file.arrayBuffer())]),
    );
    const args = ['check', state.fontName, 'check'];
    const { result } = runOnFontFile('font8', args, sources);
    state.toolkit.removeAll();
    const verdicts = {
        0: `exactly what font2c makes of ${state.fontName} as edited`,
        1: `not what font2c makes of ${state.fontName} as edited`,
    };
    const verdict = verdicts[result.status] ?? 'not checked';
    element('check-status').textContent = `${commandText('font8', args)}: exit status ${result.status}, ${verdict}`;
    element('check-output').textContent = textOf(result.output) + result.errors;
}

// --- Wiring ------------------------------------------------------------------

function dropTarget(zone, onFiles) {
    zone.addEventListener('dragover', (event) => {
        event.preventDefault();
        event.stopPropagation();
        zone.classList.add('dragging');
    });
    zone.addEventListener('dragleave', () => zone.classList.remove('dragging'));
    zone.addEventListener('drop', (event) => {
        event.preventDefault();
        event.stopPropagation();
        zone.classList.remove('dragging');
        onFiles(event.dataTransfer.files);
    });
}

function wire() {
    // A font dropped anywhere but on the check's zone is opened.
    dropTarget(document.documentElement, openFiles);
    dropTarget(element('check-drop-zone'), (files) => checkSources(files));
    element('file-input').addEventListener('change', (event) => {
        openFiles(event.target.files);
        event.target.value = '';
    });
    element('check-input').addEventListener('change', (event) => {
        checkSources(event.target.files);
        event.target.value = '';
    });
    element('options').addEventListener('submit', (event) => {
        event.preventDefault();
        if (confirmDiscardingEdits()) buildFont();
    });
    element('undo').addEventListener('click', undo);
    element('redo').addEventListener('click', redo);
    element('zoom').addEventListener('change', (event) => view.setPixelSize(Number(event.target.value)));
    element('columns').addEventListener('change', (event) => view.setColumns(Number(event.target.value)));
    element('download-font').addEventListener('click', downloadFont);
    element('download-sources').addEventListener('click', downloadSources);
    element('download-sheet').addEventListener('click', downloadSheet);
    element('diff-button').addEventListener('click', showDifferences);
    const canvas = element('sheet-canvas');
    canvas.addEventListener('pointerdown', startDrag);
    canvas.addEventListener('pointermove', continueDrag);
    canvas.addEventListener('pointerup', endDrag);
    canvas.addEventListener('pointercancel', endDrag);
    const viewport = element('sheet-viewport');
    viewport.addEventListener('keydown', sheetKey);
    viewport.addEventListener('focus', () => view.drawCell(view.cursor.index));
    viewport.addEventListener('blur', () => view.drawCell(view.cursor.index));
    document.addEventListener('keydown', historyKey);
    window.addEventListener('beforeunload', (event) => {
        if (!hasUnsavedEdits()) return;
        event.preventDefault();
        event.returnValue = '';
    });
}

async function start() {
    wire();
    try {
        state.toolkit = await Toolkit.load(createFont8Module);
    } catch (error) {
        tellStatus(`font8 did not load: ${error}`);
        return;
    }
    element('file-input').disabled = false;
    element('build-button').disabled = false;
    tellStatus('Ready: drop a font or open files.');
    document.body.dataset.ready = 'true';
}

start();
