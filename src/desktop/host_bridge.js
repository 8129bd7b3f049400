// The host bridge of the main window: installed before the page's own scripts, on the
// application origin only. The page reaches the backend through window.__VORLIN_HOST__.
(() => {
  'use strict';
  if (window.location.origin !== 'vorlin://localhost' || '__VORLIN_HOST__' in window) return;

  // Kept from before any page script runs, so the page cannot reroute the channel.
  const fetchFromHost = window.fetch.bind(window);
  const toJson = JSON.stringify;
  const fromJson = JSON.parse;
  const encode = encodeURIComponent;
  const reportError = (error) => console.error(error);
  // A large reply is held by the host: the answer carries a ticket, redeemed a piece per message,
  // so that no one message holds the page for long.
  const HELD_REPLY = 'application/vnd.vorlin.held-reply';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const heldReplies = handlers && handlers.vorlinReply;
  const post = heldReplies ? heldReplies.postMessage.bind(heldReplies) : null;
  const ACCEPT_HELD = HELD_REPLY + ', application/json';

  const redeem = async (ticket) => {
    const parts = [];
    let offset = 0;
    while (offset !== null) {
      const { text, next } = await post({ ticket, offset });
      parts.push(text);
      offset = next;
    }
    return parts.join('');
  };

  const DRAG_DROP_EVENT = 'vorlin://drag-drop';
  const listeners = new Map(); // event name -> Map(subscription id -> handler)

  const readBody = async (response) => {
    let text = await response.text();
    if (post && response.headers.get('Content-Type') === HELD_REPLY) text = await redeem(text);
    try {
      return fromJson(text);
    } catch {
      return text;
    }
  };

  // Resolves with the command's JSON result; rejects with its rejection value as sent.
  const invoke = async (command, args) => {
    const response = await fetchFromHost('ipc://localhost/' + encode(String(command)), {
      method: 'POST',
      body: toJson(args === undefined ? {} : args),
      headers: post ? { Accept: ACCEPT_HELD } : undefined,
    });
    const value = await readBody(response);
    if (!response.ok) throw value;
    return value;
  };

  const convertFileSrc = (path, scheme) => `${scheme}://localhost/${encode(String(path))}`;

  const listen = async (event, handler) => {
    if (typeof handler !== 'function') throw new TypeError('listen needs a handler function');
    const name = String(event);
    const eventId = await invoke('plugin:event|listen', { event: name });
    if (!listeners.has(name)) listeners.set(name, new Map());
    listeners.get(name).set(eventId, handler);
    let listening = true;
    return () => {
      if (!listening) return;
      listening = false;
      const handlers = listeners.get(name);
      if (handlers) {
        handlers.delete(eventId);
        if (handlers.size === 0) listeners.delete(name);
      }
      invoke('plugin:event|unlisten', { event: name, eventId }).catch(reportError);
    };
  };

  // The drag-and-drop events of this web view: {type: "enter" | "over" | "drop" | "leave", …}.
  const onDragDrop = (handler) => listen(DRAG_DROP_EVENT, handler);

  // Called by the backend with the event's name and its payload as JSON text.
  const deliverEvent = (event, payloadText) => {
    const handlers = listeners.get(event);
    if (!handlers) return;
    let payload;
    try {
      payload = fromJson(payloadText);
    } catch (error) {
      reportError(error);
      return;
    }
    for (const handler of [...handlers.values()]) {
      try {
        handler(payload);
      } catch (error) {
        reportError(error);
      }
    }
  };

  const host = Object.freeze({ invoke, convertFileSrc, listen, onDragDrop });
  Object.defineProperty(window, '__VORLIN_HOST__', { value: host, enumerable: false });
  Object.defineProperty(window, '__VORLIN_HOST_DELIVER__', { value: deliverEvent, enumerable: false });
})();
