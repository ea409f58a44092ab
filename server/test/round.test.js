'use strict';

// A whole round on the running clock, played as the client plays it.

const test = require('node:test');
const assert = require('node:assert/strict');
const { startLocal, loginOk, connect, next, request, balanceOf, confirmation, checkLedger, DEMO } = require('../testing/fixtures');
const { localDate } = require('../src/engine');

test('a fast round with one player: stake, confirm, draw, claim, balance', async (t) => {
  const app = await startLocal(t, { tickMs: 50 });
  const signIn = await loginOk(app.url);
  const userId = signIn.user.userId;
  const socket = await connect(t, app.url, { token: signIn.token });
  const seen = [];
  socket.on('timer', (v) => seen.push(['timer', v]));
  socket.on('greenChakriWinner', (w) => seen.push(['greenChakriWinner', w]));

  const start = await balanceOf(socket, userId);
  assert.equal(start, DEMO.balance);

  await next(socket, 'timer', (v) => v === 45);
  const bets = [10, 11, 12, 13, 14, 15, 16, 17, 18, 19];
  const total = bets.reduce((a, b) => a + b, 0);
  const live = {};
  for (const n of [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]) live[`bet${n}`] = bets[n];
  const ad = await request(socket, 'showLiveBet', live, 'showLiveBetAd');
  assert.equal(ad.players, 1);

  // The client confirms at 10, with its stakes already off its own balance.
  await next(socket, 'timer', (v) => v === 10);
  const confirm = confirmation(userId, bets, start);
  const reply = await request(socket, 'confirmBet', confirm, 'confirmBetReply');
  assert.equal(reply.tickets.length, 1);
  const ticketId = String(reply.tickets[0]);
  assert.equal(await balanceOf(socket, userId), confirm.endPoint);
  assert.deepEqual((await request(socket, 'confirmBet', confirm, 'confirmBetReply')).tickets, [ticketId]);

  const winner = await next(socket, 'greenChakriWinner');
  assert.ok(Number.isInteger(winner.winner) && winner.winner >= 0 && winner.winner <= 9);
  assert.ok([1, 2, 4].includes(winner.xValue));
  await next(socket, 'timer', (v) => v === 0);

  await next(socket, 'timer', (v) => v === 55);
  const claim = await request(socket, 'claimTicket', { ticketId, userId: String(userId) }, 'claimTicket');
  const win = bets[winner.winner] * 9 * winner.xValue;
  assert.deepEqual(claim, { success: true, winAmt: win });

  await next(socket, 'timer', (v) => v === 54);
  const history = await request(socket, 'getLastWinners',
    { drawDate: localDate(Date.now()), gameId: 1, limit: 10, offset: 0 }, 'getLastWinnersReply');
  assert.deepEqual(history.data[0], { winner: winner.winner, xvalue: winner.xValue });

  // TAKE: the balance request brings the win into the balance.
  assert.equal(await balanceOf(socket, userId), start - total + win);

  // The clock counted every value from 59 to 0 in order, one round after the
  // other, and the winner came right after the 2 and again after the 1.
  const timers = seen.filter(([e]) => e === 'timer').map(([, v]) => v);
  for (let i = 1; i < timers.length; i++) {
    const expected = timers[i - 1] === 0 ? 59 : timers[i - 1] - 1;
    assert.equal(timers[i], expected, `timer ${timers[i - 1]} followed by ${timers[i]}`);
  }
  const at = seen.findIndex(([e, v]) => e === 'timer' && v === 2);
  assert.deepEqual(seen.slice(at, at + 4), [['timer', 2], ['greenChakriWinner', winner], ['timer', 1], ['greenChakriWinner', winner]]);
  assert.deepEqual(checkLedger(app.store.db), []);
});

test('every connection hears the same clock', async (t) => {
  const app = await startLocal(t, { tickMs: 20 });
  const a = await connect(t, app.url, { token: (await loginOk(app.url)).token });
  const b = await connect(t, app.url, { token: (await loginOk(app.url)).token });
  const [va, vb] = await Promise.all([next(a, 'timer', (v) => v === 30), next(b, 'timer', (v) => v === 30)]);
  assert.equal(va, vb);
  const both = await Promise.all([next(a, 'timer'), next(b, 'timer')]);
  assert.deepEqual(both, [29, 29]);
});
