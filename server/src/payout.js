'use strict';

// The draw and the payout rule of the wheel game.
//
// A draw picks the winning number 0-9 uniformly and, independently, a
// multiplier from MULTIPLIERS by weight. A ticket wins
//   (stake on the winning number) x BASE_ODDS x multiplier
// points; stakes on the other numbers are lost. Stakes are taken at
// confirmation, so the win is the whole amount credited.

const crypto = require('node:crypto');

const NUMBERS = 10;
const BASE_ODDS = 9;

// Weights out of WEIGHT_TOTAL. The wheel ring shows 1 to 4; the client has
// pictures for 2 and 4.
const MULTIPLIERS = Object.freeze([
  Object.freeze({ value: 1, weight: 95 }),
  Object.freeze({ value: 2, weight: 4 }),
  Object.freeze({ value: 4, weight: 1 }),
]);
const WEIGHT_TOTAL = MULTIPLIERS.reduce((sum, m) => sum + m.weight, 0);
const MAX_MULTIPLIER = Math.max(...MULTIPLIERS.map((m) => m.value));

// Largest factor by which a ticket's total can grow: everything on the winner
// at the largest multiplier.
const MAX_WIN_FACTOR = BASE_ODDS * MAX_MULTIPLIER;

// randomInt(min, maxExclusive) -> integer; crypto.randomInt by default.
function draw(randomInt = crypto.randomInt) {
  const winner = randomInt(0, NUMBERS);
  let pick = randomInt(0, WEIGHT_TOTAL);
  let multiplier = MULTIPLIERS[MULTIPLIERS.length - 1].value;
  for (const m of MULTIPLIERS) {
    if (pick < m.weight) {
      multiplier = m.value;
      break;
    }
    pick -= m.weight;
  }
  return { winner, multiplier };
}

// bets: ten stakes indexed by number.
function winAmount(bets, winner, multiplier) {
  return bets[winner] * BASE_ODDS * multiplier;
}

// Expected return per point staked, exact as a fraction num/den: the winning
// number is hit with probability 1/NUMBERS whatever the spread of the stakes.
function returnToPlayer() {
  let num = 0;
  for (const m of MULTIPLIERS) num += BASE_ODDS * m.value * m.weight;
  const den = NUMBERS * WEIGHT_TOTAL;
  return { num, den, value: num / den };
}

module.exports = {
  NUMBERS,
  BASE_ODDS,
  MULTIPLIERS,
  WEIGHT_TOTAL,
  MAX_MULTIPLIER,
  MAX_WIN_FACTOR,
  draw,
  winAmount,
  returnToPlayer,
};
