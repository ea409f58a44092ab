'use strict';

// One HTTP server: POST /login and the Socket.IO endpoint (/socket.io,
// WebSocket transport only), the round engine and the game's events.

const crypto = require('node:crypto');
const http = require('node:http');
const { Server } = require('socket.io');
const { Store, StoreError } = require('./store');
const { RoundEngine } = require('./engine');
const auth = require('./auth');
const payloads = require('./payloads');
const { DEFAULT_DEMO_PASSWORD, SettingsError, isLoopbackHost } = require('./settings');

const MAX_LOGIN_BODY = 16 * 1024;
const MAX_EVENT_BYTES = 64 * 1024;

function sendJson(res, status, body, extraHeaders = {}) {
  const text = JSON.stringify(body);
  res.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    'Cache-Control': 'no-store',
    ...extraHeaders,
  });
  res.end(text);
}

// Reads the whole body, or null when it grows past the limit.
function readBody(req, limit) {
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > limit) {
      resolve(null);
      return;
    }
    const chunks = [];
    let size = 0;
    let done = false;
    req.on('data', (chunk) => {
      if (done) return;
      size += chunk.length;
      if (size > limit) {
        done = true;
        resolve(null);
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => {
      if (!done) {
        done = true;
        resolve(Buffer.concat(chunks));
      }
    });
    req.on('error', (e) => {
      if (!done) {
        done = true;
        reject(e);
      }
    });
  });
}

function isJsonMediaType(header) {
  if (typeof header !== 'string') return false;
  return header.split(';')[0].trim().toLowerCase() === 'application/json';
}

async function startServer(settings, opts = {}) {
  const now = opts.now || Date.now;
  const log = opts.log || ((record) => process.stdout.write(JSON.stringify(record) + '\n'));
  const store = new Store(settings.dbPath);

  try {
    await ensureDemoAccount(store, settings, now);
  } catch (e) {
    store.close();
    throw e;
  }

  // ---- sign-in ------------------------------------------------------------
  async function handleLogin(req, res) {
    if (!isJsonMediaType(req.headers['content-type'])) {
      sendJson(res, 415, { success: false, message: 'the body must be JSON (Content-Type: application/json)' });
      return;
    }
    const body = await readBody(req, MAX_LOGIN_BODY);
    if (body === null) {
      sendJson(res, 413, { success: false, message: 'the body is too large' }, { Connection: 'close' });
      return;
    }
    let parsed;
    try {
      parsed = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(body));
    } catch {
      sendJson(res, 400, { success: false, message: 'the body is not valid JSON' });
      return;
    }
    if (!payloads.isPlainObject(parsed) ||
        typeof Object.getOwnPropertyDescriptor(parsed, 'username')?.value !== 'string' ||
        typeof Object.getOwnPropertyDescriptor(parsed, 'password')?.value !== 'string') {
      sendJson(res, 400, { success: false, message: 'the body must be an object with "username" and "password" strings' });
      return;
    }
    const { username, password } = parsed;
    const refused = { success: false, message: 'Invalid username or password' };
    if (username.length > auth.MAX_NAME_LENGTH || password.length > auth.MAX_PASSWORD_LENGTH) {
      await auth.dummyVerify('');
      sendJson(res, 200, refused);
      return;
    }
    const user = store.userByKey(auth.nameKey(username));
    const ok = user ? await auth.verifyPassword(password, user.password_hash) : await auth.dummyVerify(password);
    if (!ok) {
      log({ ev: 'login', ok: false });
      sendJson(res, 200, refused);
      return;
    }
    const token = auth.newToken();
    const t = now();
    store.purgeTokens(t);
    store.addToken(auth.tokenHash(token), user.id, t + settings.tokenTtlS * 1000);
    const fresh = store.user(user.id);
    log({ ev: 'login', ok: true, userId: user.id });
    sendJson(res, 200, {
      success: true,
      token,
      user: { status: 1, userId: fresh.id, username: fresh.name, balance: fresh.balance },
    });
  }

  const server = http.createServer((req, res) => {
    const path = (req.url || '').split('?')[0];
    if (path !== '/login') {
      sendJson(res, 404, { success: false, message: 'not found' });
      return;
    }
    if (req.method !== 'POST') {
      sendJson(res, 405, { success: false, message: 'use POST' }, { Allow: 'POST' });
      return;
    }
    handleLogin(req, res).catch((e) => {
      log({ ev: 'error', where: 'login', message: e.message });
      if (!res.headersSent) sendJson(res, 500, { success: false, message: 'server error' });
      else res.destroy();
    });
  });
  server.requestTimeout = 30000;
  server.headersTimeout = 20000;

  // ---- real-time link ---------------------------------------------------------
  const io = new Server(server, {
    path: '/socket.io',
    transports: ['websocket'],
    serveClient: false,
    maxHttpBufferSize: MAX_EVENT_BYTES,
  });

  const engine = new RoundEngine({
    store,
    broadcast: (event, payload) => io.emit(event, payload),
    tickMs: settings.tickMs,
    now,
    log,
    randomInt: opts.randomInt,
  });

  io.use((socket, next) => {
    const a = socket.handshake.auth;
    const token = a && typeof a === 'object' ? Object.getOwnPropertyDescriptor(a, 'token')?.value : undefined;
    const userId = auth.isTokenShaped(token) ? store.tokenUser(auth.tokenHash(token), now()) : null;
    if (userId === null) {
      next(new Error('unauthorized'));
      return;
    }
    socket.data.userId = userId;
    next();
  });

  io.on('connection', (socket) => attachGameEvents(socket, { store, engine, log, now }));

  engine.start();

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(settings.port, settings.host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const address = server.address();

  let closed = false;
  async function close() {
    if (closed) return;
    closed = true;
    engine.stop();
    await new Promise((resolve) => io.close(() => resolve()));
    store.close();
  }

  return { host: settings.host, port: address.port, server, io, store, engine, close };
}

// Each handler answers under its reply name. A refused request (malformed
// payload, a user id that is not the connection's own, a closed round)
// changes nothing; its reply carries "error" and none of the keys that the
// client reads as a result, so the client drops it.
function attachGameEvents(socket, { store, engine, log, now }) {
  const userId = socket.data.userId;
  const ownId = String(userId);

  const on = (event, replyEvent, handler) => {
    socket.on(event, (...args) => {
      try {
        // Exactly one value, and no acknowledgement asked for.
        if (args.length !== 1 || typeof args[0] === 'function') {
          socket.emit(replyEvent, errorReply(replyEvent, 'the event must carry exactly one value'));
          return;
        }
        handler(args[0]);
      } catch (e) {
        log({ ev: 'error', where: event, userId, message: e.message });
        socket.emit(replyEvent, errorReply(replyEvent, 'server error'));
      }
    });
  };

  const refuse = (replyEvent, reason) => socket.emit(replyEvent, errorReply(replyEvent, reason));

  on('userBalance', 'userBalanceReply', (p) => {
    const r = payloads.userBalance(p);
    if (!r.ok) return refuse('userBalanceReply', r.error);
    if (r.value.userId !== ownId) return refuse('userBalanceReply', 'forbidden');
    socket.emit('userBalanceReply', { balance: store.user(userId).balance });
  });

  on('confirmBet', 'confirmBetReply', (p) => {
    const r = payloads.confirmBet(p);
    if (!r.ok) return refuse('confirmBetReply', r.error);
    const c = r.value;
    if (c.userId !== ownId) return refuse('confirmBetReply', 'forbidden');
    if (engine.roundId !== null) {
      const existing = store.ticketFor(engine.roundId, userId);
      if (existing !== null) {
        socket.emit('confirmBetReply', { tickets: [existing] });
        return;
      }
    }
    if (!engine.isOpen()) return refuse('confirmBetReply', 'the round is closed');
    let booked;
    try {
      booked = store.bookTicket({
        code: newTicketCode(), roundId: engine.roundId, userId, bets: c.bets, betTotal: c.betTotal,
        startPoint: c.startPoint, endPoint: c.endPoint, drawTime: c.drawTime, now: now(),
      });
    } catch (e) {
      if (e instanceof StoreError) return refuse('confirmBetReply', e.message);
      throw e;
    }
    if (booked.created) log({ ev: 'ticket', round: engine.roundId, userId, betTotal: c.betTotal });
    socket.emit('confirmBetReply', { tickets: [booked.ticketId] });
  });

  on('claimTicket', 'claimTicket', (p) => {
    const r = payloads.claimTicket(p);
    if (!r.ok) return refuse('claimTicket', r.error);
    if (r.value.userId !== ownId) return refuse('claimTicket', 'forbidden');
    if (r.value.ticketId === '') return refuse('claimTicket', 'no ticket');
    const result = store.claimTicket(userId, r.value.ticketId, now());
    socket.emit('claimTicket', result.success ? { success: true, winAmt: result.winAmt } : { success: false });
  });

  on('getLastWinners', 'getLastWinnersReply', (p) => {
    const r = payloads.getLastWinners(p);
    if (!r.ok) return refuse('getLastWinnersReply', r.error);
    const rows = store.lastWinners(r.value.drawDate, r.value.limit, r.value.offset, engine.unpublishedRoundId());
    socket.emit('getLastWinnersReply', { data: rows.map((x) => ({ winner: x.winner, xvalue: x.multiplier })) });
  });

  on('showLiveBet', 'showLiveBetAd', (p) => {
    const r = payloads.showLiveBet(p);
    if (!r.ok) return refuse('showLiveBetAd', r.error);
    const live = engine.setLiveBets(userId, r.value.bets);
    const bets = {};
    for (const key of payloads.BET_KEYS) bets[key] = live.totals[Number(key.slice(3))];
    socket.emit('showLiveBetAd', { players: live.players, ...bets });
  });
}

function errorReply(replyEvent, reason) {
  switch (replyEvent) {
    case 'confirmBetReply': return { tickets: [], error: reason };
    case 'claimTicket': return { success: false, error: reason };
    default: return { error: reason };
  }
}

function newTicketCode() {
  return crypto.randomBytes(9).toString('base64url');
}

// The demo account is made on first start; it is left as it is afterwards.
async function ensureDemoAccount(store, settings, now) {
  if (settings.demoUser === '') return;
  const key = auth.nameKey(settings.demoUser);
  const existing = store.userByKey(key);
  if (existing === undefined) {
    const nameError = auth.checkNewName(settings.demoUser);
    if (nameError) throw new SettingsError(`demo-user: ${nameError}`);
    const passwordError = auth.checkNewPassword(settings.demoPassword);
    if (passwordError) throw new SettingsError(`demo-password: ${passwordError}`);
    const hash = await auth.hashPassword(settings.demoPassword);
    store.addUser(settings.demoUser, key, hash, settings.demoBalance, now());
    return;
  }
  // An account made earlier with the built-in password must not be reachable
  // from other machines.
  if (!isLoopbackHost(settings.host) && await auth.verifyPassword(DEFAULT_DEMO_PASSWORD, existing.password_hash)) {
    throw new SettingsError(
      `the account ${existing.name} still has the built-in demo password; change it before listening on ${settings.host}`);
  }
}

module.exports = { startServer, MAX_LOGIN_BODY };
