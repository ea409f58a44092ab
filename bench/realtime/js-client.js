'use strict';
// The official JS client receiving the same event stream as bench_realtime.
// Usage: node js-client.js PEER_DIR PORT COUNT KIND ROUNDS
//
// Each round: ask for COUNT events, stop reading the socket and print
// {"ev":"waiting"}; on a "go" line on stdin (sent once the server has pushed
// the whole stream out) read again and time until the closing "floodEnd",
// every event handed to a handler. Prints {"rounds":[ms...],"cpu":[ms...]}
// at the end: wall time and this process's CPU time per round.
const path = require('path');
const [peerDir, port, countText, kind, roundsText] = process.argv.slice(2);
const { io } = require(path.join(peerDir, 'node_modules', 'socket.io-client'));

const count = Number(countText);
const rounds = Number(roundsText);
const socket = io(`http://127.0.0.1:${port}/`, { transports: ['websocket'], auth: { token: 'bench' } });
const wall = [];
const cpu = [];
let received = 0;
let checksum = 0;
let begin = 0n;
let cpuBegin = null;

function rawSocket() {
  return socket.io.engine.transport.ws._socket;
}

socket.on('timer', (v) => { received++; checksum += v; });
socket.on('greenChakriWinner', (v) => { received++; checksum += v.winner; });
socket.on('floodEnd', (n) => {
  if (received !== n) {
    console.error(`expected ${n} events, got ${received}`);
    process.exit(1);
  }
  wall.push(Number(process.hrtime.bigint() - begin) / 1e6);
  const used = process.cpuUsage(cpuBegin);
  cpu.push((used.user + used.system) / 1000);
  if (wall.length === rounds) {
    process.stdout.write(JSON.stringify({ rounds: wall, cpu, checksum }) + '\n');
    socket.disconnect();
    process.exit(0);
  }
  next();
});

function next() {
  received = 0;
  socket.emit('flood', { count, kind });
  rawSocket().pause();
  process.stdout.write(JSON.stringify({ ev: 'waiting' }) + '\n');
}

let pending = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
  pending += chunk;
  let nl;
  while ((nl = pending.indexOf('\n')) >= 0) {
    const line = pending.slice(0, nl);
    pending = pending.slice(nl + 1);
    if (line.trim() === 'go') {
      cpuBegin = process.cpuUsage();
      begin = process.hrtime.bigint();
      rawSocket().resume();
    }
  }
});

socket.on('connect', next);
socket.on('connect_error', (e) => { console.error('connect_error', e.message); process.exit(1); });
