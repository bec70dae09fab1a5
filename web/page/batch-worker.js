// A batch worker; its code follows the core's script (rotavix-core.js) in one
// script, and the compiled core comes in the first message. It converts the
// chunks of a file that the page gives it, one at a time, with
// rotavix-convert's streaming conversion over two device files:
// /dev/rotavix-in reads the chunk's lines from the file in slices,
// /dev/rotavix-out gathers their output into a Blob.
//
// A chunk is a byte range [start, end) of the file and holds the lines that
// start in it: the line that runs into it from before belongs to the chunk
// before, and the line that holds its last byte is read to its end. Chunks
// side by side thus hold every line once, and their outputs in order are the
// output of the whole file: each line converts alone, and only the first
// line of the file can be a header.
//
// Messages in:  {type: 'start', wasm, file, direction, scalarLast, matrix}
//               {type: 'chunk', index, start, end, header}
// Messages out: {type: 'progress', index, done}  bytes of the chunk read, at most every 100 ms
//               {type: 'chunk', index, failure, result}  failure: "" or what failed
'use strict';

const FoldBytes = 8 << 20;  // output parts are folded into the Blob past this
const ScanBytes = 64 << 10;  // the slices read while looking for the chunk's first line
const LineFeed = 10;

let Job = null;  // the start message
let Core = null;
let Queue = Promise.resolve();

onmessage = (event) => {
  const message = event.data;
  Queue = Queue.then(() => (message.type === 'start' ? Start(message) : Convert(message)));
};

async function Start(message) {
  Job = message;
  try {
    Core = await RotavixCore({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(message.wasm, imports).then(receive, (error) => postMessage({ type: 'failed', failure: String(error) }));
        return {};
      },
    });
  } catch (error) {
    postMessage({ type: 'failed', failure: String(error) });
    return;
  }
  const FS = Core.FS;
  FS.registerDevice(FS.makedev(64, 0), { read: (stream, buffer, offset, length) => Device.read(buffer, offset, length) });
  FS.registerDevice(FS.makedev(64, 1), { write: (stream, buffer, offset, length) => Device.write(buffer, offset, length) });
  FS.mkdev('/dev/rotavix-in', FS.makedev(64, 0));
  FS.mkdev('/dev/rotavix-out', FS.makedev(64, 1));
}

// The devices' side of the chunk being converted.
let Device = null;

class TReadFailure extends Error {}

function ReadBytes(reader, from, to) {
  try {
    return new Uint8Array(reader.readAsArrayBuffer(Job.file.slice(from, to)));
  } catch {
    throw new TReadFailure('cannot read input: the file could not be read (it changed or went away)');
  }
}

// Where the first line that starts in [start, end) begins, or -1 if none does.
function FirstLineStart(reader, start, end) {
  if (start === 0) return 0;
  for (let at = start - 1; at <= end - 2; at += ScanBytes) {
    const found = ReadBytes(reader, at, Math.min(at + ScanBytes, end - 1)).indexOf(LineFeed);
    if (found >= 0) return at + found + 1;
  }
  return -1;
}

class TChunkDevice {
  constructor(reader, chunk, position) {
    this.Reader = reader;
    this.Chunk = chunk;
    this.Position = position;
    this.Finished = false;
    this.LastReport = 0;
    this.Result = new Blob([]);
    this.Parts = [];
    this.PartBytes = 0;
  }

  read(buffer, offset, length) {
    const { end } = this.Chunk;
    const to = Math.min(Job.file.size, this.Position + length);
    if (this.Finished || to <= this.Position) return 0;
    let bytes;
    try {
      bytes = ReadBytes(this.Reader, this.Position, to);
    } catch {
      throw new Core.FS.ErrnoError(29);  // EIO: the run ends with the converter's message
    }
    if (to > end - 1) {
      // The slice reaches the chunk's last byte: the chunk ends with the line end from there on.
      const lineEnd = bytes.indexOf(LineFeed, Math.max(0, end - 1 - this.Position));
      if (lineEnd >= 0) {
        bytes = bytes.subarray(0, lineEnd + 1);
        this.Finished = true;
      }
    }
    new Uint8Array(buffer.buffer, buffer.byteOffset + offset, bytes.length).set(bytes);
    this.Position += bytes.length;
    const now = Date.now();
    if (now - this.LastReport >= 100) {
      this.LastReport = now;
      postMessage({ type: 'progress', index: this.Chunk.index, done: this.Done() });
    }
    return bytes.length;
  }

  write(buffer, offset, length) {
    this.Parts.push(buffer.slice(offset, offset + length));
    this.PartBytes += length;
    if (this.PartBytes >= FoldBytes) this.Fold();
    return length;
  }

  Fold() {
    this.Result = new Blob([this.Result, ...this.Parts], { type: 'text/tab-separated-values' });
    this.Parts = [];
    this.PartBytes = 0;
  }

  // The bytes of the chunk's own range read so far.
  Done() { return Math.max(0, Math.min(this.Position, this.Chunk.end) - this.Chunk.start); }
}

function Convert(chunk) {
  if (!Core) return;  // the start failed, and said so
  const reader = new FileReaderSync();
  let failure = '';
  let result = new Blob([], { type: 'text/tab-separated-values' });
  try {
    const position = FirstLineStart(reader, chunk.start, chunk.end);
    if (position >= 0) {
      Device = new TChunkDevice(reader, chunk, position);
      failure = Core.convertBatch(Job.direction, Job.scalarLast, Job.matrix, chunk.header);
      Device.Fold();
      result = Device.Result;
    }
  } catch (error) {
    failure = error instanceof TReadFailure ? error.message : String(error);
  }
  Device = null;
  postMessage({ type: 'chunk', index: chunk.index, failure, result });
}
