'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const { startLocal, login, DEMO, openDb } = require('../testing/fixtures');
const auth = require('../src/auth');

test('sign-in over HTTP', async (t) => {
  const app = await startLocal(t);
  // A second account, with a name that has a lower-case letter.
  app.store.addUser('Zoe', auth.nameKey('Zoe'), await auth.hashPassword('zoe-secret'), 250, Date.now());

  await t.test('right name and password: token and user data', async () => {
    const r = await login(app.url, DEMO.username, DEMO.password);
    assert.equal(r.status, 200);
    assert.deepEqual(Object.keys(r.body), ['success', 'token', 'user']);
    assert.equal(r.body.success, true);
    assert.match(r.body.token, /^[A-Za-z0-9_-]{43}$/);
    assert.deepEqual(Object.keys(r.body.user), ['status', 'userId', 'username', 'balance']);
    assert.equal(r.body.user.status, 1);
    assert.ok(Number.isSafeInteger(r.body.user.userId));
    assert.equal(r.body.user.username, 'DEMO');
    assert.equal(r.body.user.balance, DEMO.balance);
  });

  await t.test('names match whatever their case; passwords do not', async () => {
    for (const name of ['demo', 'Demo', 'DEMO']) {
      const r = await login(app.url, name, DEMO.password);
      assert.equal(r.body.success, true, name);
    }
    const zoe = await login(app.url, 'ZOE', 'zoe-secret');
    assert.equal(zoe.body.success, true);
    assert.equal(zoe.body.user.username, 'Zoe');
    assert.equal(zoe.body.user.balance, 250);
    const upper = await login(app.url, 'ZOE', 'ZOE-SECRET');
    assert.equal(upper.body.success, false);
  });

  await t.test('wrong password, unknown user, empty fields: 200 with success false and no token', async () => {
    for (const [u, p] of [[DEMO.username, 'wrong-pass'], ['NOBODY', DEMO.password], ['', ''], [DEMO.username, ''],
      [DEMO.username, 'x'.repeat(1000)], ['N'.repeat(1000), 'pw']]) {
      const r = await login(app.url, u, p);
      assert.equal(r.status, 200, `${u}/${p.length}`);
      assert.equal(r.body.success, false);
      assert.equal(r.body.token, undefined);
    }
  });

  await t.test('malformed requests: a clear status and success false', async () => {
    const cases = [
      { name: 'not JSON', body: '{"username":', status: 400 },
      { name: 'empty body', body: '', status: 400 },
      { name: 'array', body: '["DEMO","demo1234"]', status: 400 },
      { name: 'null', body: 'null', status: 400 },
      { name: 'missing password', body: '{"username":"DEMO"}', status: 400 },
      { name: 'number as name', body: '{"username":7,"password":"demo1234"}', status: 400 },
      { name: 'password as object', body: '{"username":"DEMO","password":{"a":1}}', status: 400 },
      { name: 'keys through __proto__', body: '{"__proto__":{"username":"DEMO","password":"demo1234"}}', status: 400 },
      { name: 'invalid UTF-8', body: Buffer.from([0x7b, 0x22, 0xff, 0xfe, 0x22, 0x7d]), status: 400 },
      { name: 'too large', body: JSON.stringify({ username: 'DEMO', password: 'x'.repeat(64 * 1024) }), status: 413 },
      { name: 'not JSON content type', body: '{}', type: 'text/plain', status: 415 },
    ];
    for (const c of cases) {
      const res = await fetch(`${app.url}/login`, {
        method: 'POST',
        headers: { 'Content-Type': c.type || 'application/json' },
        body: c.body,
      });
      assert.equal(res.status, c.status, c.name);
      const body = await res.json();
      assert.equal(body.success, false, c.name);
      assert.equal(typeof body.message, 'string', c.name);
    }
    assert.equal(Object.prototype.username, undefined);
    const get = await fetch(`${app.url}/login`);
    assert.equal(get.status, 405);
    const other = await fetch(`${app.url}/other`, { method: 'POST' });
    assert.equal(other.status, 404);
    // The server still signs in after all of that.
    assert.equal((await login(app.url, DEMO.username, DEMO.password)).body.success, true);
  });

  await t.test('the database holds neither the password nor the token in the clear', async () => {
    const r = await login(app.url, DEMO.username, DEMO.password);
    const db = openDb(app.dbPath);
    t.after(() => db.close());
    const user = db.prepare("SELECT password_hash FROM users WHERE name_key = 'DEMO'").get();
    assert.match(user.password_hash, /^scrypt\$/);
    assert.ok(!user.password_hash.includes(DEMO.password));
    const hash = crypto.createHash('sha256').update(r.body.token).digest('hex');
    assert.equal(db.prepare('SELECT COUNT(*) AS n FROM tokens WHERE token_hash = ?').get(hash).n, 1);
    assert.equal(db.prepare('SELECT COUNT(*) AS n FROM tokens WHERE token_hash = ?').get(r.body.token).n, 0);
    // Nor does any file of the database, write-ahead log included.
    for (const suffix of ['', '-wal']) {
      const file = app.dbPath + suffix;
      if (fs.existsSync(file)) {
        const bytes = fs.readFileSync(file);
        assert.ok(!bytes.includes(Buffer.from(r.body.token)), `token in ${file}`);
        assert.ok(!bytes.includes(Buffer.from(DEMO.password)), `password in ${file}`);
      }
    }
  });

  await t.test('the log names no password and no token', async () => {
    const r = await login(app.url, DEMO.username, DEMO.password);
    const text = JSON.stringify(app.records);
    assert.ok(!text.includes(DEMO.password));
    assert.ok(!text.includes(r.body.token));
  });
});

test('the demo account is made once and keeps its balance across starts', async (t) => {
  const first = await startLocal(t, { demoBalance: 777 });
  const dbPath = first.dbPath;
  assert.equal((await login(first.url, 'DEMO', 'demo1234')).body.user.balance, 777);
  await first.close();
  const second = await startLocal(t, { dbPath, demoBalance: 5, demoPassword: 'other-password' });
  const r = await login(second.url, 'demo', 'demo1234');
  assert.equal(r.body.success, true);
  assert.equal(r.body.user.balance, 777);
});
