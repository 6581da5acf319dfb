// The font being edited, as pixel rows (8 bytes a character, the top row
// first, the leftmost pixel in the most significant bit), beside the rows it
// was loaded with, and the history of edits to step back and forth through.
// The rows are all the page edits: the font file's bytes are made of them
// again (Toolkit.fontOfRows) each time they are wanted.
'use strict';

class FontPixels {
    // `rows`: what Toolkit.rowsOfFont gave; a partial last character is
    // kept as it is and never shown.
    constructor(rows) {
        this.loaded = rows.slice();
        this.rows = rows.slice();
        this.count = Math.floor(rows.length / 8);
        this.changed = new Set();
        this.undoSteps = [];
        this.redoSteps = [];
        this.step = null;
    }

    pixel(index, x, y) {
        return ((this.rows[index * 8 + y] >> (7 - x)) & 1) === 1;
    }

    isChanged(index) {
        return this.changed.has(index);
    }

    // One undo step: the pixels set between begin and end, a drag or a key.
    beginStep() {
        this.step = new Map();
    }

    // Sets or clears one pixel within the step; whether it changed.
    setPixel(index, x, y, on) {
        if (this.pixel(index, x, y) === on) return false;
        if (!this.step.has(index)) this.step.set(index, this.character(index));
        const at = index * 8 + y;
        const bit = 0x80 >> x;
        this.rows[at] = on ? this.rows[at] | bit : this.rows[at] & ~bit;
        this.noteChange(index);
        return true;
    }

    endStep() {
        const before = this.step;
        this.step = null;
        const characters = [];
        for (const [index, rows] of before) {
            characters.push({ index, before: rows, after: this.character(index) });
        }
        if (characters.length === 0) return;
        this.undoSteps.push(characters);
        this.redoSteps = [];
    }

    // Each undoes or redoes one step: the characters it changed, or none.
    undo() {
        return this.replay(this.undoSteps, this.redoSteps, 'before');
    }

    redo() {
        return this.replay(this.redoSteps, this.undoSteps, 'after');
    }

    replay(from, to, side) {
        const characters = from.pop();
        if (!characters) return [];
        for (const character of characters) {
            this.rows.set(character[side], character.index * 8);
            this.noteChange(character.index);
        }
        to.push(characters);
        return characters.map((character) => character.index);
    }

    character(index) {
        return this.rows.slice(index * 8, index * 8 + 8);
    }

    noteChange(index) {
        for (let at = index * 8; at < index * 8 + 8; at++) {
            if (this.rows[at] !== this.loaded[at]) {
                this.changed.add(index);
                return;
            }
        }
        this.changed.delete(index);
    }

    // Whether the rows differ from `rows`, a copy of them taken earlier.
    differsFrom(rows) {
        if (rows.length !== this.rows.length) return true;
        for (let at = 0; at < rows.length; at++) if (rows[at] !== this.rows[at]) return true;
        return false;
    }
}

if (typeof module === 'object' && module.exports) module.exports = { FontPixels };
