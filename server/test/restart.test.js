'use strict';

// The server as a child process, killed with SIGKILL and started again on
// the same database: the ledger stays exact.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  tempDbPath, spawnServer, loginOk, connect, next, request, confirmation, openDb, checkLedger, DEMO,
} = require('../testing/fixtures');

const bets = [0, 0, 40, 0, 0, 30, 0, 0, 0, 30];
const total = 100;

async function killed(server) {
  server.child.kill('SIGKILL');
  const end = await server.exited;
  assert.equal(end.signal, 'SIGKILL');
}

test('killed while a confirmed round is open: the round is called off and the stakes paid back', async (t) => {
  const dbPath = tempDbPath(t);
  const first = await spawnServer(t, ['--db', dbPath, '--tick-ms', '100']);
  const signIn = await loginOk(first.url);
  const socket = await connect(t, first.url, { token: signIn.token });
  await next(socket, 'timer', (v) => v <= 50 && v >= 40);
  const reply = await request(socket, 'confirmBet', confirmation(signIn.user.userId, bets, DEMO.balance), 'confirmBetReply');
  assert.equal(reply.tickets.length, 1);
  await killed(first);
  socket.disconnect();

  // What the dead server left: the stake is booked, the round still open.
  let db = openDb(dbPath);
  assert.equal(db.prepare('SELECT balance FROM users WHERE id = ?').get(signIn.user.userId).balance, DEMO.balance - total);
  assert.equal(db.prepare("SELECT state FROM tickets WHERE code = ?").get(reply.tickets[0]).state, 'open');
  db.close();

  const second = await spawnServer(t, ['--db', dbPath, '--tick-ms', '100']);
  assert.ok(second.records.some((r) => r.ev === 'recovered' && r.rounds === 1 && r.refundedTickets === 1),
    JSON.stringify(second.records));
  const again = await loginOk(second.url);
  assert.equal(again.user.balance, DEMO.balance);
  const s2 = await connect(t, second.url, { token: again.token });
  assert.deepEqual(await request(s2, 'claimTicket', { ticketId: reply.tickets[0], userId: String(again.user.userId) }, 'claimTicket'),
    { success: false });
  s2.disconnect();
  second.child.kill('SIGTERM');
  assert.equal((await second.exited).code, 0);

  db = openDb(dbPath);
  t.after(() => db.close());
  assert.equal(db.prepare("SELECT state FROM tickets WHERE code = ?").get(reply.tickets[0]).state, 'void');
  assert.equal(db.prepare('SELECT balance FROM users WHERE id = ?').get(signIn.user.userId).balance, DEMO.balance);
  assert.deepEqual(checkLedger(db), []);
});

test('killed after the draw, before the claim: the win is claimed once after the restart', async (t) => {
  const dbPath = tempDbPath(t);
  const first = await spawnServer(t, ['--db', dbPath, '--tick-ms', '30']);
  const signIn = await loginOk(first.url);
  const userId = String(signIn.user.userId);
  const socket = await connect(t, first.url, { token: signIn.token });
  await next(socket, 'timer', (v) => v <= 45 && v >= 30);
  const reply = await request(socket, 'confirmBet', confirmation(signIn.user.userId, bets, DEMO.balance), 'confirmBetReply');
  const ticketId = reply.tickets[0];
  const winner = await next(socket, 'greenChakriWinner');
  await killed(first);
  socket.disconnect();

  // A slow clock after the restart: no further draw while the test claims.
  const second = await spawnServer(t, ['--db', dbPath, '--tick-ms', '5000']);
  const again = await loginOk(second.url);
  assert.equal(again.user.balance, DEMO.balance - total);
  const s2 = await connect(t, second.url, { token: again.token });
  const win = bets[winner.winner] * 9 * winner.xValue;
  for (let i = 0; i < 2; i++) {
    assert.deepEqual(await request(s2, 'claimTicket', { ticketId, userId }, 'claimTicket'), { success: true, winAmt: win });
  }
  const balance = await request(s2, 'userBalance', userId, 'userBalanceReply');
  assert.equal(balance.balance, DEMO.balance - total + win);
  s2.disconnect();
  await killed(second);

  const db = openDb(dbPath);
  t.after(() => db.close());
  assert.equal(db.prepare('SELECT balance FROM users WHERE id = ?').get(signIn.user.userId).balance, DEMO.balance - total + win);
  assert.deepEqual(checkLedger(db), []);
});

test('killed at arbitrary moments while a player plays every round: nothing lost, nothing credited twice', async (t) => {
  const dbPath = tempDbPath(t);
  const acknowledged = new Set();
  // Just after the claim, in the open round, just after the draw, and as the
  // new round begins.
  const killAt = [54, 30, 2, 58];
  const cycles = killAt.length;
  for (let cycle = 0; cycle < cycles; cycle++) {
    const server = await spawnServer(t, ['--db', dbPath, '--tick-ms', '15']);
    const signIn = await loginOk(server.url);
    const userId = signIn.user.userId;
    const socket = await connect(t, server.url, { token: signIn.token });
    // Plays as the client does: confirm once per round while open, claim the
    // last ticket at 55, ask for the balance at 53.
    let confirmed = false;
    let ticketId = '';
    let balance = signIn.user.balance;
    socket.on('confirmBetReply', (r) => {
      if (Array.isArray(r.tickets) && r.tickets.length > 0) {
        ticketId = r.tickets[0];
        acknowledged.add(ticketId);
      }
    });
    socket.on('userBalanceReply', (r) => { if (Number.isSafeInteger(r.balance)) balance = r.balance; });
    socket.on('timer', (v) => {
      if (v === 55 && ticketId !== '') socket.emit('claimTicket', { ticketId, userId: String(userId) });
      if (v === 53) {
        confirmed = false;
        ticketId = '';
        socket.emit('userBalance', String(userId));
      }
      if (v <= 52 && v >= 11 && !confirmed && balance >= 15) {
        confirmed = true;
        socket.emit('confirmBet', confirmation(userId, [1, 2, 3, 0, 0, 0, 4, 0, 5, 0], balance));
      }
    });
    // Let it run for a while: at least one draw, then a kill at a moment
    // that falls somewhere in the round.
    await next(socket, 'greenChakriWinner', () => true, 20000);
    await next(socket, 'timer', (v) => v === killAt[cycle], 20000);
    await killed(server);
    socket.disconnect();
  }

  const db = openDb(dbPath);
  t.after(() => db.close());
  assert.deepEqual(checkLedger(db), []);
  // Every ticket that a player was told about is in the ledger.
  const codes = new Set(db.prepare('SELECT code FROM tickets').all().map((r) => r.code));
  for (const id of acknowledged) assert.ok(codes.has(id), `acknowledged ticket ${id} is missing`);
  assert.ok(acknowledged.size >= 2, `only ${acknowledged.size} tickets were played`);
  assert.ok(db.prepare("SELECT COUNT(*) AS n FROM rounds WHERE state = 'drawn'").get().n >= cycles);
  // The kill in the open round left a ticket that the next start paid back.
  assert.ok(db.prepare("SELECT COUNT(*) AS n FROM tickets WHERE state = 'void'").get().n >= 1);
});
