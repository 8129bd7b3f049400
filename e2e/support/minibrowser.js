// WebKit's MiniBrowser under WebKitWebDriver: a plain browser engine for the browser setting.
import { spawn } from 'node:child_process';
import { access } from 'node:fs/promises';
import webdriver from 'selenium-webdriver';
import http from 'selenium-webdriver/http/index.js';
import { freePort, freshProfile, programEnv, waitFor } from './program.js';

const { WebDriver, Capabilities } = webdriver;

export const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export async function miniBrowserAvailable() {
  return access(MINIBROWSER).then(
    () => true,
    () => false,
  );
}

// extra: environment variables on top of a fresh profile's (for example a proxy that blocks the network).
export async function startMiniBrowser(extra = {}) {
  const profile = await freshProfile();
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: programEnv(profile, extra),
    stdio: ['ignore', 'ignore', 'ignore'],
  });
  const url = `http://127.0.0.1:${port}`;
  await waitFor(async () => (await fetch(`${url}/status`)).ok, { what: 'WebKitWebDriver to listen' });
  const capabilities = new Capabilities();
  capabilities.set('webkitgtk:browserOptions', { binary: MINIBROWSER, args: ['--automation'] });
  const driver = await WebDriver.createSession(new http.Executor(new http.HttpClient(url)), capabilities);
  return {
    driver,
    async stop() {
      await driver.quit().catch(() => {});
      if (driverProcess.exitCode === null) {
        const exited = new Promise((resolve) => driverProcess.once('exit', resolve));
        driverProcess.kill('SIGTERM');
        await exited;
      }
    },
  };
}
