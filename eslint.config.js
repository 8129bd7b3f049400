// ESLint for the web UI, the end-to-end tests and the benchmark scripts, run from the repository
// root (`make eslint`). The tools are client's dev dependencies, so they resolve from there.
import { createRequire } from 'node:module';

const require = createRequire(new URL('./client/package.json', import.meta.url));
const js = require('@eslint/js');
const tseslint = require('typescript-eslint');
const reactHooks = require('eslint-plugin-react-hooks');
const globals = require('globals');

const scripts = ['**/*.{js,mjs,cjs,ts,tsx}'];

export default tseslint.config(
  {
    ignores: [
      '**/node_modules/**',
      '**/dist/**',
      'build/**',
      'build-*/**',
      'client/public/vendor/**',
      'e2e/.artifacts/**',
      'bench/.corpus/**',
    ],
  },
  {
    files: scripts,
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // An underscore marks a value left unused on purpose (a callback's fixed parameter list).
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' },
      ],
    },
  },
  {
    files: ['client/src/**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    languageOptions: { globals: { ...globals.browser } },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  {
    // The exported page's script is plain ES5 on purpose: it runs in any browser, from disk.
    files: ['client/src/**/pageScript.js'],
    languageOptions: { globals: { ...globals.browser } },
    rules: { 'no-var': 'off' },
  },
  {
    files: ['client/src/workers/**'],
    languageOptions: { globals: { ...globals.worker } },
  },
  {
    // Node scripts: the end-to-end tests, the benchmarks, the client's build helpers.
    files: ['e2e/**', 'bench/**', 'client/scripts/**', 'client/*.{js,ts}'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // The end-to-end tests run page scripts in the web view, where the browser's names exist.
    files: ['e2e/**', 'bench/**/*.mjs'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
);
