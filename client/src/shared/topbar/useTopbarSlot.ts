import { useContext } from 'react';
import { TopbarSlotContext } from './TopbarSlotContext';

export function useTopbarSlot(): HTMLElement | null {
  return useContext(TopbarSlotContext);
}
