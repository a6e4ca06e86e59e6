// The body of a function the web players run in the page: the window's geometry, and every flaw
// a player would see in it, measured as the browser laid it out.
const ratio = devicePixelRatio;
const view = {width: document.documentElement.clientWidth,
              height: document.documentElement.clientHeight};
const box = (e) => e.getBoundingClientRect();
const frame = box(document.getElementById('frmMain'));
const board = box(document.getElementById('board'));
const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
const chrome = ['.caption', '#menubar'].map((s) => document.querySelector(s))
  .filter(visible).reduce((sum, e) => sum + box(e).height, 0);
const flaws = [];
// Edges on whole device pixels (the engine keeps places in fractions of a CSS pixel, so a
// tenth of a device pixel is allowed).
for (const e of document.querySelectorAll('.ring, .pole')) {
  if (!visible(e)) continue;
  const r = box(e);
  for (const [side, at] of Object.entries({left: r.left, top: r.top, right: r.right,
                                           bottom: r.bottom})) {
    const device = at * ratio;
    if (Math.abs(device - Math.round(device)) > 0.1) {
      flaws.push(`${e.id}'s ${side} edge at ${at} CSS px, ${device.toFixed(2)} device px`);
    }
  }
}
// Every text whole: its glyphs inside the box that shows it, that box inside the window (or a
// dialog inside the screen), and no smaller than 12 CSS pixels.
const shown = [...document.querySelectorAll(
  '.caption #caption, .menubar > .title, .menubar > .words, .menu:not([hidden]) [role="menuitem"] > span, ' +
  '.panel, #hintText, dialog[open] header, dialog[open] .text, dialog[open] label, ' +
  'dialog[open] button, dialog[open] td, dialog[open] th, dialog[open] .theme, ' +
  'dialog[open] .placed:not(.body-box), dialog[open] a, dialog[open] select')].filter(visible);
for (const e of shown) {
  const text = e.textContent.trimEnd();
  if (text === '') continue;
  const style = getComputedStyle(e);
  if (parseFloat(style.fontSize) < 12 - 0.01) {
    flaws.push(`"${text}" is ${style.fontSize} high`);
  }
  const r = box(e);
  const within = e.closest('dialog') ? {left: 0, top: 0, right: view.width, bottom: view.height}
                                     : frame;
  if (r.left < within.left - 0.5 || r.right > within.right + 0.5 ||
      r.top < within.top - 0.5 || r.bottom > within.bottom + 0.5) {
    flaws.push(`"${text}" goes past its ${e.closest('dialog') ? 'screen' : 'window'}`);
  }
  if (e.tagName === 'SELECT') continue;
  const words = document.createRange();
  words.selectNodeContents(e);
  const glyphs = words.getBoundingClientRect();
  const inner = {left: r.left + parseFloat(style.borderLeftWidth),
                 right: r.right - parseFloat(style.borderRightWidth),
                 top: r.top + parseFloat(style.borderTopWidth),
                 bottom: r.bottom - parseFloat(style.borderBottomWidth)};
  const trimmed = document.createRange();
  const node = [...e.childNodes].find((n) => n.nodeType === Node.TEXT_NODE);
  let right = glyphs.right;
  if (node && node === e.firstChild && e.childNodes.length === 1) {
    trimmed.setStart(node, 0);
    trimmed.setEnd(node, node.textContent.trimEnd().length);
    right = trimmed.getBoundingClientRect().right;
  }
  if (glyphs.left < inner.left - 0.5 || right > inner.right + 0.5 ||
      glyphs.top < inner.top - 1 || glyphs.bottom > inner.bottom + 1) {
    flaws.push(`"${text}" is cut (${Math.round(glyphs.left)}..${Math.round(right)} in ` +
               `${Math.round(inner.left)}..${Math.round(inner.right)})`);
  }
}
const scroller = document.scrollingElement;
return {
  view, frame: [frame.left, frame.top, frame.right, frame.bottom],
  board: [board.width, board.height], chrome,
  scrolled: [scrollX, scrollY, scroller.scrollWidth - view.width,
             scroller.scrollHeight - view.height],
  flaws,
};
