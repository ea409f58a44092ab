'use strict';
// A game server for one scripted round, on the official Socket.IO server, for
// the game session's end-to-end test.
//
// Prints one JSON object per line on stdout:
//   {"ev":"listening","port":N}            once the port accepts connections (port 0: any free port)
//   {"ev":"auth","auth":{...}}             what the connect packet presented
//   {"ev":"recv","frame":"42[...]"}        every Socket.IO packet the client sent, as its exact frame text
//   {"ev":"sent","name":"...","payload":…} every event this peer sent
//   {"ev":"disconnect","reason":"..."}     the client's socket went away
//   {"ev":"error","message":"..."}         the client broke the script (the test fails on it)
//
// The round, driven by what the client sends:
//   getLastWinners      -> getLastWinnersReply with ten records (latest: 4 with multiplier 2)
//   userBalance (first) -> userBalanceReply {"balance":1000}, then timer 52: betting opens
//   showLiveBet with a stake on 7 -> showLiveBetAd, timers 30, 11, 10
//   confirmBet          -> confirmBetReply {"tickets":["T-100"]}, timers 9, 5, 2,
//                          greenChakriWinner {"winner":7,"xValue":2}, timers 1, 0, 56, 55
//   claimTicket         -> claimTicket {"success":true,"winAmt":250}, timers 54, 53, 52
// The process exits when stdin ends, so a crashed test never leaves it behind.

const http = require('http');
const { Server } = require('socket.io');

function out(obj) {
  process.stdout.write(JSON.stringify(obj) + '\n');
}

const records = [4, 9, 0, 3, 3, 8, 1, 6, 2, 5].map((winner, i) => ({
  winner,
  xvalue: i === 0 ? 2 : 1,
}));

const httpServer = http.createServer();
const io = new Server(httpServer, { transports: ['websocket'], serveClient: false });

io.engine.on('connection', (raw) => {
  raw.on('packet', (packet) => {
    if (packet.type === 'message') out({ ev: 'recv', frame: '4' + packet.data });
  });
});

io.use((socket, next) => {
  out({ ev: 'auth', auth: socket.handshake.auth });
  next();
});

io.on('connection', (socket) => {
  const send = (name, payload) => {
    out({ ev: 'sent', name, payload });
    socket.emit(name, payload);
  };
  const timers = (...values) => values.forEach((s) => send('timer', s));
  let balanceAsked = 0;

  socket.on('getLastWinners', () => send('getLastWinnersReply', { data: records }));
  socket.on('userBalance', (userId) => {
    if (typeof userId !== 'string') out({ ev: 'error', message: 'userBalance payload is not a string' });
    send('userBalanceReply', { balance: 1000 });
    if (++balanceAsked === 1) timers(52);
  });
  socket.on('showLiveBet', (stakes) => {
    send('showLiveBetAd', {});
    if (stakes && stakes.bet7 > 0) timers(30, 11, 10);
  });
  socket.on('confirmBet', () => {
    send('confirmBetReply', { tickets: ['T-100'] });
    timers(9, 5, 2);
    send('greenChakriWinner', { winner: 7, xValue: 2 });
    timers(1, 0, 56, 55);
  });
  socket.on('claimTicket', () => {
    send('claimTicket', { success: true, winAmt: 250 });
    timers(54, 53, 52);
  });
  socket.on('disconnect', (reason) => out({ ev: 'disconnect', reason }));
});

httpServer.listen(0, '127.0.0.1', () => out({ ev: 'listening', port: httpServer.address().port }));

process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
