// Whether a file arrived whole: its size and, where it is known, its CRC-32 against what the build
// wrote down for it. Shared by the page's script and the service worker, so a damaged copy is
// neither run nor cached.
'use strict';

const crcTable = new Uint32Array(256);
for (let n = 0; n < 256; n++) {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  crcTable[n] = c;
}

function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/// Why `bytes` are not the file `want` describes ({bytes, crc32}, either may be missing), or ''.
function damage(bytes, want) {
  if (!want) return '';
  if (typeof want.bytes === 'number' && bytes.length !== want.bytes) {
    return bytes.length + ' of ' + want.bytes + ' bytes';
  }
  if (typeof want.crc32 === 'number' && crc32(bytes) !== want.crc32) return 'its checksum does not match';
  return '';
}
