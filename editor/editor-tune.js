// What the editor proposes for a level's move limit and star scores, by the
// rule of scripts/level-tune: from games of the level opened up (a goal
// level's games show the moves each needed, a score level's the score its
// moves made), the limit and stars under which the bot's win rate comes
// nearest the target. Also a node module: a test holds it to level-tune's
// answers on the same games.
'use strict';
(function(exports) {
const INTRO = 5;
const OPEN_FIRST_STAR = 10;
const OPEN_LIMIT = 80;
const MAX_LIMIT = 500;
const OUT_OF_REACH = 10000000;
// One move more or less may move the win rate this much at most.
const SLOPE_TUNE = 0.115;
// How far from its target a level may end up before it wants to be longer.
const TOLERANCE = 0.05;
// Levels 1 to 5: the shares of games that reach the second and third star.
const INTRO_SHARES = {1: [0.642, 0.291], 2: [0.572, 0.316], 3: [0.504, 0.221], 4: [0.380, 0.180],
                      5: [0.402, 0.180]};
// The first episode's floors (levels 1 to 10, 11 on), and how far above its
// floor a first-episode level stays as it is.
const floorOf = (level) => (level <= 10 ? 0.85 : 0.65);
const FIRST_EPISODE_KEEP = 0.03;

const hasGoals = (fields) => (fields.goals || []).some((g) => g !== 'score');

// The level's fields opened up: a goal level plenty of moves and a first star
// of 10, so that a game shows the moves it needed; a score level one move
// more and its stars out of reach, so that a game shows its score after its
// last three moves.
function openUp(fields) {
  if (hasGoals(fields))
    return {...fields, firstStarScore: OPEN_FIRST_STAR, secondStarScore: OPEN_FIRST_STAR + 10,
            thirdStarScore: OUT_OF_REACH, limit: Math.min(MAX_LIMIT, Math.max(OPEN_LIMIT, 2 * fields.limit))};
  // Never won, so the score is that of the moves alone: a win sets off the
  // bombs left on the board and adds theirs.
  return {...fields, firstStarScore: OUT_OF_REACH - 2, secondStarScore: OUT_OF_REACH - 1,
          thirdStarScore: OUT_OF_REACH, limit: fields.limit + 1};
}

// Nearest rank: the smallest value with at least a share q of the values at or below it.
function quantile(sorted, q) {
  if (!sorted.length) return 0;
  const k = Math.max(0, Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1));
  return sorted[k];
}
const round10 = (v) => Math.floor(v / 10) * 10;
const ascending = (a, b) => a - b;

// A goal level opened up: its share of won games under any limit up to the opened one.
function goalCurve(finished, total, opened) {
  const needed = finished.filter((g) => g.won).map((g) => opened - g.movesLeft);
  const wins = (limit) => (limit > opened ? null : needed.filter((n) => n <= limit).length);
  const rate = (limit) => (limit > opened ? null : wins(limit) / total);
  const slope = (limit) => {
    const here = rate(limit), up = rate(limit + 1);
    return Math.max(up === null ? 1 : Math.abs(up - here), Math.abs(here - rate(limit - 1)));
  };
  return {wins, rate, slope, opened};
}

// The limit nearest the target among those where one move moves the share by
// SLOPE_TUNE at most (the first episode never below its share, and a level of
// it keeps its limit while it stays above its floor): [limit, fits].
function pickGoalLimit(curve, level, current, want, episode) {
  if (level <= episode && current <= curve.opened - 1) {
    const keep = curve.rate(current);
    if (keep >= floorOf(level) + FIRST_EPISODE_KEEP && curve.slope(current) <= SLOPE_TUNE)
      return [current, true];
  }
  let best = null;
  for (let limit = 2; limit < curve.opened; ++limit) {
    const share = curve.rate(limit);
    if (level <= episode && share < want) continue;
    const key = [curve.slope(limit) > SLOPE_TUNE ? 1 : 0, Math.abs(share - want)];
    if (best === null || key[0] < best.key[0] || (key[0] === best.key[0] && key[1] < best.key[1]))
      best = {key, limit};
  }
  if (best === null) return [null, false];
  return [best.limit, best.key[0] === 0 && best.key[1] <= TOLERANCE];
}

// A score level opened a move up: the scores after its last three moves.
function scoreCurve(finished, total, opened) {
  const limit = opened - 1;
  const pad = Array(total - finished.length).fill(-1);
  const at = {};
  at[limit + 1] = finished.map((g) => g.score).concat(pad).sort(ascending);
  at[limit] = finished.map((g) => g.scoreBeforeLastMove).concat(pad).sort(ascending);
  at[limit - 1] = finished.map((g) => g.scoreTwoMovesBefore ?? -1).concat(pad).sort(ascending);
  const wins = (star, moves) => at[moves].filter((v) => v >= star).length;
  const rate = (star, moves) => wins(star, moves) / total;
  const slope = (star) => Math.max(rate(star, limit + 1) - rate(star, limit), rate(star, limit) - rate(star, limit - 1));
  const starFor = (share) => Math.max(OPEN_FIRST_STAR * 2, round10(quantile(at[limit], 1 - share)));
  return {limit, at, wins, rate, slope, starFor};
}

// From the opened-up run's games (`games`, `total` of them, played with the
// opened limit `opened`) of level number `level`: {fields, wins, note}, the
// level's limit and stars as scripts/level-tune's first pass sets them and the
// share of games they would win.
function propose({fields, level, games, total, opened = OPEN_LIMIT, want, episode = 15}) {
  const finished = games.filter((g) => g.status === 'finished');
  const as = {limit: fields.limit, firstStarScore: fields.firstStarScore,
              secondStarScore: fields.secondStarScore, thirdStarScore: fields.thirdStarScore};
  const longer = 'one move decides it here: give it more to do';
  if (hasGoals(fields)) {
    const curve = goalCurve(finished, total, opened);
    let [limit, fits] = pickGoalLimit(curve, level, fields.limit, want, episode);
    if (limit === null) [limit, fits] = [opened - 1, false];
    const first = 5 * limit;
    const set = level <= episode && limit === fields.limit ? as :
        {limit, firstStarScore: first, secondStarScore: first * 3, thirdStarScore: first * 6};
    return {fields: set, wins: curve.wins(limit) / total, note: fits ? '' : longer};
  }
  const curve = scoreCurve(finished, total, opened);
  let star = fields.firstStarScore;
  let fits = true;
  const keep = curve.rate(star, curve.limit);
  if (!(level <= episode && keep >= floorOf(level) + FIRST_EPISODE_KEEP && curve.slope(star) <= SLOPE_TUNE)) {
    star = curve.starFor(want);
    fits = curve.slope(star) <= SLOPE_TUNE;
  }
  // A score level keeps its limit.
  let set = {firstStarScore: as.firstStarScore, secondStarScore: as.secondStarScore,
             thirdStarScore: as.thirdStarScore};
  if (star !== fields.firstStarScore) {
    const shares = INTRO_SHARES[level] || [want * 0.5, want * 0.15];
    const picked = [star, ...shares.map((share) => round10(quantile(curve.at[curve.limit], 1 - share)))];
    for (const i of [1, 2]) picked[i] = Math.max(picked[i], picked[i - 1] + 10);
    set = {firstStarScore: picked[0], secondStarScore: picked[1], thirdStarScore: picked[2]};
  }
  return {fields: set, wins: curve.wins(star, curve.limit) / total, note: fits ? '' : longer};
}

// A goal level's second and third stars from the winning scores of a run of
// the level as it is (they change none of its games, which end when the
// goals are met); null for a score level or without a win.
function proposeStars({fields, level, games}) {
  if (level <= INTRO || !hasGoals(fields)) return null;
  const won = games.filter((g) => g.status === 'finished' && g.won).map((g) => g.score).sort(ascending);
  if (!won.length) return null;
  const second = Math.max(fields.firstStarScore + 10, round10(quantile(won, 0.5)));
  const third = Math.max(second + 10, round10(quantile(won, 0.85)));
  return {secondStarScore: second, thirdStarScore: third};
}

Object.assign(exports, {openUp, propose, proposeStars, hasGoals, OPEN_LIMIT});
})(typeof module === 'object' ? module.exports : (window.LevelTune = {}));
