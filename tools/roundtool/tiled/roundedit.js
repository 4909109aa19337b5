// Tiled opens and saves roundedit's round files as maps: a round is read
// by `roundtool export` into a map of Tiled's JSON, and a map is written
// by `roundtool import`, so that the map is the one `roundtool export
// ROUND -o MAP.tmj` writes and every refusal is roundtool's own line.
//
// Installed in share/roundedit/tiled/; Tiled runs it from its extensions
// folder (~/.config/tiled/extensions/ on Linux): link or copy this file
// there. roundtool is the one of this installation (../../../bin), else
// the one on PATH.

var roundedit = (function () {
  "use strict";

  // A link in the extensions folder leads to the installed file.
  var installed = FileInfo.cleanPath(FileInfo.path(FileInfo.canonicalPath(__filename)) + "/../../../bin/roundtool");
  var program = File.exists(installed) ? installed : "roundtool";

  // Where the maps are made and the tileset pictures kept: one folder for
  // each folder of rounds, as its back.fnt and item.fnt make the pictures.
  function cacheFolder(roundFolder) {
    var process = new Process();
    var base = process.getEnv("XDG_CACHE_HOME");
    if (!base) base = process.getEnv("HOME") + "/.cache";
    var hash = 5381;
    for (var i = 0; i < roundFolder.length; ++i) hash = (hash * 33 + roundFolder.charCodeAt(i)) >>> 0;
    var folder = base + "/roundedit/tiled/" + hash.toString(16);
    File.makePath(folder);
    return folder;
  }

  // roundtool's exit status 0, else its message without "roundtool: ".
  // Every name is given as an option's value or after "--", so that a
  // name starting with "-" (a round called -o.1) is never an option.
  function run(args) {
    var process = new Process();
    var status = process.exec(program, args, false);
    if (status === 0) return "";
    var message = process.readStdErr().trim();
    if (!message) message = program + " could not be run (status " + status + ")";
    return message.replace(/^roundtool: /, "");
  }

  function read(fileName) {
    var folder = cacheFolder(FileInfo.path(fileName));
    var map = folder + "/" + FileInfo.fileName(fileName) + ".tmj";
    var failure = run(["export", "--output=" + map, "--assets=" + FileInfo.path(fileName), "--force", "--", fileName]);
    if (failure) {
      console.error(failure);
      throw new Error(failure);
    }
    var opened = tiled.mapFormat("json").read(map);
    File.remove(map);
    return opened;
  }

  function write(map, fileName) {
    var folder = cacheFolder(FileInfo.path(fileName));
    var json = folder + "/" + FileInfo.fileName(fileName) + ".saved.tmj";
    var written = tiled.mapFormat("json").write(map, json);
    if (written) return written;
    var failure = run(["import", "--output=" + fileName, "--force", "--", json]);
    File.remove(json);
    if (!failure) return undefined;
    // Tiled's command line prints no returned message; its window shows it.
    failure = failure.split(json + ": ").join("");
    console.error(failure);
    return failure;
  }

  return {name: "roundedit round", extension: "1", read: read, write: write};
})();

tiled.registerMapFormat("roundedit", roundedit);
