// One of the editor's simulator workers: plays its share of a measurement's
// games with the game's own simulator (level-sim.wasm) and posts each game as
// it ends. A newer message (another run, or a stop) ends the run in hand
// before its next game.
'use strict';
importScripts('level-sim.js');

let current = null;
const started = performance.now();
const ready = LevelSim().then((sim) => {
  postMessage({loaded: (performance.now() - started) / 1000});
  return sim;
});

// Lets a message that came during a game be read before the next one starts.
const channel = new MessageChannel();
const breathe = () => new Promise((resolve) => {
  channel.port1.onmessage = resolve;
  channel.port2.postMessage(0);
});

onmessage = async (event) => {
  const run = event.data;
  current = run.id;
  if (run.stop) return;
  const sim = await ready;
  if (current !== run.id) return;
  if (!sim.ccall('match3_sim_level', 'number', ['string', 'string'], [run.file, run.text])) {
    postMessage({id: run.id, error: `the level cannot be written as ${run.file}`});
    return;
  }
  // Game i of the whole run falls to share i mod shares, as `--shard` splits a run.
  for (let i = run.share; i < run.games; i += run.shares) {
    const t = performance.now();
    const game = JSON.parse(sim.ccall('match3_sim_game', 'string', ['number', 'string', 'number', 'string'],
                                      [run.level, String(run.seed), i, run.policy || '']));
    game.cpuSeconds = (performance.now() - t) / 1000;
    postMessage({id: run.id, game});
    await breathe();
    if (current !== run.id) return;
  }
  postMessage({id: run.id, done: true});
};
