// What a first visit downloads: every file of the site (the service worker
// fetches those the page itself does not), each gzipped as a host would.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// The editor's page, its session recorder ("Download this session") among
// it, in 100 KiB.
export const kFirstVisitBudget_bytes = 100 * 1024;

export const siteFiles = (site) => fs.readdirSync(site).filter(
  (name) => fs.statSync(path.join(site, name)).isFile()).sort();

export function gzippedSizes(site) {
  return siteFiles(site).map((name) => ({
    name,
    bytes: zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length,
  }));
}

// A new build of the site in `dir`, made as scripts/web-build.sh would from
// changed sources: each file of `changes` rewritten by its function, and
// the worker given the version of the new files (the first 16 hex digits
// of the SHA-256 of every file but the worker, one after the other).
// Returns the version.
export function rewriteBuild(dir, changes) {
  for (const [name, change] of Object.entries(changes)) {
    const file = path.join(dir, name);
    fs.writeFileSync(file, change(fs.readFileSync(file, 'utf8')));
  }
  const files = siteFiles(dir).filter((name) => name !== 'sw.js');
  const version = createHash('sha256')
    .update(Buffer.concat(files.map((name) => fs.readFileSync(path.join(dir, name)))))
    .digest('hex').slice(0, 16);
  const worker = path.join(dir, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
    .replace(/kVersion="[^"]*"/, `kVersion="${version}"`));
  return version;
}
