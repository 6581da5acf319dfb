// font8 and font2c in a web page or in Node: the WebAssembly module's two
// programs, run on the words of their command lines over files that the
// module keeps in memory. The page and the tests use only this.
'use strict';

class Toolkit {
    // `module`: what createFont8Module() resolves to.
    constructor(module) {
        this.module = module;
    }

    static async load(createModule) {
        return new Toolkit(await createModule());
    }

    // Stores `bytes` (a Uint8Array) at `path`, replacing any file there.
    put(path, bytes) {
        if (!this.module.putFile(path, bytes)) throw new Error(`${path}: a folder stands there`);
    }

    // The bytes at `path`, a Uint8Array of the page's own, or null.
    file(path) {
        return this.module.file(path);
    }

    remove(path) {
        return this.module.removeFile(path);
    }

    // Every file's path, sorted.
    paths() {
        return this.module.filePaths();
    }

    removeAll() {
        this.module.removeAllFiles();
    }

    // Runs "font8" or "font2c" on `args`, the words after the program's
    // name, as a shell would pass them: {status, output (bytes written to
    // standard output), errors (text written to standard error)}.
    run(program, args) {
        if (program !== 'font8' && program !== 'font2c') throw new Error(`no program named ${program}`);
        const result = this.module.run(program, args);
        return { status: result.status, output: result.output, errors: result.errors };
    }

    // What font8 takes the file at `path` for: "font" (a real font),
    // "sheet", "font_sources" or "font_file".
    inputKind(path) {
        return this.module.inputKind(path);
    }

    // The layout ("rows", "rows-lsb", "columns") of the font file that
    // build makes of the sheet at `path`: its font8 chunk's, or without one
    // `layoutGiven`, the --layout given to build.
    sheetLayout(path, layoutGiven) {
        return this.module.sheetLayout(path, layoutGiven);
    }

    // A font file's bytes in a pixel layout ("rows", "rows-lsb", "columns")
    // as pixel rows (8 bytes a character, the top row first, the leftmost
    // pixel in the most significant bit), and back.
    rowsOfFont(layout, font) {
        return this.module.rowsOfFont(layout, font);
    }

    fontOfRows(layout, rows) {
        return this.module.fontOfRows(layout, rows);
    }

    // A zip archive of the files at `paths`, each under its path.
    zipOf(paths) {
        return this.module.zipOf(paths);
    }
}

if (typeof module === 'object' && module.exports) module.exports = { Toolkit };
