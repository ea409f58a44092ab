'use strict';

// Server settings: built-in defaults, then environment variables, then
// command-line flags (a flag wins over the environment).

const net = require('node:net');
const path = require('node:path');

const DEFAULT_DEMO_PASSWORD = 'demo1234';
// Beside the server's sources, whatever the working folder.
const DEFAULT_DB_PATH = path.join(__dirname, '..', 'kiv-server.db');

// name -> { flag, env, default, parse }
const SETTINGS = {
  host: { flag: '--host', env: 'KIV_HOST', def: '127.0.0.1', parse: parseHost },
  port: { flag: '--port', env: 'KIV_PORT', def: 8000, parse: (v) => parseIntIn(v, 0, 65535, 'port') },
  tickMs: { flag: '--tick-ms', env: 'KIV_TICK_MS', def: 1000, parse: (v) => parseIntIn(v, 5, 60000, 'tick-ms') },
  dbPath: { flag: '--db', env: 'KIV_DB', def: DEFAULT_DB_PATH, parse: parseNonEmpty('db') },
  demoUser: { flag: '--demo-user', env: 'KIV_DEMO_USER', def: 'DEMO', parse: (v) => v },
  demoPassword: { flag: '--demo-password', env: 'KIV_DEMO_PASSWORD', def: DEFAULT_DEMO_PASSWORD, parse: (v) => v, secret: true },
  demoBalance: {
    flag: '--demo-balance', env: 'KIV_DEMO_BALANCE', def: 10000,
    parse: (v) => parseIntIn(v, 0, Number.MAX_SAFE_INTEGER, 'demo-balance'),
  },
  tokenTtlS: {
    flag: '--token-ttl', env: 'KIV_TOKEN_TTL_S', def: 12 * 3600,
    parse: (v) => parseIntIn(v, 1, 366 * 24 * 3600, 'token-ttl'),
  },
};

class SettingsError extends Error {}

function parseIntIn(text, min, max, name) {
  const s = String(text).trim();
  if (!/^[0-9]+$/.test(s)) throw new SettingsError(`${name}: not a whole number: ${JSON.stringify(text)}`);
  const n = Number(s);
  if (!Number.isSafeInteger(n) || n < min || n > max) {
    throw new SettingsError(`${name}: must lie between ${min} and ${max}`);
  }
  return n;
}

function parseNonEmpty(name) {
  return (v) => {
    if (v.length === 0) throw new SettingsError(`${name}: must not be empty`);
    return v;
  };
}

function parseHost(v) {
  const s = v.trim();
  if (s.length === 0) throw new SettingsError('host: must not be empty');
  return s;
}

function isLoopbackHost(host) {
  const h = host.replace(/^\[|\]$/g, '').toLowerCase();
  if (h === 'localhost' || h === '::1') return true;
  if (net.isIPv4(h)) return h.startsWith('127.');
  const mapped = /^::ffff:(\d+\.\d+\.\d+\.\d+)$/.exec(h);
  return mapped !== null && mapped[1].startsWith('127.');
}

// argv: the arguments after the script name; env: an environment object.
function loadSettings(argv, env) {
  const out = {};
  for (const [name, s] of Object.entries(SETTINGS)) {
    out[name] = env[s.env] !== undefined ? s.parse(env[s.env]) : s.def;
  }
  const byFlag = new Map(Object.entries(SETTINGS).map(([name, s]) => [s.flag, name]));
  for (let i = 0; i < argv.length; i++) {
    let arg = argv[i];
    let value;
    const eq = arg.indexOf('=');
    if (arg.startsWith('--') && eq > 0) {
      value = arg.slice(eq + 1);
      arg = arg.slice(0, eq);
    }
    if (arg === '--help' || arg === '-h') {
      out.help = true;
      continue;
    }
    const name = byFlag.get(arg);
    if (name === undefined) throw new SettingsError(`unknown option ${arg}`);
    if (value === undefined) {
      if (i + 1 >= argv.length) throw new SettingsError(`${arg} needs a value`);
      value = argv[++i];
    }
    out[name] = SETTINGS[name].parse(value);
  }
  return out;
}

// Refuses settings that would expose the built-in demo password beyond this machine.
function checkSettings(settings) {
  if (settings.demoUser !== '' && !isLoopbackHost(settings.host) && settings.demoPassword === DEFAULT_DEMO_PASSWORD) {
    throw new SettingsError(
      `the demo account keeps its default password; set --demo-password (or KIV_DEMO_PASSWORD), ` +
      `or --demo-user "" to have no demo account, before listening on ${settings.host}`);
  }
}

// The settings as printed at start: secrets are replaced by a marker.
function printableSettings(settings) {
  const out = {};
  for (const [name, s] of Object.entries(SETTINGS)) {
    if (s.secret) {
      out[name] = settings[name] === DEFAULT_DEMO_PASSWORD ? '(default)' : '(set)';
    } else {
      out[name] = settings[name];
    }
  }
  return out;
}

function usage() {
  const lines = ['usage: node index.js [options]', ''];
  for (const s of Object.values(SETTINGS)) {
    const def = s.secret ? '(see README)' : JSON.stringify(s.def);
    lines.push(`  ${s.flag.padEnd(16)} env ${s.env.padEnd(18)} default ${def}`);
  }
  return lines.join('\n');
}

module.exports = {
  DEFAULT_DEMO_PASSWORD,
  DEFAULT_DB_PATH,
  SettingsError,
  loadSettings,
  checkSettings,
  printableSettings,
  isLoopbackHost,
  usage,
};
