// The move list: the main line, the variations, the analysis marks, and
// the analysis panel's graph and list.
import { numbered } from './words.js';
import { fragmentOf } from './share.js';

const $ = (id) => document.getElementById(id);

// What an analysis mark says of the move at `ply`: "A mistake (−1.20);
// better Nf3."
function markText(record, ply, mark) {
  const kind = mark.kind.charAt(0).toUpperCase() + mark.kind.slice(1);
  let better = '';
  if (mark.better) {
    try {
      const lan = mark.better;
      better = `; better ${record.chessAt(ply - 1).move({ from: lan.slice(0, 2), to: lan.slice(2, 4), promotion: lan[4] }).san}`;
    } catch (error) {
      better = '';
    }
  }
  const lost = mark.loss >= 5000 ? 'a mate' : (mark.loss / 100).toFixed(2);
  return `${kind} (loses ${lost})${better}.`;
}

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
  const analysis = view.game.analysis && view.game.analysis.record === record &&
    view.game.analysis.version === record.version ? view.game.analysis : null;
  if (!view.listed || view.listed.record !== record || view.listed.version !== record.version || view.listed.analysis !== analysis) {
    view.listed = { record, version: record.version, analysis };
    list.replaceChildren();
    const main = record.mainLine();
    for (let i = 0; i < main.length; i += 2) {
      const item = document.createElement('li');
      const variations = [];
      for (let ply = i + 1; ply <= Math.min(i + 2, main.length); ply++) {
        const node = main[ply - 1];
        const button = moveButton(node, 'move');
        button.dataset.ply = ply;
        const mark = analysis && ply <= record.plies && analysis.marks[ply - 1];
        if (mark) {
          button.dataset.mark = mark.kind;
          button.append(mark.sign);
        }
        if (ply > record.plies) {
          button.classList.add('later');
          button.dataset.node = node.id;
          button.title = 'Go on from here, along the line taken back';
        } else {
          button.title = ply < record.plies ? 'The position after this move' : 'The last move';
          if (mark) button.title = `${markText(record, ply, mark)} ${button.title}`;
        }
        item.append(button);
        variations.push(...node.parent.children.slice(1));
      }
      for (const variation of variations) item.append(variationBlock(variation));
      list.append(item);
    }
    if ($('pgn-panel').open) view.showPgn();
    showAnalysis(view);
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

// The analysis of the game, if it is this game's: the graph of White's
// score over the game and the list of the marked moves.
export function showAnalysis(view) {
  const { analysis, record } = view.game;
  const ours = analysis && analysis.record === record && analysis.version === record.version;
  const graph = $('analysis-graph');
  graph.hidden = !ours;
  $('analysis-marks').replaceChildren();
  if (!ours) return;
  const n = Math.max(1, analysis.scores.length - 1);
  const y = (score) => (20 - Math.max(-10, Math.min(10, score / 100)) * 2).toFixed(2);
  const points = analysis.scores.map((score, i) => `${((i / n) * 100).toFixed(2)},${y(score)}`).join(' ');
  graph.innerHTML = `<line x1="0" y1="20" x2="100" y2="20" class="axis"/><polyline points="${points}" class="score"/>`;
  for (const [i, mark] of analysis.marks.entries()) {
    if (!mark) continue;
    const item = document.createElement('li');
    item.textContent = `${numbered(i + 1, record.moves[i].san)}${mark.sign} ${markText(record, i + 1, mark)}`;
    $('analysis-marks').append(item);
  }
}
