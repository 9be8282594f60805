// What the editor proposes for a level's move limit and star scores, by the
// rule of scripts/level-tune: from games of the level opened up (a goal
// level's games show the moves each needed, a score level's the score its
// moves made), the limit and stars under which the bot's win rate comes
// nearest the target. Also a node module: a test holds it to level-tune's
// answers on the same games.
'use strict';
(function(exports) {
const FIRST_TUNED = 6;
const OPEN_FIRST_STAR = 10;
const OPEN_LIMIT = 80;
const OUT_OF_REACH = 10000000;
// Levels 1 to 5: the shares of games that reach the second and third star.
const INTRO_SHARES = {1: [0.642, 0.291], 2: [0.572, 0.316], 3: [0.504, 0.221], 4: [0.380, 0.180],
                      5: [0.402, 0.180]};

const hasGoals = (fields) => (fields.goals || []).some((g) => g !== 'score');

// The level's fields with its stars and limit opened up.
function openUp(fields) {
  if (hasGoals(fields))
    return {...fields, firstStarScore: OPEN_FIRST_STAR, secondStarScore: 2 * OPEN_FIRST_STAR,
            thirdStarScore: OUT_OF_REACH, limit: OPEN_LIMIT};
  // Never won, so the score is that of the moves alone: a win sets off the
  // bombs left on the board and adds theirs.
  return {...fields, firstStarScore: OUT_OF_REACH - 2, secondStarScore: OUT_OF_REACH - 1,
          thirdStarScore: OUT_OF_REACH};
}

// Nearest rank: the smallest value with at least a share q of the values at or below it.
function quantile(sorted, q) {
  if (!sorted.length) return 0;
  const k = Math.max(0, Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1));
  return sorted[k];
}
const round10 = (v) => Math.floor(v / 10) * 10;
const ascending = (a, b) => a - b;
const winsWithin = (needed, limit) => needed.filter((n) => n <= limit).length;

// The limit whose share of won games comes nearest `want`; for an episode's
// last level the largest one not above it; with `floor` the smallest one not
// below it. Null when even the opened limit falls short.
function pickLimit(needed, total, want, opened, last, floor) {
  if (winsWithin(needed, opened) < want * total) return null;
  let best = null;
  for (let limit = 1; limit <= opened; ++limit) {
    const share = winsWithin(needed, limit) / total;
    if (floor) {
      if (share >= want) return limit;
    } else if (last) {
      if (share <= want || best === null) best = limit;
      if (share > want) break;
    } else if (best === null || Math.abs(share - want) < Math.abs(winsWithin(needed, best) / total - want)) {
      best = limit;
    }
  }
  return best;
}

// From the opened-up run's games (`games`, `total` of them, played with the
// opened limit `opened`) of level number `level`: {fields, wins, note}, the
// fields to set and the share of games they would win.
function propose({fields, level, games, total, opened = OPEN_LIMIT, want, episode = 15}) {
  const finished = games.filter((g) => g.status === 'finished');
  if (level < FIRST_TUNED && INTRO_SHARES[level]) {
    const scores = finished.map((g) => g.score).sort(ascending);
    while (scores.length < total) scores.unshift(0);
    const shares = [want, ...INTRO_SHARES[level]];
    const picked = shares.map((share) => round10(quantile(scores, 1 - share)));
    for (const i of [1, 2]) picked[i] = Math.max(picked[i], picked[i - 1] + 10);
    return {fields: {firstStarScore: picked[0], secondStarScore: picked[1], thirdStarScore: picked[2]},
            wins: scores.filter((s) => s >= picked[0]).length / total};
  }
  if (hasGoals(fields)) {
    const needed = finished.filter((g) => g.won).map((g) => opened - g.movesLeft).sort(ascending);
    const last = (level - 1) % episode === episode - 1;
    let limit = pickLimit(needed, total, want, opened, last, level <= episode);
    let note = '';
    if (limit === null) {
      limit = opened;
      note = `only ${needed.length} of ${total} games met the goals in ${opened} moves`;
    }
    const first = 5 * limit;
    return {fields: {limit, firstStarScore: first, secondStarScore: first * 3, thirdStarScore: first * 6},
            wins: winsWithin(needed, limit) / total, note};
  }
  // A game that did not finish did not win.
  const scores = finished.map((g) => g.score);
  while (scores.length < total) scores.push(0);
  scores.sort(ascending);
  const first = Math.max(OPEN_FIRST_STAR * 2, round10(quantile(scores, 1 - want)));
  const second = Math.max(first + 10, round10(quantile(scores, 1 - want * 0.5)));
  const third = Math.max(second + 10, round10(quantile(scores, 1 - want * 0.15)));
  return {fields: {firstStarScore: first, secondStarScore: second, thirdStarScore: third},
          wins: scores.filter((s) => s >= first).length / total};
}

// A goal level's second and third stars from the winning scores of a run of
// the level as it is (they change none of its games, which end when the
// goals are met); null for a score level or without a win.
function proposeStars({fields, level, games}) {
  if (level < FIRST_TUNED || !hasGoals(fields)) return null;
  const won = games.filter((g) => g.status === 'finished' && g.won).map((g) => g.score).sort(ascending);
  if (!won.length) return null;
  const second = Math.max(fields.firstStarScore + 10, round10(quantile(won, 0.5)));
  const third = Math.max(second + 10, round10(quantile(won, 0.85)));
  return {secondStarScore: second, thirdStarScore: third};
}

Object.assign(exports, {openUp, propose, proposeStars, hasGoals, OPEN_LIMIT});
})(typeof module === 'object' ? module.exports : (window.LevelTune = {}));
