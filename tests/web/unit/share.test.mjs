// The link to a game: the moves in the URL's fragment, out and back in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Record } from '../../../web/site/record.js';
import { fragmentOf, readFragment } from '../../../web/site/share.js';
import { GAMES } from './games.mjs';

test("a game's link opens the same game", () => {
  for (const [lans, human] of [[GAMES.rich, 'w'], [GAMES.foolsMate, 'b'], [[], 'b']]) {
    const fragment = fragmentOf(Record.fromMoves(lans, human));
    assert.deepEqual(readFragment(fragment), { human, lans }, fragment);
    assert.equal(new URL(`https://example.org/play/${fragment}`).hash, fragment, "the fragment is a URL's own");
  }
  assert.deepEqual(readFragment('#moves=E2E4,e7e5'), { human: 'w', lans: ['e2e4', 'e7e5'] });
});

test('a fragment that names no game', () => {
  for (const hash of ['', '#', '#side=w', '#side=x&moves=e2e4', '#moves=e2e4,e9e5', '#moves=Nf3', '#moves=e2e4q5']) {
    assert.equal(readFragment(hash), null, hash);
  }
});

test('a link to a game from a position set up', () => {
  const fen = '4k3/8/8/8/8/8/4P3/4K3 w - - 0 1';
  const fragment = fragmentOf(Record.fromMoves(['e2e4'], 'w', undefined, fen));
  assert.deepEqual(readFragment(new URL(`https://example.org/${fragment}`).hash), { human: 'w', lans: ['e2e4'], fen });
});
