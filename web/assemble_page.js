// Puts font8.html together: the page's template with its style, the module
// (font8 and font2c, their WebAssembly inlined) and the page's scripts put
// in its place, and a content security policy that allows these inline
// scripts by their hashes and nothing from anywhere else.
//
// Usage: node assemble_page.js MODULE_JS PAGE_FOLDER OUTPUT_HTML
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [moduleFile, pageFolder, output] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(pageFolder, name), 'utf8');

// A script inside <script> must not close the element early.
function scriptElement(source) {
    if (/<\/script/i.test(source)) throw new Error('a script holds "</script"');
    return { element: `<script>${source}</script>`, hash: crypto.createHash('sha256').update(source).digest('base64') };
}

// The page's scripts in the order they build on each other.
const pageScripts = ['toolkit.js', 'font_pixels.js', 'sheet_view.js', 'editor.js'];
const scripts = [fs.readFileSync(moduleFile, 'utf8'), ...pageScripts.map(read)].map(scriptElement);
const style = read('font8.css');
const policy = [
    "default-src 'none'",
    `script-src ${scripts.map((s) => `'sha256-${s.hash}'`).join(' ')} 'wasm-unsafe-eval'`,
    // The module reads its own inlined WebAssembly through fetch of a data: URL.
    'connect-src data:',
    "style-src 'unsafe-inline'",
    'img-src blob: data:',
    "form-action 'none'",
    "base-uri 'none'",
].join('; ');

let page = read('font8.html');
const fill = (marker, text) => {
    if (!page.includes(marker)) throw new Error(`font8.html lacks ${marker}`);
    page = page.replace(marker, () => text);
};
fill('<!-- POLICY -->', `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
fill('<!-- STYLE -->', `<style>${style}</style>`);
fill('<!-- SCRIPTS -->', scripts.map((s) => s.element).join('\n'));
fs.writeFileSync(output, page);
