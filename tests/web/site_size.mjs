// What a first visit downloads: every file of the site (the service worker
// fetches those the page itself does not), each gzipped as a host would.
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
