// What a first visit downloads: every file of the site (the service worker
// fetches those the page itself does not), each gzipped as a host would.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// The editor's page in 100 KiB, and 12 KiB more for the session recorder
// that "Download this session" hands over (the program records its inputs).
export const kFirstVisitBudget_bytes = 112 * 1024;

export const siteFiles = (site) => fs.readdirSync(site).filter(
  (name) => fs.statSync(path.join(site, name)).isFile()).sort();

export function gzippedSizes(site) {
  return siteFiles(site).map((name) => ({
    name,
    bytes: zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length,
  }));
}
