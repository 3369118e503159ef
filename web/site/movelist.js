// The move list: the main line and the variations, and the link to the
// game that goes with it (the analysis's marks are put on by insight.js);
// what a click in it does.
import { fragmentOf } from './share.js';

const $ = (id) => document.getElementById(id);

// A button for the move of `node`.
function moveButton(node, className) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = className;
  button.textContent = node.move.san;
  return button;
}

// A variation (from its first node along its own main line), its moves to
// go on from and a button that takes it out.
function variationBlock(first) {
  const block = document.createElement('span');
  block.className = 'variation';
  const number = Number(first.move.before.split(' ')[5]);
  block.append(`(${number}${first.move.color === 'w' ? '.' : '…'} `);
  for (let n = first; n; n = n.children[0]) {
    const button = moveButton(n, 'variation-move');
    button.dataset.node = n.id;
    button.title = 'Go on from here, in this line';
    block.append(button);
  }
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'remove';
  remove.dataset.node = first.id;
  remove.textContent = '×';
  remove.title = 'Take this line out';
  remove.setAttribute('aria-label', `Take out the line ${first.move.san}…`);
  block.append(remove, ')');
  return block;
}

// The move list: the main line, with the ply in view marked, its moves
// after the game's last (a take-back's) set apart, and the variations in
// brackets after the move they stand for. It is built again only when the
// game has changed, so that stepping through a long game only moves the
// mark.
export function showMoveList(view) {
  const list = $('moves');
  const record = view.game.record;
  if (!view.listed || view.listed.record !== record || view.listed.version !== record.version) {
    view.listed = { record, version: record.version };
    list.replaceChildren();
    const main = record.mainLine();
    for (let i = 0; i < main.length; i += 2) {
      const item = document.createElement('li');
      const variations = [];
      for (let ply = i + 1; ply <= Math.min(i + 2, main.length); ply++) {
        const node = main[ply - 1];
        const button = moveButton(node, 'move');
        button.dataset.ply = ply;
        if (ply > record.plies) {
          button.classList.add('later');
          button.dataset.node = node.id;
          button.title = 'Go on from here, along the line taken back';
        } else {
          button.title = ply < record.plies ? 'The position after this move' : 'The last move';
        }
        item.append(button);
        variations.push(...node.parent.children.slice(1));
      }
      for (const variation of variations) item.append(variationBlock(variation));
      list.append(item);
    }
    if ($('pgn-panel').open) view.showPgn();
    $('link').value = `${location.origin}${location.pathname}${fragmentOf(record)}`;
  }
  const old = list.querySelector('[aria-current]');
  if (old) old.removeAttribute('aria-current');
  const current = list.querySelector(`button[data-ply="${view.shownPly()}"]`);
  if (!current) return;
  current.setAttribute('aria-current', 'step');
  // The list scrolls to the move in view; the page itself stays put.
  const item = current.parentElement;
  if (item.offsetTop < list.scrollTop) list.scrollTop = item.offsetTop;
  else if (item.offsetTop + item.offsetHeight > list.scrollTop + list.clientHeight) {
    list.scrollTop = item.offsetTop + item.offsetHeight - list.clientHeight;
  }
}

// In the move list of the page's `game`: a move of the game shows the
// position after it (`step(ply)`); a move further on the main line (after
// a take-back) or in a variation goes on from there (`goOn(node)`); ×
// takes a variation out, then `save()` and `show()`.
export function onMoveList(game, { step, goOn, save, show }) {
  $('moves').addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    const record = game.record;
    if (button.dataset.ply && Number(button.dataset.ply) <= record.plies) {
      step(Number(button.dataset.ply));
      return;
    }
    const target = record.nodeById(Number(button.dataset.node));
    if (!target) return;
    if (button.classList.contains('remove')) {
      record.remove(target);
      save();
      show();
    } else {
      goOn(target);
    }
  });
}
