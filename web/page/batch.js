// The batch panel: a TSV file, chosen or dropped, converted as rotavix-convert
// converts standard input (direction, --scalar-last, --matrix, --header) on
// Web Workers (batch-run.js), with progress and cancel; the result is offered
// for download under the name of the file it came from. The workers' code is
// fetched when the page loads, so a conversion needs no network. Choosing or
// dropping another file cancels a run; a file dropped anywhere else on the
// page is refused, not opened in its place.
'use strict';

// A polite live region whose text changes at most once a second, the latest
// text last: a screen reader announces each change, and the progress changes
// ten times a second.
class TPoliteStatus {
  constructor(element) {
    this.Element = element;
    this.Wanted = '';
    this.Shown = -Infinity;
    this.Timer = null;
  }

  Set(text) {
    this.Wanted = text;
    if (this.Timer !== null) return;
    const wait = this.Shown + 1000 - performance.now();
    if (wait <= 0) this.Show();
    else this.Timer = setTimeout(() => this.Show(), wait);
  }

  Show() {
    this.Timer = null;
    if (this.Element.textContent === this.Wanted) return;
    this.Element.textContent = this.Wanted;
    this.Shown = performance.now();
  }
}

const HasFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');

class TBatchPanel {
  // coreFiles: the core's script text and compiled module (core.js).
  constructor(element, coreFiles) {
    this.Element = element;
    this.CoreFiles = coreFiles;
    const byId = (id) => document.getElementById(id);
    this.FileInput = byId('BatchFile');
    this.Drop = byId('BatchDrop');
    this.ConvertButton = byId('BatchConvert');
    this.CancelButton = byId('BatchCancel');
    this.Progress = byId('BatchProgress');
    this.Status = byId('BatchStatus');
    this.Announcer = new TPoliteStatus(byId('BatchAnnounce'));
    this.Download = byId('BatchDownload');
    this.Options = {
      toEuler: byId('BatchToEuler'),
      scalarLast: byId('BatchScalarLast'),
      matrix: byId('BatchMatrix'),
      header: byId('BatchHeader'),
    };
    this.File = null;
    this.Run = null;
    this.RunFile = null;  // the file of the run going on
    this.Starts = 0;  // counts Start calls, so that one superseded while it waited gives up
    this.DownloadUrl = null;
    this.WorkerUrl = this.LoadWorker();

    this.FileInput.addEventListener('change', () => this.Choose(this.FileInput.files[0] || null));
    this.Drop.addEventListener('dragover', (event) => {
      if (!HasFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      this.Drop.classList.add('over');
    });
    this.Drop.addEventListener('dragleave', () => this.Drop.classList.remove('over'));
    this.Drop.addEventListener('drop', (event) => {
      event.preventDefault();
      this.Drop.classList.remove('over');
      if (event.dataTransfer.files.length > 0) this.Choose(event.dataTransfer.files[0]);
    });
    // Elsewhere on the page a dropped file is refused: the browser would open it instead of the page.
    document.addEventListener('dragover', (event) => {
      if (!HasFiles(event) || this.Drop.contains(event.target)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'none';
    });
    document.addEventListener('drop', (event) => {
      if (HasFiles(event) && !this.Drop.contains(event.target)) event.preventDefault();
    });
    this.ConvertButton.addEventListener('click', () => this.Start());
    this.CancelButton.addEventListener('click', () => {
      if (!this.Cancel()) return;
      this.SetStatus('Cancelled.');
      this.Refocus(this.ConvertButton);
    });
  }

  // Resolves to the address of the workers' script: the core's and batch-worker.js.
  LoadWorker() {
    const worker = FetchPageFile('batch-worker.js', 'The batch converter').then((response) => response.text());
    const url = Promise.all([this.CoreFiles.script, worker]).then((texts) =>
      URL.createObjectURL(new Blob([texts.join('\n')], { type: 'text/javascript' })));
    url.catch(() => {});
    return url;
  }

  SetStatus(text) {
    this.Status.textContent = text;
    this.Announcer.Set(text);
  }

  // The focus follows the run where it was on the panel's buttons or nowhere,
  // never away from where the user took it.
  Refocus(control) {
    const at = document.activeElement;
    if (!at || at === document.body || this.Element.contains(at)) control.focus();
  }

  Choose(file) {
    const cancelled = this.Cancel() ? ` (the conversion of ${this.RunFile.name} was cancelled)` : '';
    ++this.Starts;
    this.File = file;
    this.ClearResult();
    this.ConvertButton.disabled = file === null;
    this.SetStatus(file ? `${file.name}: ${file.size} bytes${cancelled}` : '');
  }

  async Start() {
    if (!this.File || this.Run || this.ConvertButton.disabled) return;
    const start = ++this.Starts;
    const file = this.File;
    const direction = this.Options.toEuler.checked ? 'to-euler' : 'to-quaternion';
    const job = {
      file, direction,
      scalarLast: this.Options.scalarLast.checked,
      matrix: this.Options.matrix.checked,
      header: this.Options.header.checked,
    };
    this.ClearResult();
    this.ConvertButton.disabled = true;
    let workerUrl, wasm;
    try {
      [workerUrl, wasm] = await Promise.all([this.WorkerUrl, this.CoreFiles.wasm]);
    } catch (error) {
      if (start !== this.Starts) return;
      this.WorkerUrl = this.LoadWorker();  // the next Convert tries again
      this.ConvertButton.disabled = false;
      this.SetStatus(`Failed: ${error.message}`);
      this.Refocus(this.ConvertButton);
      return;
    }
    if (start !== this.Starts) return;  // another file was chosen meanwhile
    this.RunFile = file;
    const run = this.Run = new TBatchRun(workerUrl, wasm, job, {
      onProgress: (done) => {
        this.Progress.value = done;
        this.SetStatus(`Converting... ${Math.floor(100 * done / Math.max(file.size, 1))}%`);
      },
      onDone: async (result) => {
        // Its first byte read once: the browser has then put the result
        // together from the chunks, and giving it an address does not wait
        // for that on the page's thread.
        await result.slice(0, 1).arrayBuffer().catch(() => {});
        if (this.Run === run) this.Finish(file, direction, result);
      },
      onFailure: (failure) => {
        this.EndRun();
        this.SetStatus(`Failed: ${failure}`);
        this.Refocus(this.ConvertButton);
      },
    });
    this.CancelButton.disabled = false;
    this.Progress.max = Math.max(file.size, 1);
    this.Progress.value = 0;
    this.SetStatus('Converting...');
    this.Refocus(this.CancelButton);
  }

  Finish(file, direction, result) {
    this.EndRun();
    this.Progress.value = this.Progress.max;
    this.DownloadUrl = URL.createObjectURL(result);
    this.Download.href = this.DownloadUrl;
    this.Download.download = file.name.replace(/\.[^.]*$/, '') + '-' + direction + '.tsv';
    this.Download.hidden = false;
    this.SetStatus(`Done: ${result.size} bytes.`);
    this.Refocus(this.Download);
  }

  EndRun() {
    this.Run = null;
    this.CancelButton.disabled = true;
    this.ConvertButton.disabled = this.File === null;
  }

  // Ends a run, if one is going; true if one was.
  Cancel() {
    if (!this.Run) return false;
    this.Run.Cancel();
    this.EndRun();
    this.Progress.value = 0;
    return true;
  }

  ClearResult() {
    if (this.DownloadUrl) URL.revokeObjectURL(this.DownloadUrl);
    this.DownloadUrl = null;
    this.Download.hidden = true;
    this.Download.removeAttribute('href');
  }

  Reset() {
    this.Cancel();
    this.FileInput.value = '';
    this.Choose(null);
    this.Progress.value = 0;
  }

  Contains(element) { return this.Element.contains(element); }

  // The controls Tab visits, in page order: of the direction buttons only the chosen one.
  TabStops() {
    return [...this.Element.querySelectorAll('input, button, a[href]')].filter((control) =>
      !control.disabled && !control.hidden && (control.type !== 'radio' || control.checked));
  }

  Focus(control) {
    const stops = this.TabStops();
    (stops.includes(control) ? control : stops[0]).focus();
  }
}
