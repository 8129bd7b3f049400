// Asks a window to close the way a window manager does: a WM_DELETE_WINDOW client message,
// sent over a bare X11 connection (the test display has no window manager and no xauth).
import net from 'node:net';

function reader(socket) {
  let buffered = Buffer.alloc(0);
  let waiting = null;
  let failure = null;
  const settle = () => {
    if (!waiting) return;
    if (failure) {
      waiting.reject(failure);
      waiting = null;
    } else if (buffered.length >= waiting.size) {
      const chunk = buffered.subarray(0, waiting.size);
      buffered = buffered.subarray(waiting.size);
      const { resolve } = waiting;
      waiting = null;
      resolve(chunk);
    }
  };
  socket.on('data', (data) => {
    buffered = Buffer.concat([buffered, data]);
    settle();
  });
  socket.on('error', (error) => {
    failure = error;
    settle();
  });
  socket.on('close', () => {
    failure ??= new Error('X server closed the connection');
    settle();
  });
  return (size) =>
    new Promise((resolve, reject) => {
      waiting = { size, resolve, reject };
      settle();
    });
}

async function reply(read, what) {
  const answer = await read(32);
  if (answer[0] !== 1) throw new Error(`X request ${what} failed with error ${answer[1]}`);
  return answer;
}

export async function requestWindowClose(windowId) {
  const display = /^:(\d+)/.exec(process.env.DISPLAY ?? '')?.[1];
  if (display === undefined) throw new Error('DISPLAY is not a local display');
  const socket = net.connect(`/tmp/.X11-unix/X${display}`);
  const read = reader(socket);
  try {
    const setup = Buffer.alloc(12);
    setup.write('l', 0); // little-endian
    setup.writeUInt16LE(11, 2);
    socket.write(setup);
    const head = await read(8);
    if (head[0] !== 1) throw new Error('X server refused the connection');
    await read(head.readUInt16LE(6) * 4);

    const internAtom = async (name) => {
      const text = Buffer.from(name, 'latin1');
      const size = 8 + Math.ceil(text.length / 4) * 4;
      const request = Buffer.alloc(size);
      request[0] = 16; // InternAtom
      request.writeUInt16LE(size / 4, 2);
      request.writeUInt16LE(text.length, 4);
      text.copy(request, 8);
      socket.write(request);
      return (await reply(read, name)).readUInt32LE(8);
    };
    const protocols = await internAtom('WM_PROTOCOLS');
    const deleteWindow = await internAtom('WM_DELETE_WINDOW');

    const window = Number(windowId);
    const send = Buffer.alloc(44);
    send[0] = 25; // SendEvent to the window's owner
    send.writeUInt16LE(11, 2);
    send.writeUInt32LE(window, 4);
    send[12] = 33; // ClientMessage
    send[13] = 32; // format
    send.writeUInt32LE(window, 16);
    send.writeUInt32LE(protocols, 20);
    send.writeUInt32LE(deleteWindow, 24);
    socket.write(send);

    const sync = Buffer.alloc(4);
    sync[0] = 43; // GetInputFocus: its reply means the event above was processed
    sync.writeUInt16LE(1, 2);
    socket.write(sync);
    await reply(read, 'SendEvent');
  } finally {
    socket.destroy();
  }
}
