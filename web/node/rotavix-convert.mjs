// node rotavix-convert.mjs to-quaternion|to-euler [options] [values]
// rotavix-convert compiled to WebAssembly: the same lines, options and exit
// statuses, reading standard input and writing standard output directly.
// Every job count converts on this one thread.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const createConverter = require('./rotavix-convert-core.js');

const converter = await createConverter({ noInitialRun: true, thisProgram: 'rotavix-convert' });
process.exitCode = converter.callMain(process.argv.slice(2));
