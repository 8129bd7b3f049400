// The start's early answers, kept by URL until the hooks that asked for them first take them.
// The start (features/start) asks; the hooks take the answer to their first request from here, and
// answers already in when React first renders seed that render, so that the first screen is
// committed once. What the start leaves untaken is dropped.
import { ParsedResponse, desktopAnswer, type DesktopAnswer } from './api';

const early = new Map<string, Promise<DesktopAnswer>>();
// The early answers that are in, by URL, while still untaken.
const settled = new Map<string, DesktopAnswer>();

/** Asks for this URL now and keeps the answer for the first request that wants it. */
export function askEarly(url: string): Promise<DesktopAnswer> {
  const answer = desktopAnswer(url);
  early.set(url, answer);
  void answer.then((value) => {
    if (early.get(url) === answer) settled.set(url, value);
  });
  return answer;
}

/** The kept answer to this URL, without taking it; undefined when none is waiting. */
export function pendingEarlyAnswer(url: string): Promise<DesktopAnswer> | undefined {
  return early.get(url);
}

export const earlyAnswerSucceeded = (answer: DesktopAnswer) => answer.status >= 200 && answer.status < 300;

/** The early answer to a GET of this URL, once; undefined when none is waiting. */
export function takeEarlyAnswer(url: string): Promise<Response> | undefined {
  const answer = early.get(url);
  if (!answer) return undefined;
  forgetEarlyAnswer(url);
  return answer.then(({ body, status }) => new ParsedResponse(body, status));
}

/** The start is over: later requests ask the backend again. */
export function dropEarlyAnswers(): void {
  early.clear();
  settled.clear();
}

/**
 * The body of a successful early answer to this URL that is already in, without taking it: a
 * first render starts from it and then calls forgetEarlyAnswer instead of asking.
 */
export function settledEarlyBody(url: string): unknown {
  const answer = settled.get(url);
  return answer && earlyAnswerSucceeded(answer) ? answer.body : undefined;
}

export function forgetEarlyAnswer(url: string): void {
  early.delete(url);
  settled.delete(url);
}
