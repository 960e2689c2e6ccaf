// The npm `ws` server as the WebSocket peer of the client tests. TLS certificate chain and key come in the
// environment (QUORVEL_PEER_CERT, QUORVEL_PEER_KEY), so the key never touches the disk. Prints "port N" once
// listening, then one line per event the tests look for. What it does on connecting depends on the path.
'use strict';
const https = require('https');
const { WebSocketServer } = require('ws');

const server = https.createServer({ cert: process.env.QUORVEL_PEER_CERT, key: process.env.QUORVEL_PEER_KEY });
const wss = new WebSocketServer({ server });

function pattern(size) {
  const bytes = Buffer.alloc(size);
  for (let i = 0; i < size; i++) bytes[i] = (i * 7 + 3) & 0xff;
  return bytes;
}

wss.on('connection', (ws, request) => {
  const names = [];
  for (let i = 0; i < request.rawHeaders.length; i += 2) names.push(request.rawHeaders[i]);
  console.log('headers ' + names.join(','));
  console.log('host ' + request.headers.host);
  ws.on('ping', () => console.log('ping'));
  ws.on('pong', (data) => console.log('pong ' + data.toString()));
  ws.on('message', (data, isBinary) => {
    console.log('message ' + (isBinary ? 'binary ' : 'text ') + data.length);
    if (request.url === '/echo') ws.send(data, { binary: isBinary });
  });
  ws.on('close', (code, reason) => console.log('close ' + code + ' ' + reason.toString()));

  const close = /^\/close\/(\d+)$/.exec(request.url);
  // Bytes written to the connection past ws's own framing, after a binary fragment of the given size when one is
  // named: a peer that breaks the protocol.
  const raw = /^\/raw\/(?:(\d+)\/)?([0-9a-f]*)$/.exec(request.url);
  if (raw) {
    if (raw[1]) ws.send(pattern(Number(raw[1])), { binary: true, fin: false });
    ws._socket.write(Buffer.from(raw[2], 'hex'));
  } else if (close) {
    ws.close(Number(close[1]), 'bye');
  } else if (request.url === '/close') {
    ws.close();  // a close frame without a status
  } else if (request.url === '/fragmented') {
    // Three fragments with a ping between the second and the third.
    const whole = pattern(30000);
    ws.send(whole.subarray(0, 10000), { binary: true, fin: false });
    ws.send(whole.subarray(10000, 20000), { binary: true, fin: false });
    ws.ping('mid');
    ws.send(whole.subarray(20000), { binary: true, fin: true });
  } else if (request.url === '/large') {
    ws.send(pattern(3 * 1024 * 1024 + 5), { binary: true });
  } else if (request.url === '/text') {
    ws.send('h\u00e9llo', { binary: false });
  } else if (request.url === '/ping') {
    ws.ping('abc');
  } else if (request.url === '/reads') {
    // One line per TLS record read, after ws's lines for the messages in it: how the client's writes were cut.
    ws._socket.on('data', (chunk) => console.log('read ' + chunk.length));
  }
});

server.listen(0, '127.0.0.1', () => console.log('port ' + server.address().port));
