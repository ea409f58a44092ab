'use strict';
// The official Socket.IO server as a test peer for the real-time link.
//
// Prints one JSON object per line on stdout:
//   {"ev":"listening","port":N}                 once the port accepts connections
//   {"ev":"ws-open","c":n,"url":"/socket.io/?..."}
//   {"ev":"frame","c":n,"dir":"in"|"out","text":"..."}   every WebSocket message (binary as "hex")
//   {"ev":"ws-close","c":n,"code":1000,"reason":""}
//   {"ev":"auth","auth":{...},"query":{...}}     what a connect packet presented
//   {"ev":"connection","id":"..."} / {"ev":"disconnect","id":"...","reason":"..."}
//   {"ev":"event","name":"...","args":[...]}     every event a client sent
//   {"ev":"command","cmd":"...","sockets":n}
// Every line carries "t", milliseconds since start.
//
// Options: --port=0 --ping-interval=MS --ping-timeout=MS --connect-timeout=MS
//          --tokens=a,b (accepted tokens; others are refused with "unauthorized")
//          --timer-ms=MS (each joined socket gets 42["timer",0], 42["timer",1], ... every MS)
//          --quiet (no frame and event lines; for benchmarks)
// Replies: "userBalance" -> "userBalanceReply" {"balance":1000};
//          "flood" {"count":N,"kind":"timer"|"winner"} -> N events, then "floodEnd" N
//          (with "flood-begin", "flood-sent" and "flood-drained" lines, also when quiet).
// Commands on stdin, one per line:
//   kill                    destroy every connection without a close frame
//   drop                    close every WebSocket with a close frame
//   mute-pings              stop sending pings (and stop expecting pongs)
//   server-disconnect       Socket.IO disconnect packet, transport kept
//   server-disconnect-close Socket.IO disconnect packet, then the transport is closed
//   emit NAME JSON          send an event to every joined socket
//   quit                    close the server and exit
// The process exits when stdin ends, so a crashed test never leaves it behind.

const http = require('http');
const { Server } = require('socket.io');
const { WebSocketServer } = require('ws');

const args = Object.fromEntries(process.argv.slice(2).map((a) => {
  const m = /^--([^=]+)(?:=(.*))?$/.exec(a);
  return m ? [m[1], m[2] === undefined ? true : m[2]] : [a, true];
}));
const num = (name, dflt) => (args[name] === undefined ? dflt : Number(args[name]));

const started = Date.now();
const quiet = Boolean(args.quiet);
function out(obj) {
  process.stdout.write(JSON.stringify({ t: Date.now() - started, ...obj }) + '\n');
}

// The test that reads our output is gone: nothing left to do.
process.stdout.on('error', () => process.exit(0));

const liveWebSockets = new Set();
let connectionCount = 0;

function frameText(data, isBinary) {
  if (isBinary) return { hex: Buffer.from(data).toString('hex') };
  return { text: data.toString() };
}

// ws server that reports every frame in both directions.
class TapServer extends WebSocketServer {
  handleUpgrade(req, socket, head, cb) {
    super.handleUpgrade(req, socket, head, (ws, request) => {
      const c = ++connectionCount;
      liveWebSockets.add(ws);
      out({ ev: 'ws-open', c, url: req.url });
      if (!quiet) {
        ws.on('message', (data, isBinary) => out({ ev: 'frame', c, dir: 'in', ...frameText(data, isBinary) }));
        const send = ws.send.bind(ws);
        ws.send = (data, options, callback) => {
          const binary = typeof data !== 'string';
          out({ ev: 'frame', c, dir: 'out', ...frameText(data, binary && !(options && options.binary === false)) });
          return send(data, options, callback);
        };
      }
      ws.on('close', (code, reason) => {
        liveWebSockets.delete(ws);
        out({ ev: 'ws-close', c, code, reason: reason.toString() });
      });
      cb(ws, request);
    });
  }
}

const httpServer = http.createServer();
const io = new Server(httpServer, {
  transports: ['websocket'],
  wsEngine: TapServer,
  pingInterval: num('ping-interval', 25000),
  pingTimeout: num('ping-timeout', 20000),
  connectTimeout: num('connect-timeout', 45000),
  perMessageDeflate: false,
});

const tokens = typeof args.tokens === 'string' ? args.tokens.split(',') : null;
io.use((socket, next) => {
  out({ ev: 'auth', auth: socket.handshake.auth, query: socket.handshake.query });
  if (tokens && !tokens.includes(socket.handshake.auth.token)) return next(new Error('unauthorized'));
  next();
});

const timerMs = num('timer-ms', 0);
io.on('connection', (socket) => {
  out({ ev: 'connection', id: socket.id });
  let timer = null;
  if (timerMs > 0) {
    let n = 0;
    timer = setInterval(() => socket.emit('timer', n++), timerMs);
  }
  socket.onAny((name, ...rest) => {
    if (!quiet) out({ ev: 'event', name, args: rest });
  });
  socket.on('userBalance', () => socket.emit('userBalanceReply', { balance: 1000 }));
  socket.on('flood', (request) => {
    const count = Number(request && request.count) || 0;
    const winner = request && request.kind === 'winner';
    out({ ev: 'flood-begin', count });
    const begin = process.hrtime.bigint();
    for (let i = 0; i < count; i++) {
      if (winner) socket.emit('greenChakriWinner', { winner: i % 10, xvalue: 2 });
      else socket.emit('timer', i % 56);
    }
    socket.emit('floodEnd', count);
    out({ ev: 'flood-sent', count, ms: Number(process.hrtime.bigint() - begin) / 1e6 });
    // Reported once everything is in the kernel's buffers, or once the
    // backlog has stopped shrinking for 100 ms (a client that does not read).
    const ws = socket.conn.transport.socket;
    let last = -1;
    let still = 0;
    const check = () => {
      const backlog = socket.conn.writeBuffer.length + (ws ? ws.bufferedAmount : 0);
      if (backlog === 0 || (backlog === last && ++still >= 20)) {
        out({ ev: 'flood-drained', backlog, ms: Number(process.hrtime.bigint() - begin) / 1e6 });
        return;
      }
      if (backlog !== last) still = 0;
      last = backlog;
      setTimeout(check, 5);
    };
    setImmediate(check);
  });
  socket.on('disconnect', (reason) => {
    if (timer) clearInterval(timer);
    out({ ev: 'disconnect', id: socket.id, reason });
  });
});

function command(line) {
  const [cmd, ...rest] = line.trim().split(' ');
  if (!cmd) return;
  const sockets = [...io.of('/').sockets.values()];
  out({ ev: 'command', cmd, sockets: sockets.length, websockets: liveWebSockets.size });
  switch (cmd) {
    case 'kill':
      for (const ws of liveWebSockets) ws.terminate();
      break;
    case 'drop':
      for (const ws of liveWebSockets) ws.close();
      break;
    case 'mute-pings':
      for (const engineSocket of Object.values(io.engine.clients)) {
        clearTimeout(engineSocket.pingIntervalTimer);
        clearTimeout(engineSocket.pingTimeoutTimer);
        engineSocket.pingIntervalTimer = null;
        engineSocket.pingTimeoutTimer = null;
        engineSocket.schedulePing = () => {};
        engineSocket.resetPingTimeout = () => {};
      }
      break;
    case 'server-disconnect':
      for (const s of sockets) s.disconnect();
      break;
    case 'server-disconnect-close':
      for (const s of sockets) s.disconnect(true);
      break;
    case 'emit': {
      const name = rest[0];
      const value = rest.length > 1 ? JSON.parse(rest.slice(1).join(' ')) : undefined;
      for (const s of sockets) {
        if (value === undefined) s.emit(name);
        else s.emit(name, value);
      }
      break;
    }
    case 'quit':
      shutdown();
      break;
    default:
      out({ ev: 'unknown-command', cmd });
  }
}

function shutdown() {
  for (const ws of liveWebSockets) ws.terminate();
  io.close();
  httpServer.close();
  setTimeout(() => process.exit(0), 50);
}

let pending = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
  pending += chunk;
  let nl;
  while ((nl = pending.indexOf('\n')) >= 0) {
    const line = pending.slice(0, nl);
    pending = pending.slice(nl + 1);
    command(line);
  }
});
process.stdin.on('end', shutdown);

httpServer.listen(num('port', 0), '127.0.0.1', () => {
  out({ ev: 'listening', port: httpServer.address().port });
});
