// SPDX-License-Identifier: MIT
// The figures of bench/web_page.sh: first frame after load, and idle CPU on the console.
'use strict';

const fs = require('fs');
const path = require('path');
const {Browser, sleep} = require('../tests/web/cdp.js');
const {serve} = require('../tests/web/static_server.js');

const [webDir, idleArg, loadsArg] = process.argv.slice(2);
const idleSeconds = Number(idleArg);
const loads = Number(loadsArg);
const ClockTicks = 100;  // USER_HZ: /proc's CPU times count in hundredths of a second

// CPU seconds used so far by a process and everything below it.
function treeCpuSeconds(rootPid) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch (e) {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p) || 0) {
      if (p === rootPid) {
        total += t;
        break;
      }
    }
  }
  return total / ClockTicks;
}

async function main() {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.port}/index.html`;
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage({width: 1760, height: 1120});
    // First frames: a fresh load each time, the folder already in IndexedDB after the first.
    const firsts = [];
    for (let i = 0; i < loads; ++i) {
      if (i === 0) await page.goto(url);
      else await page.reload();
      await page.waitFor('window.korvantis && window.korvantis.firstFrameMs !== null',
                         'the first frame', 10000);
      firsts.push(await page.evaluate('window.korvantis.firstFrameMs'));
    }
    const sorted = [...firsts].sort((a, b) => a - b);
    console.log(`first frame after the start of loading: ${firsts.map((ms) => ms.toFixed(0)).join(', ')} ms ` +
                `(median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms, over ${loads} loads; ` +
                'the first without the folder in IndexedDB yet)');

    // The prompt ends with the right button; ON switches the console on.
    await page.waitFor('window.korvantis.ready', 'the program', 10000);
    const box = await page.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
      return {x: r.x, y: r.y, scale: window.korvantis.scale}; })()`);
    const at = (x, y) => [box.x + (x + 0.5) * box.scale, box.y + (y + 0.5) * box.scale];
    await sleep(500);
    await page.mouse('mouseMoved', ...at(200, 200));
    await page.mouse('mousePressed', ...at(200, 200), 'right', 2);
    await sleep(700);
    await page.mouse('mouseReleased', ...at(200, 200), 'right', 0);
    await sleep(300);
    await page.mouse('mouseMoved', ...at(365, 73));
    await page.mouse('mousePressed', ...at(365, 73), 'left', 1);
    await sleep(150);
    await page.mouse('mouseReleased', ...at(365, 73), 'left', 0);
    const blue = `(() => { const d = document.getElementById('screen').getContext('2d')
      .getImageData(370, 200, 1, 1).data; return d[0] === 0 && d[1] === 0 && d[2] === 0xaa; })()`;
    await page.waitFor(blue, 'the console to switch on', 10000);
    await sleep(2000);

    await page.send('Performance.enable');
    const taskSeconds = async () => {
      const {metrics} = await page.send('Performance.getMetrics');
      return metrics.find((m) => m.name === 'TaskDuration').value;
    };
    const cpu0 = treeCpuSeconds(browser.child.pid);
    const task0 = await taskSeconds();
    const wall0 = Date.now();
    await sleep(idleSeconds * 1000);
    const wall = (Date.now() - wall0) / 1000;
    const cpu = treeCpuSeconds(browser.child.pid) - cpu0;
    const task = (await taskSeconds()) - task0;
    console.log(`idle on the switched-on console, ${wall.toFixed(1)} s: ` +
                `${((100 * cpu) / wall).toFixed(2)} % of a core for all of chromium, ` +
                `${((100 * task) / wall).toFixed(2)} % on the page's main thread`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(`web_page: ${error.stack || error}`);
  process.exit(1);
});
