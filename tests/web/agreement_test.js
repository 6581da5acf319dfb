// The web page's font8 and font2c against the native programs: every row of
// the table runs the same command lines in both, the web build over its
// files in memory, the native programs in a scratch folder holding the same
// inputs under the same names, and after every step the exit status,
// standard output, standard error and every file of the folder must be the
// same, byte for byte.
//
// node agreement_test.js --web WEB_BUILD_DIR --font8 FONT8 --font2c FONT2C --source REPO_ROOT
//
// Exit status 77 (skipped) when the web build is missing, unless
// FONT2C_WEB_REQUIRED=1 is in the environment.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const SKIPPED = 77;

function parseArguments(words) {
    const options = {};
    for (let at = 0; at < words.length; at += 2) {
        const name = words[at].replace(/^--/, '');
        if (!['web', 'font8', 'font2c', 'source'].includes(name) || at + 1 >= words.length) {
            throw new Error(`usage: agreement_test.js --web DIR --font8 FONT8 --font2c FONT2C --source DIR`);
        }
        options[name] = path.resolve(words[at + 1]);
    }
    for (const name of ['web', 'font8', 'font2c', 'source']) {
        if (!options[name]) throw new Error(`agreement_test.js: --${name} is missing`);
    }
    return options;
}

// ---------------------------------------------------------------------------
// Inputs: where each of a row's files comes from. A system font may be
// missing (the row is then skipped, with a note); the fixtures never are.

function fixture(name) {
    return { kind: 'fixture', name: `tests/font8/fixtures/${name}` };
}

function example(name) {
    return { kind: 'fixture', name: `examples/${name}` };
}

function systemFont(file) {
    return { kind: 'system', file };
}

// A PCF of a BDF fixture, made by Debian's bdftopcf (xfonts-utils), as the
// native tests make theirs; gzipped when `gzipped`.
function pcfOf(bdfName, gzipped) {
    return { kind: 'pcf', bdfName, gzipped };
}

// The first `length` bytes of `input`: a font whose tables or records run
// past its end.
function cut(input, length) {
    return { ...input, remade: (bytes) => bytes.subarray(0, length) };
}

// `input`, a TrueType font, in a WOFF (its tables deflated) or WOFF2 (all
// tables in one Brotli stream, none transformed) wrapper.
function woffOf(input) {
    return { ...input, remade: woff };
}

function woff2Of(input) {
    return { ...input, remade: woff2 };
}

// The tables of an sfnt: [{tag, bytes}], sorted by tag.
function sfntTables(font) {
    const tables = [];
    for (let at = 12; at < 12 + 16 * font.readUInt16BE(4); at += 16) {
        const offset = font.readUInt32BE(at + 8);
        const length = font.readUInt32BE(at + 12);
        tables.push({ tag: font.subarray(at, at + 4), bytes: font.subarray(offset, offset + length) });
    }
    return tables.sort((a, b) => Buffer.compare(a.tag, b.tag));
}

const paddedTo4 = (length) => (length + 3) & ~3;

function sfntSize(tables) {
    return tables.reduce((size, table) => size + paddedTo4(table.bytes.length), 12 + 16 * tables.length);
}

function woff(font) {
    const tables = sfntTables(font);
    const header = Buffer.alloc(44 + 20 * tables.length);
    const parts = [header];
    let offset = header.length;
    tables.forEach((table, index) => {
        const deflated = zlib.deflateSync(table.bytes);
        const stored = deflated.length < table.bytes.length ? deflated : table.bytes;
        const entry = 44 + 20 * index;
        table.tag.copy(header, entry);
        header.writeUInt32BE(offset, entry + 4);
        header.writeUInt32BE(stored.length, entry + 8);
        header.writeUInt32BE(table.bytes.length, entry + 12);
        header.writeUInt32BE(font.readUInt32BE(12 + 16 * index + 4), entry + 16);
        parts.push(stored, Buffer.alloc(paddedTo4(stored.length) - stored.length));
        offset += paddedTo4(stored.length);
    });
    header.write('wOFF', 0, 'latin1');
    header.writeUInt32BE(font.readUInt32BE(0), 4);
    header.writeUInt32BE(offset, 8);
    header.writeUInt16BE(tables.length, 12);
    header.writeUInt32BE(sfntSize(tables), 16);
    header.writeUInt16BE(1, 20);
    return Buffer.concat(parts);
}

function base128(value) {
    const bytes = [value & 0x7f];
    for (let rest = value >>> 7; rest > 0; rest >>>= 7) bytes.unshift(0x80 | (rest & 0x7f));
    return Buffer.from(bytes);
}

function woff2(font) {
    const tables = sfntTables(font);
    if (tables.some((table) => ['glyf', 'loca'].includes(table.tag.toString('latin1')))) {
        throw new Error('woff2Of: outlines need the glyf transform, which this test does not make');
    }
    // Flags 63: the tag follows; transform version 0: none, for these tables.
    const directory = Buffer.concat(tables.map((table) => Buffer.concat([Buffer.from([63]), table.tag,
        base128(table.bytes.length)])));
    const compressed = zlib.brotliCompressSync(Buffer.concat(tables.map((table) => table.bytes)));
    const header = Buffer.alloc(48);
    const length = paddedTo4(header.length + directory.length + compressed.length);
    header.write('wOF2', 0, 'latin1');
    header.writeUInt32BE(font.readUInt32BE(0), 4);
    header.writeUInt32BE(length, 8);
    header.writeUInt16BE(tables.length, 12);
    header.writeUInt32BE(sfntSize(tables), 16);
    header.writeUInt32BE(compressed.length, 20);
    header.writeUInt16BE(1, 24);
    const file = Buffer.alloc(length);
    Buffer.concat([header, directory, compressed]).copy(file);
    return file;
}

class InputLoader {
    constructor(options, scratch) {
        this.options = options;
        this.scratch = scratch;
        this.bdftopcf = findProgram('bdftopcf');
    }

    // {bytes} or {missing: why}.
    load(input) {
        const loaded = this.loadWhole(input);
        if (loaded.missing || !input.remade) return loaded;
        return { bytes: input.remade(loaded.bytes) };
    }

    loadWhole(input) {
        if (input.kind === 'fixture') {
            return { bytes: fs.readFileSync(path.join(this.options.source, input.name)) };
        }
        if (input.kind === 'system') {
            if (!fs.existsSync(input.file)) return { missing: `${input.file} is not installed` };
            return { bytes: fs.readFileSync(input.file) };
        }
        if (!this.bdftopcf) return { missing: 'bdftopcf (xfonts-utils) is not installed' };
        const pcf = path.join(this.scratch, `${input.bdfName}.pcf`);
        const bdf = path.join(this.options.source, 'tests/font8/fixtures', `${input.bdfName}.bdf`);
        const made = childProcess.spawnSync(this.bdftopcf, ['-o', pcf, bdf]);
        if (made.status !== 0) throw new Error(`bdftopcf ${bdf}: ${made.stderr}`);
        const bytes = fs.readFileSync(pcf);
        return { bytes: input.gzipped ? zlib.gzipSync(bytes) : bytes };
    }
}

function findProgram(name) {
    for (const folder of (process.env.PATH || '').split(path.delimiter)) {
        const candidate = path.join(folder || '.', name);
        try {
            fs.accessSync(candidate, fs.constants.X_OK);
            return candidate;
        } catch {
            // Not in this folder.
        }
    }
    return null;
}

// ---------------------------------------------------------------------------
// The table. A row: its inputs (name in the folder -> where from) and its
// steps, each one of
//   ['font8' | 'font2c', ...words]       a run of a program, which natively succeeds
//   exits(STATUS, 'font8', ...words)     a run whose native exit status is STATUS
//   paths => [...words]                  a run whose words depend on the files there
//   {flip: FILE, at: bytes => OFFSET}    one byte changed (its low bit), in both
//   {move: FILE, to: FILE}               a file moved, in both
//   {zip: paths => [...]}                the toolkit's zip of those files, unpacked,
//                                        against the native files of those names
//   webRefuses(REASON, 'font8', ...words) a run that natively succeeds and that the
//                                        web refuses (exit 2, "font8: REASON"), writing
//                                        nothing: one of the differences the README lists
// The statuses keep the table honest: a row whose runs all fail alike on a
// mistyped option would agree and test nothing.

const exits = (status, ...words) => ({ words, status });
const webRefuses = (reason, ...words) => ({ words, status: 0, webRefusal: `font8: ${reason}\n` });
// The page's FreeType, like font8.exe's, is built without Brotli.
const NO_WOFF2 = (file) => `${file}: a WOFF2 font, which this font8 does not read: its FreeType is built without Brotli`;
const pages = (stem) => (paths) => paths.filter((name) => new RegExp(`^${stem}-\\d\\d\\.png$`).test(name));
const fontSources = (paths) => paths.filter((name) => /^font\d\d+\.c$/.test(name));
// The last hex digit of the first 0x00 byte at or after `from`.
const zeroByteAt = (from) => (bytes) => Buffer.from(bytes).indexOf('0x00', from) + 3;

const HEXDIGITS = { 'hexdigits.fnt': example('hexdigits.fnt') };
const DEJAVU_MONO = {
    'DejaVuSansMono.ttf': systemFont('/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf'),
};
const MISAKI = { 'misaki_gothic.ttf': systemFont('/usr/share/fonts/truetype/misaki/misaki_gothic.ttf') };
const CONSOLE_FONTS = {
    'Lat15-Fixed16.psf.gz': systemFont('/usr/share/consolefonts/Lat15-Fixed16.psf.gz'),
    'Uni2-VGA8.psf.gz': systemFont('/usr/share/consolefonts/Uni2-VGA8.psf.gz'),
};

const TABLE = [
    {
        name: 'the sample font: font2c, its zip, check, show, sheets, and back from a sheet and from sources',
        inputs: HEXDIGITS,
        steps: [
            ['font2c', 'hexdigits.fnt'],
            { zip: fontSources },
            ['font8', 'check', 'hexdigits.fnt'],
            ['font8', 'show', 'hexdigits.fnt', '--from', '0x30', '--count', '24'],
            ['font8', 'sheet', 'hexdigits.fnt', '-o', 'hex.png'],
            ['font8', 'sheet', 'hexdigits.fnt', '-o', 'hex8.png', '--scale', '8', '--columns', '16',
                '--from', '0x20', '--count', '96', '--layout', 'columns', '--first', '0x10'],
            ['font8', 'sheet', 'hexdigits.fnt', '-o', '-', '--count', '16', '--scale', '2'],
            ['font8', 'build', 'hex.png', '-o', 'back.fnt'],
            ['font8', 'diff', 'hexdigits.fnt', 'back.fnt'],
            ['font8', 'build', 'font01.c', '-o', 'sources.fnt'],
            ['font8', 'build', '.', '-o', 'folder.fnt'],
            ['font8', 'build', 'font01.c', '-o', '-'],
        ],
    },
    {
        name: 'check of font source files with a differing byte, in the current folder and in another',
        inputs: HEXDIGITS,
        steps: [
            ['font2c', 'hexdigits.fnt'],
            { flip: 'font01.c', at: zeroByteAt(3000) },
            exits(1, 'font8', 'check', 'hexdigits.fnt'),
            { move: 'font01.c', to: 'src/font01.c' },
            exits(1, 'font8', 'check', 'hexdigits.fnt', 'src'),
            exits(2, 'font8', 'check', 'hexdigits.fnt', 'nowhere'),
            exits(1, 'font8', 'diff', 'hexdigits.fnt', 'src/font01.c', '--sheet', 'changes.png'),
        ],
    },
    {
        name: 'a sheet of several pages, read back together and one page onto its base',
        inputs: HEXDIGITS,
        steps: [
            ['font8', 'sheet', 'hexdigits.fnt', '-o', 'tall.png', '--scale', '16', '--columns', '1'],
            (paths) => ['font8', 'build', ...pages('tall')(paths), '-o', 'back.fnt'],
            ['font8', 'diff', 'hexdigits.fnt', 'back.fnt'],
            ['font8', 'build', 'tall-02.png', '--base', 'hexdigits.fnt', '-o', 'part.fnt'],
            exits(2, 'font8', 'sheet', 'hexdigits.fnt', '-o', '-', '--scale', '16', '--columns', '1'),
        ],
    },
    {
        name: 'BDF fixtures: orders, layouts, rows, show, count, font2c',
        inputs: {
            'tiny.bdf': fixture('tiny.bdf'),
            'jis.bdf': fixture('jis.bdf'),
            'strike9.bdf': fixture('strike9.bdf'),
            'strike5.bdf': fixture('strike5.bdf'),
        },
        steps: [
            ['font8', 'build', 'tiny.bdf', '-o', 'tiny.fnt'],
            ['font8', 'build', 'tiny.bdf', '-o', 'native.fnt', '--order', 'native'],
            ['font8', 'build', 'tiny.bdf', '-o', 'columns.fnt', '--layout', 'columns', '--order', 'cp437'],
            ['font8', 'build', 'tiny.bdf', '-o', 'lsb.fnt', '--layout', 'rows-lsb',
                '--order', 'unicode:0x20-0x7F'],
            ['font8', 'build', 'tiny.bdf', '--count', 'characters'],
            ['font8', 'show', 'tiny.bdf', '--order', 'unicode:0x20-0x7F'],
            ['font8', 'build', 'jis.bdf', '-o', 'jis.fnt', '--order', 'jis0208'],
            ['font8', 'build', 'jis.bdf', '-o', 'sjis.fnt', '--order', 'sjis'],
            ['font2c', 'jis.fnt'],
            { zip: fontSources },
            ['font8', 'check', 'jis.fnt'],
            ['font8', 'show', 'jis.bdf', '--order', 'jis0208', '--from', '0x118', '--count', '8'],
            ['font8', 'build', 'jis.bdf', '--count', 'files', '--order', 'jis0208'],
            exits(2, 'font8', 'build', 'strike9.bdf', '-o', 'strike9.fnt'),
            ['font8', 'build', 'strike9.bdf', '-o', 'strike9.fnt', '--rows', '1-8'],
            ['font8', 'build', 'strike5.bdf', '-o', 'strike5.fnt', '--order', 'encoding:0x41-0x5A'],
            ['font8', 'sheet', 'strike5.bdf', 'tiny.bdf', '-o', 'two.png', '--order', 'unicode:0x41-0x5A'],
            exits(1, 'font8', 'diff', 'strike9.bdf', 'strike9.fnt', '--rows', '0-7', '--sheet', 'rows.png'),
        ],
    },
    {
        name: 'PCF and gzipped PCF, made of the BDF fixtures',
        inputs: {
            'tiny.pcf': pcfOf('tiny', false),
            'jis.pcf.gz': pcfOf('jis', true),
            'jis.bdf': fixture('jis.bdf'),
        },
        steps: [
            ['font8', 'build', 'tiny.pcf', '-o', 'tiny.fnt', '--order', 'cp437'],
            ['font8', 'build', 'jis.pcf.gz', '-o', 'jis.fnt', '--order', 'jis0208'],
            ['font8', 'diff', 'jis.pcf.gz', 'jis.bdf', '--order', 'jis0208'],
            ['font8', 'show', 'tiny.pcf', '--order', 'encoding:0x20-0x7F'],
        ],
    },
    {
        name: 'PSF and TrueType fixtures: strikes, outlines, faces, glyphs too large',
        inputs: {
            'tiny.psf': fixture('tiny.psf'),
            'strikes10_12.ttf': fixture('strikes10_12.ttf'),
            'outlines_strike12.ttf': fixture('outlines_strike12.ttf'),
            'two_faces.ttc': fixture('two_faces.ttc'),
            'large_square.ttf': fixture('large_square.ttf'),
            'huge_square.ttf': fixture('huge_square.ttf'),
        },
        steps: [
            ['font8', 'build', 'tiny.psf', '-o', 'psf.fnt', '--order', 'cp437'],
            ['font8', 'show', 'tiny.psf', '--order', 'native'],
            ['font8', 'build', 'strikes10_12.ttf', '-o', 'strike10.fnt', '--size', '10', '--rows', '1-8'],
            ['font8', 'build', 'strikes10_12.ttf', '-o', 'strike12.fnt', '--size', '12', '--rows', '2-9'],
            exits(2, 'font8', 'build', 'strikes10_12.ttf', '-o', 'strike11.fnt', '--size', '11'),
            ['font8', 'build', 'outlines_strike12.ttf', '-o', 'outlines.fnt', '--outlines', '8'],
            ['font8', 'build', 'outlines_strike12.ttf', '-o', 'strike.fnt', '--size', '12', '--rows', '0-7'],
            ['font8', 'build', 'two_faces.ttc', '-o', 'face1.fnt', '--face', '1',
                '--order', 'unicode:0x41-0x41'],
            exits(2, 'font8', 'build', 'two_faces.ttc', '-o', 'face2.fnt', '--face', '2'),
            exits(1, 'font8', 'diff', 'two_faces.ttc', 'face1.fnt', '--order', 'unicode:0x41-0x41'),
            ['font8', 'build', 'large_square.ttf', '-o', 'large.fnt', '--order', 'cp437'],
            ['font8', 'build', 'huge_square.ttf', '-o', 'huge.fnt', '--outlines', '8', '--order', 'cp437'],
            ['font8', 'sheet', 'large_square.ttf', 'huge_square.ttf', '-o', 'squares.png', '--order', 'cp437',
                '--from', '0x40', '--count', '64'],
        ],
    },
    {
        name: 'WOFF and WOFF2 wrappers of the TrueType fixtures',
        inputs: {
            'strikes.ttf': fixture('strikes10_12.ttf'),
            'strikes.woff': woffOf(fixture('strikes10_12.ttf')),
            'strikes.woff2': woff2Of(fixture('strikes10_12.ttf')),
            'outlines.ttf': fixture('outlines_strike12.ttf'),
            'outlines.woff': woffOf(fixture('outlines_strike12.ttf')),
        },
        steps: [
            ['font8', 'build', 'strikes.woff', '-o', 'woff.fnt', '--size', '10', '--rows', '1-8'],
            ['font8', 'diff', 'strikes.woff', 'strikes.ttf', '--size', '10', '--rows', '1-8'],
            webRefuses(NO_WOFF2('strikes.woff2'), 'font8', 'build', 'strikes.woff2', '--count', 'characters',
                '--size', '12', '--rows', '2-9'),
            webRefuses(NO_WOFF2('strikes.woff2'), 'font8', 'diff', 'strikes.woff2', 'strikes.ttf',
                '--size', '12', '--rows', '2-9'),
            webRefuses(NO_WOFF2('strikes.woff2'), 'font8', 'show', 'strikes.woff2', '--size', '10',
                '--rows', '1-8', '--order', 'unicode:0x41-0x67'),
            ['font8', 'build', 'outlines.woff', '-o', 'outlines.fnt', '--outlines', '8', '--order', 'cp437'],
            ['font8', 'diff', 'outlines.woff', 'outlines.ttf', '--outlines', '8'],
        ],
    },
    {
        name: 'refusals: missing files, unknown commands and options, damaged fonts and sheets',
        inputs: {
            'hexdigits.fnt': example('hexdigits.fnt'),
            'cut.ttf': cut(fixture('strikes10_12.ttf'), 200),
            'cut.bdf': cut(fixture('tiny.bdf'), 500),
            'cut.psf': cut(fixture('tiny.psf'), 40),
            'odd.fnt': cut(example('hexdigits.fnt'), 1001),
        },
        steps: [
            exits(1, 'font2c'),
            exits(255, 'font2c', 'missing.fnt'),
            exits(1, 'font2c', 'hexdigits.fnt', 'extra'),
            exits(2, 'font8'),
            exits(2, 'font8', 'nope'),
            ['font8', '--version'],
            ['font8', 'build', '--help'],
            exits(2, 'font8', 'show', 'missing.fnt'),
            exits(2, 'font8', 'build', 'missing.bdf', '-o', 'x.fnt'),
            exits(2, 'font8', 'build', 'hexdigits.fnt'),
            exits(2, 'font8', 'build', 'cut.ttf', '-o', 'x.fnt'),
            exits(2, 'font8', 'build', 'cut.bdf', '-o', 'x.fnt'),
            exits(2, 'font8', 'build', 'cut.psf', '-o', 'x.fnt'),
            ['font8', 'show', 'odd.fnt', '--from', '0x7A'],
            ['font2c', 'odd.fnt'],
            ['font8', 'check', 'odd.fnt'],
            ['font8', 'sheet', 'hexdigits.fnt', '-o', 'hex.png', '--count', '40'],
            { flip: 'hex.png', at: (bytes) => Buffer.from(bytes).indexOf('IDAT') + 20 },
            exits(2, 'font8', 'build', 'hex.png', '-o', 'x.fnt'),
            exits(2, 'font8', 'sheet', 'hexdigits.fnt', '-o', 'wide.png', '--scale', '64',
                '--columns', '1024'),
            exits(2, 'font8', 'check', 'missing.fnt'),
            exits(2, 'font8', 'diff', 'hexdigits.fnt', 'missing.fnt'),
            exits(2, 'font8', 'show', 'hexdigits.fnt', '--order', 'nonsense'),
        ],
    },
    {
        name: 'font2c where the font source files of a larger font lie',
        inputs: { ...HEXDIGITS, ...DEJAVU_MONO },
        steps: [
            exits(2, 'font8', 'build', 'DejaVuSansMono.ttf', '-o', 'dejavu.fnt', '--order', 'jis0208',
                '--size', '8'),
            ['font8', 'build', 'DejaVuSansMono.ttf', '-o', 'dejavu.fnt', '--order', 'jis0208', '--size', '8',
                '--rows', '2-9'],
            ['font2c', 'dejavu.fnt'],
            { zip: fontSources },
            ['font8', 'check', 'dejavu.fnt'],
            ['font2c', 'hexdigits.fnt'],
            exits(1, 'font8', 'check', 'hexdigits.fnt'),
        ],
    },
    {
        name: 'DejaVu Sans Mono in code orders, sizes, rows and layouts',
        inputs: DEJAVU_MONO,
        steps: [
            ['font8', 'build', 'DejaVuSansMono.ttf', '-o', 'dejavu.fnt', '--order', 'jis0208'],
            ['font8', 'build', 'DejaVuSansMono.ttf', '-o', 'cp437.fnt', '--order', 'cp437', '--size', '10',
                '--rows', '1-8'],
            ['font8', 'build', 'DejaVuSansMono.ttf', '-o', 'ascii.fnt', '--order', 'unicode:0x20-0x7E',
                '--layout', 'columns', '--outlines', '8', '--rows', '2-9'],
            ['font8', 'build', 'DejaVuSansMono.ttf', '--count', 'characters'],
            ['font8', 'build', 'DejaVuSansMono.ttf', '--count', 'files', '--order', 'jis0208'],
            ['font8', 'show', 'DejaVuSansMono.ttf', '--order', 'unicode:0x40-0x5F'],
            ['font8', 'sheet', 'DejaVuSansMono.ttf', '-o', 'ascii.png', '--order', 'unicode:0x20-0x7E',
                '--scale', '6'],
            exits(1, 'font8', 'diff', 'dejavu.fnt', 'DejaVuSansMono.ttf', '--order', 'jis0208', '--size', '9',
                '--rows', '2-9', '--sheet', 'd.png'),
        ],
    },
    {
        name: 'Misaki Gothic in JIS X 0208: font source files, their zip, a sheet of pages, diff with DejaVu',
        inputs: { ...MISAKI, ...DEJAVU_MONO },
        steps: [
            ['font8', 'build', 'misaki_gothic.ttf', '-o', 'misaki.fnt', '--order', 'jis0208'],
            ['font2c', 'misaki.fnt'],
            { zip: fontSources },
            ['font8', 'check', 'misaki.fnt'],
            { flip: 'font03.c', at: zeroByteAt(60000) },
            exits(1, 'font8', 'check', 'misaki.fnt'),
            ['font8', 'sheet', 'misaki.fnt', '-o', 'plane.png', '--scale', '4', '--columns', '16'],
            (paths) => ['font8', 'build', ...pages('plane')(paths), '-o', 'back.fnt'],
            ['font8', 'diff', 'misaki.fnt', 'back.fnt'],
            ['font8', 'sheet', 'misaki_gothic.ttf', '-o', 'kana.png', '--order', 'jis0208', '--from', '0x11A',
                '--count', '200', '--scale', '3'],
            ['font8', 'show', 'misaki_gothic.ttf', '--order', 'sjis', '--from', '0x889F', '--count', '16'],
            ['font8', 'build', 'misaki_gothic.ttf', '-o', 'jisx0201.fnt', '--order', 'jisx0201'],
            exits(1, 'font8', 'diff', 'misaki.fnt', 'DejaVuSansMono.ttf', '--order', 'jis0208',
                '--from', '0x11A', '--count', '300', '--sheet', 'd.png'),
        ],
    },
    {
        name: "console fonts of console-setup: gzipped PSF",
        inputs: CONSOLE_FONTS,
        steps: [
            ['font8', 'build', 'Uni2-VGA8.psf.gz', '-o', 'vga8.fnt', '--order', 'cp437'],
            ['font8', 'build', 'Lat15-Fixed16.psf.gz', '-o', 'fixed16.fnt', '--order', 'cp437',
                '--rows', '4-11'],
            ['font8', 'build', 'Lat15-Fixed16.psf.gz', '-o', 'native16.fnt', '--order', 'native',
                '--rows', '3-10', '--layout', 'rows-lsb'],
            ['font2c', 'vga8.fnt'],
            ['font8', 'check', 'vga8.fnt'],
            ['font8', 'sheet', 'vga8.fnt', 'fixed16.fnt', '-o', 'both.png', '--columns', '16'],
            ['font8', 'show', 'Uni2-VGA8.psf.gz', '--order', 'cp437', '--from', '0xB0', '--count', '16'],
            exits(1, 'font8', 'diff', 'vga8.fnt', 'fixed16.fnt', '--sheet', 'd.png'),
        ],
    },
];

// ---------------------------------------------------------------------------
// The two worlds: the same operations on the web module's files and on a
// native scratch folder.

class WebWorld {
    constructor(toolkit) {
        this.toolkit = toolkit;
        toolkit.removeAll();
    }

    put(name, bytes) {
        this.toolkit.put(name, bytes);
    }

    run(program, words) {
        const result = this.toolkit.run(program, words);
        return {
            status: result.status,
            output: Buffer.from(result.output),
            errors: Buffer.from(result.errors),
        };
    }

    // Every file: path -> Buffer.
    files() {
        const files = new Map();
        for (const name of this.toolkit.paths()) files.set(name, Buffer.from(this.toolkit.file(name)));
        return files;
    }

    flip(name, offset) {
        const bytes = Uint8Array.from(this.toolkit.file(name));
        bytes[offset] ^= 1;
        this.toolkit.put(name, bytes);
    }

    move(from, to) {
        this.toolkit.put(to, this.toolkit.file(from));
        this.toolkit.remove(from);
    }
}

class NativeWorld {
    constructor(programs, folder) {
        this.programs = programs;
        this.folder = folder;
        fs.mkdirSync(folder);
    }

    put(name, bytes) {
        const file = path.join(this.folder, name);
        fs.mkdirSync(path.dirname(file), { recursive: true });
        fs.writeFileSync(file, bytes);
    }

    // Run as a shell runs a program found on the PATH: argv[0] is its name,
    // which font2c's usage message repeats.
    run(program, words) {
        const result = childProcess.spawnSync(this.programs[program], words, {
            cwd: this.folder,
            argv0: program,
            maxBuffer: 256 << 20,
        });
        if (result.error) throw result.error;
        const status = result.status === null ? `signal ${result.signal}` : result.status;
        return { status, output: result.stdout, errors: result.stderr };
    }

    files() {
        return filesUnder(this.folder);
    }

    flip(name, offset) {
        const bytes = fs.readFileSync(path.join(this.folder, name));
        bytes[offset] ^= 1;
        fs.writeFileSync(path.join(this.folder, name), bytes);
    }

    move(from, to) {
        this.put(to, fs.readFileSync(path.join(this.folder, from)));
        fs.rmSync(path.join(this.folder, from));
    }
}

// Every file under `folder`, sorted by path: path ('/' between folders) -> Buffer.
function filesUnder(folder) {
    const files = [];
    const walk = (at, prefix) => {
        for (const entry of fs.readdirSync(at, { withFileTypes: true })) {
            const name = prefix + entry.name;
            if (entry.isDirectory()) walk(path.join(at, entry.name), `${name}/`);
            else files.push([name, fs.readFileSync(path.join(at, entry.name))]);
        }
    };
    walk(folder, '');
    return new Map(files.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
}

// ---------------------------------------------------------------------------
// Comparisons: each returns the differences it found, as lines of text.

function describeBytes(label, web, native) {
    if (Buffer.compare(web, native) === 0) return [];
    let at = 0;
    while (at < web.length && at < native.length && web[at] === native[at]) at++;
    // A short text whole, a longer one around the difference.
    const around = (bytes) => {
        const shown = bytes.length <= 240 ? bytes : bytes.subarray(Math.max(0, at - 40), at + 40);
        return JSON.stringify(shown.toString());
    };
    return [
        `${label}: web ${web.length} bytes, native ${native.length}, first difference at byte ${at}`,
        `    web:    ${around(web)}`,
        `    native: ${around(native)}`,
    ];
}

function compareRuns(label, web, native) {
    const differences = [];
    if (web.status !== native.status) {
        differences.push(`${label}: exit status web ${web.status}, native ${native.status}`);
    }
    differences.push(...describeBytes(`${label}: standard output`, web.output, native.output));
    differences.push(...describeBytes(`${label}: standard error`, web.errors, native.errors));
    return differences;
}

// The files that differ: name -> the lines that tell how.
function compareFiles(webFiles, nativeFiles) {
    const differences = new Map();
    const names = new Set([...webFiles.keys(), ...nativeFiles.keys()]);
    for (const name of [...names].sort()) {
        if (!nativeFiles.has(name)) differences.set(name, [`${name} only on the web's side`]);
        else if (!webFiles.has(name)) differences.set(name, [`${name} only on the native side`]);
        else {
            const lines = describeBytes(name, webFiles.get(name), nativeFiles.get(name));
            if (lines.length > 0) differences.set(name, lines);
        }
    }
    return differences;
}

// The toolkit's zip of `names`, unpacked by Debian's unzip, against the
// native files of those names: the same entries, the same bytes.
function compareZip(label, toolkit, names, nativeFiles, scratch) {
    if (names.length === 0) return [`${label}: no file to zip`];
    const zipFile = path.join(scratch, 'sources.zip');
    const unpacked = path.join(scratch, 'unpacked');
    fs.writeFileSync(zipFile, toolkit.zipOf(names));
    const unzip = childProcess.spawnSync('unzip', ['-q', zipFile, '-d', unpacked]);
    if (unzip.error) throw new Error(`unzip: ${unzip.error.message} (Debian's package unzip)`);
    const differences = [];
    if (unzip.status !== 0) {
        differences.push(`${label}: unzip's exit status ${unzip.status}: ${String(unzip.stderr).trim()}`);
    }
    const wanted = new Map();
    for (const name of names) if (nativeFiles.has(name)) wanted.set(name, nativeFiles.get(name));
    const unzipped = fs.existsSync(unpacked) ? filesUnder(unpacked) : new Map();
    for (const lines of compareFiles(unzipped, wanted).values()) {
        differences.push(...lines.map((line, at) => (at === 0 ? `${label}: ${line}` : line)));
    }
    fs.rmSync(zipFile, { force: true });
    fs.rmSync(unpacked, { recursive: true, force: true });
    return differences;
}

// ---------------------------------------------------------------------------
// Running the table.

// The differences between the two folders after each step, each told once
// while it lasts rather than after every later step again.
class FileDifferences {
    constructor() {
        this.told = new Map();
    }

    newDifferences(label, webFiles, nativeFiles) {
        const now = compareFiles(webFiles, nativeFiles);
        const lines = [];
        for (const [name, how] of now) {
            if (this.told.get(name) !== how.join('\n')) lines.push(`${label}: ${how[0]}`, ...how.slice(1));
        }
        this.told = new Map([...now].map(([name, how]) => [name, how.join('\n')]));
        return lines;
    }
}

// A step's run of a program, {words, status}, or null.
function runOf(step, paths) {
    if (Array.isArray(step)) return { words: step, status: 0 };
    if (typeof step === 'function') return { words: step(paths), status: 0 };
    return step.words ? step : null;
}

function describeStep(step, run) {
    if (run) return run.words.join(' ');
    if (step.flip) return `(a bit of ${step.flip} flipped)`;
    if (step.move) return `(${step.move} moved to ${step.to})`;
    return '(zip of the font source files)';
}

// The differences between the two worlds over `row`'s steps.
function runRow(row, toolkit, loaded, programs, scratch) {
    const web = new WebWorld(toolkit);
    const native = new NativeWorld(programs, path.join(scratch, 'native'));
    for (const [name, bytes] of loaded) {
        web.put(name, bytes);
        native.put(name, bytes);
    }
    const differences = [];
    const reportedFiles = new FileDifferences();
    for (const step of row.steps) {
        const run = runOf(step, toolkit.paths());
        const label = describeStep(step, run);
        if (run) {
            const [program, ...args] = run.words;
            const nativeRun = native.run(program, args);
            if (nativeRun.status !== run.status) {
                differences.push(`${label}: the table expects exit status ${run.status}, the native ` +
                    `program's is ${nativeRun.status}: the row does not test what it says`);
            }
            const webRun = web.run(program, args);
            if (run.webRefusal) {
                differences.push(...compareRuns(label, webRun,
                    { status: 2, output: Buffer.alloc(0), errors: Buffer.from(run.webRefusal) }));
            } else {
                differences.push(...compareRuns(label, webRun, nativeRun));
            }
        } else if (step.flip) {
            const offset = step.at(toolkit.file(step.flip));
            web.flip(step.flip, offset);
            native.flip(step.flip, offset);
        } else if (step.move) {
            web.move(step.move, step.to);
            native.move(step.move, step.to);
        } else {
            const names = step.zip(toolkit.paths());
            differences.push(...compareZip(label, toolkit, names, native.files(), scratch));
        }
        differences.push(...reportedFiles.newDifferences(`after ${label}`, web.files(), native.files()));
    }
    return differences;
}

function loadInputs(row, loader) {
    const loaded = new Map();
    for (const [name, input] of Object.entries(row.inputs)) {
        const result = loader.load(input);
        if (result.missing) return { missing: result.missing };
        loaded.set(name, result.bytes);
    }
    return { loaded };
}

async function main() {
    const options = parseArguments(process.argv.slice(2));
    const moduleFile = path.join(options.web, 'web', 'font8_web.js');
    if (!fs.existsSync(moduleFile)) {
        console.log(`${moduleFile} is not built (cmake --workflow --preset web)`);
        if (process.env.FONT2C_WEB_REQUIRED === '1') return 1;
        return SKIPPED;
    }
    const { Toolkit } = require(path.join(options.source, 'web', 'page', 'toolkit.js'));
    const toolkit = await Toolkit.load(require(moduleFile));
    const programs = { font8: options.font8, font2c: options.font2c };
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'font8-agreement-'));
    let failed = 0;
    try {
        const loader = new InputLoader(options, scratch);
        console.log(`1..${TABLE.length}`);
        TABLE.forEach((row, index) => {
            const { loaded, missing } = loadInputs(row, loader);
            if (missing) {
                console.log(`ok ${index + 1} - ${row.name} # SKIP ${missing}`);
                return;
            }
            const rowScratch = fs.mkdtempSync(path.join(scratch, 'row-'));
            const differences = runRow(row, toolkit, loaded, programs, rowScratch);
            fs.rmSync(rowScratch, { recursive: true, force: true });
            if (differences.length === 0) {
                console.log(`ok ${index + 1} - ${row.name}`);
                return;
            }
            failed++;
            console.log(`not ok ${index + 1} - ${row.name}`);
            for (const line of differences) console.log(`#   ${line}`);
        });
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
    if (failed > 0) console.log(`# ${failed} of ${TABLE.length} rows failed`);
    return failed > 0 ? 1 : 0;
}

main().then(
    (status) => {
        process.exitCode = status;
    },
    (error) => {
        console.error(error.stack || String(error));
        process.exitCode = 1;
    },
);
