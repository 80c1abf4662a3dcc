'use strict';
// Builds the two map pictures of the program from the Census Bureau state
// boundaries shipped (already projected, Albers equal-area with Alaska and
// Hawaii as insets) in the us-atlas package:
//   data/zonemap.svg  the census regions and climate zones, 581 x 405
//   data/usicon.svg   a framed 32 x 32 outline of the lower 48 states
// Run with `npm ci && node makemap.js` inside tools/map; the output is
// committed, the build never runs this script.
//
// Qt's SVG renderer (SVG Tiny 1.2) draws neither <pattern> fills nor clip
// paths, so every zone pattern is written out as plain geometry: hatch lines
// cut to each state's outline and dots kept only inside it.  The output
// depends on nothing but the input file, so it is the same on every run.

const fs = require('fs');
const path = require('path');
const topojson = require('topojson-client');
const us = require('us-atlas/states-albers-10m.json');

const outDir = path.resolve(__dirname, '..', '..', 'data');

// FIPS state code -> postal abbreviation.
const POSTAL = {
  '01': 'AL', '02': 'AK', '04': 'AZ', '05': 'AR', '06': 'CA', '08': 'CO', '09': 'CT',
  '10': 'DE', '11': 'DC', '12': 'FL', '13': 'GA', '15': 'HI', '16': 'ID', '17': 'IL',
  '18': 'IN', '19': 'IA', '20': 'KS', '21': 'KY', '22': 'LA', '23': 'ME', '24': 'MD',
  '25': 'MA', '26': 'MI', '27': 'MN', '28': 'MS', '29': 'MO', '30': 'MT', '31': 'NE',
  '32': 'NV', '33': 'NH', '34': 'NJ', '35': 'NM', '36': 'NY', '37': 'NC', '38': 'ND',
  '39': 'OH', '40': 'OK', '41': 'OR', '42': 'PA', '44': 'RI', '45': 'SC', '46': 'SD',
  '47': 'TN', '48': 'TX', '49': 'UT', '50': 'VT', '51': 'VA', '53': 'WA', '54': 'WV',
  '55': 'WI', '56': 'WY',
};

// The four census regions, numbered as the survey's regionc codes.
const REGIONS = {
  1: ['CT', 'ME', 'MA', 'NH', 'RI', 'VT', 'NJ', 'NY', 'PA'],                        // Northeast
  2: ['IL', 'IN', 'MI', 'OH', 'WI', 'IA', 'KS', 'MN', 'MO', 'NE', 'ND', 'SD'],      // Midwest
  3: ['DE', 'DC', 'FL', 'GA', 'MD', 'NC', 'SC', 'VA', 'WV', 'AL', 'KY', 'MS', 'TN',
      'AR', 'LA', 'OK', 'TX'],                                                       // South
  4: ['AZ', 'CO', 'ID', 'MT', 'NV', 'NM', 'UT', 'WY', 'AK', 'CA', 'HI', 'OR', 'WA'], // West
};

// The climate zone (30-year degree-day bands) that covers the larger part of
// each state:
//   1  fewer than 2,000 CDD and more than 7,000 HDD
//   2  fewer than 2,000 CDD and 5,500 to 7,000 HDD
//   3  fewer than 2,000 CDD and 4,000 to 5,499 HDD
//   4  fewer than 2,000 CDD and fewer than 4,000 HDD
//   5  2,000 CDD or more and fewer than 4,000 HDD
const ZONE = {
  ME: 1, NH: 1, VT: 1, MA: 2, RI: 2, CT: 2, NY: 2, PA: 2, NJ: 3,
  ND: 1, SD: 1, MN: 1, WI: 1, MI: 1, IA: 2, NE: 2, IL: 2, IN: 2, OH: 2, KS: 3, MO: 3,
  DE: 3, MD: 3, DC: 3, VA: 3, WV: 3, KY: 3, NC: 4, TN: 4, AR: 4, OK: 4,
  SC: 5, GA: 5, FL: 5, AL: 5, MS: 5, LA: 5, TX: 5,
  AK: 1, MT: 1, WY: 1, WA: 2, OR: 2, ID: 2, CO: 2, UT: 2, NV: 2, NM: 3, CA: 4,
  AZ: 5, HI: 5,
};

// ---- layout of the zone map (pixels) --------------------------------------
const WIDTH = 581;
const HEIGHT = 405;
const SCALE = 0.5;                 // source units -> pixels
const ORIGIN = [40, 1];            // where source (0, 0) lands before the region shifts
// Each region is moved a few pixels away from the middle of the country so
// that the four regions stand slightly apart.
const REGION_SHIFT = { 1: [7, -4], 2: [0, -4], 3: [2, 5], 4: [-7, 0] };
// Legend: one box per zone, stacked at the bottom centre; the window puts the
// zone check boxes at the right of the boxes.
const LEGEND = { x: 150, y: 318, w: 30, h: 12, step: 17 };

// ---- geometry helpers ------------------------------------------------------
function fmt(v) {
  const r = Math.round(v * 10) / 10;
  return (Object.is(r, -0) ? 0 : r).toString();
}

// Rings of a (Multi)Polygon geometry, transformed by fn.
function ringsOf(geometry, fn) {
  const polys = geometry.type === 'Polygon' ? [geometry.coordinates]
    : geometry.type === 'MultiPolygon' ? geometry.coordinates : [];
  const rings = [];
  for (const poly of polys) for (const ring of poly) rings.push(ring.map(fn));
  return rings;
}

// Lines of a (Multi)LineString geometry, transformed by fn.
function linesOf(geometry, fn) {
  const lines = geometry.type === 'LineString' ? [geometry.coordinates]
    : geometry.type === 'MultiLineString' ? geometry.coordinates : [];
  return lines.map((l) => l.map(fn));
}

// Path data of rings or lines; points that round to the same spot are dropped.
function pathData(parts, close) {
  let d = '';
  for (const part of parts) {
    let last = '';
    let n = 0;
    let seg = '';
    for (const [x, y] of part) {
      const p = fmt(x) + ' ' + fmt(y);
      if (p === last) continue;
      seg += (n === 0 ? 'M' : 'L') + p;
      last = p;
      n++;
    }
    if (n >= 2) d += seg + (close ? 'Z' : '');
  }
  return d;
}

// Hatch lines at `angle` degrees, `spacing` pixels apart, cut to the inside of
// the rings (even-odd rule).  The lines are anchored to the picture's origin
// so that neighbouring states' hatching lines up.
function hatch(rings, angle, spacing) {
  const a = (angle * Math.PI) / 180;
  const c = Math.cos(a);
  const s = Math.sin(a);
  // Rotate by -angle: the hatch lines become horizontal scan lines.
  const rot = rings.map((r) => r.map(([x, y]) => [x * c + y * s, -x * s + y * c]));
  let ymin = Infinity;
  let ymax = -Infinity;
  for (const r of rot) for (const [, y] of r) { ymin = Math.min(ymin, y); ymax = Math.max(ymax, y); }
  const segs = [];
  for (let k = Math.ceil(ymin / spacing); k * spacing <= ymax; k++) {
    const y = k * spacing;
    const xs = [];
    for (const r of rot) {
      for (let i = 0, j = r.length - 1; i < r.length; j = i++) {
        const [x1, y1] = r[j];
        const [x2, y2] = r[i];
        if ((y1 <= y) !== (y2 <= y)) xs.push(x1 + ((y - y1) * (x2 - x1)) / (y2 - y1));
      }
    }
    xs.sort((p, q) => p - q);
    for (let i = 0; i + 1 < xs.length; i += 2) {
      if (xs[i + 1] - xs[i] < 0.3) continue;
      // Rotate back by +angle.
      segs.push([[xs[i] * c - y * s, xs[i] * s + y * c], [xs[i + 1] * c - y * s, xs[i + 1] * s + y * c]]);
    }
  }
  return segs;
}

function ringArea(r) {
  let a = 0;
  for (let i = 0, j = r.length - 1; i < r.length; j = i++) a += (r[j][0] - r[i][0]) * (r[j][1] + r[i][1]);
  return a / 2;
}

function inside(rings, x, y) {
  let inn = false;
  for (const r of rings) {
    for (let i = 0, j = r.length - 1; i < r.length; j = i++) {
      const [x1, y1] = r[j];
      const [x2, y2] = r[i];
      if ((y1 <= y) !== (y2 <= y) && x < x1 + ((y - y1) * (x2 - x1)) / (y2 - y1)) inn = !inn;
    }
  }
  return inn;
}

// Dots on a staggered grid, kept where they fall inside the rings.
function dots(rings, spacing, size) {
  let xmin = Infinity; let xmax = -Infinity; let ymin = Infinity; let ymax = -Infinity;
  for (const r of rings) {
    for (const [x, y] of r) {
      xmin = Math.min(xmin, x); xmax = Math.max(xmax, x);
      ymin = Math.min(ymin, y); ymax = Math.max(ymax, y);
    }
  }
  let d = '';
  for (let j = Math.ceil(ymin / spacing); j * spacing <= ymax; j++) {
    const y = j * spacing;
    const off = (j % 2 === 0) ? 0 : spacing / 2;
    for (let i = Math.ceil((xmin - off) / spacing); i * spacing + off <= xmax; i++) {
      const x = i * spacing + off;
      if (inside(rings, x, y)) d += 'M' + fmt(x - size / 2) + ' ' + fmt(y - size / 2) + 'h' + fmt(size) + 'v' + fmt(size) + 'h' + fmt(-size) + 'z';
    }
  }
  return d;
}

// The SVG elements that fill the rings with the pattern of a zone.
function zoneFill(rings, zone) {
  const lines = (segs, w) => (segs.length
    ? `<path fill="none" stroke="#000" stroke-width="${w}" d="${pathData(segs, false)}"/>` : '');
  switch (zone) {
    case 1: // cross-hatch
      return lines(hatch(rings, 45, 3.2).concat(hatch(rings, -45, 3.2)), 0.6);
    case 2: // dense dots
      return `<path fill="#000" stroke="none" d="${dots(rings, 3, 1.2)}"/>`;
    case 3: // diagonal hatch
      return lines(hatch(rings, -45, 3.5), 0.6);
    case 4: // horizontal lines
      return lines(hatch(rings, 0, 3.5), 0.6);
    default: // white
      return '';
  }
}

// ---- the zone map ------------------------------------------------------------
function regionOfState(code) {
  for (const r of Object.keys(REGIONS)) if (REGIONS[r].includes(code)) return Number(r);
  throw new Error('no region for ' + code);
}

function mapTransform(region) {
  const [dx, dy] = REGION_SHIFT[region];
  return ([x, y]) => [ORIGIN[0] + x * SCALE + dx, ORIGIN[1] + y * SCALE + dy];
}

function zonemap() {
  const states = us.objects.states.geometries;
  const codeOf = (g) => {
    const c = POSTAL[g.id];
    if (!c) throw new Error('unknown state id ' + g.id);
    return c;
  };
  for (const g of states) {
    if (!(codeOf(g) in ZONE)) throw new Error('no zone for ' + codeOf(g));
  }
  const out = [];
  out.push('<?xml version="1.0" encoding="UTF-8"?>');
  out.push(`<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="${WIDTH}" height="${HEIGHT}" viewBox="0 0 ${WIDTH} ${HEIGHT}">`);
  out.push('<title>Census regions and climate zones</title>');
  out.push(`<rect x="0" y="0" width="${WIDTH}" height="${HEIGHT}" fill="#fff" stroke="none"/>`);

  // Zone patterns, state by state, in a fixed order.
  const sorted = states.slice().sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  for (const g of sorted) {
    const code = codeOf(g);
    const rings = ringsOf(topojson.feature(us, g).geometry, mapTransform(regionOfState(code)));
    const fill = zoneFill(rings, ZONE[code]);
    if (fill) out.push(`<g id="${code}">${fill}</g>`);
  }

  // Borders: thin lines between the states of a region, a heavier outline
  // round each region.
  for (const r of [1, 2, 3, 4]) {
    const members = states.filter((g) => regionOfState(codeOf(g)) === r);
    const inner = topojson.mesh(us, { type: 'GeometryCollection', geometries: members }, (a, b) => a !== b);
    const outline = topojson.merge(us, members);
    const t = mapTransform(r);
    out.push(`<path fill="none" stroke="#000" stroke-width="0.5" stroke-linejoin="round" d="${pathData(linesOf(inner, t), false)}"/>`);
    out.push(`<path fill="none" stroke="#000" stroke-width="1.1" stroke-linejoin="round" d="${pathData(ringsOf(outline, t), true)}"/>`);
  }

  // Legend: a framed box of each zone's pattern.
  for (let z = 1; z <= 5; z++) {
    const x = LEGEND.x;
    const y = LEGEND.y + (z - 1) * LEGEND.step;
    const box = [[[x, y], [x + LEGEND.w, y], [x + LEGEND.w, y + LEGEND.h], [x, y + LEGEND.h], [x, y]]];
    out.push(`<g id="legend${z}">${zoneFill(box, z)}<rect x="${x}" y="${y}" width="${LEGEND.w}" height="${LEGEND.h}" fill="none" stroke="#000" stroke-width="1"/></g>`);
  }
  out.push('</svg>');
  return out.join('\n') + '\n';
}

// ---- the map icon ------------------------------------------------------------
function usicon() {
  const lower48 = us.objects.states.geometries.filter((g) => g.id !== '02' && g.id !== '15');
  const outline = topojson.merge(us, lower48);
  // The lower 48 span about 18..957 by 13..607 source units: fit them into
  // the frame with a margin of 3 pixels.
  const s = 26 / (957 - 18);
  const t = ([x, y]) => [3 + (x - 18) * s, 16 - ((607 - 13) * s) / 2 + (y - 13) * s];
  const out = [];
  out.push('<?xml version="1.0" encoding="UTF-8"?>');
  out.push('<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="32" height="32" viewBox="0 0 32 32">');
  out.push('<title>Map of the country</title>');
  out.push('<rect x="0.5" y="0.5" width="31" height="31" fill="#fff" stroke="#000" stroke-width="1"/>');
  // Islands and lakes too small to see at this size would only blot the line.
  const rings = ringsOf(outline, t).filter((r) => Math.abs(ringArea(r)) >= 0.6);
  out.push(`<path fill="#fff" stroke="#000" stroke-width="0.8" stroke-linejoin="round" d="${pathData(rings, true)}"/>`);
  out.push('</svg>');
  return out.join('\n') + '\n';
}

fs.writeFileSync(path.join(outDir, 'zonemap.svg'), zonemap());
fs.writeFileSync(path.join(outDir, 'usicon.svg'), usicon());
console.log('legend boxes at x=%d, y=%d + (zone-1)*%d, %dx%d', LEGEND.x, LEGEND.y, LEGEND.step, LEGEND.w, LEGEND.h);
