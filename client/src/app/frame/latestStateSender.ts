// Sends a wanted state to the backend with at most one request in flight. Requests sent one
// after the other may complete in either order, so overlapping ones could leave an older state
// in force; instead, when a request finishes, the latest wanted state is sent if it differs.
export function createLatestStateSender<T>(send: (state: T) => Promise<unknown>): (state: T) => void {
  let inFlight = false;
  let sentAny = false;
  let sent: T | undefined;
  let wanted: T | undefined;
  let wantedAny = false;

  function pump(): void {
    if (inFlight || !wantedAny) return;
    if (sentAny && Object.is(sent, wanted)) return;
    const state = wanted as T;
    inFlight = true;
    sentAny = true;
    sent = state;
    const done = () => {
      inFlight = false;
      pump();
    };
    let request: Promise<unknown>;
    try {
      request = send(state);
    } catch {
      request = Promise.resolve();
    }
    request.then(done, done);
  }

  return (state: T) => {
    wanted = state;
    wantedAny = true;
    pump();
  };
}
