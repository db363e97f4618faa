// The browser's text engine for the game's text (see WebTextShaper.cpp,
// WebFontSet.cpp, WebGlyphAtlas.cpp): a canvas 2D context that measures,
// segments and draws with the fonts the device has. Put ahead of the game's
// script; the C++ side calls it through EM_JS.
//
//   fonts     - a face is a CSS font (weight and family list); its line
//               metrics are measured once
//   coverage  - a codepoint is missing when the face draws it exactly like a
//               codepoint no font has (the missing-glyph box)
//   shaping   - grapheme clusters (Intl.Segmenter) with advances taken from
//               the widths of growing prefixes, so kerning and contextual
//               forms between clusters are kept; each cluster is interned as
//               a glyph id
//   drawing   - one cluster at a pixel size, as coverage, with its bearings
Module.qsText = (function () {
  var t = {};
  var REFERENCE = 100;  // px: measurements are taken at this size and scaled
  var PROBE = 32;       // px: coverage is compared at this size
  var canvas = null, ctx = null;
  var clusters = [''];  // glyph id -> cluster text (0 unused)
  var clusterIds = new Map();
  var metrics = new Map();
  var coverage = new Map();  // font -> Map(codepoint -> bool)
  var missingBox = new Map();  // font -> signature of the missing-glyph box
  var segmenters = new Map();

  function context() {
    if (ctx) return ctx;
    canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(256, 256)
                                                    : document.createElement('canvas');
    canvas.width = 256;
    canvas.height = 256;
    ctx = canvas.getContext('2d', { willReadFrequently: true });
    return ctx;
  }

  function setFont(c, font, px, lang) {
    c.font = font.replace('{px}', px + 'px');
    if ('lang' in c) c.lang = lang || 'inherit';
  }

  t.ready = function () { return !!context(); };

  // [ascent, descent] of a font's line, in em (descent positive, below).
  t.metrics = function (font) {
    var m = metrics.get(font);
    if (m) return m;
    var c = context();
    setFont(c, font, REFERENCE, '');
    var box = c.measureText('Hg');
    var ascent = box.fontBoundingBoxAscent, descent = box.fontBoundingBoxDescent;
    if (!(ascent > 0)) ascent = box.actualBoundingBoxAscent || REFERENCE * 0.8;
    if (!(descent >= 0)) descent = box.actualBoundingBoxDescent || REFERENCE * 0.2;
    m = [ascent / REFERENCE, descent / REFERENCE];
    metrics.set(font, m);
    return m;
  };

  // Width and a hash of the pixels of `text` drawn at PROBE px.
  function signature(font, text) {
    var c = context();
    var size = PROBE * 2;
    c.clearRect(0, 0, size, size);
    setFont(c, font, PROBE, '');
    c.fillStyle = '#fff';
    c.textBaseline = 'alphabetic';
    c.fillText(text, PROBE / 4, PROBE * 1.4);
    var data = c.getImageData(0, 0, size, size).data;
    var h = 0;
    for (var i = 3; i < data.length; i += 4) h = (Math.imul(h, 31) + data[i]) | 0;
    return c.measureText(text).width.toFixed(3) + ':' + h;
  }

  t.hasGlyph = function (font, codepoint) {
    var known = coverage.get(font);
    if (!known) {
      known = new Map();
      coverage.set(font, known);
      // A noncharacter of the last plane: no font draws it.
      missingBox.set(font, signature(font, String.fromCodePoint(0x10FFFD)));
    }
    var has = known.get(codepoint);
    if (has === undefined) {
      has = signature(font, String.fromCodePoint(codepoint)) !== missingBox.get(font);
      known.set(codepoint, has);
    }
    return has;
  };

  function segmenter(lang) {
    var key = lang || '';
    var s = segmenters.get(key);
    if (!s) {
      try {
        s = new Intl.Segmenter(lang || undefined, { granularity: 'grapheme' });
      } catch (e) {
        s = new Intl.Segmenter(undefined, { granularity: 'grapheme' });
      }
      segmenters.set(key, s);
    }
    return s;
  }

  function intern(text) {
    var id = clusterIds.get(text);
    if (id === undefined) {
      id = clusters.length;
      clusters.push(text);
      clusterIds.set(text, id);
    }
    return id;
  }

  var encoder = new TextEncoder();

  var wordSegmenters = new Map();
  // 1 at each codepoint of `text` where a word starts (Intl.Segmenter's word
  // boundaries: dictionary words for Thai, Chinese and Japanese).
  t.wordStarts = function (lang, text, out, capacity) {
    var key = lang || '';
    var s = wordSegmenters.get(key);
    if (!s) {
      try {
        s = new Intl.Segmenter(lang || undefined, { granularity: 'word' });
      } catch (e) {
        s = new Intl.Segmenter(undefined, { granularity: 'word' });
      }
      wordSegmenters.set(key, s);
    }
    // UTF-16 index -> codepoint index.
    var cpAt = new Int32Array(text.length + 1), cp = 0;
    for (var i = 0; i < text.length; ++i) {
      cpAt[i] = cp;
      var unit = text.charCodeAt(i);
      if (unit < 0xD800 || unit > 0xDBFF || i + 1 >= text.length) ++cp;
    }
    cpAt[text.length] = cp;
    for (var it = s.segment(text)[Symbol.iterator](), step = it.next(); !step.done; step = it.next()) {
      var at = cpAt[step.value.index];
      if (at < capacity) HEAPU8[out + at] = 1;
    }
  };

  // Grapheme clusters of `text`: for each, its UTF-8 byte offset, advance
  // (em) and glyph id, written to the three arrays. Answers the count.
  t.shape = function (font, lang, text, bytesOut, advancesOut, idsOut, capacity) {
    var c = context();
    setFont(c, font, REFERENCE, lang);
    var count = 0, byte = 0, before = 0, end = 0;
    var it = segmenter(lang).segment(text)[Symbol.iterator]();
    for (var step = it.next(); !step.done && count < capacity; step = it.next()) {
      var cluster = step.value.segment;
      end += cluster.length;
      var width = c.measureText(text.slice(0, end)).width;
      HEAP32[(bytesOut >> 2) + count] = byte;
      HEAPF32[(advancesOut >> 2) + count] = (width - before) / REFERENCE;
      HEAP32[(idsOut >> 2) + count] = intern(cluster);
      before = width;
      byte += encoder.encode(cluster).length;
      ++count;
    }
    return count;
  };

  // Draws glyph `id` at `px` pixels; coverage rows go to `out` (at most
  // `capacity` bytes) and [width, height, left, top] to `box`. Answers false
  // when the glyph does not fit the capacity.
  t.draw = function (font, id, px, out, capacity, box) {
    var text = clusters[id] || '';
    var c = context();
    setFont(c, font, px, "");
    var m = c.measureText(text);
    var left = Math.ceil(m.actualBoundingBoxLeft || 0) + 1;
    var right = Math.ceil(m.actualBoundingBoxRight || 0) + 1;
    var ascent = Math.ceil(m.actualBoundingBoxAscent || 0) + 1;
    var descent = Math.ceil(m.actualBoundingBoxDescent || 0) + 1;
    var w = Math.max(0, left + right), h = Math.max(0, ascent + descent);
    if (!text.trim() || m.width === 0 && w <= 2) w = h = 0;
    HEAP32[(box >> 2) + 0] = w;
    HEAP32[(box >> 2) + 1] = h;
    HEAP32[(box >> 2) + 2] = -left;
    HEAP32[(box >> 2) + 3] = ascent;
    if (w === 0 || h === 0) return 1;
    if (w * h > capacity) return 0;
    if (canvas.width < w || canvas.height < h) {
      canvas.width = Math.max(canvas.width, w);
      canvas.height = Math.max(canvas.height, h);
      setFont(c, font, px, "");
    }
    c.clearRect(0, 0, w, h);
    c.fillStyle = '#fff';
    c.textBaseline = 'alphabetic';
    c.fillText(text, left, ascent);
    var data = c.getImageData(0, 0, w, h).data;
    for (var i = 0, n = w * h; i < n; ++i) HEAPU8[out + i] = data[i * 4 + 3];
    return 1;
  };

  return t;
})();
