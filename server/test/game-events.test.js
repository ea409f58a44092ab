'use strict';

// The game's events against a server whose clock the test moves by hand.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  startLocal, loginOk, connect, next, request, balanceOf, confirmation, stepTo, fixedDraw, fixedDraws, checkLedger, DEMO,
} = require('../testing/fixtures');
const auth = require('../src/auth');
const { localDate } = require('../src/engine');

async function addPlayer(app, name, balance) {
  app.store.addUser(name, auth.nameKey(name), await auth.hashPassword(`${name}-password`), balance, Date.now());
  return loginOk(app.url, name, `${name}-password`);
}

async function player(t, app, signIn) {
  const socket = await connect(t, app.url, { token: signIn.token });
  return { socket, id: signIn.user.userId, balance: () => balanceOf(socket, signIn.user.userId) };
}

const ticketCount = (app) => app.store.db.prepare('SELECT COUNT(*) AS n FROM tickets').get().n;

test('one round by hand: confirm once, draw, claim once', async (t) => {
  const app = await startLocal(t, {}, { randomInt: fixedDraw(3, 2) });
  const p = await player(t, app, await loginOk(app.url));
  const bets = [0, 0, 0, 50, 0, 0, 0, 20, 0, 0];

  stepTo(app.engine, 52);
  const confirm = confirmation(p.id, bets, DEMO.balance);
  const first = await request(p.socket, 'confirmBet', confirm, 'confirmBetReply');
  assert.equal(first.tickets.length, 1);
  const ticketId = first.tickets[0];
  assert.equal(typeof ticketId, 'string');
  // The server debits at confirmation: its balance is now the client's end point.
  assert.equal(await p.balance(), confirm.endPoint);

  // A repeated confirmation, even with other stakes, gives the same ticket and no second debit.
  stepTo(app.engine, 10);
  const again = await request(p.socket, 'confirmBet', confirmation(p.id, [5, 0, 0, 0, 0, 0, 0, 0, 0, 0], 9930), 'confirmBetReply');
  assert.deepEqual(again.tickets, [ticketId]);
  assert.equal(await p.balance(), 9930);
  assert.equal(ticketCount(app), 1);

  // Before the draw the ticket cannot be claimed.
  assert.deepEqual(await request(p.socket, 'claimTicket', { ticketId, userId: String(p.id) }, 'claimTicket'), { success: false });

  const winnerAt2 = next(p.socket, 'greenChakriWinner');
  const timer2 = next(p.socket, 'timer', (v) => v === 2);
  stepTo(app.engine, 2);
  assert.equal(await timer2, 2);
  assert.deepEqual(await winnerAt2, { winner: 3, xValue: 2 });
  const winnerAt1 = next(p.socket, 'greenChakriWinner');
  stepTo(app.engine, 1);
  assert.deepEqual(await winnerAt1, { winner: 3, xValue: 2 });

  // The claim comes at 55 of the next round.
  stepTo(app.engine, 55);
  const win = 50 * 9 * 2;
  assert.deepEqual(await request(p.socket, 'claimTicket', { ticketId, userId: String(p.id) }, 'claimTicket'),
    { success: true, winAmt: win });
  assert.equal(await p.balance(), 9930 + win);
  // A second claim reports the same win and credits nothing.
  assert.deepEqual(await request(p.socket, 'claimTicket', { ticketId, userId: String(p.id) }, 'claimTicket'),
    { success: true, winAmt: win });
  assert.equal(await p.balance(), 9930 + win);

  const history = await request(p.socket, 'getLastWinners',
    { drawDate: localDate(Date.now()), gameId: 1, limit: 10, offset: 0 }, 'getLastWinnersReply');
  assert.deepEqual(history, { data: [{ winner: 3, xvalue: 2 }] });
  assert.deepEqual(checkLedger(app.store.db), []);
});

test('a losing ticket claims success with winAmt 0; empty, unknown and void claims fail', async (t) => {
  const app = await startLocal(t, {}, { randomInt: fixedDraw(4, 1) });
  const p = await player(t, app, await loginOk(app.url));
  stepTo(app.engine, 30);
  const { tickets: [ticketId] } = await request(p.socket, 'confirmBet',
    confirmation(p.id, [10, 0, 0, 0, 0, 0, 0, 0, 0, 0], DEMO.balance), 'confirmBetReply');
  stepTo(app.engine, 55);
  const claim = (id) => request(p.socket, 'claimTicket', { ticketId: id, userId: String(p.id) }, 'claimTicket');
  assert.deepEqual(await claim(ticketId), { success: true, winAmt: 0 });
  for (const id of ['', 'no-such-ticket', ticketId.toUpperCase() === ticketId ? ticketId.toLowerCase() : ticketId.toUpperCase()]) {
    const r = await claim(id);
    assert.equal(r.success, false, id);
    assert.equal(r.winAmt, undefined);
  }
  assert.equal(await p.balance(), DEMO.balance - 10);
});

test('confirmations are taken from 52 until the draw and refused outside it', async (t) => {
  const app = await startLocal(t, {}, { randomInt: fixedDraw(0, 1) });
  const p = await player(t, app, await loginOk(app.url));
  const bets = [0, 1, 0, 0, 0, 0, 0, 0, 0, 0];
  let balance = DEMO.balance;
  for (const [second, accepted] of [[59, false], [53, false], [52, true], [10, true], [3, true], [2, false], [1, false], [0, false]]) {
    stepTo(app.engine, 59);
    stepTo(app.engine, second);
    const r = await request(p.socket, 'confirmBet', confirmation(p.id, bets, balance), 'confirmBetReply');
    if (accepted) balance -= 1;
    assert.equal(r.tickets.length, accepted ? 1 : 0, `at ${second}`);
    if (!accepted) assert.equal(typeof r.error, 'string');
    assert.equal(await p.balance(), balance, `at ${second}`);
  }
  assert.equal(ticketCount(app), 3);
});

test('stakes the balance does not cover are refused', async (t) => {
  const app = await startLocal(t);
  const poor = await player(t, app, await addPlayer(app, 'POOR', 100));
  stepTo(app.engine, 40);
  const r = await request(poor.socket, 'confirmBet', confirmation(poor.id, [0, 0, 0, 0, 0, 0, 0, 0, 0, 101], 100), 'confirmBetReply');
  assert.deepEqual(r.tickets, []);
  assert.equal(await poor.balance(), 100);
  const ok = await request(poor.socket, 'confirmBet', confirmation(poor.id, [0, 0, 0, 0, 0, 0, 0, 0, 0, 100], 100), 'confirmBetReply');
  assert.equal(ok.tickets.length, 1);
  assert.equal(await poor.balance(), 0);
});

test('requests that name a user id other than the connection\'s own change nothing', async (t) => {
  const app = await startLocal(t, {}, { randomInt: fixedDraw(5, 1) });
  const alice = await player(t, app, await loginOk(app.url));
  const bob = await player(t, app, await addPlayer(app, 'BOB', 1000));
  stepTo(app.engine, 40);
  const { tickets: [bobTicket] } = await request(bob.socket, 'confirmBet',
    confirmation(bob.id, [0, 0, 0, 0, 0, 100, 0, 0, 0, 0], 1000), 'confirmBetReply');

  const asBob = String(bob.id);
  const balanceReply = await request(alice.socket, 'userBalance', asBob, 'userBalanceReply');
  assert.equal(balanceReply.balance, undefined);
  assert.equal(balanceReply.error, 'forbidden');

  const confirmReply = await request(alice.socket, 'confirmBet',
    confirmation(bob.id, [1, 0, 0, 0, 0, 0, 0, 0, 0, 0], 900), 'confirmBetReply');
  assert.deepEqual(confirmReply.tickets, []);

  stepTo(app.engine, 55);
  // Bob's ticket won 900; Alice cannot claim it, neither in Bob's name nor in her own.
  assert.equal((await request(alice.socket, 'claimTicket', { ticketId: bobTicket, userId: asBob }, 'claimTicket')).success, false);
  assert.equal((await request(alice.socket, 'claimTicket', { ticketId: bobTicket, userId: String(alice.id) }, 'claimTicket')).success, false);

  assert.equal(await alice.balance(), DEMO.balance);
  assert.equal(await bob.balance(), 900);
  assert.deepEqual(await request(bob.socket, 'claimTicket', { ticketId: bobTicket, userId: asBob }, 'claimTicket'),
    { success: true, winAmt: 900 });
  assert.equal(await bob.balance(), 1800);
  assert.equal(ticketCount(app), 1);
});

test('hostile payloads get a refusal, no crash and no change of state', async (t) => {
  const app = await startLocal(t, {}, { randomInt: fixedDraw(1, 1) });
  const p = await player(t, app, await loginOk(app.url));
  stepTo(app.engine, 40);
  const me = String(p.id);
  const good = confirmation(p.id, [0, 10, 0, 0, 0, 0, 0, 0, 0, 0], DEMO.balance);
  const withBet = (key, value) => ({ ...good, [key]: value });
  const without = (key) => {
    const c = { ...good };
    delete c[key];
    return c;
  };
  const polluting = JSON.parse(`{"__proto__":{"polluted":"yes","balance":1},"constructor":{"prototype":{"polluted":"yes"}},"userId":"${me}"}`);
  const pollutingConfirm = JSON.parse(JSON.stringify(good).replace('{', '{"__proto__":{"betTotal":10,"polluted":"yes"},'));
  delete pollutingConfirm.betTotal;

  const cases = [
    ['userBalance', 'userBalanceReply', [p.id, null, [me], { userId: me }, 'x'.repeat(10000), true, polluting]],
    ['confirmBet', 'confirmBetReply', [
      null, me, [good], 42, {},
      without('userId'), without('bet7'), without('betTotal'), without('advanceDrawTime'), without('gameId'),
      withBet('bet1', -10), withBet('bet1', 10.5), withBet('bet1', '10'), withBet('bet1', null), withBet('bet1', [10]),
      withBet('bet1', 1e300), withBet('bet1', 2 ** 53), withBet('betTotal', 11), withBet('betTotal', 0),
      { ...good, bet1: 0, betTotal: 0 },
      { ...good, bet1: Number.MAX_SAFE_INTEGER, bet2: Number.MAX_SAFE_INTEGER, betTotal: Number.MAX_SAFE_INTEGER },
      { ...good, bet1: -5, bet2: 15 },
      withBet('userId', p.id), withBet('startPoint', '10000'), withBet('endPoint', 1e300), withBet('startPoint', 20000),
      withBet('gameId', 2), withBet('gameName', 'Other'), withBet('advanceDraw', true), withBet('advanceDrawTime', ['10:00 AM']),
      withBet('drawTime', 5), pollutingConfirm,
    ]],
    ['claimTicket', 'claimTicket', [null, 'ticket', [], { ticketId: 5, userId: me }, { userId: me }, { ticketId: 'x' },
      { ticketId: { $gt: '' }, userId: me }, polluting]],
    ['getLastWinners', 'getLastWinnersReply', [null, '2024-05-17', {},
      { drawDate: '2024-02-30', gameId: 1, limit: 10, offset: 0 },
      { drawDate: "2024-05-17' OR 1=1 --", gameId: 1, limit: 10, offset: 0 },
      { drawDate: '2024-05-17', gameId: 1, limit: -1, offset: 0 },
      { drawDate: '2024-05-17', gameId: 1, limit: 1e9, offset: 0 },
      { drawDate: '2024-05-17', gameId: 1, limit: 10, offset: -5 },
      { drawDate: '2024-05-17', gameId: 1, limit: 10.5, offset: 0 },
      { drawDate: '2024-05-17', gameId: '1', limit: 10, offset: 0 }]],
    ['showLiveBet', 'showLiveBetAd', [null, [], { bet1: -1 }, { bet1: 'x', bet2: 0 }, polluting]],
  ];
  const resultKeys = { userBalanceReply: 'balance', confirmBetReply: 'tickets', claimTicket: 'winAmt', getLastWinnersReply: 'data', showLiveBetAd: 'players' };

  for (const [event, replyEvent, payloads] of cases) {
    for (const payload of payloads) {
      const label = `${event} ${JSON.stringify(payload)?.slice(0, 80)}`;
      const reply = await request(p.socket, event, payload, replyEvent);
      assert.equal(typeof reply.error, 'string', label);
      if (replyEvent === 'confirmBetReply') assert.deepEqual(reply.tickets, [], label);
      else if (replyEvent === 'claimTicket') assert.equal(reply.success, false, label);
      else assert.equal(reply[resultKeys[replyEvent]], undefined, label);
    }
  }

  // Extra values and acknowledgements are refused too.
  const extra = next(p.socket, 'confirmBetReply');
  p.socket.emit('confirmBet', good, 'extra');
  assert.deepEqual((await extra).tickets, []);
  const acked = next(p.socket, 'confirmBetReply');
  p.socket.emit('confirmBet', good, () => {});
  assert.deepEqual((await acked).tickets, []);
  // Events that the server does not know are ignored.
  p.socket.emit('addBalance', { userId: me, amount: 1e6 });

  assert.equal(Object.prototype.polluted, undefined);
  assert.equal({}.balance, undefined);
  assert.equal(await p.balance(), DEMO.balance);
  assert.equal(ticketCount(app), 0);
  assert.equal(app.store.db.prepare('SELECT COUNT(*) AS n FROM ledger').get().n, 1);

  // A message beyond the size limit ends that connection only.
  const closed = next(p.socket, 'disconnect');
  p.socket.emit('showLiveBet', { bet1: 'x'.repeat(200 * 1024) });
  assert.equal(await closed, 'transport close');
  const again = await player(t, app, await loginOk(app.url));
  assert.equal(await again.balance(), DEMO.balance);
  // The good confirmation still books after all of that.
  assert.equal((await request(again.socket, 'confirmBet', good, 'confirmBetReply')).tickets.length, 1);
  assert.equal(await again.balance(), DEMO.balance - 10);
});

test('stakes whose largest possible win would pass 2^53-1 are refused', async (t) => {
  const app = await startLocal(t);
  const rich = await player(t, app, await addPlayer(app, 'RICH', Number.MAX_SAFE_INTEGER - 1000));
  stepTo(app.engine, 40);
  const r = await request(rich.socket, 'confirmBet',
    confirmation(rich.id, [0, 0, 0, 0, 0, 0, 0, 0, 0, 1000], Number.MAX_SAFE_INTEGER - 1000), 'confirmBetReply');
  assert.deepEqual(r.tickets, []);
  assert.equal(await rich.balance(), Number.MAX_SAFE_INTEGER - 1000);
});

test('last winners: newest first, by day, paged; the running round is not shown', async (t) => {
  const draws = [[1, 1], [2, 2], [3, 4], [4, 1], [5, 2], [6, 1], [7, 1], [8, 4], [9, 1], [0, 2], [1, 4], [2, 1]];
  const app = await startLocal(t, {}, { randomInt: fixedDraws(draws) });
  const p = await player(t, app, await loginOk(app.url));
  for (let i = 0; i < draws.length; i++) {
    stepTo(app.engine, 59);
    stepTo(app.engine, 0);
  }
  const today = localDate(Date.now());
  const ask = (q) => request(p.socket, 'getLastWinners', { drawDate: today, gameId: 1, limit: 10, offset: 0, ...q }, 'getLastWinnersReply');
  const expected = draws.slice().reverse().map(([winner, xvalue]) => ({ winner, xvalue }));

  // The twelfth round is at 0: drawn, but still the running round.
  assert.deepEqual((await ask({})).data, expected.slice(1, 11));
  stepTo(app.engine, 59);
  assert.deepEqual((await ask({})).data, expected.slice(0, 10));
  assert.deepEqual((await ask({ limit: 3, offset: 10 })).data, expected.slice(10, 12));
  assert.deepEqual((await ask({ limit: 100 })).data, expected);
  assert.deepEqual((await ask({ offset: 50 })).data, []);
  assert.deepEqual((await ask({ drawDate: '2001-01-01' })).data, []);
  const first = (await ask({}));
  assert.deepEqual(Object.keys(first.data[0]), ['winner', 'xvalue']);
});

test('a win left unclaimed for a round is credited at the next draw, once', async (t) => {
  const app = await startLocal(t, {}, { randomInt: fixedDraw(9, 4) });
  const p = await player(t, app, await loginOk(app.url));
  stepTo(app.engine, 20);
  const { tickets: [ticketId] } = await request(p.socket, 'confirmBet',
    confirmation(p.id, [0, 0, 0, 0, 0, 0, 0, 0, 0, 25], DEMO.balance), 'confirmBetReply');
  stepTo(app.engine, 0);
  stepTo(app.engine, 3);
  assert.equal(await p.balance(), DEMO.balance - 25);
  stepTo(app.engine, 2);
  const win = 25 * 9 * 4;
  assert.equal(await p.balance(), DEMO.balance - 25 + win);
  assert.deepEqual(await request(p.socket, 'claimTicket', { ticketId, userId: String(p.id) }, 'claimTicket'),
    { success: true, winAmt: win });
  stepTo(app.engine, 2);
  assert.equal(await p.balance(), DEMO.balance - 25 + win);
  assert.deepEqual(checkLedger(app.store.db), []);
});

test('live stakes are summed over the players of the round', async (t) => {
  const app = await startLocal(t);
  const a = await player(t, app, await loginOk(app.url));
  const b = await player(t, app, await addPlayer(app, 'CARL', 500));
  stepTo(app.engine, 45);
  const live = (bets) => Object.fromEntries(['bet1', 'bet2', 'bet3', 'bet4', 'bet5', 'bet6', 'bet7', 'bet8', 'bet9', 'bet0'].map((k, i) => [k, bets[i]]));
  await request(a.socket, 'showLiveBet', live([10, 0, 0, 0, 0, 0, 0, 0, 0, 5]), 'showLiveBetAd');
  const ad = await request(b.socket, 'showLiveBet', live([1, 2, 0, 0, 0, 0, 0, 0, 0, 0]), 'showLiveBetAd');
  assert.deepEqual(ad, { players: 2, ...live([11, 2, 0, 0, 0, 0, 0, 0, 0, 5]) });
  // Reporting again replaces that player's stakes.
  const ad2 = await request(a.socket, 'showLiveBet', live([0, 0, 0, 0, 0, 0, 0, 0, 0, 0]), 'showLiveBetAd');
  assert.deepEqual(ad2, { players: 2, ...live([1, 2, 0, 0, 0, 0, 0, 0, 0, 0]) });
  assert.equal(await a.balance(), DEMO.balance);
});
