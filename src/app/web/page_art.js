// The game's pictures, fetched as one pack (tools/pack_art.cpp: each file's
// name, size and bytes, a 24-bit .bmp's pixel rows each less its left
// neighbour, which packs smaller) and put into the module's file system's
// root as the very .bmp files the desktop reads, before the module starts.
// Runs before page.js.
(function () {
  function unfilter(bmp) {
    const v = new DataView(bmp.buffer, bmp.byteOffset, bmp.byteLength);
    if (bmp.length < 54 || bmp[0] !== 0x42 || bmp[1] !== 0x4d) return;
    const offset = v.getUint32(10, true), width = v.getInt32(18, true);
    const rows = Math.abs(v.getInt32(22, true));
    if (v.getUint16(28, true) !== 24 || v.getUint32(30, true) !== 0 || width <= 0) return;
    const pitch = (width * 3 + 3) & ~3;
    if (offset + pitch * rows > bmp.length) return;
    for (let y = 0; y < rows; ++y) {
      const row = offset + y * pitch;
      for (let i = 3; i < width * 3; ++i) bmp[row + i] = (bmp[row + i] + bmp[row + i - 3]) & 0xff;
    }
  }
  function unpack(pack) {
    const v = new DataView(pack);
    const bytes = new Uint8Array(pack);
    let at = 0;
    while (at < bytes.length) {
      const n = bytes[at];
      const name = String.fromCharCode.apply(null, bytes.subarray(at + 1, at + 1 + n));
      const size = v.getUint32(at + 1 + n, true);
      const file = bytes.slice(at + 5 + n, at + 5 + n + size);
      if (file.length !== size) throw new Error("art.pack is cut short at " + name);
      unfilter(file);
      Module.FS_createDataFile("/", name, file, true, true, true);
      at += 5 + n + size;
    }
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    Module.addRunDependency("kembrik-art");
    fetch("art.pack")
      .then((r) => {
        if (!r.ok) throw new Error("art.pack: " + r.status);
        return r.arrayBuffer();
      })
      .then(unpack)
      .catch((e) => console.error("Kembrik: the pictures did not load: " + e.message))
      .finally(() => Module.removeRunDependency("kembrik-art"));
  });
})();
