// The native editor in its headless mode: the same key script in, the last
// screen (ROUNDEDIT_SCREEN), the platform log and the round files out.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const kScreenWidth = 640;
export const kScreenHeight = 400;
export const kScreenBytes = kScreenWidth / 8 * kScreenHeight;

// A binary PBM (P4) as framebuffer bits: rows top first, the leftmost pixel
// in the top bit, 1 = white (PBM's 0).
export function readPbm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.subarray(0, 32).toString('latin1').match(/^P4\s+(\d+)\s+(\d+)\s/);
  if (!header || Number(header[1]) !== kScreenWidth || Number(header[2]) !== kScreenHeight) {
    throw new Error(`${file} is not a ${kScreenWidth} x ${kScreenHeight} P4 picture`);
  }
  return Uint8Array.from(bytes.subarray(header[0].length), (b) => ~b & 0xff);
}

export function writePbm(file, bits) {
  const header = Buffer.from(`P4\n${kScreenWidth} ${kScreenHeight}\n`, 'latin1');
  fs.writeFileSync(file, Buffer.concat([header, Buffer.from(bits.map((b) => ~b & 0xff))]));
}

// Runs `keys` in a fresh folder holding the pictures of `pictureDir` and
// `files` ({name: bytes}), with the command line `args` and the variables
// `env` set. Returns the status, screen, log and the folder's files after the run.
export function runNative(binary, pictureDir, keys, files = {}, args = [], env = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'roundedit-native-'));
  try {
    for (const name of ['title', 'back.fnt', 'item.fnt']) {
      fs.copyFileSync(path.join(pictureDir, name), path.join(folder, name));
    }
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    const screenFile = path.join(os.tmpdir(), path.basename(folder) + '.pbm');
    const logFile = path.join(os.tmpdir(), path.basename(folder) + '.log');
    const run = spawnSync(binary, args, {
      cwd: folder,
      input: Buffer.from(keys, 'latin1'),
      env: { ...process.env, ...env, ROUNDEDIT_VIDEO: 'headless', ROUNDEDIT_SCREEN: screenFile,
             ROUNDEDIT_LOG: logFile },
      timeout: 20000,
    });
    const result = {
      status: run.status,
      stderr: String(run.stderr),
      screen: readPbm(screenFile),
      log: fs.readFileSync(logFile, 'latin1').split('\n').filter((line) => line),
      files: Object.fromEntries(fs.readdirSync(folder).map((name) =>
        [name, fs.readFileSync(path.join(folder, name))])),
    };
    fs.rmSync(screenFile);
    fs.rmSync(logFile);
    return result;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The speaker and timer lines of a log, as the page records them.
export const soundEvents = (log) =>
  log.filter((line) => /^(sound \d+|delay \d+|nosound)$/.test(line));
