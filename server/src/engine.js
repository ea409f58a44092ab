'use strict';

// The round clock. Each round counts "timer" values from 59 down to 0, one
// value per tick, broadcast to every connection:
//
//   59..53  the previous round's ticket is claimed (55), history (54), balance (53)
//   52..3   stakes are accepted; the client confirms at 10, possibly a little late
//   2       the draw is made and stored, then sent as "greenChakriWinner"
//   1       "greenChakriWinner" is sent again for connections that joined at 2
//   0       the wheel spins on the client; the next tick starts a new round
//
// Time is an input: with tickMs > 0 the engine runs itself on a timer; with
// tickMs 0 it only moves when step() is called.

const crypto = require('node:crypto');
const payout = require('./payout');

const FIRST_SECOND = 59;
const OPEN_FROM = 52;
const DRAW_AT = 2;

function localDate(ms) {
  const d = new Date(ms);
  const pad = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

class RoundEngine {
  // opts: { store, broadcast(event, payload), tickMs, now(), log(record), randomInt }
  constructor(opts) {
    this.store = opts.store;
    this.broadcast = opts.broadcast;
    this.tickMs = opts.tickMs;
    this.now = opts.now || Date.now;
    this.log = opts.log || (() => {});
    this.randomInt = opts.randomInt || crypto.randomInt;
    this.roundId = null;
    this.seconds = null;
    this.result = null;
    this.liveBets = new Map();
    this._timer = null;
    this._ticks = 0;
    this._startedAt = 0;
  }

  start() {
    // Rounds cut short by a stop are called off and their stakes paid back.
    const recovered = this.store.recoverUnfinishedRounds(this.now());
    if (recovered.rounds > 0) this.log({ ev: 'recovered', rounds: recovered.rounds, refundedTickets: recovered.tickets });
    if (this.tickMs > 0) {
      this._startedAt = performance.now();
      this._ticks = 0;
      this._schedule();
    }
  }

  stop() {
    if (this._timer !== null) clearTimeout(this._timer);
    this._timer = null;
  }

  _schedule() {
    // Ticks keep to a fixed schedule, so a slow tick does not delay the ones after it.
    const due = this._startedAt + (this._ticks + 1) * this.tickMs;
    this._timer = setTimeout(() => {
      this._ticks++;
      try {
        this.step();
      } catch (e) {
        this.log({ ev: 'error', where: 'tick', message: e.message });
      }
      if (this._timer !== null) this._schedule();
    }, Math.max(0, due - performance.now()));
  }

  // One tick of the clock.
  step() {
    const now = this.now();
    if (this.seconds === null || this.seconds <= 0) {
      this.roundId = this.store.startRound(now);
      this.seconds = FIRST_SECOND;
      this.result = null;
      this.liveBets.clear();
    } else {
      this.seconds--;
    }
    if (this.seconds === DRAW_AT) this._draw(now);
    this.broadcast('timer', this.seconds);
    if (this.result !== null && (this.seconds === 2 || this.seconds === 1)) {
      this.broadcast('greenChakriWinner', { winner: this.result.winner, xValue: this.result.multiplier });
    }
  }

  _draw(now) {
    const result = payout.draw(this.randomInt);
    try {
      const settled = this.store.drawRound(this.roundId, result.winner, result.multiplier, localDate(now), now);
      this.result = result;
      this.log({ ev: 'draw', round: this.roundId, winner: result.winner, multiplier: result.multiplier, ...settled });
    } catch (e) {
      // The round stays open in the database and is called off, stakes paid
      // back, when the next round starts.
      this.log({ ev: 'error', where: 'draw', round: this.roundId, message: e.message });
    }
  }

  // Whether a new confirmation is taken now.
  isOpen() {
    return this.roundId !== null && this.result === null && this.seconds !== null &&
      this.seconds <= OPEN_FROM && this.seconds > DRAW_AT;
  }

  // The round whose draw is not yet part of the published history.
  unpublishedRoundId() {
    return this.roundId === null ? -1 : this.roundId;
  }

  setLiveBets(userId, bets) {
    if (this.isOpen()) this.liveBets.set(userId, bets);
    const totals = new Array(10).fill(0);
    for (const b of this.liveBets.values()) for (let i = 0; i < 10; i++) totals[i] = Math.min(totals[i] + b[i], Number.MAX_SAFE_INTEGER);
    return { players: this.liveBets.size, totals };
  }
}

module.exports = { RoundEngine, localDate, FIRST_SECOND, OPEN_FROM, DRAW_AT };
