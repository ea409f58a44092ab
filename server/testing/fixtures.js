'use strict';

// Shared fixtures: a server in this process (manual or timed clock), a server
// in a child process, sign-in over real HTTP and players on the official
// Socket.IO client.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const readline = require('node:readline');
const { io: ioClient } = require('socket.io-client');
const Database = require('better-sqlite3');
const { startServer } = require('../src/app');
const payout = require('../src/payout');

const SERVER_DIR = path.join(__dirname, '..');
const DEMO = { username: 'DEMO', password: 'demo1234', balance: 10000 };

function tempDbPath(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kiv-server-test-'));
  if (t) t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return path.join(dir, 'game.db');
}

function baseSettings(dbPath, overrides = {}) {
  return {
    host: '127.0.0.1',
    port: 0,
    tickMs: 0,
    dbPath,
    demoUser: DEMO.username,
    demoPassword: DEMO.password,
    demoBalance: DEMO.balance,
    tokenTtlS: 3600,
    ...overrides,
  };
}

// A server in this process; tickMs 0 (the default here) means that the test
// moves the clock with app.engine.step().
async function startLocal(t, overrides = {}, opts = {}) {
  const records = [];
  const dbPath = overrides.dbPath || tempDbPath(t);
  const app = await startServer(baseSettings(dbPath, overrides), { log: (r) => records.push(r), ...opts });
  app.records = records;
  app.dbPath = dbPath;
  app.url = `http://127.0.0.1:${app.port}`;
  t.after(() => app.close());
  return app;
}

// A randomInt for payout.draw that makes the given draws, [winner, multiplier]
// each, in turn and then again from the first.
function fixedDraws(draws) {
  const picks = [];
  for (const [winner, multiplier] of draws) {
    const m = payout.MULTIPLIERS.findIndex((x) => x.value === multiplier);
    if (m < 0) throw new Error(`no multiplier ${multiplier}`);
    const pick = payout.MULTIPLIERS.slice(0, m).reduce((sum, x) => sum + x.weight, 0);
    picks.push(winner, pick);
  }
  let call = 0;
  return (min, max) => {
    const v = picks[call++ % picks.length];
    if (v < min || v >= max) throw new Error('fixedDraws out of range');
    return v;
  };
}

const fixedDraw = (winner, multiplier) => fixedDraws([[winner, multiplier]]);

async function login(url, username, password) {
  const res = await fetch(`${url}/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: JSON.stringify({ username, password }),
  });
  return { status: res.status, body: await res.json() };
}

async function loginOk(url, username = DEMO.username, password = DEMO.password) {
  const r = await login(url, username, password);
  if (r.status !== 200 || r.body.success !== true) throw new Error(`sign-in failed: ${JSON.stringify(r)}`);
  return r.body;
}

// Resolves with the connected socket, rejects with the connect_error.
function connect(t, url, auth) {
  const socket = ioClient(url, { transports: ['websocket'], reconnection: false, auth, forceNew: true });
  if (t) t.after(() => socket.disconnect());
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', (e) => {
      socket.disconnect();
      reject(e);
    });
  });
}

// The next event of that name (optionally the first that matches).
function next(socket, event, match = () => true, timeoutMs = 10000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      socket.off(event, handler);
      reject(new Error(`no "${event}" within ${timeoutMs} ms`));
    }, timeoutMs);
    function handler(payload) {
      if (!match(payload)) return;
      clearTimeout(timer);
      socket.off(event, handler);
      resolve(payload);
    }
    socket.on(event, handler);
  });
}

function request(socket, event, payload, replyEvent) {
  const reply = next(socket, replyEvent);
  socket.emit(event, payload);
  return reply;
}

async function balanceOf(socket, userId) {
  const r = await request(socket, 'userBalance', String(userId), 'userBalanceReply');
  if (!Number.isSafeInteger(r.balance)) throw new Error(`no balance in ${JSON.stringify(r)}`);
  return r.balance;
}

// A confirmation as the client builds it: stakes by number (index 0-9).
function confirmation(userId, bets, balanceBefore) {
  const total = bets.reduce((a, b) => a + b, 0);
  const p = {
    userId: String(userId),
    startPoint: balanceBefore,
    endPoint: balanceBefore - total,
    gameName: 'KivTimer',
    gameId: 1,
    drawTime: '01:05 PM',
    betTotal: total,
  };
  for (let n = 1; n <= 9; n++) p[`bet${n}`] = bets[n];
  p.bet0 = bets[0];
  p.advanceDraw = false;
  p.advanceDrawTime = [];
  return p;
}

function stepTo(engine, seconds) {
  for (let i = 0; i < 200; i++) {
    engine.step();
    if (engine.seconds === seconds) return;
  }
  throw new Error(`the clock never showed ${seconds}`);
}

// A server in a child process, as it is run for real.
async function spawnServer(t, args, env = {}) {
  const child = spawn(process.execPath, [path.join(SERVER_DIR, 'index.js'), '--port', '0', ...args], {
    cwd: SERVER_DIR,
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  if (t) t.after(() => { if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL'); });
  const lines = readline.createInterface({ input: child.stdout });
  const records = [];
  const ready = new Promise((resolve, reject) => {
    lines.on('line', (line) => {
      let rec;
      try {
        rec = JSON.parse(line);
      } catch {
        return;
      }
      records.push(rec);
      if (rec.ev === 'listening') resolve(rec);
    });
    exited.then(({ code, signal }) => reject(new Error(`server exited (${code ?? signal}) before listening: ${stderr}`)));
  });
  const listening = await ready;
  return { child, exited, records, port: listening.port, url: `http://127.0.0.1:${listening.port}`, stderr: () => stderr };
}

// Read-only look at a server's database (also while the server runs).
function openDb(dbPath) {
  return new Database(dbPath, { readonly: true, fileMustExist: true });
}

// For every user the balance equals the sum of the ledger, each ticket has
// one stake row, at most one win row, and a refund only when void.
function checkLedger(db) {
  const problems = [];
  for (const u of db.prepare('SELECT id, balance FROM users').all()) {
    const sum = db.prepare('SELECT COALESCE(SUM(amount), 0) AS s FROM ledger WHERE user_id = ?').get(u.id).s;
    if (sum !== u.balance) problems.push(`user ${u.id}: balance ${u.balance}, ledger ${sum}`);
  }
  for (const tk of db.prepare('SELECT id, state, bet_total, win_amount, credited_at FROM tickets').all()) {
    const rows = db.prepare('SELECT kind, amount FROM ledger WHERE ticket_id = ?').all(tk.id);
    const of = (kind) => rows.filter((r) => r.kind === kind);
    if (of('stake').length !== 1 || of('stake')[0].amount !== -tk.bet_total) problems.push(`ticket ${tk.id}: stake rows ${JSON.stringify(rows)}`);
    const wins = of('win');
    const refunds = of('refund');
    if (wins.length > 1 || refunds.length > 1) problems.push(`ticket ${tk.id}: credited twice ${JSON.stringify(rows)}`);
    if (wins.length === 1 && (tk.state !== 'settled' || wins[0].amount !== tk.win_amount || tk.credited_at === null)) {
      problems.push(`ticket ${tk.id}: win row does not match ${JSON.stringify({ tk, rows })}`);
    }
    if (refunds.length === 1 && (tk.state !== 'void' || refunds[0].amount !== tk.bet_total)) {
      problems.push(`ticket ${tk.id}: refund row does not match ${JSON.stringify({ tk, rows })}`);
    }
    if (tk.state === 'void' && refunds.length !== 1) problems.push(`ticket ${tk.id}: void without refund`);
    const credited = tk.state === 'settled' && tk.credited_at !== null && tk.win_amount > 0;
    if (credited !== (wins.length === 1)) problems.push(`ticket ${tk.id}: win credited ${wins.length} times ${JSON.stringify(tk)}`);
  }
  return problems;
}

module.exports = {
  SERVER_DIR,
  DEMO,
  tempDbPath,
  baseSettings,
  startLocal,
  fixedDraw,
  fixedDraws,
  login,
  loginOk,
  connect,
  next,
  request,
  balanceOf,
  confirmation,
  stepTo,
  spawnServer,
  openDb,
  checkLedger,
};
