// The drawn level's difficulty, measured in the background: the game's own
// simulator in one Web Worker per core the browser reports, each playing the
// games of its share of the run as `--shard` splits one, so the games that
// come in are those of `match3 --simulate` with the same seed.
'use strict';
(function(exports) {
class SimulatorPool {
  constructor(size) {
    this.size = Math.max(1, size);
    this.workers = [];
    this.run = 0;
  }

  // Plays `job` ({file, text, level, seed, games, policy}); `on.game(game)`
  // for each game as it ends, `on.done()` once all have, `on.error(reason)`.
  // A later start or a stop ends it: its games that still come are dropped.
  // The workers load the simulator while the page does other things.
  warm() {
    while (this.workers.length < this.size) this.workers.push(new Worker('editor-sim-worker.js'));
  }

  start(job, on) {
    this.warm();
    const id = ++this.run;
    const shares = Math.min(this.size, job.games);
    let finished = 0;
    this.workers.forEach((worker, share) => {
      worker.onmessage = (e) => {
        const m = e.data;
        if (m.id !== id || id !== this.run) return;
        if (m.error) on.error(m.error);
        else if (m.game) on.game(m.game);
        else if (m.done && ++finished === shares) on.done();
      };
      worker.onerror = (e) => {
        if (id === this.run) on.error(e.message || 'a simulator worker failed');
      };
      worker.postMessage(share < shares ? {...job, id, share, shares} : {id, stop: true});
    });
  }

  stop() {
    const id = ++this.run;
    for (const w of this.workers) w.postMessage({id, stop: true});
  }
}

exports.SimulatorPool = SimulatorPool;
})(typeof module === 'object' ? module.exports : (window.LevelMeasure = {}));
