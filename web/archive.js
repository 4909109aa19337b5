// "Download all": the folder's files in one zip archive, stored as they are
// (a round is 931 bytes; compressing them is not worth the code).
'use strict';

window.roundeditZip = (function () {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });

  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  // MS-DOS time and date, as zip keeps them.
  function dosTime(time_ms) {
    const t = new Date(Math.max(time_ms, Date.UTC(1980, 0, 2)));
    return {
      time: (t.getHours() << 11) | (t.getMinutes() << 5) | (t.getSeconds() >> 1),
      date: ((t.getFullYear() - 1980) << 9) | ((t.getMonth() + 1) << 5) | t.getDate(),
    };
  }

  function header(fields) {
    const view = new DataView(new ArrayBuffer(fields.reduce((n, [size]) => n + size, 0)));
    let at = 0;
    for (const [size, value] of fields) {
      if (size === 4) view.setUint32(at, value, true);
      else view.setUint16(at, value, true);
      at += size;
    }
    return new Uint8Array(view.buffer);
  }

  // files: [{ name, contents, time_ms }] -> a Blob of the archive.
  function archive(files) {
    const parts = [];
    const directory = [];
    let offset = 0;
    for (const file of files) {
      const name = new TextEncoder().encode(file.name);
      const crc = crc32(file.contents);
      const size = file.contents.length;
      const { time, date } = dosTime(file.time_ms);
      const common = [[2, 20], [2, 0], [2, 0], [2, time], [2, date], [4, crc], [4, size], [4, size],
                      [2, name.length], [2, 0]];
      parts.push(header([[4, 0x04034B50], ...common]), name, file.contents);
      directory.push(header([[4, 0x02014B50], [2, 20], ...common, [2, 0], [2, 0], [2, 0], [4, 0],
                             [4, offset]]), name);
      offset += 30 + name.length + size;
    }
    const directorySize = directory.reduce((n, part) => n + part.length, 0);
    const end = header([[4, 0x06054B50], [2, 0], [2, 0], [2, files.length], [2, files.length],
                        [4, directorySize], [4, offset], [2, 0]]);
    return new Blob([...parts, ...directory, end], { type: 'application/zip' });
  }

  return { archive, crc32 };
})();
