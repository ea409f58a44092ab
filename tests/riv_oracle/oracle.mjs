// Test-time oracle: plays a .riv file in the format's official runtime
// (npm @rive-app/canvas-advanced, WASM) under Node, with no browser, and prints
// what it saw as JSON: the file's artboards, animations, state machines and
// inputs, and after each "snap" step the named nodes' transforms and every
// Canvas2D draw call (paths, transforms, paints).
//
//   node oracle.mjs JOB.json
//
// JOB: { "file": path, "artboard": index (default 0), "size": [w, h], "fit": "contain" | "fill",
//        "machine": name (optional; otherwise "animation": index plays),
//        "nodes": [names], "steps": [ {"set": {input: value}} |
//        {"advance": seconds, "times": n} | {"snap": true} ] }
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const pkg = path.join(here, 'node_modules', '@rive-app', 'canvas-advanced');
if (!fs.existsSync(path.join(pkg, 'rive.wasm'))) {
  console.error(`oracle: ${pkg} is missing; run "npm ci" in ${here}`);
  process.exit(3);
}
const job = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));

// ---- a recording stand-in for the browser's canvas ----
let draws = [];
let stack = [];
let cur = [1, 0, 0, 1, 0, 0];
const mul = (m, n) => [m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1], m[0] * n[2] + m[2] * n[3],
  m[1] * n[2] + m[3] * n[3], m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]];
const mapPt = (m, x, y) => [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];

class Path2DRecorder {
  constructor() { this.c = []; }
  moveTo(x, y) { this.c.push(['M', x, y]); }
  lineTo(x, y) { this.c.push(['L', x, y]); }
  bezierCurveTo(a, b, c, d, e, f) { this.c.push(['C', a, b, c, d, e, f]); }
  closePath() { this.c.push(['Z']); }
  addPath(p, m) {
    const mm = m ? [m.a ?? 1, m.b ?? 0, m.c ?? 0, m.d ?? 1, m.e ?? 0, m.f ?? 0] : [1, 0, 0, 1, 0, 0];
    for (const cmd of p.c) {
      if (cmd[0] === 'Z') { this.c.push(['Z']); continue; }
      const out = [cmd[0]];
      for (let i = 1; i < cmd.length; i += 2) out.push(...mapPt(mm, cmd[i], cmd[i + 1]));
      this.c.push(out);
    }
  }
}
globalThis.Path2D = Path2DRecorder;

function parseColor(s) {
  const m = /^rgba?\(([^)]*)\)$/.exec(String(s).trim());
  if (!m) return { unknown: String(s) };
  const p = m[1].split(',').map(Number);
  return { color: [p[0], p[1], p[2], Math.round((p.length > 3 ? p[3] : 1) * 255)] };
}
const style = v => (v && typeof v === 'object' && v.kind) ? { kind: v.kind, args: v.args, stops: v.stops } : parseColor(v);

const ctx = { canvas: { width: 512, height: 512 } };
const state = { fillStyle: '#000', strokeStyle: '#000', lineWidth: 1, lineCap: 'butt', lineJoin: 'miter', globalAlpha: 1, globalCompositeOperation: 'source-over' };
for (const p of Object.keys(state))
  Object.defineProperty(ctx, p, { get: () => state[p], set: v => { state[p] = v; } });
Object.assign(ctx, {
  save() { stack.push({ m: cur, s: { ...state } }); },
  restore() { const top = stack.pop(); if (top) { cur = top.m; Object.assign(state, top.s); } },
  transform(a, b, c, d, e, f) { cur = mul(cur, [a, b, c, d, e, f]); },
  setTransform(a, b, c, d, e, f) { cur = [a, b, c, d, e, f]; },
  resetTransform() { cur = [1, 0, 0, 1, 0, 0]; },
  translate(x, y) { cur = mul(cur, [1, 0, 0, 1, x, y]); },
  scale(x, y) { cur = mul(cur, [x, 0, 0, y, 0, 0]); },
  rotate(r) { cur = mul(cur, [Math.cos(r), Math.sin(r), -Math.sin(r), Math.cos(r), 0, 0]); },
  fill(p, rule) { draws.push({ op: 'fill', m: cur, path: p.c, rule: rule || 'nonzero', paint: style(state.fillStyle), alpha: state.globalAlpha, blend: state.globalCompositeOperation }); },
  stroke(p) { draws.push({ op: 'stroke', m: cur, path: p.c, paint: style(state.strokeStyle), width: state.lineWidth, cap: state.lineCap, join: state.lineJoin, alpha: state.globalAlpha, blend: state.globalCompositeOperation }); },
  clip(p) { draws.push({ op: 'clip', m: cur, path: p.c }); },
  clearRect() {}, fillRect() {}, drawImage() {}, beginPath() {}, moveTo() {}, lineTo() {}, bezierCurveTo() {}, closePath() {},
  createLinearGradient(...args) { const g = { kind: 'linear', args, stops: [] }; g.addColorStop = (o, c) => g.stops.push([o, parseColor(c).color]); return g; },
  createRadialGradient(...args) { const g = { kind: 'radial', args, stops: [] }; g.addColorStop = (o, c) => g.stops.push([o, parseColor(c).color]); return g; },
});
const fakeCanvas = () => ({ getContext: k => (k === '2d' ? ctx : null), width: 512, height: 512, style: {} });
globalThis.document = { createElement: fakeCanvas, currentScript: null, body: { appendChild() {}, remove() {} } };
globalThis.window = globalThis;
if (!globalThis.navigator) globalThis.navigator = { userAgent: 'node' };

// The glue prints one line about WebGL on start; keep stdout for the JSON.
console.log = (...a) => console.error(...a);
const { default: RiveFactory } = await import(path.join(pkg, 'canvas_advanced.mjs'));
const rive = await RiveFactory({ wasmBinary: fs.readFileSync(path.join(pkg, 'rive.wasm')), locateFile: f => f });

const file = await rive.load(new Uint8Array(fs.readFileSync(job.file)), undefined, false);
if (!file) { process.stdout.write(JSON.stringify({ loaded: false }) + '\n', () => process.exit(0)); await new Promise(() => {}); }

const out = { loaded: true, artboards: [], snaps: [] };
for (let i = 0; i < file.artboardCount(); i++) {
  const ab = file.artboardByIndex(i);
  const info = { name: ab.name, animations: [], machines: [] };
  for (let a = 0; a < ab.animationCount(); a++) {
    const an = ab.animationByIndex(a);
    info.animations.push({ name: an.name, loop: an.loopValue });
  }
  for (let m = 0; m < ab.stateMachineCount(); m++) {
    const sm = ab.stateMachineByIndex(m);
    const smi = new rive.StateMachineInstance(sm, ab);
    const inputs = [];
    for (let k = 0; k < smi.inputCount(); k++) {
      const inp = smi.input(k);
      inputs.push({ name: inp.name, type: inp.type, value: inp.type === 56 ? inp.asNumber().value : inp.type === 59 ? (inp.asBool().value ? 1 : 0) : 0 });
    }
    info.machines.push({ name: sm.name, inputs });
    smi.delete?.();
  }
  out.artboards.push(info);
}

const ab = job.artboard ? file.artboardByIndex(job.artboard) : file.defaultArtboard();
let smi = null, lai = null;
if (job.machine) {
  const sm = ab.stateMachineByName(job.machine);
  if (!sm) { out.error = 'no machine'; process.stdout.write(JSON.stringify(out) + '\n', () => process.exit(0)); await new Promise(() => {}); }
  smi = new rive.StateMachineInstance(sm, ab);
  smi.advanceAndApply(0);
} else if (job.animation !== undefined && job.animation < ab.animationCount()) {
  lai = new rive.LinearAnimationInstance(ab.animationByIndex(job.animation), ab);
  lai.advance(0); lai.apply(1); ab.advance(0);
} else {
  ab.advance(0);
}
const input = name => { for (let k = 0; k < smi.inputCount(); k++) if (smi.input(k).name === name) return smi.input(k); return null; };
const renderer = rive.makeRenderer(fakeCanvas());
const [w, h] = job.size || [512, 512];
const fit = job.fit === 'fill' ? rive.Fit.fill : rive.Fit.contain;

for (const step of job.steps || []) {
  if (step.set) {
    for (const [name, value] of Object.entries(step.set)) {
      const inp = input(name);
      if (!inp) continue;
      if (inp.type === 56) inp.asNumber().value = value;
      else if (inp.type === 59) inp.asBool().value = !!value;
      else if (inp.type === 58 && value) inp.asTrigger().fire();
    }
  } else if (step.advance !== undefined) {
    for (let n = 0; n < (step.times || 1); n++) {
      if (smi) smi.advanceAndApply(step.advance);
      else if (lai) { lai.advance(step.advance); lai.apply(1); ab.advance(step.advance); }
      else ab.advance(step.advance);
    }
  } else if (step.snap) {
    const nodes = {};
    for (const name of job.nodes || []) {
      const n = ab.node(name);
      if (n) nodes[name] = { x: n.x, y: n.y, rotation: n.rotation, scaleX: n.scaleX, scaleY: n.scaleY };
    }
    draws = []; stack = []; cur = [1, 0, 0, 1, 0, 0];
    renderer.clear();
    renderer.save();
    renderer.align(fit, rive.Alignment.center, { minX: 0, minY: 0, maxX: w, maxY: h }, ab.bounds);
    ab.draw(renderer);
    renderer.restore();
    rive.resolveAnimationFrame();
    out.snaps.push({ nodes, draws });
  }
}
// Exit only once the whole answer is written: a pipe takes 64 KiB at a time.
process.stdout.write(JSON.stringify(out) + '\n', () => process.exit(0));
