'use strict';

// Account administration on the server's database.
//
//   node cli.js add-user NAME BALANCE [--db PATH]
//   node cli.js set-password NAME [--db PATH]
//
// The password is read from the environment variable KIV_NEW_PASSWORD or,
// when that is not set, from the first line of standard input; it never
// appears on the command line. The database is --db, else KIV_DB, else the
// server's default server/kiv-server.db.

const { Store, StoreError } = require('./src/store');
const auth = require('./src/auth');
const { DEFAULT_DB_PATH } = require('./src/settings');

const USAGE = [
  'usage: node cli.js add-user NAME BALANCE [--db PATH]',
  '       node cli.js set-password NAME [--db PATH]',
  'The password comes from KIV_NEW_PASSWORD or the first line of standard input.',
].join('\n');

class UsageError extends Error {}

function parseArgs(argv) {
  const positional = [];
  let dbPath = process.env.KIV_DB || DEFAULT_DB_PATH;
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--db') {
      if (i + 1 >= argv.length) throw new UsageError('--db needs a value');
      dbPath = argv[++i];
    } else if (a.startsWith('--db=')) {
      dbPath = a.slice(5);
    } else if (a === '--help' || a === '-h') {
      throw new UsageError('');
    } else {
      positional.push(a);
    }
  }
  return { positional, dbPath };
}

async function readPassword() {
  if (process.env.KIV_NEW_PASSWORD !== undefined) return process.env.KIV_NEW_PASSWORD;
  const chunks = [];
  for await (const chunk of process.stdin) {
    chunks.push(chunk);
    if (Buffer.concat(chunks).includes(0x0a)) break;
  }
  const text = Buffer.concat(chunks).toString('utf8');
  return text.split(/\r?\n/)[0];
}

function parseBalance(text) {
  if (!/^[0-9]+$/.test(text) || !Number.isSafeInteger(Number(text))) {
    throw new UsageError(`BALANCE must be a whole number from 0 to ${Number.MAX_SAFE_INTEGER}`);
  }
  return Number(text);
}

async function run(argv) {
  const { positional, dbPath } = parseArgs(argv);
  const [command, ...rest] = positional;
  if (command === 'add-user') {
    if (rest.length !== 2) throw new UsageError('add-user needs NAME and BALANCE');
    const [name, balanceText] = rest;
    const balance = parseBalance(balanceText);
    const nameError = auth.checkNewName(name);
    if (nameError) throw new UsageError(nameError);
    const password = await readPassword();
    const passwordError = auth.checkNewPassword(password);
    if (passwordError) throw new UsageError(passwordError);
    const hash = await auth.hashPassword(password);
    const store = new Store(dbPath);
    try {
      const id = store.addUser(name, auth.nameKey(name), hash, balance, Date.now());
      process.stdout.write(JSON.stringify({ ev: 'user-added', userId: id, username: name, balance }) + '\n');
    } finally {
      store.close();
    }
    return;
  }
  if (command === 'set-password') {
    if (rest.length !== 1) throw new UsageError('set-password needs NAME');
    const [name] = rest;
    const password = await readPassword();
    const passwordError = auth.checkNewPassword(password);
    if (passwordError) throw new UsageError(passwordError);
    const hash = await auth.hashPassword(password);
    const store = new Store(dbPath);
    try {
      const user = store.userByKey(auth.nameKey(name));
      if (!user) throw new StoreError('unknown', `no user named ${name}`);
      store.setPasswordHash(user.id, hash);
      process.stdout.write(JSON.stringify({ ev: 'password-set', userId: user.id, username: user.name }) + '\n');
    } finally {
      store.close();
    }
    return;
  }
  throw new UsageError(command === undefined ? '' : `unknown command ${command}`);
}

run(process.argv.slice(2)).catch((e) => {
  if (e instanceof UsageError) {
    process.stderr.write((e.message ? `cli: ${e.message}\n` : '') + USAGE + '\n');
    process.exitCode = 2;
  } else if (e instanceof StoreError) {
    process.stderr.write(`cli: ${e.message}\n`);
    process.exitCode = 1;
  } else {
    process.stderr.write(`cli: ${e.stack || e.message}\n`);
    process.exitCode = 1;
  }
});
