// Starts the real program under WebKitWebDriver, each with its own HOME and registry.
import { spawn } from 'node:child_process';
import { mkdtemp, mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import webdriver from 'selenium-webdriver';
import http from 'selenium-webdriver/http/index.js';

const { WebDriver, Capabilities } = webdriver;

export const binary = process.env.VORLIN_BINARY;
const scratch = process.env.VORLIN_E2E_TMP;
if (!binary || !scratch || !process.env.DISPLAY) {
  throw new Error('run the end-to-end tests through scripts/run-e2e');
}

// A TCP port nothing listens on now, for a driver of our own.
export const freePort = () =>
  new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(check, { timeout = 20000, interval = 100, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check().catch(() => undefined);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

// Whether the machine has a GPU render node: without one the program paints on the CPU.
export async function hasGpuRenderNode() {
  const nodes = await readdir('/dev/dri').catch(() => []);
  return nodes.some((name) => name.startsWith('renderD'));
}

// A fresh per-user environment: HOME, the XDG folders and the projects registry.
export async function freshProfile() {
  const root = await mkdtemp(path.join(scratch, 'profile-'));
  const home = path.join(root, 'home');
  const runtime = path.join(root, 'runtime');
  await mkdir(home, { recursive: true });
  await mkdir(runtime, { recursive: true, mode: 0o700 });
  return {
    root,
    home,
    env: {
      HOME: home,
      XDG_DATA_HOME: path.join(home, '.local/share'),
      XDG_CACHE_HOME: path.join(home, '.cache'),
      XDG_CONFIG_HOME: path.join(home, '.config'),
      XDG_RUNTIME_DIR: runtime,
      VORLIN_PROJECTS_CONFIG: path.join(root, 'registry', 'projects.json'),
    },
  };
}

export function programEnv(profile, extra = {}) {
  return { ...process.env, NO_AT_BRIDGE: '1', ...profile.env, ...extra };
}

// The program's process: the child of the driver that WebDriver started.
async function childPid(parentPid) {
  const text = await readFile(`/proc/${parentPid}/task/${parentPid}/children`, 'utf8');
  const pids = text.trim().split(/\s+/).filter(Boolean).map(Number);
  for (const pid of pids) {
    const exe = await readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '');
    if (exe.split('\0')[0] === binary) return pid;
  }
  return undefined;
}

export class Program {
  constructor(profile) {
    this.profile = profile;
    this.driver = null;
    this.driverProcess = null;
    this.pid = undefined;
  }

  static async start(profile) {
    const program = new Program(profile ?? (await freshProfile()));
    try {
      await program.launch();
    } catch (error) {
      await program.stop();
      throw new Error(`${error.message}\n${program.driverLog ?? ''}`);
    }
    return program;
  }

  async launch() {
    const port = await freePort();
    const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
      env: programEnv(this.profile),
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    this.driverLog = '';
    driverProcess.stderr.on('data', (chunk) => (this.driverLog += chunk));
    this.driverProcess = driverProcess;
    const url = `http://127.0.0.1:${port}`;
    await waitFor(async () => (await fetch(`${url}/status`)).ok, { what: 'WebKitWebDriver to listen' });
    const capabilities = new Capabilities();
    capabilities.set('webkitgtk:browserOptions', { binary, args: ['--automation'] });
    this.driver = await WebDriver.createSession(new http.Executor(new http.HttpClient(url)), capabilities);
    this.pid = await waitFor(() => childPid(driverProcess.pid), { what: 'the program process' });
    await this.waitForBridge();
  }

  // A start may first draw the screen the last one kept: inert, until the live page replaces it.
  async waitForBridge() {
    await waitFor(
      () =>
        this.driver.executeScript(
          'return document.readyState === "complete" && !!window.__VORLIN_HOST__ && !document.querySelector(".start-screen")',
        ),
      { what: 'the page and its host bridge' },
    );
  }

  // Waits until the page shows text and two frames have been drawn since.
  async waitForPaint() {
    await waitFor(() => this.driver.executeScript('return document.body.innerText.trim() !== ""'), {
      what: 'the page to render',
    });
    await this.driver.executeAsyncScript(
      'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));',
    );
  }

  async screenshot(file) {
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
  }

  // Calls window.__VORLIN_HOST__.invoke in the page: {ok: true, value} or {ok: false, error}.
  async invoke(command, args) {
    return this.driver.executeAsyncScript(
      `const [command, args, done] = arguments;
       window.__VORLIN_HOST__.invoke(command, args).then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error: error instanceof Error ? String(error) : error }));`,
      command,
      args,
    );
  }

  // Ends the program the way a user does, through the page's close, then the driver.
  async stop() {
    if (this.driver) {
      await this.driver.quit().catch(() => {});
      this.driver = null;
    }
    if (this.pid) {
      const pid = this.pid;
      await waitFor(async () => !(await isAlive(pid)), { what: 'the program to exit' }).catch(() =>
        process.kill(pid, 'SIGKILL'),
      );
      this.pid = undefined;
    }
    if (this.driverProcess && this.driverProcess.exitCode === null) {
      const exited = new Promise((resolve) => this.driverProcess.once('exit', resolve));
      this.driverProcess.kill('SIGTERM');
      await exited;
    }
    this.driverProcess = null;
  }

  // A new process with the same HOME, registry and web data.
  async restart() {
    await this.stop();
    await this.launch();
  }
}

async function isAlive(pid) {
  try {
    const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
    return !/\) [ZX] /.test(stat);
  } catch {
    return false;
  }
}

export { waitFor, sleep };
