'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { loadSettings, checkSettings, isLoopbackHost, SettingsError } = require('../src/settings');
const { tempDbPath, spawnServer, loginOk, connect, SERVER_DIR } = require('../testing/fixtures');

test('settings: defaults, then environment, then flags', () => {
  const d = loadSettings([], {});
  assert.deepEqual(
    { host: d.host, port: d.port, tickMs: d.tickMs, demoUser: d.demoUser, demoBalance: d.demoBalance, tokenTtlS: d.tokenTtlS },
    { host: '127.0.0.1', port: 8000, tickMs: 1000, demoUser: 'DEMO', demoBalance: 10000, tokenTtlS: 43200 });
  const e = loadSettings([], { KIV_PORT: '9000', KIV_TICK_MS: '50', KIV_DEMO_PASSWORD: 'env-password' });
  assert.equal(e.port, 9000);
  assert.equal(e.tickMs, 50);
  assert.equal(e.demoPassword, 'env-password');
  const f = loadSettings(['--port', '0', '--tick-ms=20', '--db', '/tmp/x.db'], { KIV_PORT: '9000' });
  assert.equal(f.port, 0);
  assert.equal(f.tickMs, 20);
  assert.equal(f.dbPath, '/tmp/x.db');
  for (const bad of [['--port', '70000'], ['--port', '-1'], ['--tick-ms', '1.5'], ['--demo-balance', '1e3'], ['--nope'], ['--port']]) {
    assert.throws(() => loadSettings(bad, {}), SettingsError, bad.join(' '));
  }
});

test('the built-in demo password is refused away from loopback', (t) => {
  const table = [['127.0.0.1', true], ['127.5.6.7', true], ['localhost', true], ['::1', true], ['[::1]', true],
    ['::ffff:127.0.0.1', true], ['0.0.0.0', false], ['::', false], ['192.168.1.10', false], ['example.org', false]];
  for (const [host, loopback] of table) assert.equal(isLoopbackHost(host), loopback, host);

  const onAll = loadSettings(['--host', '0.0.0.0'], {});
  assert.throws(() => checkSettings(onAll), SettingsError);
  assert.doesNotThrow(() => checkSettings(loadSettings(['--host', '0.0.0.0', '--demo-password', 'a-real-password'], {})));
  assert.doesNotThrow(() => checkSettings(loadSettings(['--host', '0.0.0.0', '--demo-user', ''], {})));

  const run = spawnSync(process.execPath, [path.join(SERVER_DIR, 'index.js'), '--host', '0.0.0.0', '--port', '0', '--db', tempDbPath(t)],
    { encoding: 'utf8', timeout: 20000 });
  assert.equal(run.status, 2);
  assert.match(run.stderr, /default password/);
  assert.doesNotMatch(run.stdout, /listening/);
});

test('the printed settings hold no secret, and the readiness line gives the port', async (t) => {
  const server = await spawnServer(t, ['--db', tempDbPath(t), '--demo-password', 'Sekr3t-pass', '--tick-ms', '5000']);
  const settings = server.records.find((r) => r.ev === 'settings');
  assert.ok(settings);
  assert.equal(settings.demoPassword, '(set)');
  assert.ok(!JSON.stringify(server.records).includes('Sekr3t-pass'));
  const listening = server.records.find((r) => r.ev === 'listening');
  assert.deepEqual(Object.keys(listening), ['ev', 'host', 'port']);
  assert.ok(listening.port > 0);
  await loginOk(server.url, 'DEMO', 'Sekr3t-pass');
  server.child.kill('SIGTERM');
  assert.equal((await server.exited).code, 0);
});

test('accounts added on the command line can sign in', async (t) => {
  const dbPath = tempDbPath(t);
  const cli = (args, opts) => spawnSync(process.execPath, [path.join(SERVER_DIR, 'cli.js'), ...args, '--db', dbPath],
    { encoding: 'utf8', timeout: 20000, ...opts });
  const added = cli(['add-user', 'Player1', '2500'], { input: 'first-password\n' });
  assert.equal(added.status, 0, added.stderr);
  assert.equal(JSON.parse(added.stdout).balance, 2500);
  assert.equal(cli(['add-user', 'PLAYER1', '1'], { input: 'first-password\n' }).status, 1);
  assert.equal(cli(['add-user', 'Short', '1'], { input: 'short\n' }).status, 2);
  assert.equal(cli(['add-user', 'Neg', '-5'], { input: 'long-enough\n' }).status, 2);
  const server = await spawnServer(t, ['--db', dbPath, '--tick-ms', '5000']);
  const r = await loginOk(server.url, 'PLAYER1', 'first-password');
  assert.equal(r.user.balance, 2500);
  assert.equal(r.user.username, 'Player1');
  // A new password ends the sessions made with the old one.
  const changed = cli(['set-password', 'player1'], { env: { ...process.env, KIV_NEW_PASSWORD: 'second-password' } });
  assert.equal(changed.status, 0, changed.stderr);
  await assert.rejects(connect(t, server.url, { token: r.token }), { message: 'unauthorized' });
  const fresh = await loginOk(server.url, 'PLAYER1', 'second-password');
  (await connect(t, server.url, { token: fresh.token })).disconnect();
  const old = await fetch(`${server.url}/login`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ username: 'PLAYER1', password: 'first-password' }),
  });
  assert.equal((await old.json()).success, false);
});
