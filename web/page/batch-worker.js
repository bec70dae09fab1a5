// The batch panel's worker; its code follows the core's (rotavix-core.js) in
// one script. It runs rotavix-convert's streaming conversion over two device
// files: /dev/rotavix-in reads the chosen file in slices, /dev/rotavix-out
// gathers the output into a Blob. Progress goes to the page at most every
// 100 ms; the page cancels by ending the worker.
'use strict';

const FoldBytes = 8 << 20;  // output parts are folded into the Blob past this

const Core = RotavixCore();

onmessage = async (event) => {
  const { file, direction, scalarLast, matrix, header } = event.data;
  const core = await Core;
  const reader = new FileReaderSync();
  let position = 0;
  let lastReport = 0;
  let result = new Blob([]);
  let parts = [];
  let partBytes = 0;

  const input = {
    read(stream, buffer, offset, length) {
      const end = Math.min(file.size, position + length);
      if (end <= position) return 0;
      let bytes;
      try {
        bytes = new Uint8Array(reader.readAsArrayBuffer(file.slice(position, end)));
      } catch {
        throw new core.FS.ErrnoError(29);  // EIO: the file changed or went away; the run ends with a message
      }
      new Uint8Array(buffer.buffer, buffer.byteOffset + offset, bytes.length).set(bytes);
      position += bytes.length;
      const now = Date.now();
      if (now - lastReport >= 100) {
        lastReport = now;
        postMessage({ type: 'progress', done: position });
      }
      return bytes.length;
    },
  };
  const output = {
    write(stream, buffer, offset, length) {
      parts.push(buffer.slice(offset, offset + length));
      partBytes += length;
      if (partBytes >= FoldBytes) {
        result = new Blob([result, ...parts]);
        parts = [];
        partBytes = 0;
      }
      return length;
    },
  };
  const FS = core.FS;
  FS.registerDevice(FS.makedev(64, 0), input);
  FS.registerDevice(FS.makedev(64, 1), output);
  FS.mkdev('/dev/rotavix-in', FS.makedev(64, 0));
  FS.mkdev('/dev/rotavix-out', FS.makedev(64, 1));

  let failure;
  try {
    failure = core.convertBatch(direction, scalarLast, matrix, header);
  } catch (error) {
    failure = String(error);
  }
  result = new Blob([result, ...parts], { type: 'text/tab-separated-values' });
  postMessage({ type: 'done', failure, result });
};
