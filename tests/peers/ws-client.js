// The npm `ws` client as a receiving peer for the stream benchmark: connects (trusting the CA in
// QUORVEL_PEER_CA), counts frame-end bytes until the given number of frames arrived, and prints the time from
// the open connection to the last frame, and the processor time it spent meanwhile. It acknowledges every
// message, which paces the server.
'use strict';
const WebSocket = require('ws');

const [url, wanted] = process.argv.slice(2);
const ws = new WebSocket(url, { ca: process.env.QUORVEL_PEER_CA, perMessageDeflate: false });
const ack = Buffer.from([0x30]);
let frames = 0;
let start = 0n;
let startCpu = null;
ws.on('open', () => {
  for (let i = 0; i < 3; i++) ws.send(ack);  // in place of the three opening frames
  start = process.hrtime.bigint();
  startCpu = process.cpuUsage();
});
ws.on('message', (data) => {
  for (let i = data.indexOf(0xff); i !== -1; i = data.indexOf(0xff, i + 1)) frames++;
  ws.send(ack);  // one acknowledgement per message, as the stream's server expects
  if (frames >= Number(wanted)) {
    const elapsed = process.hrtime.bigint() - start;
    const cpu = process.cpuUsage(startCpu);
    console.log('cpu_us ' + (cpu.user + cpu.system));
    console.log('elapsed_ns ' + elapsed);
    ws.terminate();
    process.exit(0);
  }
});
ws.on('error', (error) => { console.log('error ' + error.message); process.exit(1); });
