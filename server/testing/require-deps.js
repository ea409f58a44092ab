'use strict';

// Preloaded by the test command: stops at once, with the way out, when the
// server's Node packages are not installed.

const path = require('node:path');

for (const name of ['socket.io', 'socket.io-client', 'better-sqlite3']) {
  try {
    require.resolve(name, { paths: [path.join(__dirname, '..')] });
  } catch {
    process.stderr.write(
      `server tests: the Node package "${name}" is not installed in ${path.join(__dirname, '..', 'node_modules')}.\n` +
      'Install the server\'s packages first: (cd server && npm ci), or scripts/install-deps.sh.\n');
    process.exit(1);
  }
}
