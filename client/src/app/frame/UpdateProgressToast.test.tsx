import { act, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { UPDATE_TOAST_HIDE_MS } from './updateProgress';
import { installFakeHost, uninstallFakeHost, type FakeHost } from '../../test/fakeHost';
import { UpdateProgressToast } from './UpdateProgressToast';

let host: FakeHost;

async function mounted() {
  render(<UpdateProgressToast />);
  await waitFor(() => expect(host.listenerCount('update-progress')).toBe(1));
}

const emit = (payload: unknown) => act(() => host.emit('update-progress', payload));
const bar = () => screen.queryByRole('progressbar');

beforeEach(() => {
  host = installFakeHost();
});
afterEach(() => {
  vi.useRealTimers();
  uninstallFakeHost();
});

describe('UpdateProgressToast', () => {
  test('follows a download, the installation and a successful finish', async () => {
    await mounted();
    expect(screen.queryByRole('status')).toBeNull();

    emit({ phase: 'downloading', version: '0.2.0', downloaded: 0, total: null });
    expect(bar()).toHaveClass('update-progress-indeterminate');
    expect(bar()).not.toHaveAttribute('aria-valuenow');
    expect(screen.getByText('0 B')).toBeInTheDocument();

    emit({ phase: 'downloading', version: '0.2.0', downloaded: 1024, total: 2048 });
    expect(bar()).toHaveAttribute('aria-valuenow', '50');
    expect(bar()).toHaveAccessibleName('Downloading Vorlin 0.2.0');
    expect(bar()?.firstElementChild).toHaveStyle({ width: '50%' });
    expect(screen.getByText('1 KB of 2 KB \u00b7 50%')).toBeInTheDocument();

    emit({ phase: 'installing', version: '0.2.0' });
    expect(screen.getByText('Installing Vorlin 0.2.0')).toBeInTheDocument();
    expect(document.querySelector('.update-progress-spin')).not.toBeNull();

    vi.useFakeTimers();
    emit({ phase: 'finished', version: '0.2.0', ok: true });
    expect(screen.getByRole('status')).toHaveClass('update-progress', 'update-progress-done');
    act(() => vi.advanceTimersByTime(UPDATE_TOAST_HIDE_MS - 1));
    expect(screen.queryByRole('status')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status')).toBeNull();
  });

  test('a failed finish removes the notice at once, or keeps it hidden', async () => {
    await mounted();
    emit({ phase: 'finished', version: '0.2.0', ok: false });
    expect(screen.queryByRole('status')).toBeNull();
    emit({ phase: 'installing', version: '0.2.0' });
    expect(screen.queryByRole('status')).not.toBeNull();
    emit({ phase: 'finished', version: '0.2.0', ok: false });
    expect(screen.queryByRole('status')).toBeNull();
  });

  test('a new download within the done time cancels the pending hide', async () => {
    await mounted();
    vi.useFakeTimers();
    emit({ phase: 'finished', version: '0.2.0', ok: true });
    act(() => vi.advanceTimersByTime(UPDATE_TOAST_HIDE_MS - 100));
    emit({ phase: 'downloading', version: '0.3.0', downloaded: 10, total: 100 });
    act(() => vi.advanceTimersByTime(UPDATE_TOAST_HIDE_MS));
    expect(screen.getByText('Downloading Vorlin 0.3.0')).toBeInTheDocument();
    expect(screen.getByRole('status')).not.toHaveClass('update-progress-done');
  });
});
