'use strict';

// Checks of the game events' payloads. Each check returns either
// { ok: true, value } with a clean copy of what it read, or { ok: false, error }.
// Only own properties are read, so keys such as "__proto__" or "constructor"
// in a payload are never mistaken for data.

const NUMBERS = 10;
const BET_KEYS = ['bet1', 'bet2', 'bet3', 'bet4', 'bet5', 'bet6', 'bet7', 'bet8', 'bet9', 'bet0'];
const MAX_TEXT = 64;
const MAX_LIMIT = 100;
const MAX_OFFSET = 100000;

function isPlainObject(v) {
  if (v === null || typeof v !== 'object' || Array.isArray(v)) return false;
  const proto = Object.getPrototypeOf(v);
  return proto === Object.prototype || proto === null;
}

function own(obj, key) {
  return Object.prototype.hasOwnProperty.call(obj, key) ? obj[key] : undefined;
}

function isAmount(v) {
  return Number.isSafeInteger(v) && v >= 0;
}

function isShortText(v) {
  return typeof v === 'string' && v.length <= MAX_TEXT;
}

const fail = (error) => ({ ok: false, error });

// The ten stakes, indexed by number.
function readBets(p) {
  const bets = new Array(NUMBERS).fill(0);
  for (const key of BET_KEYS) {
    const v = own(p, key);
    if (!isAmount(v)) return null;
    bets[Number(key.slice(3))] = v;
  }
  return bets;
}

// "userBalance": the user id as a bare string.
function userBalance(p) {
  if (!isShortText(p)) return fail('the payload must be the user id as a string');
  return { ok: true, value: { userId: p } };
}

// "showLiveBet": ten stakes.
function showLiveBet(p) {
  if (!isPlainObject(p)) return fail('the payload must be an object');
  const bets = readBets(p);
  if (bets === null) return fail('each of bet0 to bet9 must be a whole number of at least 0');
  return { ok: true, value: { bets } };
}

// "confirmBet": the 19 keys of a confirmation.
function confirmBet(p) {
  if (!isPlainObject(p)) return fail('the payload must be an object');
  const userId = own(p, 'userId');
  if (!isShortText(userId)) return fail('userId must be a string');
  const bets = readBets(p);
  if (bets === null) return fail('each of bet0 to bet9 must be a whole number of at least 0');
  const betTotal = own(p, 'betTotal');
  if (!isAmount(betTotal) || betTotal === 0) return fail('betTotal must be a whole number above 0');
  let sum = 0;
  for (const b of bets) sum += b;
  // Each stake and the total are at most 2^53-1, so a sum beyond that shows as unequal.
  if (!Number.isSafeInteger(sum) || sum !== betTotal) return fail('betTotal must be the sum of bet0 to bet9');
  const startPoint = own(p, 'startPoint');
  const endPoint = own(p, 'endPoint');
  if (!Number.isSafeInteger(startPoint) || !Number.isSafeInteger(endPoint)) {
    return fail('startPoint and endPoint must be whole numbers');
  }
  if (startPoint - endPoint !== betTotal) return fail('startPoint minus endPoint must equal betTotal');
  if (own(p, 'gameName') !== 'KivTimer' || own(p, 'gameId') !== 1) return fail('unknown game');
  const drawTime = own(p, 'drawTime');
  if (!isShortText(drawTime)) return fail('drawTime must be a string');
  if (own(p, 'advanceDraw') !== false) return fail('advance draws are not offered');
  const adv = own(p, 'advanceDrawTime');
  if (!Array.isArray(adv) || adv.length !== 0) return fail('advanceDrawTime must be an empty list');
  return { ok: true, value: { userId, bets, betTotal, startPoint, endPoint, drawTime } };
}

// "claimTicket": ticket id and user id.
function claimTicket(p) {
  if (!isPlainObject(p)) return fail('the payload must be an object');
  const ticketId = own(p, 'ticketId');
  const userId = own(p, 'userId');
  if (!isShortText(ticketId) || !isShortText(userId)) return fail('ticketId and userId must be strings');
  return { ok: true, value: { ticketId, userId } };
}

function isDate(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!m) return false;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const date = new Date(Date.UTC(y, mo - 1, d));
  return date.getUTCFullYear() === y && date.getUTCMonth() === mo - 1 && date.getUTCDate() === d;
}

// "getLastWinners": a day and a page of it.
function getLastWinners(p) {
  if (!isPlainObject(p)) return fail('the payload must be an object');
  const drawDate = own(p, 'drawDate');
  if (typeof drawDate !== 'string' || !isDate(drawDate)) return fail('drawDate must be a date written yyyy-MM-dd');
  if (own(p, 'gameId') !== 1) return fail('unknown game');
  const limit = own(p, 'limit');
  const offset = own(p, 'offset');
  if (!Number.isSafeInteger(limit) || limit < 1 || limit > MAX_LIMIT) return fail(`limit must lie between 1 and ${MAX_LIMIT}`);
  if (!Number.isSafeInteger(offset) || offset < 0 || offset > MAX_OFFSET) return fail(`offset must lie between 0 and ${MAX_OFFSET}`);
  return { ok: true, value: { drawDate, limit, offset } };
}

module.exports = {
  BET_KEYS,
  MAX_LIMIT,
  MAX_OFFSET,
  isPlainObject,
  userBalance,
  showLiveBet,
  confirmBet,
  claimTicket,
  getLastWinners,
};
