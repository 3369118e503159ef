// A link to the game: the side you play, the position set up if there is
// one, and the moves in coordinates in the URL's fragment
// ("#side=w&moves=e2e4,e7e5"), which stays in the browser (a fragment is
// never sent to the server). The page opens a game from such a link.

const LAN = /^[a-h][1-8][a-h][1-8][qrbn]?$/;

export function fragmentOf(record) {
  const fen = record.startFen ? `&fen=${encodeURIComponent(record.startFen).replace(/%20/g, '+')}` : '';
  return `#side=${record.human}${fen}&moves=${record.moves.map((m) => m.lan).join(',')}`;
}

// The game a fragment names: { human, lans, fen }, or null when it names
// none (the FEN is for the page to check).
export function readFragment(hash) {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const human = params.get('side') || 'w';
  const moves = params.get('moves');
  if (moves === null || !['w', 'b'].includes(human)) return null;
  const lans = moves === '' ? [] : moves.toLowerCase().split(/[,\s]+/).filter(Boolean);
  if (lans.length > 2000 || !lans.every((lan) => LAN.test(lan))) return null;
  const fen = params.get('fen');
  return fen ? { human, lans, fen } : { human, lans };
}
