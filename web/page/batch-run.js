// One conversion of a batch file on several workers (batch-worker.js): the
// file is cut into chunks by byte ranges, each worker converts one chunk at a
// time, and the chunks' outputs, each a Blob, are joined in file order into
// the result, a Blob too, so that no output is ever held as one string.
// Cancel ends every worker at once.
'use strict';

const MaxBatchWorkers = 8;
const MinChunkBytes = 1 << 20;   // a smaller file is one chunk on one worker
const MaxChunkBytes = 2 << 20;   // what a worker holds at a time does not grow with the file
const ChunksPerWorker = 4;       // enough for the workers to finish together

// The number of workers: ?workers=N in the address, or else one for each
// processor; never more than 8.
function BatchWorkerCount() {
  const asked = Number(new URLSearchParams(location.search).get('workers'));
  const count = Number.isInteger(asked) && asked > 0 ? asked : navigator.hardwareConcurrency || 1;
  return Math.min(count, MaxBatchWorkers);
}

// The byte ranges [start, end) of the chunks of a file of `size` bytes for `workers` workers.
function BatchChunks(size, workers) {
  const bytes = Math.min(MaxChunkBytes, Math.max(MinChunkBytes, Math.ceil(size / (workers * ChunksPerWorker))));
  const chunks = [];
  for (let start = 0; start < size || chunks.length === 0; start += bytes)
    chunks.push({ index: chunks.length, start, end: Math.min(size, start + bytes) });
  return chunks;
}

class TBatchRun {
  // job: {file, direction, scalarLast, matrix, header}; handlers: onProgress(bytes done),
  // onDone(result Blob), onFailure(text). A worker that fails ends the run as a failure.
  constructor(workerUrl, wasm, job, handlers) {
    this.Handlers = handlers;
    this.Chunks = BatchChunks(job.file.size, BatchWorkerCount());
    this.Results = new Array(this.Chunks.length);
    this.Done = new Array(this.Chunks.length).fill(0);
    this.Next = 0;
    this.Finished = 0;
    this.Workers = [];
    this.Header = job.header;
    const workers = Math.min(BatchWorkerCount(), this.Chunks.length);
    for (let i = 0; i < workers; ++i) {
      const worker = new Worker(workerUrl);
      worker.onmessage = (event) => this.Message(worker, event.data);
      worker.onerror = (event) => {
        event.preventDefault();
        this.Fail(`the converter stopped: ${event.message || 'its script could not run'}`);
      };
      worker.onmessageerror = () => this.Fail('the converter sent a message that could not be read');
      worker.postMessage({ type: 'start', wasm, file: job.file, direction: job.direction,
                           scalarLast: job.scalarLast, matrix: job.matrix });
      this.Workers.push(worker);
      this.Give(worker);
    }
  }

  Give(worker) {
    if (this.Next >= this.Chunks.length) return;
    const chunk = this.Chunks[this.Next++];
    worker.postMessage({ type: 'chunk', ...chunk, header: this.Header && chunk.index === 0 });
  }

  Message(worker, message) {
    if (this.Workers.length === 0) return;  // ended
    if (message.type === 'failed') {
      this.Fail(message.failure);
    } else if (message.type === 'progress') {
      this.Done[message.index] = message.done;
      this.Handlers.onProgress(this.Done.reduce((sum, done) => sum + done, 0));
    } else if (message.failure) {
      this.Fail(message.failure);
    } else {
      const chunk = this.Chunks[message.index];
      this.Results[message.index] = message.result;
      this.Done[message.index] = chunk.end - chunk.start;
      this.Handlers.onProgress(this.Done.reduce((sum, done) => sum + done, 0));
      if (++this.Finished === this.Chunks.length) {
        this.Cancel();
        this.Handlers.onDone(new Blob(this.Results, { type: 'text/tab-separated-values' }));
      } else {
        this.Give(worker);
      }
    }
  }

  Fail(failure) {
    if (this.Workers.length === 0) return;
    this.Cancel();
    this.Handlers.onFailure(failure);
  }

  // Ends every worker; nothing of the run is reported after this.
  Cancel() {
    for (const worker of this.Workers) worker.terminate();
    this.Workers = [];
  }
}
