'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const payout = require('../src/payout');

test('return to player, computed from the rule and its tables, stays below 100%', () => {
  // Brute force over every equally likely outcome of the two random picks,
  // for a ticket that spreads stakes unevenly over the numbers.
  const bets = [5, 0, 10, 1, 0, 7, 3, 0, 20, 4];
  const staked = bets.reduce((a, b) => a + b, 0);
  let returned = 0;
  let outcomes = 0;
  for (let winner = 0; winner < payout.NUMBERS; winner++) {
    for (let pick = 0; pick < payout.WEIGHT_TOTAL; pick++) {
      const seq = [winner, pick];
      const { winner: w, multiplier } = payout.draw(() => seq.shift());
      returned += payout.winAmount(bets, w, multiplier);
      outcomes++;
    }
  }
  const rtp = returned / (staked * outcomes);
  const formula = payout.returnToPlayer();
  assert.ok(Math.abs(rtp - formula.value) < 1e-12, `brute force ${rtp} vs formula ${formula.value}`);
  assert.ok(formula.num < formula.den, `RTP ${formula.num}/${formula.den} must be below 1`);
  assert.equal(formula.value, 0.963);
});

test('the draw maps the weight table onto the multipliers, and winning numbers cover 0 to 9', () => {
  const counts = new Map();
  for (let pick = 0; pick < payout.WEIGHT_TOTAL; pick++) {
    const seq = [0, pick];
    const { multiplier } = payout.draw(() => seq.shift());
    counts.set(multiplier, (counts.get(multiplier) || 0) + 1);
  }
  assert.deepEqual(Object.fromEntries(counts), Object.fromEntries(payout.MULTIPLIERS.map((m) => [m.value, m.weight])));

  // The real random source keeps inside the ranges.
  for (let i = 0; i < 2000; i++) {
    const d = payout.draw();
    assert.ok(Number.isInteger(d.winner) && d.winner >= 0 && d.winner <= 9);
    assert.ok(payout.MULTIPLIERS.some((m) => m.value === d.multiplier));
  }
});

test('a ticket wins its stake on the winning number times 9 times the multiplier', () => {
  const bets = [0, 0, 0, 50, 0, 0, 0, 20, 0, 0];
  assert.equal(payout.winAmount(bets, 3, 1), 450);
  assert.equal(payout.winAmount(bets, 7, 4), 720);
  assert.equal(payout.winAmount(bets, 5, 2), 0);
  assert.equal(payout.MAX_WIN_FACTOR, 36);
});
