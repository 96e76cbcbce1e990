// SPDX-License-Identifier: MIT
// A small DevTools-protocol client for the system's chromium, over the debugging pipe (file
// descriptors 3 and 4), so the browser tests and benchmarks need nothing from npm.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Browser {
  // Starts headless chromium with a fresh profile; extra flags may be given.
  static async launch({executable = process.env.CHROMIUM || 'chromium', flags = []} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvantis-chromium-'));
    const child = spawn(
      executable,
      [
        '--headless=new', '--remote-debugging-pipe', '--no-sandbox', '--disable-gpu',
        '--no-first-run', '--no-default-browser-check', '--disable-extensions',
        '--disable-background-networking', '--disable-sync', '--mute-audio',
        '--disable-features=Translate,MediaRouter', '--password-store=basic',
        `--user-data-dir=${profile}`, ...flags, 'about:blank',
      ],
      {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', {discover: true});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = false;
    child.stderr.on('data', (chunk) => {
      this.stderr = (this.stderr + chunk).slice(-20000);
    });
    child.on('exit', () => {
      this.exited = true;
      for (const {reject} of this.pending.values()) reject(new Error('chromium ended'));
      this.pending.clear();
    });
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error('chromium ended'));
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Calls fn(params, sessionId) for every event of that name.
  on(method, fn) {
    this.listeners.push((message) => {
      if (message.method === method) fn(message.params, message.sessionId);
    });
  }

  // Resolves with the first event of that name for which test(params) holds.
  waitForEvent(method, test = () => true, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)),
                               timeoutMs);
      const listener = (message) => {
        if (message.method !== method || !test(message.params)) return;
        clearTimeout(timer);
        this.listeners.splice(this.listeners.indexOf(listener), 1);
        resolve(message.params);
      };
      this.listeners.push(listener);
    });
  }

  // A new tab of width x height CSS pixels at device scale 1.
  async newPage({width = 1280, height = 1024} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width, height, deviceScaleFactor: 1, mobile: false});
    return page;
  }

  async close() {
    if (!this.exited) {
      try {
        await Promise.race([this.send('Browser.close'), sleep(3000)]);
      } catch (e) {
        // it is going anyway
      }
    }
    if (!this.exited) this.child.kill('SIGKILL');
    await new Promise((resolve) => (this.exited ? resolve() : this.child.on('exit', resolve)));
    // Chromium's helper processes may still be writing the profile for a moment after the
    // browser itself has gone.
    for (let attempt = 0; ; ++attempt) {
      try {
        fs.rmSync(this.profile, {recursive: true, force: true});
        break;
      } catch (error) {
        if (attempt >= 40) throw error;
        await sleep(250);
      }
    }
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    browser.on('Runtime.consoleAPICalled', (params, session) => {
      if (session !== sessionId) return;
      this.console.push(params.args.map((arg) => arg.value ?? arg.description ?? '').join(' '));
    });
    browser.on('Runtime.exceptionThrown', (params, session) => {
      if (session !== sessionId) return;
      const details = params.exceptionDetails;
      this.console.push('exception: ' +
                        ((details.exception && details.exception.description) || details.text));
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async goto(url) {
    const loaded = this.browser.waitForEvent('Page.loadEventFired', () => true, 30000);
    await this.send('Page.navigate', {url});
    await loaded;
  }

  async reload() {
    const loaded = this.browser.waitForEvent('Page.loadEventFired', () => true, 30000);
    await this.send('Page.reload');
    await loaded;
  }

  // The value of a JavaScript expression in the page (promises are awaited).
  async evaluate(expression) {
    const {result, exceptionDetails} = await this.send(
        'Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (exceptionDetails) {
      const what = (exceptionDetails.exception && exceptionDetails.exception.description) ||
                   exceptionDetails.text;
      throw new Error(`in the page: ${what}`);
    }
    return result.value;
  }

  // Waits until the expression is true, looking every pollMs; fails after timeoutMs.
  async waitFor(expression, what, timeoutMs = 30000, pollMs = 25) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(pollMs);
    }
  }

  // A mouse event at page coordinates; button is 'left', 'right' or 'none', buttons the mask
  // held after the event.
  mouse(type, x, y, button = 'none', buttons = 0) {
    return this.send('Input.dispatchMouseEvent',
                     {type, x, y, button, buttons, clickCount: type === 'mouseMoved' ? 0 : 1});
  }

  // A PNG of a clip of the page, as a Buffer.
  async screenshot(clip) {
    const {data} = await this.send(
        'Page.captureScreenshot', {format: 'png', clip: {...clip, scale: 1}, fromSurface: true});
    return Buffer.from(data, 'base64');
  }
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

module.exports = {Browser, Page, sleep};
