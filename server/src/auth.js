'use strict';

// Passwords (salted scrypt hashes), user names and session tokens.

const crypto = require('node:crypto');
const { promisify } = require('node:util');

const scrypt = promisify(crypto.scrypt);

const SCRYPT = Object.freeze({ N: 16384, r: 8, p: 1, keylen: 32, saltlen: 16 });
const MAX_NAME_LENGTH = 64;
const MAX_PASSWORD_LENGTH = 256;
const TOKEN_BYTES = 32;

// Stored form: scrypt$N$r$p$salt$hash (salt and hash in base64).
async function hashPassword(password) {
  const salt = crypto.randomBytes(SCRYPT.saltlen);
  const key = await scrypt(password, salt, SCRYPT.keylen, { N: SCRYPT.N, r: SCRYPT.r, p: SCRYPT.p });
  return ['scrypt', SCRYPT.N, SCRYPT.r, SCRYPT.p, salt.toString('base64'), key.toString('base64')].join('$');
}

async function verifyPassword(password, stored) {
  const parts = String(stored).split('$');
  if (parts.length !== 6 || parts[0] !== 'scrypt') return false;
  const [N, r, p] = parts.slice(1, 4).map(Number);
  const salt = Buffer.from(parts[4], 'base64');
  const expected = Buffer.from(parts[5], 'base64');
  if (![N, r, p].every(Number.isSafeInteger) || expected.length === 0) return false;
  const key = await scrypt(password, salt, expected.length, { N, r, p, maxmem: 256 * N * r + 1024 * 1024 });
  return crypto.timingSafeEqual(key, expected);
}

// A hash of a random password, checked when the user name is unknown so that
// an unknown name costs as much time as a wrong password.
let dummyHash = null;
async function dummyVerify(password) {
  if (dummyHash === null) dummyHash = await hashPassword(crypto.randomBytes(16).toString('hex'));
  await verifyPassword(password, dummyHash);
  return false;
}

// The client upper-cases what the player types; names match whatever their case.
function nameKey(name) {
  return name.normalize('NFC').toUpperCase();
}

// A user name for a new account: printable, no surrounding blanks.
function checkNewName(name) {
  if (typeof name !== 'string' || name.length === 0 || name.length > MAX_NAME_LENGTH) {
    return `the name must have 1 to ${MAX_NAME_LENGTH} characters`;
  }
  if (name.trim() !== name) return 'the name must not begin or end with a blank';
  if (/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/u.test(name)) return 'the name must not hold control characters';
  return null;
}

function checkNewPassword(password) {
  if (typeof password !== 'string' || password.length < 8 || password.length > MAX_PASSWORD_LENGTH) {
    return `the password must have 8 to ${MAX_PASSWORD_LENGTH} characters`;
  }
  return null;
}

function newToken() {
  return crypto.randomBytes(TOKEN_BYTES).toString('base64url');
}

function isTokenShaped(token) {
  return typeof token === 'string' && token.length === 43 && /^[A-Za-z0-9_-]+$/.test(token);
}

function tokenHash(token) {
  return crypto.createHash('sha256').update(token, 'utf8').digest('hex');
}

module.exports = {
  MAX_NAME_LENGTH,
  MAX_PASSWORD_LENGTH,
  hashPassword,
  verifyPassword,
  dummyVerify,
  nameKey,
  checkNewName,
  checkNewPassword,
  newToken,
  isTokenShaped,
  tokenHash,
};
