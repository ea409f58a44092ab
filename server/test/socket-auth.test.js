'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { startLocal, loginOk, connect, balanceOf, DEMO } = require('../testing/fixtures');

test('the event connection takes only a live token from sign-in', async (t) => {
  let clock = Date.now();
  const app = await startLocal(t, { tokenTtlS: 60 }, { now: () => clock });
  const signIn = await loginOk(app.url);

  await t.test('a valid token joins and is bound to its user', async () => {
    const socket = await connect(t, app.url, { token: signIn.token });
    assert.equal(await balanceOf(socket, signIn.user.userId), DEMO.balance);
    socket.disconnect();
  });

  await t.test('missing, malformed and unknown tokens are refused with "unauthorized"', async () => {
    const bad = [
      undefined,
      {},
      { token: '' },
      { token: null },
      { token: 12345 },
      { token: ['x'] },
      { token: signIn.token.slice(0, -1) + (signIn.token.endsWith('A') ? 'B' : 'A') },
      { token: signIn.token + 'x' },
      { token: "' OR 1=1 --" },
    ];
    for (const a of bad) {
      await assert.rejects(connect(t, app.url, a), (e) => {
        assert.equal(e.message, 'unauthorized', JSON.stringify(a));
        return true;
      });
    }
  });

  await t.test('a token past its lifetime is refused', async () => {
    clock += 61 * 1000;
    await assert.rejects(connect(t, app.url, { token: signIn.token }), { message: 'unauthorized' });
    const fresh = await loginOk(app.url);
    const socket = await connect(t, app.url, { token: fresh.token });
    assert.ok(socket.connected);
    socket.disconnect();
  });

  await t.test('the HTTP long-polling transport is not offered', async () => {
    const res = await fetch(`${app.url}/socket.io/?EIO=4&transport=polling`);
    assert.equal(res.status, 400);
    await res.arrayBuffer();
  });
});
