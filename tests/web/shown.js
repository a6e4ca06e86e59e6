// What the page shows: the caption, the panels, the pole of every ring in play (from where the
// page draws it), whether a ring is in hand or on its way, and the question that waits.
const level = parseInt(document.title.replace(/.* /, ''), 10);
const poles = level <= 5 ? 3 : 4;
const board = document.getElementById('board').getBoundingClientRect();
const rings = [];
for (let n = 1; n <= 9; ++n) {
  const ring = document.getElementById('picRing' + n);
  if (ring.hidden) break;
  const box = ring.getBoundingClientRect();
  rings.push(1 + Math.floor((box.left + box.width / 2 - board.left) / (board.width / poles)));
}
const dialog = document.querySelector('dialog.game[open]');
// What the dialog shows: its words for a screen reader alone (the words said with it) left out.
const seen = dialog ? dialog.cloneNode(true) : null;
if (seen) seen.querySelectorAll('.unseen').forEach((words) => words.remove());
const outline = document.getElementById('dragOutline');
return {
  title: document.title,
  panels: [1, 2, 3].map((n) => document.getElementById('panel' + n).textContent),
  rings,
  held: !outline.hidden,
  busy: document.getElementById('board').getAttribute('aria-busy') === 'true',
  question: seen ? seen.querySelector('header').textContent + ': ' +
                   seen.textContent.replace(/\s+/g, ' ').trim() : null,
};
