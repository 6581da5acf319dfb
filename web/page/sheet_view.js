// The font drawn as a sheet that scrolls through any number of characters on
// one canvas of the viewport's size: a spacer element takes the whole
// sheet's size, so that the viewport scrolls as if the sheet were there, and
// the canvas, which stays in view, is redrawn with the rows and columns that
// show. A pixel's edit redraws its character alone.
//
// The geometry is kept on the viewport's data attributes (pixel size, pitch,
// columns, where the first character's first pixel is in the spacer) for
// whatever needs to find a pixel on the screen: the browser test does.
'use strict';

const SHEET_COLOURS = {
    background: '#c8c8c4',
    header: '#dde2e7',
    label: '#28323c',
    set: '#000000',
    clear: '#ffffff',
    changedClear: '#ffe7a3',
    changedFrame: '#e07b00',
    cursorFrame: '#1f6fd0',
    pixelCursor: '#e0002a',
};
const HEADER_HEIGHT = 18;

class SheetView {
    constructor(viewport, spacer, canvas) {
        this.viewport = viewport;
        this.spacer = spacer;
        this.canvas = canvas;
        this.context = canvas.getContext('2d', { alpha: false });
        this.font = null;
        this.pixelSize = 4;
        this.columns = 16;
        this.first = 0;
        // The character the keyboard is on, and in it the pixel once entered.
        this.cursor = { index: 0, inside: false, x: 0, y: 0 };
        this.drawPending = false;
        viewport.addEventListener('scroll', () => this.drawSoon(), { passive: true });
        new ResizeObserver(() => this.resize()).observe(viewport);
    }

    get pitch() {
        return 8 * this.pixelSize + 2;
    }

    // Shows `font` (a FontPixels, or null), its first character's code `first`.
    show(font, first = 0) {
        this.font = font;
        this.first = first;
        this.cursor = { index: 0, inside: false, x: 0, y: 0 };
        this.viewport.scrollTop = 0;
        this.viewport.scrollLeft = 0;
        this.layOut();
    }

    setPixelSize(size) {
        const index = this.firstVisibleIndex();
        this.pixelSize = size;
        this.layOut();
        this.scrollToRow(Math.floor(index / this.columns));
    }

    setColumns(columns) {
        const index = this.firstVisibleIndex();
        this.columns = columns;
        this.layOut();
        this.scrollToRow(Math.floor(index / this.columns));
    }

    // Code labels as wide as the largest code's.
    labelDigits() {
        const last = this.first + Math.max(0, (this.font ? this.font.count : 1) - 1);
        return Math.max(4, last.toString(16).length);
    }

    layOut() {
        this.context.font = '12px monospace';
        this.labelWidth = Math.ceil(this.context.measureText('0'.repeat(this.labelDigits())).width) + 12;
        const count = this.font ? this.font.count : 0;
        const rows = Math.ceil(count / this.columns);
        this.spacer.style.width = `${this.labelWidth + this.columns * this.pitch}px`;
        this.spacer.style.height = `${HEADER_HEIGHT + rows * this.pitch}px`;
        const data = this.viewport.dataset;
        data.pixelSize = this.pixelSize;
        data.pitch = this.pitch;
        data.columns = this.columns;
        data.originX = this.labelWidth + 1;
        data.originY = HEADER_HEIGHT + 1;
        data.count = count;
        this.resize();
    }

    resize() {
        const width = this.viewport.clientWidth;
        const height = this.viewport.clientHeight;
        const ratio = window.devicePixelRatio || 1;
        this.canvas.style.width = `${width}px`;
        this.canvas.style.height = `${height}px`;
        this.canvas.width = Math.max(1, Math.round(width * ratio));
        this.canvas.height = Math.max(1, Math.round(height * ratio));
        this.context.setTransform(ratio, 0, 0, ratio, 0, 0);
        this.width = width;
        this.height = height;
        this.draw();
    }

    drawSoon() {
        if (this.drawPending) return;
        this.drawPending = true;
        requestAnimationFrame(() => {
            this.drawPending = false;
            this.draw();
        });
    }

    firstVisibleIndex() {
        return Math.floor(this.viewport.scrollTop / this.pitch) * this.columns;
    }

    scrollToRow(row) {
        this.viewport.scrollTop = row * this.pitch;
        this.draw();
    }

    // The whole canvas: the characters in view, then the code labels over them.
    draw() {
        const context = this.context;
        context.fillStyle = SHEET_COLOURS.background;
        context.fillRect(0, 0, this.width, this.height);
        if (!this.font) return;
        const top = this.viewport.scrollTop;
        const left = this.viewport.scrollLeft;
        const firstRow = Math.floor(top / this.pitch);
        const lastRow = Math.floor((top + this.height - HEADER_HEIGHT) / this.pitch);
        const firstColumn = Math.floor(left / this.pitch);
        const lastColumn = Math.min(this.columns - 1, Math.floor((left + this.width - this.labelWidth) / this.pitch));
        context.save();
        this.clipToCharacters();
        for (let row = firstRow; row <= lastRow; row++) {
            for (let column = firstColumn; column <= lastColumn; column++) {
                const index = row * this.columns + column;
                if (index < this.font.count) this.paintCharacter(index);
            }
        }
        context.restore();
        this.drawLabels(firstRow, lastRow, firstColumn, lastColumn);
    }

    // One character again, after its pixels or its marks changed.
    drawCell(index) {
        if (!this.font || index < 0 || index >= this.font.count) return;
        const { x, y } = this.cellOnCanvas(index);
        if (x + this.pitch <= this.labelWidth || x >= this.width) return;
        if (y + this.pitch <= HEADER_HEIGHT || y >= this.height) return;
        this.context.save();
        this.clipToCharacters();
        this.paintCharacter(index);
        this.context.restore();
    }

    clipToCharacters() {
        this.context.beginPath();
        this.context.rect(this.labelWidth, HEADER_HEIGHT, this.width - this.labelWidth, this.height - HEADER_HEIGHT);
        this.context.clip();
    }

    // Where the character's box (its pixels and the frame around them) is on the canvas.
    cellOnCanvas(index) {
        const column = index % this.columns;
        const row = Math.floor(index / this.columns);
        return {
            x: this.labelWidth + column * this.pitch - this.viewport.scrollLeft,
            y: HEADER_HEIGHT + row * this.pitch - this.viewport.scrollTop,
        };
    }

    paintCharacter(index) {
        const context = this.context;
        const font = this.font;
        const size = this.pixelSize;
        const { x, y } = this.cellOnCanvas(index);
        const changed = font.isChanged(index);
        const isCursor = index === this.cursor.index && document.activeElement === this.viewport;
        context.fillStyle = isCursor
            ? SHEET_COLOURS.cursorFrame
            : changed
              ? SHEET_COLOURS.changedFrame
              : SHEET_COLOURS.background;
        context.fillRect(x, y, this.pitch, this.pitch);
        const left = x + 1;
        const top = y + 1;
        context.fillStyle = changed ? SHEET_COLOURS.changedClear : SHEET_COLOURS.clear;
        context.fillRect(left, top, 8 * size, 8 * size);
        context.fillStyle = SHEET_COLOURS.set;
        for (let row = 0; row < 8; row++) {
            const bits = font.rows[index * 8 + row];
            // Runs of set pixels, one rectangle each.
            let x0 = 0;
            while (x0 < 8) {
                if (((bits << x0) & 0x80) === 0) {
                    x0++;
                    continue;
                }
                let x1 = x0;
                while (x1 < 8 && ((bits << x1) & 0x80) !== 0) x1++;
                context.fillRect(left + x0 * size, top + row * size, (x1 - x0) * size, size);
                x0 = x1;
            }
        }
        if (isCursor && this.cursor.inside) {
            context.strokeStyle = SHEET_COLOURS.pixelCursor;
            context.lineWidth = 1;
            context.strokeRect(
                left + this.cursor.x * size + 0.5,
                top + this.cursor.y * size + 0.5,
                size - 1,
                size - 1,
            );
        }
    }

    drawLabels(firstRow, lastRow, firstColumn, lastColumn) {
        const context = this.context;
        context.fillStyle = SHEET_COLOURS.header;
        context.fillRect(0, 0, this.width, HEADER_HEIGHT);
        context.fillRect(0, 0, this.labelWidth, this.height);
        context.fillStyle = SHEET_COLOURS.label;
        context.font = '12px monospace';
        context.textBaseline = 'middle';
        context.save();
        context.beginPath();
        context.rect(this.labelWidth, 0, this.width - this.labelWidth, HEADER_HEIGHT);
        context.clip();
        context.textAlign = 'center';
        const columnDigits = (this.columns - 1).toString(16).length;
        for (let column = firstColumn; column <= lastColumn; column++) {
            const x = this.labelWidth + column * this.pitch - this.viewport.scrollLeft + this.pitch / 2;
            context.fillText(hexOf(column, columnDigits), x, HEADER_HEIGHT / 2);
        }
        context.restore();
        context.save();
        context.beginPath();
        context.rect(0, HEADER_HEIGHT, this.labelWidth, this.height - HEADER_HEIGHT);
        context.clip();
        context.textAlign = 'right';
        const digits = this.labelDigits();
        const rows = Math.ceil(this.font.count / this.columns);
        for (let row = firstRow; row <= Math.min(lastRow, rows - 1); row++) {
            const y = HEADER_HEIGHT + row * this.pitch - this.viewport.scrollTop + this.pitch / 2;
            context.fillText(hexOf(this.first + row * this.columns, digits), this.labelWidth - 6, y);
        }
        context.restore();
    }

    // The character and pixel under a point of the page, or null between
    // characters and outside them.
    pixelAt(clientX, clientY) {
        if (!this.font) return null;
        const bounds = this.canvas.getBoundingClientRect();
        const canvasX = clientX - bounds.left;
        const canvasY = clientY - bounds.top;
        if (canvasX < this.labelWidth || canvasY < HEADER_HEIGHT) return null;
        const sheetX = canvasX - this.labelWidth + this.viewport.scrollLeft;
        const sheetY = canvasY - HEADER_HEIGHT + this.viewport.scrollTop;
        const column = Math.floor(sheetX / this.pitch);
        const row = Math.floor(sheetY / this.pitch);
        const inX = sheetX - column * this.pitch - 1;
        const inY = sheetY - row * this.pitch - 1;
        const span = 8 * this.pixelSize;
        if (column >= this.columns || inX < 0 || inY < 0 || inX >= span || inY >= span) return null;
        const index = row * this.columns + column;
        if (index >= this.font.count) return null;
        return { index, x: Math.floor(inX / this.pixelSize), y: Math.floor(inY / this.pixelSize) };
    }

    // Moves the keyboard's cursor, scrolling its character into view.
    moveCursor(cursor) {
        const before = this.cursor.index;
        this.cursor = cursor;
        this.scrollIntoView(cursor.index);
        this.drawCell(before);
        this.drawCell(cursor.index);
    }

    scrollIntoView(index) {
        const column = index % this.columns;
        const row = Math.floor(index / this.columns);
        const viewport = this.viewport;
        const top = row * this.pitch;
        const left = column * this.pitch;
        const rowsHeight = this.height - HEADER_HEIGHT;
        const columnsWidth = this.width - this.labelWidth;
        let scrolled = false;
        if (top < viewport.scrollTop) {
            viewport.scrollTop = top;
            scrolled = true;
        } else if (top + this.pitch > viewport.scrollTop + rowsHeight) {
            viewport.scrollTop = top + this.pitch - rowsHeight;
            scrolled = true;
        }
        if (left < viewport.scrollLeft) {
            viewport.scrollLeft = left;
            scrolled = true;
        } else if (left + this.pitch > viewport.scrollLeft + columnsWidth) {
            viewport.scrollLeft = left + this.pitch - columnsWidth;
            scrolled = true;
        }
        if (scrolled) this.draw();
    }

    // Rows of characters that show at once, for Page Up and Page Down.
    rowsInView() {
        return Math.max(1, Math.floor((this.height - HEADER_HEIGHT) / this.pitch));
    }
}

function hexOf(value, digits) {
    return value.toString(16).toUpperCase().padStart(digits, '0');
}

if (typeof module === 'object' && module.exports) module.exports = { SheetView };
