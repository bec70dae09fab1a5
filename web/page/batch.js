// The batch panel: a TSV file, chosen or dropped, converted as rotavix-convert
// converts standard input (direction, --scalar-last, --matrix, --header) in a
// Web Worker, with progress and cancel; the result is offered for download.
// The worker reads the file in slices and keeps the result in a Blob, so
// neither the input nor the output is held twice. Its code is fetched when the
// page loads, so a conversion needs no network.
'use strict';

class TBatchPanel {
  constructor(element) {
    this.Element = element;
    const byId = (id) => document.getElementById(id);
    this.FileInput = byId('BatchFile');
    this.Drop = byId('BatchDrop');
    this.ConvertButton = byId('BatchConvert');
    this.CancelButton = byId('BatchCancel');
    this.Progress = byId('BatchProgress');
    this.Status = byId('BatchStatus');
    this.Download = byId('BatchDownload');
    this.Options = {
      toEuler: byId('BatchToEuler'),
      scalarLast: byId('BatchScalarLast'),
      matrix: byId('BatchMatrix'),
      header: byId('BatchHeader'),
    };
    this.File = null;
    this.Worker = null;
    this.DownloadUrl = null;
    this.WorkerUrl = Promise.all(['rotavix-core.js', 'batch-worker.js'].map((url) =>
      fetch(url).then((response) => response.text())))
      .then((texts) => URL.createObjectURL(new Blob([texts.join('\n')], { type: 'text/javascript' })));

    this.FileInput.addEventListener('change', () => this.Choose(this.FileInput.files[0] || null));
    this.Drop.addEventListener('dragover', (event) => {
      event.preventDefault();
      this.Drop.classList.add('over');
    });
    this.Drop.addEventListener('dragleave', () => this.Drop.classList.remove('over'));
    this.Drop.addEventListener('drop', (event) => {
      event.preventDefault();
      this.Drop.classList.remove('over');
      if (event.dataTransfer.files.length > 0) this.Choose(event.dataTransfer.files[0]);
    });
    this.ConvertButton.addEventListener('click', () => this.Start());
    this.CancelButton.addEventListener('click', () => {
      this.Cancel();
      this.Status.textContent = 'Cancelled.';
    });
    element.addEventListener('keydown', (event) => this.KeyDown(event));
  }

  Choose(file) {
    this.File = file;
    this.ClearResult();
    this.ConvertButton.disabled = file === null || this.Worker !== null;
    this.Status.textContent = file ? `${file.name}: ${file.size} bytes` : '';
  }

  async Start() {
    if (!this.File || this.Worker || this.ConvertButton.disabled) return;
    const file = this.File;
    const direction = this.Options.toEuler.checked ? 'to-euler' : 'to-quaternion';
    this.ClearResult();
    this.ConvertButton.disabled = true;
    let workerUrl;
    try {
      workerUrl = await this.WorkerUrl;
    } catch {
      this.Status.textContent = 'The converter could not be loaded; reload the page.';
      this.ConvertButton.disabled = false;
      return;
    }
    this.Worker = new Worker(workerUrl);
    this.CancelButton.disabled = false;
    this.Progress.max = Math.max(file.size, 1);
    this.Progress.value = 0;
    this.Status.textContent = 'Converting...';
    this.Worker.onmessage = (event) => this.Message(event.data, file, direction);
    this.Worker.postMessage({
      file, direction,
      scalarLast: this.Options.scalarLast.checked,
      matrix: this.Options.matrix.checked,
      header: this.Options.header.checked,
    });
  }

  Message(message, file, direction) {
    if (message.type === 'progress') {
      this.Progress.value = message.done;
      this.Status.textContent = `Converting... ${Math.floor(100 * message.done / Math.max(file.size, 1))}%`;
      return;
    }
    this.StopWorker();
    if (message.failure) {
      this.Status.textContent = `Failed: ${message.failure}`;
      return;
    }
    this.Progress.value = this.Progress.max;
    this.DownloadUrl = URL.createObjectURL(message.result);
    this.Download.href = this.DownloadUrl;
    this.Download.download = file.name.replace(/\.[^.]*$/, '') + '-' + direction + '.tsv';
    this.Download.hidden = false;
    this.Status.textContent = `Done: ${message.result.size} bytes.`;
  }

  StopWorker() {
    if (this.Worker) this.Worker.terminate();
    this.Worker = null;
    this.CancelButton.disabled = true;
    this.ConvertButton.disabled = this.File === null;
  }

  Cancel() {
    if (!this.Worker) return;
    this.StopWorker();
    this.Progress.value = 0;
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

  // The panel's own closed Tab cycle, like the form's.
  KeyDown(event) {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    const stops = this.TabStops();
    const at = stops.indexOf(document.activeElement);
    const count = stops.length;
    stops[at < 0 ? 0 : (at + (event.shiftKey ? count - 1 : 1)) % count].focus();
  }
}
