// A key chord as the user types it: every key but the last held down around the last one.
export async function press(driver, ...keys) {
  const actions = driver.actions({ async: true });
  const modifiers = keys.slice(0, -1);
  for (const key of modifiers) actions.keyDown(key);
  actions.sendKeys(keys[keys.length - 1]);
  for (const key of modifiers.reverse()) actions.keyUp(key);
  await actions.perform();
}
