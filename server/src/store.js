'use strict';

// The server's ledger in one SQLite file (WAL mode). Every operation that
// moves points (stake, win, refund) is one transaction together with the
// ledger row that records it, so a process killed at any moment leaves either
// all of an operation or none of it. For every user the balance equals the
// sum of that user's ledger rows.

const Database = require('better-sqlite3');
const payout = require('./payout');

const SCHEMA_VERSION = 1;

const SCHEMA = `
CREATE TABLE users (
  id            INTEGER PRIMARY KEY AUTOINCREMENT,
  name          TEXT    NOT NULL,
  name_key      TEXT    NOT NULL UNIQUE,
  password_hash TEXT    NOT NULL,
  balance       INTEGER NOT NULL CHECK (balance >= 0),
  created_at    INTEGER NOT NULL
);
CREATE TABLE tokens (
  token_hash TEXT    PRIMARY KEY,
  user_id    INTEGER NOT NULL REFERENCES users(id),
  expires_at INTEGER NOT NULL
);
CREATE INDEX tokens_by_expiry ON tokens(expires_at);
CREATE TABLE rounds (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  state      TEXT    NOT NULL CHECK (state IN ('open', 'drawn', 'void')),
  started_at INTEGER NOT NULL,
  drawn_at   INTEGER,
  draw_date  TEXT,
  winner     INTEGER,
  multiplier INTEGER
);
CREATE INDEX rounds_by_date ON rounds(draw_date, id);
CREATE TABLE tickets (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  code        TEXT    NOT NULL UNIQUE,
  round_id    INTEGER NOT NULL REFERENCES rounds(id),
  user_id     INTEGER NOT NULL REFERENCES users(id),
  bets        TEXT    NOT NULL,
  bet_total   INTEGER NOT NULL CHECK (bet_total > 0),
  start_point INTEGER NOT NULL,
  end_point   INTEGER NOT NULL,
  draw_time   TEXT    NOT NULL,
  created_at  INTEGER NOT NULL,
  state       TEXT    NOT NULL CHECK (state IN ('open', 'settled', 'void')),
  win_amount  INTEGER,
  credited_at INTEGER,
  UNIQUE (round_id, user_id)
);
CREATE INDEX tickets_uncredited ON tickets(user_id, round_id) WHERE credited_at IS NULL;
CREATE TABLE ledger (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id    INTEGER NOT NULL REFERENCES users(id),
  kind       TEXT    NOT NULL CHECK (kind IN ('grant', 'stake', 'win', 'refund')),
  amount     INTEGER NOT NULL,
  ticket_id  INTEGER REFERENCES tickets(id),
  created_at INTEGER NOT NULL
);
CREATE INDEX ledger_by_user ON ledger(user_id);
`;

class StoreError extends Error {
  constructor(code, message) {
    super(message);
    this.code = code;
  }
}

class Store {
  constructor(path) {
    this.db = new Database(path);
    this.db.pragma('journal_mode = WAL');
    // FULL: a committed transaction survives a power cut too, not only a killed process.
    this.db.pragma('synchronous = FULL');
    this.db.pragma('foreign_keys = ON');
    this.db.pragma('busy_timeout = 5000');
    this._migrate();
    this._prepare();
  }

  close() {
    if (this.db.open) this.db.close();
  }

  _migrate() {
    const version = this.db.pragma('user_version', { simple: true });
    if (version === SCHEMA_VERSION) return;
    if (version !== 0) {
      throw new StoreError('schema', `database schema version ${version} is not supported (expected ${SCHEMA_VERSION})`);
    }
    this.db.transaction(() => {
      this.db.exec(SCHEMA);
      this.db.pragma(`user_version = ${SCHEMA_VERSION}`);
    })();
  }

  _prepare() {
    const db = this.db;
    this.q = {
      userById: db.prepare('SELECT id, name, balance FROM users WHERE id = ?'),
      userByKey: db.prepare('SELECT id, name, password_hash, balance FROM users WHERE name_key = ?'),
      insertUser: db.prepare(
        'INSERT INTO users (name, name_key, password_hash, balance, created_at) VALUES (?, ?, ?, ?, ?)'),
      addBalance: db.prepare('UPDATE users SET balance = balance + ? WHERE id = ?'),
      insertLedger: db.prepare(
        'INSERT INTO ledger (user_id, kind, amount, ticket_id, created_at) VALUES (?, ?, ?, ?, ?)'),
      setPassword: db.prepare('UPDATE users SET password_hash = ? WHERE id = ?'),
      dropTokensOfUser: db.prepare('DELETE FROM tokens WHERE user_id = ?'),
      insertToken: db.prepare('INSERT INTO tokens (token_hash, user_id, expires_at) VALUES (?, ?, ?)'),
      tokenUser: db.prepare('SELECT user_id FROM tokens WHERE token_hash = ? AND expires_at > ?'),
      purgeTokens: db.prepare('DELETE FROM tokens WHERE expires_at <= ?'),
      openRounds: db.prepare("SELECT id FROM rounds WHERE state = 'open'"),
      voidRound: db.prepare("UPDATE rounds SET state = 'void' WHERE id = ?"),
      insertRound: db.prepare("INSERT INTO rounds (state, started_at) VALUES ('open', ?)"),
      roundById: db.prepare('SELECT id, state, winner, multiplier FROM rounds WHERE id = ?'),
      drawRound: db.prepare(
        "UPDATE rounds SET state = 'drawn', drawn_at = ?, draw_date = ?, winner = ?, multiplier = ? WHERE id = ? AND state = 'open'"),
      ticketsOfRound: db.prepare("SELECT id, user_id, bets, bet_total FROM tickets WHERE round_id = ? AND state = 'open'"),
      settleTicket: db.prepare("UPDATE tickets SET state = 'settled', win_amount = ? WHERE id = ?"),
      voidTicket: db.prepare("UPDATE tickets SET state = 'void', win_amount = 0, credited_at = ? WHERE id = ?"),
      ticketOfUserRound: db.prepare('SELECT code FROM tickets WHERE round_id = ? AND user_id = ?'),
      ticketByCode: db.prepare('SELECT id, user_id, state, win_amount, credited_at FROM tickets WHERE code = ?'),
      insertTicket: db.prepare(
        `INSERT INTO tickets (code, round_id, user_id, bets, bet_total, start_point, end_point, draw_time, created_at, state)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'open')`),
      creditTicket: db.prepare('UPDATE tickets SET credited_at = ? WHERE id = ? AND credited_at IS NULL'),
      // Wins of rounds before the given one that were never claimed.
      staleWins: db.prepare(
        "SELECT id, user_id, win_amount FROM tickets WHERE state = 'settled' AND credited_at IS NULL AND round_id < ?"),
      pendingWins: db.prepare(
        "SELECT COALESCE(SUM(win_amount), 0) AS s FROM tickets WHERE user_id = ? AND state = 'settled' AND credited_at IS NULL"),
      lastWinners: db.prepare(
        `SELECT winner, multiplier FROM rounds WHERE state = 'drawn' AND draw_date = ? AND id <> ?
         ORDER BY id DESC LIMIT ? OFFSET ?`),
    };

    this._addUserTx = db.transaction((name, nameKey, passwordHash, balance, now) => {
      const info = this.q.insertUser.run(name, nameKey, passwordHash, balance, now);
      const id = Number(info.lastInsertRowid);
      if (balance > 0) this.q.insertLedger.run(id, 'grant', balance, null, now);
      return id;
    });

    this._recoverTx = db.transaction((now) => {
      const rounds = this.q.openRounds.all();
      let refunded = 0;
      for (const r of rounds) {
        for (const t of this.q.ticketsOfRound.all(r.id)) {
          this.q.voidTicket.run(now, t.id);
          this.q.addBalance.run(t.bet_total, t.user_id);
          this.q.insertLedger.run(t.user_id, 'refund', t.bet_total, t.id, now);
          refunded++;
        }
        this.q.voidRound.run(r.id);
      }
      return { rounds: rounds.length, tickets: refunded };
    });

    this._startRoundTx = db.transaction((now) => {
      this._recoverTx(now);
      return Number(this.q.insertRound.run(now).lastInsertRowid);
    });

    this._bookTx = db.transaction((t) => {
      const existing = this.q.ticketOfUserRound.get(t.roundId, t.userId);
      if (existing) return { ticketId: existing.code, created: false };
      const round = this.q.roundById.get(t.roundId);
      if (!round || round.state !== 'open') throw new StoreError('closed', 'the round is not open');
      const user = this.q.userById.get(t.userId);
      if (!user) throw new StoreError('user', 'unknown user');
      if (user.balance < t.betTotal) throw new StoreError('balance', 'the balance does not cover the stakes');
      // Keep every amount this account can reach within exact JSON integers,
      // even if this ticket wins the most it can.
      const pending = this.q.pendingWins.get(t.userId).s;
      if (user.balance + pending + t.betTotal * (payout.MAX_WIN_FACTOR - 1) > Number.MAX_SAFE_INTEGER) {
        throw new StoreError('limit', 'the stakes are too large');
      }
      const info = this.q.insertTicket.run(
        t.code, t.roundId, t.userId, JSON.stringify(t.bets), t.betTotal, t.startPoint, t.endPoint, t.drawTime, t.now);
      const ticketRow = Number(info.lastInsertRowid);
      this.q.addBalance.run(-t.betTotal, t.userId);
      this.q.insertLedger.run(t.userId, 'stake', -t.betTotal, ticketRow, t.now);
      return { ticketId: t.code, created: true };
    });

    this._drawTx = db.transaction((roundId, winner, multiplier, drawDate, now) => {
      const changed = this.q.drawRound.run(now, drawDate, winner, multiplier, roundId).changes;
      if (changed !== 1) throw new StoreError('closed', `round ${roundId} is not open`);
      let tickets = 0;
      for (const t of this.q.ticketsOfRound.all(roundId)) {
        const win = payout.winAmount(JSON.parse(t.bets), winner, multiplier);
        this.q.settleTicket.run(win, t.id);
        tickets++;
      }
      // Wins left unclaimed for a whole round are credited now, so that no win
      // is lost to a player who was away when the claim was due.
      let autoCredited = 0;
      for (const t of this.q.staleWins.all(roundId)) {
        this._creditTicket(t.id, t.user_id, t.win_amount, now);
        autoCredited++;
      }
      return { tickets, autoCredited };
    });

    this._claimTx = db.transaction((userId, code, now) => {
      const t = this.q.ticketByCode.get(code);
      if (!t || t.user_id !== userId || t.state !== 'settled') return { success: false };
      if (t.credited_at === null) this._creditTicket(t.id, t.user_id, t.win_amount, now);
      return { success: true, winAmt: t.win_amount };
    });
  }

  // Inside a transaction only.
  _creditTicket(ticketRow, userId, amount, now) {
    if (this.q.creditTicket.run(now, ticketRow).changes !== 1) return;
    if (amount > 0) {
      this.q.addBalance.run(amount, userId);
      this.q.insertLedger.run(userId, 'win', amount, ticketRow, now);
    }
  }

  addUser(name, nameKey, passwordHash, balance, now) {
    try {
      return this._addUserTx(name, nameKey, passwordHash, balance, now);
    } catch (e) {
      if (e.code === 'SQLITE_CONSTRAINT_UNIQUE') throw new StoreError('exists', `a user named ${name} exists already`);
      throw e;
    }
  }

  // A new password also ends every session of that user.
  setPasswordHash(userId, passwordHash) {
    this.db.transaction(() => {
      this.q.setPassword.run(passwordHash, userId);
      this.q.dropTokensOfUser.run(userId);
    })();
  }

  userByKey(nameKey) {
    return this.q.userByKey.get(nameKey);
  }

  user(id) {
    return this.q.userById.get(id);
  }

  addToken(tokenHash, userId, expiresAt) {
    this.q.insertToken.run(tokenHash, userId, expiresAt);
  }

  ticketFor(roundId, userId) {
    const row = this.q.ticketOfUserRound.get(roundId, userId);
    return row ? row.code : null;
  }

  tokenUser(tokenHash, now) {
    const row = this.q.tokenUser.get(tokenHash, now);
    return row ? row.user_id : null;
  }

  purgeTokens(now) {
    return this.q.purgeTokens.run(now).changes;
  }

  // Rounds that were open when the server stopped are called off and their
  // stakes paid back.
  recoverUnfinishedRounds(now) {
    return this._recoverTx(now);
  }

  // A round left open (its draw failed) is called off before the next begins.
  startRound(now) {
    return this._startRoundTx(now);
  }

  // t: { code, roundId, userId, bets[10], betTotal, startPoint, endPoint, drawTime, now }
  // -> { ticketId, created }; a second booking for the same user and round
  // returns the first ticket and moves nothing.
  bookTicket(t) {
    return this._bookTx(t);
  }

  drawRound(roundId, winner, multiplier, drawDate, now) {
    return this._drawTx(roundId, winner, multiplier, drawDate, now);
  }

  // -> { success:false } or { success:true, winAmt }; the win is credited on
  // the first successful claim only.
  claimTicket(userId, code, now) {
    return this._claimTx(userId, code, now);
  }

  lastWinners(drawDate, limit, offset, excludeRoundId) {
    return this.q.lastWinners.all(drawDate, excludeRoundId, limit, offset);
  }
}

module.exports = { Store, StoreError, SCHEMA_VERSION };
